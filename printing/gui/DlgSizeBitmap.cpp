/*
 * Asks for a percentage in a spin box with OK and Cancel, and hands back the box's current value,
 * whichever button closed the dialog.
 */
#include "printing/gui/DlgSizeBitmap.h"

#include "foundation/ResTexts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

TDlgSizeBitmap::TDlgSizeBitmap(QWidget* owner, int percent) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgSizeBitmap"));
  setWindowTitle(GetResTextKey(QStringLiteral("sizebitmapcaption")));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
  // Below a tenth the wheel's glyphs are unreadable; above ten times the picture
  // passes the size an image can hold.
  SpinEdit1->setRange(10, 1000);
  SpinEdit1->setSuffix(QStringLiteral(" %"));
  // The range must be set first, because a spin box clamps its value to the range in force and
  // starts with a maximum of 99. Zero or less becomes 100, 5 becomes 10 and 2000 becomes 1000.
  SpinEdit1->setValue(percent > 0 ? percent : 100);
  form->addRow(GetResTextKey(QStringLiteral("sizebitmaplabel")), SpinEdit1);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

int TDlgSizeBitmap::Percent() const { return SpinEdit1->value(); }
