#include "atlas/gui/AtlasWindows.h"

#include "atlas/gui/AddModifyCityDlg.h"
#include "atlas/gui/SelectCityDlg.h"
#include "chart/AstroEvent.h"
#include "foundation/Variables.h"
#include "foundation/gui/WindowRegistry.h"
#include "foundation/gui/WindowService.h"

void RegisterAtlasWindows(TWindowRegistry& registry) {
  // A command that opens no window of its own, among the options after the texts' editor.
  TWindowRegistration cities;
  cities.MenuCommands = {{QStringLiteral("Insrerunenouvelleville1"), QStringLiteral("Options1"),
                          [](const QString&) { InsertNewCity(); }, false, {.After = QStringLiteral("Modifiertextes1")}}};
  registry.Register(std::move(cities));
}

void InsertNewCity() {
  TWindowService* main = WindowService();
  const TAstroEvent* chart = main && main->CurrentIsChartTab() ? main->CurrentChart() : nullptr;
  tcity city = chart ? chart->Second.Date.City() : ToCity(Vars.VillePredefine);
  QWidget* owner = main ? main->DialogParent() : nullptr;
  if (!ChooseCity(owner, city)) return;
  TDlgAddModifiyCity dialog(owner, city, false);
  dialog.exec();
}
