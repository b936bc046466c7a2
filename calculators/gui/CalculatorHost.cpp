#include "calculators/gui/CalculatorHost.h"

#include "calculators/EventChartDialogs.h"
#include "calculators/gui/ChooseCalc.h"
#include "foundation/gui/WindowService.h"
#include "tools/gui/DlgChoixSignesMaisons.h"

namespace {

QWidget* MainWindowWidget() {
  TWindowService* main = WindowService();
  return main ? main->DialogParent() : nullptr;
}

class TCalculatorHost : public TDerivedChartHost {
public:
  std::optional<int> AskIngressSign() override {
    TDlg_ChoixSignesMaisons dlg(MainWindowWidget(), false);
    // OK with no sign checked chooses nothing: the ingress chart is not built on sign 0.
    if (dlg.exec() != QDialog::Accepted || dlg.Choice < 1) return std::nullopt;
    return dlg.Choice;
  }
  std::optional<int> AskNextCalculation() override { return AskChartCalculation(MainWindowWidget()); }
  int SelectedWheel() override {
    TWindowService* main = WindowService();
    return main && main->CurrentIsChartTab() ? main->CurrentActiveWheel() : 0;
  }
};

TCalculatorHost g_host;

}  // namespace

void InstallCalculatorHost() { InstallDerivedChartHost(&g_host); }

void RemoveCalculatorHost() {
  if (DerivedChartHost() == &g_host) InstallDerivedChartHost(nullptr);
}
