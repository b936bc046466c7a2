/*
 * Extends the inherited day, month and year dialog with a count of months from 1 to 4, set to 2 at
 * first, and makes the window 36 pixels taller to hold it.
 */
#include "techniques/gui/DlgDateBio1.h"

#include "foundation/ResTexts.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/UpDownEdit.h"

#include <QLabel>

TDlgDateBio1::TDlgDateBio1(QWidget* owner, int day, int month, int year) : TDlgDate(owner, day, month, year) {
  setObjectName(QStringLiteral("DlgDateBio1"));
  setFixedSize(width(), height() + 36);
  Label2 = NewFormChild<QLabel>(this, "Label2", 24, 84, 110, 20);
  Edit4 = NewFormChild<TUpDownEdit>(this, "Edit4", 136, 82, 72, 22);
  Edit4->setRange(1, 4);
  Edit4->setValue(2);
  Label2->setText(GetResText(QStringLiteral("bio_months")));
  setWindowTitle(GetResText(QStringLiteral("bio_date")));
}
