// The transit list of the chart shown ("Aspectarian"): its controller works on a copy of
// the chart and is shown in a tab of its own on the controller's page, which names the
// chart so that a second request finds it.
#include "transits/gui/TransitDocuments.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Names.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "foundation/gui/WindowService.h"
#include "texts/gui/InfoPanel.h"
#include "transits/gui/TransitsWindow.h"

void TransitListClick() {
  TWindowService* main = WindowService();
  if (!main || (!main->CurrentIsChartTab() && !main->CurrentChart())) return;
  if (main->BringForward(QStringLiteral("Aspectarian"))) return;
  OpenAspectarian();
}

bool OpenAspectarian() {
  TWindowService* main = WindowService();
  TAstroEvent* chart = main ? main->CurrentChart() : nullptr;
  if (!chart) return false;
  // The chart page may still be answering its last command.
  for (int i = 0; i < 3; ++i) PumpMessages20ms();
  if (Vars.Infos_En_Cours == 32) Vars.Infos_En_Cours = DefaultInfoKind();
  std::unique_ptr<TTransitsWindows> window = TTransitsWindows::Create(*chart, 0);
  if (!window) return false;
  TTransitsWindows* transits = window.get();
  TNewTab tab;
  tab.Slot = SlotTransitsWindows;
  tab.KindName = transits->KindName;
  // The natal moment on the local clock of its place, said so.
  // The window is named as its page heads itself, in the edition's words ("Aspectarium d'Emma").
  tab.Title = QStringLiteral("%1, %2 %3")
                  .arg(TextWithName(GetResText(QStringLiteral("Aspectarian_")), chart->Chart.Names[D_nom]),
                       FormatJulDayText(1, chart->Second.Date.TrueJulDay), TimeScaleMark(false));
  // A second request for the same chart finds this list by its chart.
  tab.Description = ChartDescription(&chart->Chart);
  // The list runs no script of its own: its tab begins loading before it is shown.
  tab.FirstScript.clear();
  tab.WaitForPage = false;
  const TWindowId id = main->OpenWindowTab(std::move(window), tab, [transits](TWindowId windowId) {
    return transits->AttachToWindow(windowId) ? transits->DocumentFile : QString();
  });
  if (id == 0) return false;
  if (Vars.showDlgOptionsTransits) transits->OpenOptionsDialog(false);
  return true;
}
