#include "techniques/gui/TechniquesWindows.h"

#include "foundation/gui/WindowRegistry.h"
#include "techniques/gui/DatingCommands.h"
#include "techniques/gui/DirectionDatesDocument.h"
#include "techniques/gui/HoraryChartCommand.h"
#include "techniques/gui/ShadBalaDocument.h"
#include "techniques/gui/TechniqueWindowCommands.h"
#include "techniques/gui/TwoChartCommands.h"

#include <utility>

namespace {

// A document of the chart shown, opened by one item of `menu` at `place`.
TWindowRegistration ChartDocument(const QString& kind, const QString& item, const QString& menu, void (*open)(),
                                  TMenuPlace place) {
  TWindowRegistration r;
  r.Kinds = {kind};
  r.MenuCommands = {{item, menu, [open](const QString&) { open(); }, true, std::move(place)}};
  return r;
}

// A window of the chart shown whose title is its item's caption.
TWindowRegistration CaptionedWindow(const QString& kind, const QString& item, const QString& menu,
                                    void (*open)(const QString&), TMenuPlace place) {
  TWindowRegistration r;
  r.Kinds = {kind};
  r.MenuCommands = {{item, menu, [open](const QString& caption) { open(caption); }, true, std::move(place)}};
  return r;
}

// The registration with the route of its page's commands.
TWindowRegistration Routed(TWindowRegistration r, TPageRoute route) {
  r.PageRoute = std::move(route);
  return r;
}

// The commands of a technique window's page that name no other window's prefix, before the
// document pages' rule; `lower`: handed to its controller lower-cased.
TPageRoute OwnCommands(bool lower) {
  return {.Routed = true, .OwnPrefix = 5, .Lower = lower, .BeforeDocuments = true};
}

// Every command of the window's page (`noPage`: but a ".htm" page), after the document
// pages' rule.
TPageRoute AllCommands(bool noPage, bool lower) { return {.Routed = true, .NoPage = noPage, .Lower = lower}; }

// Right after the item (or submenu) named `item`.
TMenuPlace After(const char* item) { return {.After = QLatin1String(item)}; }

}  // namespace

