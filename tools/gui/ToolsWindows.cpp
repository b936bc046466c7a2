#include "tools/gui/ToolsWindows.h"

#include "foundation/gui/WindowRegistry.h"
#include "platform/WindowMessages.h"
#include "tools/gui/TechniqueDialogCommands.h"
#include "tools/gui/VazCycleCharts.h"

void RegisterToolsWindows(TWindowRegistry& registry) {
  // The VAZ cycle charts open chart tabs: no window kind of their own. Below the line of
  // the calculations, before the natal chart's divisions.
  TWindowRegistration vazCycles;
  vazCycles.MenuCommands = {
      {QStringLiteral("Thmescyciques1"), QStringLiteral("Calculs2"), [](const QString&) { Thmescyciques1Click(); }, true,
       {.Before = QStringLiteral("Natal2")}}};
  registry.Register(std::move(vazCycles));
  // The small technique dialogs on the chart tab shown (the planetary returns after the
  // frame's returns, the search and the calculator after the trutine), and the return
  // options its page asks for.
  TWindowRegistration dialogs;
  dialogs.MenuCommands = {
      {QStringLiteral("Rvolutionsplantaires1"), QStringLiteral("Rvolutions1"),
       [](const QString&) { Rvolutionsplantaires1Click(); }, true, {.After = QStringLiteral("Anlunar1")}},
      {QStringLiteral("Recherche1"), QStringLiteral("Autrescalculs1"), [](const QString&) { Recherche1Click(); }, true,
       {.After = QStringLiteral("TrutinedHerms1")}},
      {QStringLiteral("Calculatriceastrologique1"), QStringLiteral("Autrescalculs1"),
       [](const QString&) { Calculatriceastrologique1Click(); }, true}};
  dialogs.Messages = {{WM_RETURNOPTIONS, [](const TMessage&) {
                         ShowReturnOptions();
                         return true;
                       }}};
  registry.Register(std::move(dialogs));
}
