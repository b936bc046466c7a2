#include "techniques/gui/TechniquesWindows.h"

#include "foundation/gui/WindowRegistry.h"
#include "techniques/gui/DirectionDatesDocument.h"
#include "techniques/gui/ShadBalaDocument.h"
#include "techniques/gui/TechniqueWindowCommands.h"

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
}
