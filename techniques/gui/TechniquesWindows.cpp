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

// A document of the chart shown, opened by one item of `menu`.
TWindowRegistration ChartDocument(const QString& kind, const QString& item, const QString& menu, void (*open)()) {
  TWindowRegistration r;
  r.Kinds = {kind};
  r.MenuCommands = {{item, menu, [open](const QString&) { open(); }, true}};
  return r;
}

// A window of the chart shown whose title is its item's caption.
TWindowRegistration CaptionedWindow(const QString& kind, const QString& item, const QString& menu,
                                    void (*open)(const QString&)) {
  TWindowRegistration r;
  r.Kinds = {kind};
  r.MenuCommands = {{item, menu, [open](const QString& caption) { open(caption); }, true}};
  return r;
}

}  // namespace

void RegisterTechniquesWindows(TWindowRegistry& registry) {
  registry.Register(ChartDocument(QStringLiteral("ShadBalas"), QStringLiteral("ShadBalasForcesplantaires1"),
                                  QStringLiteral("Astrologieindienne1"), ShadBalasForcesplantaires1Click));
  registry.Register(ChartDocument(QStringLiteral("DatesDirections"), QStringLiteral("Datesdesdirections1"),
                                  QStringLiteral("Directions1"), Datesdesdirections1Click));
  // The technique windows, each placed by the frame in the menu named here.
  const QString lists = QStringLiteral("Tablesetlistes1");
  const QString others = QStringLiteral("Autrescalculs1");
  const QString indian = QStringLiteral("Astrologieindienne1");
  registry.Register(ChartDocument(QStringLiteral("DeclProg"), QStringLiteral("Declinaisonsdiverses1"), lists,
                                  OpenDeclinationsOfCurrentChart));
  registry.Register(CaptionedWindow(QStringLiteral("Arab"), QStringLiteral("Partsarabes2"), QStringLiteral("Calculs1"),
                                    OpenArabicPartsOfCurrentChart));
  registry.Register(CaptionedWindow(QStringLiteral("PlanetaryHours"), QStringLiteral("Heuresplantaires1"), indian,
                                    OpenPlanetaryHoursOfCurrentChart));
  registry.Register(ChartDocument(QStringLiteral("Bio"), QStringLiteral("Biorythmes1"), others,
                                  OpenBiorhythmsOfCurrentChart));
  registry.Register(ChartDocument(QStringLiteral("IndiceGouchon"), QStringLiteral("IndicecycliquedeGouchon1"), others,
                                  OpenCyclicIndex));
  registry.Register(CaptionedWindow(QStringLiteral("TechComp"), QStringLiteral("Techniquescompares1"), others,
                                    OpenComparedTechniques));
  registry.Register(CaptionedWindow(QStringLiteral("SymbolicDg"), QStringLiteral("Crerlalistedesdegrssymboliquesduthme1"),
                                    lists, OpenSymbolicDegrees));
  // The degree systems: a setting, served whatever the current window.
  TWindowRegistration degreeOptions;
  degreeOptions.MenuCommands = {{QStringLiteral("Optionsdesdegrssymoliques1"), QStringLiteral("MenuDegresSymb"),
                                 [](const QString&) { OpenDegreeOptions(); }, false}};
  registry.Register(std::move(degreeOptions));
  // The horary chart of the chart menu: a chart tab, whatever the current window.
  TWindowRegistration horaryChart;
  horaryChart.MenuCommands = {
      {QStringLiteral("Thmehoraire1"), QStringLiteral("Thmes1"), [](const QString&) { Thmehoraire1Click(); }, false}};
  registry.Register(std::move(horaryChart));
  // The combined charts of two open charts, each item with its two-chart code; chart tabs.
  TWindowRegistration twoCharts;
  const QString synastries = QStringLiteral("Comparerdeuxthmes1");
  for (const auto& [item, code] : {std::pair{"Cequelunapportelautre1", 0}, std::pair{"Cartecomposite1", 2},
                                   std::pair{"Miespacemitemps1", 3}, std::pair{"Plantesdexdanslesmaisonsdey1", 4},
                                   std::pair{"Cartededeuxthmesdistincts1", 14}}) {
    const int twoChartCode = code;
    twoCharts.MenuCommands.push_back(
        {QLatin1String(item), synastries, [twoChartCode](const QString&) { OpenTwoChartChart(twoChartCode); }, true});
  }
  registry.Register(std::move(twoCharts));
  // The dating commands: chart tabs and the rectification and horary windows, placed by the frame.
  TWindowRegistration dating;
  dating.Kinds = {QStringLiteral("RectifPP"), QStringLiteral("Horary")};
  const auto datingItem = [&dating](const char* item, const char* menu, void (*run)(), bool chartItem) {
    dating.MenuCommands.push_back({QLatin1String(item), QLatin1String(menu), [run](const QString&) { run(); }, chartItem});
  };
  datingItem("Progressionsen24heures1", "Progressions1", Progressionsen24heures1Click, true);
  datingItem("Datesprogresses1", "Progressions1", Datesprogresses1Click, true);
  datingItem("Directionsprimaires1", "Directions1", Directionsprimaires1Click, true);
  datingItem("Rectifierparlespriodesplantaires1", "Calculs2", Rectifierlethmenatal1Click, true);
  datingItem("Datationdepriode1", "Informationsdiverses1", Datationdepriode1Click, true);
  datingItem("Astrologiehoraire1", "Thmes1", Astrologiehoraire1Click, false);
  registry.Register(std::move(dating));
}
