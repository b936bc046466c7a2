#include "texts/gui/TextsWindows.h"

#include "foundation/gui/WindowRegistry.h"
#include "texts/gui/InfoPanelCommands.h"

void RegisterTextsWindows(TWindowRegistry& registry) {
  // The information panel's own commands. No menu of their own: the frame keeps them as
  // its actions, reached by the chart page's ephemeris button, the search button of its
  // own page (kind 11) and the chart page's menu.
  TWindowRegistration panel;
  panel.MenuCommands = {
      {QStringLiteral("Ephmridesactuelles1"), QString(), [](const QString&) { CurrentEphemerisClick(); }, true},
      {QStringLiteral("Informationssignesmaisonsplantes1"), QString(), [](const QString&) { SearchInfosClick(); },
       true},
  };
  registry.Register(std::move(panel));
}
