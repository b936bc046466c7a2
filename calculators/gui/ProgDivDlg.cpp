#include "calculators/gui/ProgDivDlg.h"
#include "calculators/gui/DialogButtons.h"

#include "foundation/HelpTopics.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"
#include "foundation/gui/UpDownEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <cmath>

TDlgProgDiv::TDlgProgDiv(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgProgDiv"));
  setWindowTitle(QStringLiteral("Progression avec un pas choisi"));
  setFixedSize(360, 150);
  Label2 = NewFormChild<QLabel>(this, "Label2", 12, 12, 220, 20);
  Label2->setText(QStringLiteral("Pas de déplacement"));
  auto edit = [this](const char* name, int x, int low, int high) {
    auto* e = NewFormChild<TUpDownEdit>(this, name, x, 40, 68, 22);
    e->setRange(low, high);
    connect(e, &TUpDownEdit::stepped, this, &TDlgProgDiv::UpDown1Click);
    return e;
  };
  Edit1 = edit("Edit1", 12, 0, 720);
  Edit2 = edit("Edit2", 88, -1, 60);
  Edit3 = edit("Edit3", 164, -1, 60);
  CheckBox1 = NewFormChild<QCheckBox>(this, "CheckBox1", 12, 76, 220, 20);
  CheckBox1->setText(QStringLiteral("Déplacer les cuspides"));
  const TDialogButtons buttons = AddDialogButtons(this, 262, "Button1", "Button2", "Button3");
  Button1 = buttons.Ok;
  Button2 = buttons.Cancel;
  Button3 = buttons.Help;
  TranslateForm(this);
  connect(Button1, &QPushButton::clicked, this, &TDlgProgDiv::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, &TDlgProgDiv::Button3Click);
}

TDlgProgDiv* TDlgProgDiv::CreateWithStep(QWidget* owner, double degrees) {
  auto* dlg = new TDlgProgDiv(owner);
  const TAngleParts a = SplitAngle(degrees, TShownTo::Second);
  dlg->SetStep(a.Degrees, a.Minutes, a.Seconds);
  return dlg;
}

void TDlgProgDiv::SetStep(int degrees, int minutes, int seconds) {
  step = degrees + minutes / 60.0 + seconds / 3600.0;
  if (updating) return;
  // 1 degree 60 minutes is shown as 2 degrees 0 minutes.
  const TAngleParts a = SplitAngle(step, TShownTo::Second);
  Edit1->SetValueQuietly(a.Degrees);
  Edit2->SetValueQuietly(a.Minutes);
  Edit3->SetValueQuietly(a.Seconds);
}

void TDlgProgDiv::UpDown1Click() { SetStep(Edit1->value(), Edit2->value(), Edit3->value()); }

void TDlgProgDiv::Button1Click() {
  updating = true;
  SetStep(Edit1->value(), Edit2->value(), Edit3->value());
  accept();
}

void TDlgProgDiv::Button3Click() { RequestHelpTopic(HelpTopic::ProgressionStep); }
