// The world maps and astro-cartography opened in tabs: "Atlas géographique" (one world-map
// tab at most), "Astro-cartographie" and "Géographie astrale" (a tab of their own for the
// chart shown). The maps are drawn by the program: nothing asks for a connection.
#include "atlas/gui/maps/AtlasMapCommands.h"

#include "atlas/gui/WorldMap.h"
#include "atlas/gui/maps/AstroCarto.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/Folders.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/WindowService.h"

#include <QRandomGenerator>

void OpenWorldMapTab() {
  TWindowService* service = WindowService();
  if (!service) return;
  // One world map at most: an open one comes to the front.
  if (ActivateOpenWindowOfKind(*service, QStringLiteral("WorldMap"))) return;
  // The place of the chart shown, when a chart is shown (not a document of one).
  TAstroEvent* chart = service->IsNatalChartWindow() ? service->CurrentChart() : nullptr;
  const tcity place = chart ? chart->Chart.Date.City() : ToCity(Vars.VillePredefine);
  TNewTab tab;
  tab.KindName = QStringLiteral("WorldMap");
  tab.Title = GetResTextKey(QStringLiteral("19039"));
  tab.PageFile = LangResPath(QStringLiteral("wmap") + QString::number(QRandomGenerator::global()->bounded(38276)));
  service->OpenHostedTab(tab, [&place](QWidget* sheet, TWindowId id) {
    auto* map = new TwinWorldMap(place, id, sheet);
    return THostedWindow{map, map->MapBrowser(), map->StripBrowser(), QString()};
  });
}

bool OpenAstroCarto(int mode, const QString& caption) {
  TWindowService* service = WindowService();
  TAstroEvent* chart = service ? service->CurrentChart() : nullptr;
  if (!chart) return false;
  // The astro-cartography of the chart shown is one window; astral geography opens a tab per request.
  if (mode == 0 && service->BringForward(QStringLiteral("AstroCartography"))) return true;
  TNewTab tab;
  tab.KindName = mode == 0 ? QStringLiteral("AstroCartography") : QStringLiteral("AstroGeo");
  tab.Title = GetResTextKey(mode == 0 ? QStringLiteral("19011") : QStringLiteral("19041"));
  tab.Description = ChartDescription(&chart->Chart);
  chart->ChartDataHtml(chart->Chart, true, false, tab.ChartData);
  const QString title = QString(caption).remove(QLatin1Char('&'));
  return service->OpenHostedTab(tab, [&](QWidget* sheet, TWindowId) {
    auto* carto = new TAstroCarto(sheet, mode, title, *chart);
    return THostedWindow{carto, carto->EmbeddedWB2, carto->EmbeddedWB1, carto->PageFile()};
  }) != 0;
}
