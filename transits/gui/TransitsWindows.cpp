#include "transits/gui/TransitsWindows.h"

#include "foundation/gui/WindowRegistry.h"
#include "transits/gui/LunarCalendar.h"

void RegisterTransitsWindows(TWindowRegistry& registry) {
  // The lunar calendar of the chart shown, placed by the frame among the chart commands.
  TWindowRegistration lunar;
  lunar.Kinds = {QStringLiteral("moonCal")};
  lunar.MenuCommands = {
      {QStringLiteral("Calendrierlunaire1"), QStringLiteral("Calculs1"), [](const QString&) { Calendrierlunaire1Click(); }, true}};
  registry.Register(std::move(lunar));
}
