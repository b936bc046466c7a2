/*
 * Offers twelve radio buttons that stand for either the signs or the houses. showsHouses_ records
 * which texts they carry: ShowSigns and ShowHouses set it, Button1Click switches on it, and
 * OKBtnClick derives IsSign from it. The caller reads the choice once the dialog has closed.
 */
#include "tools/gui/DlgChoixSignesMaisons.h"

#include "foundation/ResTexts.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Each base begins twelve consecutive text numbers: 30082 to 30093 for the signs and 30069 to
// 30080 for the houses.
constexpr int kSignTextBase = 30082;   // Bélier .. Poissons
constexpr int kHouseTextBase = 30069;  // Maison I .. Maison XII
}  // namespace

TDlg_ChoixSignesMaisons::TDlg_ChoixSignesMaisons(QWidget* owner, bool housesAllowed, int mode)
    : QDialog(owner) {
  setObjectName(QStringLiteral("Dlg_ChoixSignesMaisons"));
  setFixedSize(300, 300);
  Image1 = NewFormChild<QLabel>(this, "Image1", 0, 0, 300, 300);
  Image1->setScaledContents(true);
  LoadFormBackground(Image1);
  GroupBox1 = NewFormChild<QGroupBox>(this, "GroupBox1", 12, 8, 276, 216);
  // Two columns of six, in the order of the zodiac (or of the houses).
  for (int i = 0; i < 12; ++i) {
    const QByteArray name = "RadioButton" + QByteArray::number(i + 1);
    // The eighth button (i = 7) falls in the second column, second row, at 144, 51.
    RadioButtons[size_t(i)] =
        NewFormChild<QRadioButton>(GroupBox1, name.constData(), 12 + (i / 6) * 132, 20 + (i % 6) * 31, 126, 24);
  }
  Button1 = NewFormChild<QPushButton>(this, "Button1", 12, 232, 276, 27);
  OKBtn = NewFormChild<QPushButton>(this, "OKBtn", 132, 266, 75, 27);
  OKBtn->setDefault(true);
  CancelBtn = NewFormChild<QPushButton>(this, "CancelBtn", 213, 266, 75, 27);
  TranslateForm(this);
  OKBtn->setText(GetResTextNum(30057));
  CancelBtn->setText(GetResTextNum(30056));
  // The texts are set after TranslateForm, so it cannot replace them.
  ShowSigns();

  if (!housesAllowed) {
    Button1->hide();
    IsSign = true;
  }
  // This comes after ShowSigns so that the houses win; with the button hidden the form cannot
  // switch back.
  if (mode == 3) {
    ShowHouses();
    Button1->hide();
  }

  connect(Button1, &QPushButton::clicked, this, &TDlg_ChoixSignesMaisons::Button1Click);
  connect(OKBtn, &QPushButton::clicked, this, &TDlg_ChoixSignesMaisons::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TDlg_ChoixSignesMaisons::CancelBtnClick);
}

void TDlg_ChoixSignesMaisons::ShowSigns() {
  showsHouses_ = false;
  setWindowTitle(GetResTextNum(30068));
  for (int i = 0; i < 12; ++i) RadioButtons[size_t(i)]->setText(GetResTextNum(kSignTextBase + i));
  Button1->setText(GetResTextNum(30094));
}

void TDlg_ChoixSignesMaisons::ShowHouses() {
  showsHouses_ = true;
  setWindowTitle(GetResTextNum(30095));
  for (int i = 0; i < 12; ++i) RadioButtons[size_t(i)]->setText(GetResTextNum(kHouseTextBase + i));
  Button1->setText(GetResTextNum(81));
}

void TDlg_ChoixSignesMaisons::Button1Click() {
  // The checked button stays checked: the same number is offered as a sign or a house.
  if (showsHouses_)
    ShowSigns();
  else
    ShowHouses();
}

void TDlg_ChoixSignesMaisons::OKBtnClick() {
  // The button's position gives the number, so the third button gives 3 in both lists. With none
  // checked Choice stays 0, yet the dialog is still accepted.
  for (int i = 0; i < 12; ++i)
    if (RadioButtons[size_t(i)]->isChecked()) Choice = i + 1;
  IsSign = !showsHouses_;
  accept();
}

void TDlg_ChoixSignesMaisons::CancelBtnClick() {
  // Callers that look only at Choice also see that nothing was chosen.
  Choice = 0;
  reject();
}
