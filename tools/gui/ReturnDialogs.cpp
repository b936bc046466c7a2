/*
 * Holds four small dialogs for returns: the zodiac and parallax options, a list of found dates,
 * the choice of a calculation and the entry of a year. The options dialog reads its state from
 * Vars and writes it back on OK, while the others keep their answer for the caller to read. The
 * InputYear functions wrap the year dialog into a single call.
 */
#include "tools/gui/ReturnDialogs.h"

#include "calculators/gui/DialogButtons.h"
#include "tools/gui/DialogBackground.h"
#include "foundation/HelpTopics.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

void ButtonTexts(QPushButton* ok, QPushButton* cancel, QPushButton* help) {
  ok->setText(GetResText(QStringLiteral("_30064")));
  cancel->setText(GetResText(QStringLiteral("_30065")));
  // The dialogs with only two buttons pass null for the help button.
  if (help) help->setText(GetResText(QStringLiteral("_30066")));
}

}  // namespace

// ------------------------------------------------------------------ TDlgOptionsRs

TDlgOptionsRs::TDlgOptionsRs(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgOptionsRs"));
  setFixedSize(400, 170);
  Image1 = AddFormBackground(this);
  RadioGroup1 = NewFormChild<QGroupBox>(this, "RadioGroup1", 12, 8, 280, 104);
  for (int i = 0; i < 3; ++i) {
    const QByteArray name = "RadioButton" + QByteArray::number(i + 1);
    RadioButtons[i] = NewFormChild<QRadioButton>(RadioGroup1, name.constData(), 10, 20 + 26 * i, 260, 22);
    // The three buttons take the texts dlgors2 to dlgors4. A button's index is also the value kept
    // in Vars.ZodUsedRSRL.
    RadioButtons[i]->setText(GetResText(QStringLiteral("dlgors%1").arg(i + 2)));
  }
  CheckBox1 = NewFormChild<QCheckBox>(this, "CheckBox1", 12, 124, 280, 22);
  const TDialogButtons b = AddDialogButtons(this, 302, "OKBtn", "CancelBtn", "HelpBtn");
  OKBtn = b.Ok;
  CancelBtn = b.Cancel;
  HelpBtn = b.Help;
  // The texts set below come after TranslateForm, so it cannot replace them.
  TranslateForm(this);
  setWindowTitle(GetResText(QStringLiteral("dlgors1")));
  CheckBox1->setText(GetResText(QStringLiteral("dlgors5")));
  CheckBox1->setToolTip(GetResText(QStringLiteral("dlgors8")));
  ButtonTexts(OKBtn, CancelBtn, HelpBtn);
  // A stored value outside 0 to 2 falls back to the first button; used as it is, it would index
  // past the array.
  const int zodiac = Vars.ZodUsedRSRL >= 0 && Vars.ZodUsedRSRL <= 2 ? Vars.ZodUsedRSRL : 0;
  RadioButtons[zodiac]->setChecked(true);
  CheckBox1->setChecked(Vars.UseParallaxInRL);
  // The signals are connected only afterwards, so the first state of the check box has to be set
  // by hand.
  FollowZodiac();
  // A change of zodiac toggles two buttons and so calls FollowZodiac twice, which does no harm
  // because it only reads the third button.
  for (QRadioButton* r : RadioButtons) connect(r, &QRadioButton::toggled, this, &TDlgOptionsRs::FollowZodiac);
  connect(OKBtn, &QPushButton::clicked, this, &TDlgOptionsRs::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The help button does nothing until HelpAction has been set.
  connect(HelpBtn, &QPushButton::clicked, this, [this] {
    if (HelpAction) HelpAction();
  });
}

// Parallax cannot be chosen with the third zodiac; the box is disabled but keeps its check mark.
void TDlgOptionsRs::FollowZodiac() { CheckBox1->setEnabled(!RadioButtons[2]->isChecked()); }

void TDlgOptionsRs::OKBtnClick() {
  for (int i = 0; i < 3; ++i)
    if (RadioButtons[i]->isChecked()) Vars.ZodUsedRSRL = i;
  // With the third zodiac the box was disabled, so the stored parallax setting is kept for the
  // next time another zodiac is used.
  if (Vars.ZodUsedRSRL != 2) Vars.UseParallaxInRL = CheckBox1->isChecked();
  accept();
}

// ----------------------------------------------------------------- TDlgDatesEvent

TDlgDatesEvent::TDlgDatesEvent(QWidget* owner, const std::vector<double>& dates) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgDatesEvent"));
  setFixedSize(420, 300);
  Image1 = AddFormBackground(this);
  Label1 = NewFormChild<QLabel>(this, "Label1", 12, 8, 300, 20);
  ListBox1 = NewFormChild<QListWidget>(this, "ListBox1", 12, 32, 300, 256);
  // Several dates can be selected at once, with Ctrl or Shift.
  ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  const TDialogButtons b = AddDialogButtons(this, 322, "OKBtn", "CancelBtn", "HelpBtn");
  OKBtn = b.Ok;
  CancelBtn = b.Cancel;
  HelpBtn = b.Help;
  TranslateForm(this);
  setWindowTitle(GetResText(QStringLiteral("dsd2")));
  Label1->setText(GetResText(QStringLiteral("dsd1")));
  ButtonTexts(OKBtn, CancelBtn, HelpBtn);
  connect(HelpBtn, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::DatesList); });
  // The dates are universal time: the list says so.
  const QString mark = QStringLiteral(" ") + TimeScaleMark(true);
  for (double jd : dates) {
    // Zero marks an empty entry. It is skipped before both additions, so row i of the list stays
    // matched with dates_[i]: from 0, a, b come the rows a, b and the dates a, b.
    if (jd == 0.0) continue;
    dates_.push_back(jd);
    ListBox1->addItem(FormatJulDayText(2, jd) + mark);
  }
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Goes through the rows from top to bottom, so the dates come in list order whatever the order of
// the clicks. With no row selected the result is empty.
std::vector<double> TDlgDatesEvent::SelectedDates() const {
  std::vector<double> chosen;
  for (int i = 0; i < ListBox1->count(); ++i)
    if (ListBox1->item(i)->isSelected()) chosen.push_back(dates_[size_t(i)]);
  return chosen;
}

