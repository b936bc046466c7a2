#include "transits/gui/DateMonthYearDlg.h"

#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

TDglDateMA::TDglDateMA(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("Date"));
  resize(260, 300);
  setFont(QFont(QStringLiteral("Tahoma")));
  Image1 = NewFormChild<QLabel>(this, "Image1", 0, 0, 260, 300);
  Image1->setScaledContents(true);
  LoadFormBackground(Image1);
  Label1 = NewFormChild<QLabel>(this, "Label1", 12, 8, 236, 34);
  Label1->setWordWrap(true);
  ListBox1 = NewFormChild<QListWidget>(this, "ListBox1", 12, 46, 130, 206);
  Label2 = NewFormChild<QLabel>(this, "Label2", 156, 46, 92, 18);
  UpDown1 = NewFormChild<QSpinBox>(this, "Edit1", 156, 66, 92, 24);
  UpDown1->setRange(-3000, 5400);
  UpDown1->setGroupSeparatorShown(false);
  Button1 = NewFormChild<QPushButton>(this, "Button1", 92, 262, 75, 27);
  Button1->setDefault(true);
  Button2 = NewFormChild<QPushButton>(this, "Button2", 173, 262, 75, 27);
  TranslateForm(this);
  Label1->setText(GetResText(QStringLiteral("datem1")));
  Label2->setText(GetResText(QStringLiteral("_2776")));
  Button1->setText(GetResText(QStringLiteral("_30064")));
  Button2->setText(GetResText(QStringLiteral("_30065")));
  for (int n = 12000; n <= 12011; ++n) ListBox1->addItem(GetResTextNum(n));
  int day = 0, month = 0, year = 0, hour = 0, minutes = 0, seconds = 0;
  DecodeNow(day, month, year, hour, minutes, seconds);
  UpDown1->setValue(year);
  ListBox1->setCurrentRow(month - 1);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

int TDglDateMA::Month() const { return ListBox1->currentRow() + 1; }
int TDglDateMA::Year() const { return UpDown1->value(); }

bool AskMonthAndYear(int& month, int& year) {
  TDglDateMA dialog(QApplication::activeWindow());
  if (dialog.exec() != QDialog::Accepted || dialog.Month() < 1) return false;
  month = dialog.Month();
  year = dialog.Year();
  return true;
}
