#include "calculators/gui/DirPrimDlg.h"
#include "foundation/HelpTopics.h"
#include "calculators/gui/DialogButtons.h"

#include "calculators/PrimaryDirections.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

TDlgDirPrim::TDlgDirPrim(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgDirPrim"));
  setWindowTitle(QStringLiteral("Directions primaires"));
  setFixedSize(380, 150);
  RadioButton1 = NewFormChild<QRadioButton>(this, "RadioButton1", 12, 12, 250, 20);
  RadioButton1->setText(QStringLiteral("Placidus"));
  RadioButton2 = NewFormChild<QRadioButton>(this, "RadioButton2", 12, 36, 250, 20);
  RadioButton2->setText(QStringLiteral("Campanus/Regiomontanus"));
  RadioButton3 = NewFormChild<QRadioButton>(this, "RadioButton3", 12, 60, 250, 20);
  RadioButton3->setText(QStringLiteral("Simplifiées"));
  CheckBox1 = NewFormChild<QCheckBox>(this, "CheckBox1", 12, 96, 250, 20);
  CheckBox1->setText(QStringLiteral("Utiliser les latitudes célestes"));
  const TDialogButtons buttons = AddDialogButtons(this, 282, "OKBtn", "CancelBtn", "HelpBtn");
  OKBtn = buttons.Ok;
  CancelBtn = buttons.Cancel;
  HelpBtn = buttons.Help;
  (PrimDirMethod == 0 ? RadioButton2 : PrimDirMethod == 2 ? RadioButton3 : RadioButton1)->setChecked(true);
  CheckBox1->setChecked(Vars.UseCelestialLatitudes);
  TranslateForm(this);
  connect(OKBtn, &QPushButton::clicked, this, &TDlgDirPrim::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::PrimaryDirections); });
}

void TDlgDirPrim::OKBtnClick() {
  PrimDirMethod = RadioButton2->isChecked() ? 0 : RadioButton3->isChecked() ? 2 : 1;
  Vars.UseCelestialLatitudes = CheckBox1->isChecked();
  accept();
}
