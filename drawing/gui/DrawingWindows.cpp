#include "drawing/gui/DrawingWindows.h"

#include "chart/AstroEvent.h"
#include "drawing/ChartDesigns.h"
#include "drawing/gui/ChartDesigner.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/WindowRegistry.h"
#include "foundation/gui/WindowService.h"

void RegisterDrawingWindows(TWindowRegistry& registry) {
  // The designer's item, in the options menu after the choice of designs; served only
  // while a chart window is current.
  TWindowRegistration designer;
  designer.MenuCommands = {{QStringLiteral("Crateurdemodlesdecartesduciel1"), QStringLiteral("Options1"),
                            [](const QString&) { ShowChartDesigner(); }, true,
                            {.After = QStringLiteral("Choisirlacarteduciel1")}}};
  registry.Register(std::move(designer));
}

void ShowChartDesigner() {
  TWindowService* main = WindowService();
  if (!main || !main->ChartCommandsAvailable()) return;
  if (!main->CurrentIsChartTab()) {
    ShowErrorBox(GetResText(QStringLiteral("WinNoGoodModif")));
    return;
  }
  if (TToolCreateChart* open = OpenChartDesigner()) {
    open->raise();
    open->activateWindow();
    return;
  }
  const bool keptSober = Vars.Cartesobre;
  const uint8_t keptType = Vars.ChartType;
  Vars.Cartesobre = false;
  const TAstroEvent* chart = main->CurrentChart();
  if (chart && chart->Chart.HelioView) Vars.ChartType = 2;
  // The designer lives beside the chart; what it changed for its time comes back
  // when it goes, and every chart tab is drawn again with the designs as they are.
  auto restore = [keptSober, keptType] {
    Vars.ChartType = keptType;
    Vars.Cartesobre = keptSober;
    ++DesignVersion();
    // None while the main window is being destroyed: its tabs go with it.
    if (TWindowService* frame = WindowService()) frame->ReloadChartDesigns(keptType);
  };
  QWidget* owner = main->DialogParent();
  TToolCreateChart* designer = nullptr;
  try {
    designer = new TToolCreateChart(owner, Vars.ChartType == 2);
  } catch (...) {
    delete designer;
    Vars.ChartType = keptType;
    Vars.Cartesobre = keptSober;
    return;
  }
  QObject::connect(designer, &TToolCreateChart::HelpRequested, owner, [](int topic) {
    if (TWindowService* frame = WindowService()) frame->ShowHelp(topic);
  });
  QObject::connect(designer, &QObject::destroyed, owner, restore);
  designer->show();
}
