#include "techniques/gui/TechniquesWindows.h"

#include "foundation/gui/WindowRegistry.h"
#include "techniques/gui/DirectionDatesDocument.h"
#include "techniques/gui/ShadBalaDocument.h"

namespace {

// A document of the chart shown, opened by one item of `menu`.
TWindowRegistration ChartDocument(const QString& kind, const QString& item, const QString& menu, void (*open)()) {
  TWindowRegistration r;
  r.Kinds = {kind};
  r.MenuCommands = {{item, menu, [open](const QString&) { open(); }, true}};
  return r;
}

}  // namespace

void RegisterTechniquesWindows(TWindowRegistry& registry) {
  registry.Register(ChartDocument(QStringLiteral("ShadBalas"), QStringLiteral("ShadBalasForcesplantaires1"),
                                  QStringLiteral("Astrologieindienne1"), ShadBalasForcesplantaires1Click));
  registry.Register(ChartDocument(QStringLiteral("DatesDirections"), QStringLiteral("Datesdesdirections1"),
                                  QStringLiteral("Directions1"), Datesdesdirections1Click));
}
