// The commands that put a page of their own into the information panel.
#include "texts/gui/InfoPanelCommands.h"

#include "chart/AstroEvent.h"
#include "foundation/Variables.h"
#include "foundation/gui/WindowService.h"
#include "texts/ConstructInfos.h"
#include "texts/gui/DlgSearchInfos.h"

#include <QCoreApplication>

void CurrentEphemerisClick() {
  TWindowService* service = WindowService();
  if (!service || !service->CurrentIsChartTab()) return;
  TAstroEvent* chart = service->CurrentChart();
  if (!chart) return;
  // The page keeps the moment it was written: the command writes it again, the panel then shows it.
  BuildCurrentEphemerisPage(chart->Chart);
  service->ShowInfoPanel(64);
}

void SearchInfosClick() {
  TWindowService* service = WindowService();
  if (!service || !service->CurrentIsChartTab()) {
    QCoreApplication::processEvents();
    return;
  }
  TDlgSearchInfos dialog(service->DialogParent());
  dialog.SetHelp([service](int topic) { service->ShowHelp(topic); });
  dialog.SelectTab(Vars.SearchOp.op + 1);
  if (dialog.exec() == QDialog::Accepted) {
    // Only the tab shown at OK gives a choice; "none" leaves the last choice in place.
    if (dialog.Sign() != -1) Vars.SearchOp = {0, dialog.Sign()};
    if (dialog.House() != -1) Vars.SearchOp = {1, dialog.House()};
    if (dialog.Planet() != TDlgSearchInfos::kNoPlanet) Vars.SearchOp = {2, dialog.Planet()};
  }
  service->ShowInfoPanel(11);
}
