#include "calculators/gui/CalculatorDialogs.h"

#include "atlas/gui/CityPanel.h"
#include "calculators/EventChartDialogs.h"
#include "calculators/MomentChartDialog.h"
#include "chartfiles/gui/NewChartDlg.h"
#include "calculators/gui/DateNewThmDlg.h"
#include "calculators/gui/PhaslDlg.h"
#include "calculators/gui/PlanesDlg.h"
#include "calculators/gui/ProgDivDlg.h"
#include "calculators/gui/WaitCloseDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <memory>

namespace {

void SetCaption(QWidget& dialog, const QString& caption) {
  if (!caption.isEmpty()) dialog.setWindowTitle(caption);
}

// The dialogs are owned by the window in front (the main form).
QWidget* Owner() { return QApplication::activeWindow(); }

class TCalculatorDialogs : public TEventChartDialogs {
public:
  bool AskEventDate(TEventDateRequest& r) override {
    TDlgDateNewThm1 dlg(Owner());
    dlg.Setup(r.Chart, r.Kind, r.NatalYear, r.Precession, r.DailyProgressions, r.ShownYear, r.RememberedYear,
              r.Month, r.Day);
    SetCaption(dlg, r.Caption);
    if (dlg.exec() != QDialog::Accepted) return false;
    r.DailyProgressions = dlg.DailyProgressions();
    return true;
  }
  std::optional<int> AskPoint(const QString& caption) override {
    TDlgPlanes dlg(Owner());
    SetCaption(dlg, caption);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.Result();
  }
  std::optional<TProgressionStep> AskProgressionStep(double degrees, const QString& caption) override {
    std::unique_ptr<TDlgProgDiv> dlg(TDlgProgDiv::CreateWithStep(Owner(), degrees));
    SetCaption(*dlg, caption);
    if (dlg->exec() != QDialog::Accepted) return std::nullopt;
    return TProgressionStep{dlg->Step(), dlg->CheckBox1->isChecked()};
  }
  std::optional<int> AskLunarPhase(const QString& caption) override {
    TDlgPhasl dlg(Owner());
    SetCaption(dlg, caption);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.Choice();
  }
  std::unique_ptr<TWaitCloseBox> ShowWaitBox(int maximum) override {
    return std::make_unique<TWaitCloseBoxDlg>(maximum);
  }
};

// The moment charts (horary, transits, daily charts) ask their date in the new-chart dialog.
class TMomentDialog : public TMomentChartDialog {
public:
  bool AskMomentDate(TMomentDateRequest& r) override {
    if (!r.Chart || NewChartDialogOpen) return false;
    // Transits with the natal houses keep the natal place; transits with houses of their own
    // ask the place those houses are cast for when their command asks for it.
    CityChoiceAllowed = r.Kind == 105 ? r.AskPlace : r.PlacePanelSwitch && r.Kind != 106;
    const bool placeChosen = CityChoiceAllowed;
    TDlgDateNewThm dlg(Owner());
    dlg.setWindowTitle(r.Caption);
    dlg.LoadChart(*r.Chart, false);
    dlg.Edit1->setEnabled(r.NameEnabled);
    // The place comes from the calculator (natal, predefined or typed in the city panel):
    // the panel of place hints under the form has nothing to offer here.
    dlg.Panel1->setEnabled(r.PlacePanelEnabled);
    if (dlg.exec() != QDialog::Accepted) return false;
    const int kind = r.Chart->Kind;
    *r.Chart = dlg.Chart();
    r.Chart->Kind = static_cast<uint8_t>(kind);
    r.Chart->EventChartMark = placeChosen ? 1 : 0;
    return true;
  }
};

}  // namespace

void InstallCalculatorDialogs() {
  static TCalculatorDialogs dialogs;
  static TMomentDialog moment;
  InstallEventChartDialogs(&dialogs);
  InstallMomentChartDialog(&moment);
  InstallAtlasDialogs();
}
