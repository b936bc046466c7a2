#include "tools/gui/VazCyclesDlg.h"

#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"
#include "tools/VazCycles.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

TdlgVAZCycles::TdlgVAZCycles(QWidget* owner, double referenceJulDay)
    : QDialog(owner), dates_(VazCycleDates(referenceJulDay)) {
  setObjectName(QStringLiteral("dlgVAZCycles"));
  setWindowTitle(QStringLiteral("Thèmes cycliques"));
  setFixedSize(420, 330);
  Image1 = NewFormChild<QLabel>(this, "Image1", 0, 0, 420, 330);
  Image1->setScaledContents(true);
  LoadFormBackground(Image1);
  RadioGroup1 = NewFormChild<QGroupBox>(this, "RadioGroup1", 12, 8, 396, 52);
  RadioGroup1->setTitle(QStringLiteral("Cycles"));
  RadioButton1 = NewFormChild<QRadioButton>(RadioGroup1, "RadioButton1", 12, 22, 180, 22);
  RadioButton1->setText(QStringLiteral("Cycles de 15 ans"));
  RadioButton2 = NewFormChild<QRadioButton>(RadioGroup1, "RadioButton2", 204, 22, 180, 22);
  RadioButton2->setText(QStringLiteral("Cycles de 15 mois"));
  RadioButton1->setChecked(true);
  ListBox1 = NewFormChild<QListWidget>(this, "ListBox1", 12, 70, 192, 210);
  ListBox2 = NewFormChild<QListWidget>(this, "ListBox2", 216, 70, 192, 210);
  Button1 = NewFormChild<QPushButton>(this, "Button1", 168, 292, 75, 27);
  Button1->setDefault(true);
  Button2 = NewFormChild<QPushButton>(this, "Button2", 250, 292, 75, 27);
  Button3 = NewFormChild<QPushButton>(this, "Button3", 333, 292, 75, 27);
  TranslateForm(this);
  Button1->setText(GetResText(QStringLiteral("_30064")));
  Button2->setText(GetResText(QStringLiteral("_30065")));
  Button3->setText(GetResText(QStringLiteral("_30066")));

  for (int i = 0; i < VazYearCycleCount; ++i) ListBox1->addItem(FormatJulDay(true, dates_[i]));
  for (int i = 0; i < VazMonthCycleCount; ++i) ListBox2->addItem(FormatJulDay(true, dates_[VazYearCycleCount + i]));
  // The lists open on the 45-year and the 135-month return.
  ListBox1->setCurrentRow(2);
  ListBox2->setCurrentRow(8);
  EnableChosenList();

  connect(RadioButton1, &QRadioButton::toggled, this, &TdlgVAZCycles::EnableChosenList);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(ListBox2, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

void TdlgVAZCycles::EnableChosenList() {
  ListBox1->setEnabled(RadioButton1->isChecked());
  ListBox2->setEnabled(!RadioButton1->isChecked());
}

bool TdlgVAZCycles::YearCycleChosen() const { return RadioButton1->isChecked(); }

double TdlgVAZCycles::ChosenDate() const {
  const int row = YearCycleChosen() ? ListBox1->currentRow() : ListBox2->currentRow();
  if (row < 0) return 0.0;
  return YearCycleChosen() ? dates_[size_t(row)] : dates_[size_t(VazYearCycleCount + row)];
}
