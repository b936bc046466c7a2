/*
 * Lets the user pick one entry in each of two radio groups built from the same labels, and returns
 * the picks as indexes into that list. The constructor builds both groups through one helper, and
 * the choices are read back from the button groups it fills in.
 */
#include "printing/gui/DlgChooseThm.h"

#include "foundation/ResTexts.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Each radio button's id is its index in `labels`, so choosing the third label gives 2. The button
// group is exclusive by default and belongs to the box, which deletes it.
QGroupBox* Group(QWidget* parent, const char* name, const QString& title, const QStringList& labels,
                 QButtonGroup*& buttons) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(QLatin1String(name));
  auto* layout = new QVBoxLayout(box);
  buttons = new QButtonGroup(box);
  for (int i = 0; i < labels.size(); ++i) {
    auto* radio = new QRadioButton(labels[i], box);
    layout->addWidget(radio);
    buttons->addButton(radio, i);
  }
  return box;
}
}  // namespace

Tdlgchoosethm::Tdlgchoosethm(QWidget* owner, const QStringList& labels) : QDialog(owner) {
  setObjectName(QStringLiteral("dlgchoosethm"));
  setWindowTitle(GetResTextKey(QStringLiteral("choosethmcaption")));
  auto* layout = new QVBoxLayout(this);
  auto* groups = new QHBoxLayout;
  RadioGroup1 = Group(this, "RadioGroup1", GetResTextKey(QStringLiteral("choosethm1")), labels, first_);
  RadioGroup2 = Group(this, "RadioGroup2", GetResTextKey(QStringLiteral("choosethm2")), labels, second_);
  groups->addWidget(RadioGroup1);
  groups->addWidget(RadioGroup2);
  layout->addLayout(groups);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("Button1"));
  buttons->button(QDialogButtonBox::Ok)->setText(GetResTextNum(30057));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Button2"));
  buttons->button(QDialogButtonBox::Cancel)->setText(GetResTextNum(30056));
  // OK closes the dialog even with a group left unchosen or the same entry picked in both, so the
  // caller has to test the two indexes.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

int Tdlgchoosethm::FirstChoice() const { return first_->checkedId(); }
int Tdlgchoosethm::SecondChoice() const { return second_->checkedId(); }