void RegisterTechniquesWindows(TWindowRegistry& registry) {
  // The shad bala and the planetary hours after the Indian panel pages, the direction
  // dates ending the directions.
  // The shad bala's page prints and opens its help itself.
  registry.Register(Routed(ChartDocument(QStringLiteral("ShadBalas"), QStringLiteral("ShadBalasForcesplantaires1"),
                                         QStringLiteral("Astrologieindienne1"), ShadBalasForcesplantaires1Click,
                                         After("Diviseurs1")),
                           {.Routed = true, .Act = ShadBalaPageCommand}));
  registry.Register(ChartDocument(QStringLiteral("DatesDirections"), QStringLiteral("Datesdesdirections1"),
                                  QStringLiteral("Directions1"), Datesdesdirections1Click, After("Profections1")));
  // The technique windows, each in the menu named here, after the item named with it.
  const QString lists = QStringLiteral("Tablesetlistes1");
  const QString others = QStringLiteral("Autrescalculs1");
  const QString indian = QStringLiteral("Astrologieindienne1");
  registry.Register(Routed(ChartDocument(QStringLiteral("DeclProg"), QStringLiteral("Declinaisonsdiverses1"), lists,
                                         OpenDeclinationsOfCurrentChart, After("Crerlalistedesdegrssymboliquesduthme1")),
                           AllCommands(false, false)));
  registry.Register(Routed(CaptionedWindow(QStringLiteral("Arab"), QStringLiteral("Partsarabes2"),
                                           QStringLiteral("Calculs1"), OpenArabicPartsOfCurrentChart,
                                           After("Calendrierlunaire1")),
                           OwnCommands(true)));
  registry.Register(Routed(CaptionedWindow(QStringLiteral("PlanetaryHours"), QStringLiteral("Heuresplantaires1"), indian,
                                           OpenPlanetaryHoursOfCurrentChart, After("ShadBalasForcesplantaires1")),
                           AllCommands(false, true)));
  registry.Register(Routed(ChartDocument(QStringLiteral("Bio"), QStringLiteral("Biorythmes1"), others,
                                         OpenBiorhythmsOfCurrentChart, After("Localisation1")),
                           OwnCommands(true)));
  registry.Register(Routed(ChartDocument(QStringLiteral("IndiceGouchon"), QStringLiteral("IndicecycliquedeGouchon1"),
                                         others, OpenCyclicIndex, After("Techniquescompares1")),
                           OwnCommands(true)));
  // The compared techniques open the other calculations' submenu; their page's commands
  // keep their capitals.
  registry.Register(Routed(CaptionedWindow(QStringLiteral("TechComp"), QStringLiteral("Techniquescompares1"), others,
                                           OpenComparedTechniques, {}),
                           OwnCommands(false)));
  registry.Register(Routed(CaptionedWindow(QStringLiteral("SymbolicDg"),
                                           QStringLiteral("Crerlalistedesdegrssymboliquesduthme1"), lists,
                                           OpenSymbolicDegrees, After("Leveretcoucherdestoiles1")),
                           AllCommands(true, true)));
  // The degree systems: a setting, served whatever the current window, ending the symbolic
  // degree's pop-up.
  TWindowRegistration degreeOptions;
  degreeOptions.MenuCommands = {{QStringLiteral("Optionsdesdegrssymoliques1"), QStringLiteral("MenuDegresSymb"),
                                 [](const QString&) { OpenDegreeOptions(); }, false}};
  registry.Register(std::move(degreeOptions));
  // The horary chart of the chart menu, after the chart of the moment: a chart tab,
  // whatever the current window.
  TWindowRegistration horaryChart;
  horaryChart.MenuCommands = {{QStringLiteral("Thmehoraire1"), QStringLiteral("Thmes1"),
                               [](const QString&) { Thmehoraire1Click(); }, false, After("Thmedumoment1")}};
  registry.Register(std::move(horaryChart));
  // The combined charts of two open charts, above the line of the two-chart submenu, each
  // item with its two-chart code; chart tabs.
  TWindowRegistration twoCharts;
  const QString synastries = QStringLiteral("Comparerdeuxthmes1");
  for (const auto& [item, code] : {std::pair{"Cequelunapportelautre1", 0}, std::pair{"Cartecomposite1", 2},
                                   std::pair{"Miespacemitemps1", 3}, std::pair{"Plantesdexdanslesmaisonsdey1", 4},
                                   std::pair{"Cartededeuxthmesdistincts1", 14}}) {
    const int twoChartCode = code;
    twoCharts.MenuCommands.push_back(
        {QLatin1String(item), synastries, [twoChartCode](const QString&) { OpenTwoChartChart(twoChartCode); }, true});
  }
  twoCharts.MenuCommands.front().Place.Before = QStringLiteral("BarreComparaisons");
  registry.Register(std::move(twoCharts));
  // The dating commands: chart tabs and the rectification and horary windows (the horary
  // window's page routed its own way, below).
  TWindowRegistration dating;
  dating.Kinds = {QStringLiteral("RectifPP")};
  dating.PageRoute = AllCommands(true, false);
  // Each command is given its menu text, the caption of the dates it asks.
  const auto datingItem = [&dating](const char* item, const char* menu, void (*run)(const QString&), bool chartItem,
                                    TMenuPlace place) {
    dating.MenuCommands.push_back({QLatin1String(item), QLatin1String(menu), run, chartItem, std::move(place)});
  };
  // A solar return read as a dating chart, after the juction progressions; the progressed
  // dates follow it.
  datingItem("Progressionsen24heures1", "Progressions1", Progressionsen24heures1Click, true,
             After("Progressionsdejuction1"));
  datingItem("Datesprogresses1", "Progressions1", Datesprogresses1Click, true, {});
  datingItem("Directionsprimaires1", "Directions1", Directionsprimaires1Click, true,
             {.Before = QStringLiteral("Progressionssymboliquesprimaires1")});
  // The rectification and the horary question ask no date of the derived charts.
  datingItem("Rectifierparlespriodesplantaires1", "Calculs2", [](const QString&) { Rectifierlethmenatal1Click(); },
             true, After("Autrescalculs1"));
  datingItem("Datationdepriode1", "Informationsdiverses1", Datationdepriode1Click, true, After("Valorisations1"));
  datingItem("Astrologiehoraire1", "Thmes1", [](const QString&) { Astrologiehoraire1Click(); }, false,
             After("Liste_des_thmes_ouverts"));
  registry.Register(std::move(dating));
  TWindowRegistration horary;
  horary.Kinds = {QStringLiteral("Horary")};
  horary.PageRoute = OwnCommands(true);
  registry.Register(std::move(horary));
}
