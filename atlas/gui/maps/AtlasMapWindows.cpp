#include "atlas/gui/maps/AtlasMapWindows.h"

#include "atlas/gui/WorldMap.h"
#include "atlas/gui/maps/AtlasMapCommands.h"
#include "foundation/gui/WindowRegistry.h"
#include "foundation/gui/WindowService.h"

void RegisterAtlasMapWindows(TWindowRegistry& registry) {
  // The maps' help links open the program's help.
  SetWorldMapHelp([](int topic) {
    if (TWindowService* service = WindowService()) service->ShowHelp(topic);
  });
  // The world map, and the two maps of the chart shown, served only while a chart is: the
  // first two after the calculator, the astral geography at the end of the information.
  TWindowRegistration maps;
  maps.Kinds = {QStringLiteral("WorldMap"), QStringLiteral("AstroCartography"), QStringLiteral("AstroGeo")};
  maps.MenuCommands = {
      {QStringLiteral("Atlasgeo"), QStringLiteral("Autrescalculs1"), [](const QString&) { OpenWorldMapTab(); }, false,
       {.After = QStringLiteral("Calculatriceastrologique1")}},
      {QStringLiteral("Astro_Cartographie1"), QStringLiteral("Autrescalculs1"),
       [](const QString& caption) { OpenAstroCarto(0, caption); }, true},
      {QStringLiteral("Gographieastrale1"), QStringLiteral("Informationsdiverses1"),
       [](const QString& caption) { OpenAstroCarto(1, caption); }, true}};
  registry.Register(std::move(maps));
}
