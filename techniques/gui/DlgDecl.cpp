/*
 * Asks for the start and length of a declination period in one dialog with two layouts: a whole
 * date with a number of days, or a year alone with a number of years. Initialise picks the layout
 * from the chart kind, and later changes of the combo box pick it again. The enabled state of the
 * day field tells the other handlers which layout is on. OK copies the fields into the Decl
 * members before the dialog closes.
 */
#include "techniques/gui/DlgDecl.h"

#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"
#include "tools/gui/DialogBackground.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// The derived chart kinds that count in years from birth.
bool CountsYears(int kind) {
  static const int kKinds[] = {77, 78, 151, 152, 153, 154, 155, 157, 159, 160, 161, 162, 163, 164, 169, 205, 206};
  for (int k : kKinds)
    if (k == kind) return true;
  return false;
}

}  // namespace

TDlgDecl::TDlgDecl(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgDecl"));
  setModal(true);
  resize(330, 200);
  AddFormBackground(this);
  setWindowTitle(GetResText(QStringLiteral("decl_title")));
  Label4 = NewFormChild<QLabel>(this, "Label4", 16, 12, 290, 18);
  ComboBox1 = NewFormChild<QComboBox>(this, "ComboBox1", 16, 32, 290, 24);
  Label3 = NewFormChild<QLabel>(this, "Label3", 16, 66, 290, 18);
  Edit1 = NewFormChild<QSpinBox>(this, "Edit1", 16, 86, 56, 24);
  Edit2 = NewFormChild<QSpinBox>(this, "Edit2", 80, 86, 56, 24);
  Edit3 = NewFormChild<QSpinBox>(this, "Edit3", 144, 86, 80, 24);
  Label1 = NewFormChild<QLabel>(this, "Label1", 16, 122, 120, 18);
  SpinEdit1 = NewFormChild<QSpinBox>(this, "SpinEdit1", 140, 120, 70, 24);
  Label2 = NewFormChild<QLabel>(this, "Label2", 218, 122, 100, 18);
  OKBtn = NewFormChild<QPushButton>(this, "OKBtn", 16, 160, 90, 28);
  Annuler = NewFormChild<QPushButton>(this, "Annuler", 116, 160, 90, 28);
  HelpBtn = NewFormChild<QPushButton>(this, "HelpBtn", 216, 160, 90, 28);
  // Day and month may go one step past either end, so that the arrows can cross into the next
  // month or year; UpDown1Click then turns the result into a real date.
  Edit1->setRange(0, 32);
  Edit2->setRange(0, 13);
  Edit3->setRange(-4999, 2999);
  SpinEdit1->setRange(1, 366);
  SpinEdit1->setValue(84);
  for (const char* key : {"ddeci3", "ddeci4", "ddeci5"}) ComboBox1->addItem(GetResText(QLatin1String(key)));
  Label4->setText(GetResText(QStringLiteral("ddeci8")));
  Label3->setText(GetResText(QStringLiteral("ddeci6")));
  Label1->setText(GetResText(QStringLiteral("ddeci7")));
  Label2->setText(GetResText(QStringLiteral("ddeci1")));
  OKBtn->setText(GetResText(QStringLiteral("_30064")));
  Annuler->setText(GetResText(QStringLiteral("_30065")));
  HelpBtn->setText(GetResText(QStringLiteral("_30066")));
  OKBtn->setDefault(true);
  YearEditLeft = Edit3->x();
  // Connected only now: adding the first item above already changes the current index and would
  // have run ComboBox1Change during the set-up.
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
  for (QSpinBox* edit : {Edit1, Edit2, Edit3})
    connect(edit, &QSpinBox::valueChanged, this, [this] { UpDown1Click(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(Annuler, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] {
    if (ShowHelpTopic) ShowHelpTopic(361);
  });
}

void TDlgDecl::SetYearLayout(bool yearOnly) {
  Edit3->move(yearOnly ? Edit1->x() : YearEditLeft, Edit3->y());
  for (QSpinBox* edit : {Edit1, Edit2}) {
    edit->setVisible(!yearOnly);
    edit->setEnabled(!yearOnly);
  }
  // Lowering the maximum also cuts the value: 200 days become 120 on the way to the year layout
  // and stay 120 on the way back.
  SpinEdit1->setMaximum(yearOnly ? 120 : 366);
  Label2->setText(GetResText(yearOnly ? QStringLiteral("ddeci2") : QStringLiteral("ddeci1")));
  // The label says what is asked: the year alone, or the day, month and year.
  Label3->setText(GetResText(yearOnly ? QStringLiteral("ddeci6y") : QStringLiteral("ddeci6")));
}

void TDlgDecl::Initialise(int chartKind, int day, int year, int month) {
  // Holds UpDown1Click back while the fields are filled one at a time, when a new day may still
  // stand beside an old month.
  Initializing = true;
  const bool dates = !CountsYears(chartKind);
  Edit1->setValue(day);
  Edit2->setValue(month);
  {
    const QSignalBlocker block(ComboBox1);
    ComboBox1->setCurrentIndex(0);
  }
  if (dates) {
    SetYearLayout(false);
    SpinEdit1->setMaximum(365);
  } else {
    SetYearLayout(true);
  }
  Edit3->setValue(year);
  Initializing = false;
}

void TDlgDecl::ComboBox1Change() { SetYearLayout(ComboBox1->currentIndex() != 2); }

void TDlgDecl::UpDown1Click() {
  if (Initializing || !Edit1->isEnabled() || !Edit2->isEnabled()) return;
  const TSplitJulDay d = SplitJulDay(JulDayOf(Edit1->value(), Edit2->value(), Edit3->value()));
  // Each setValue would otherwise run this method again on a half-written date: for 31 January
  // reached from day 0 of February, day 31 would be read with February and pushed into March.
  const QSignalBlocker b1(Edit1), b2(Edit2), b3(Edit3);
  Edit1->setValue(d.day);
  Edit2->setValue(d.month);
  Edit3->setValue(d.year);
}

void TDlgDecl::OKBtnClick() {
  // In the year layout DeclDay and DeclMonth keep their former values.
  if (Edit1->isEnabled()) {
    DeclDay = Edit1->value();
    DeclMonth = Edit2->value();
  }
  DeclYear = Edit3->value();
  DeclKind = ComboBox1->currentIndex();
  DeclCount = SpinEdit1->value();
  accept();
}