// ----------------------------------------------------------------- TDlgChooseCalc

TDlgChooseCalc::TDlgChooseCalc(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgChooseCalc"));
  setWindowTitle(QStringLiteral("Choisir le calcul"));
  setFixedSize(420, 120);
  Image1 = AddFormBackground(this);
  RadioButton1 = NewFormChild<QRadioButton>(this, "RadioButton1", 12, 12, 300, 22);
  RadioButton1->setText(QStringLiteral("Précession solaire (Summersville)"));
  RadioButton2 = NewFormChild<QRadioButton>(this, "RadioButton2", 12, 40, 300, 22);
  RadioButton2->setText(QStringLiteral("Dates progressées de la révolution"));
  RadioButton3 = NewFormChild<QRadioButton>(this, "RadioButton3", 12, 68, 300, 22);
  RadioButton3->setText(QStringLiteral("Progression en 24 heures"));
  // One button is checked from the start, so OK has a choice to read even if nothing is touched.
  RadioButton1->setChecked(true);
  OKBtn = NewFormChild<QPushButton>(this, "OKBtn", 322, 12, 86, 25);
  OKBtn->setDefault(true);
  CancelBtn = NewFormChild<QPushButton>(this, "CancelBtn", 322, 44, 86, 25);
  // The captions above are set before this call, and only those of OK and Cancel after it.
  TranslateForm(this);
  ButtonTexts(OKBtn, CancelBtn, nullptr);
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    // The buttons exclude one another, so the third needs no test of its own. kind_ is written on
    // OK only; a cancel leaves it as it was.
    kind_ = RadioButton1->isChecked() ? 178 : RadioButton2->isChecked() ? 172 : 212;
    accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// ------------------------------------------------------------- TDlgSaisieAnnee

TDlgSaisieAnnee::TDlgSaisieAnnee(QWidget* owner, int year) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgSaisieAnnee"));
  setFixedSize(260, 110);
  Image1 = AddFormBackground(this);
  Label1 = NewFormChild<QLabel>(this, "Label1", 12, 12, 140, 20);
  Edit1 = NewFormChild<QSpinBox>(this, "Edit1", 12, 36, 140, 24);
  // The range must be set before the value: a spin box starts with 0 to 99 and would cut 1990 down
  // to 99.
  Edit1->setRange(InputYearFirst, InputYearLast);
  // Stepping up from the last year leads to the first, and down from the first to the last.
  Edit1->setWrapping(true);
  Edit1->setGroupSeparatorShown(false);
  // A year outside the range is moved to its nearest end.
  Edit1->setValue(year);
  OKBtn = NewFormChild<QPushButton>(this, "OKBtn", 164, 12, 86, 25);
  OKBtn->setDefault(true);
  CancelBtn = NewFormChild<QPushButton>(this, "CancelBtn", 164, 44, 86, 25);
  TranslateForm(this);
  setWindowTitle(GetResText(QStringLiteral("indl1")));
  Label1->setText(GetResText(QStringLiteral("_2776")));
  ButtonTexts(OKBtn, CancelBtn, nullptr);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

int TDlgSaisieAnnee::Year() const { return Edit1->value(); }

// Shows the dialog over the active window and waits for it. The caller's year changes only when OK
// is pressed; after a cancel it is untouched and the result is false.
bool InputYear(int16_t& year) {
  TDlgSaisieAnnee dlg(QApplication::activeWindow(), year);
  if (dlg.exec() != QDialog::Accepted) return false;
  // The conversion relies on the range of the spin box fitting in 16 bits.
  year = int16_t(dlg.Year());
  return true;
}

bool InputYear(int32_t& year) {
  // The year goes through the 16-bit form; out-of-range values come back within it.
  int16_t shortYear = int16_t(qBound(InputYearFirst, year, InputYearLast));
  const bool ok = InputYear(shortYear);
  // This runs after a cancel too, so the caller must use the returned flag, not a change of the
  // year, to tell whether OK was pressed.
  year = shortYear;
  return ok;
}
