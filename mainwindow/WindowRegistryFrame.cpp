// The frame's side of the window registry (foundation/gui/WindowRegistry.h): the
// subsystems' windows registered once, their menu items placed where their registrations
// put them among the frame's own, their own menus added, and their messages and page
// commands handed on.
#include "mainwindow/MainWindow.h"

#include "analysis/gui/AnalysisWindows.h"
#include "atlas/gui/AtlasWindows.h"
#include "atlas/gui/maps/AtlasMapWindows.h"
#include "chartfiles/gui/ChartFilesWindows.h"
#include "drawing/gui/DrawingWindows.h"
#include "ephemerides/gui/EphemeridesWindows.h"
#include "foundation/WindowObject.h"
#include "foundation/gui/WindowRegistry.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/ThemesList.h"
#include "ordertool/gui/OrderToolWindows.h"
#include "printing/gui/PrintingWindows.h"
#include "settings/gui/ConfigurationCommands.h"
#include "techniques/gui/TechniquesWindows.h"
#include "tools/gui/ToolsWindows.h"
#include "transits/gui/TransitDocuments.h"
#include "transits/gui/TransitsWindows.h"
#include "texts/gui/TextsWindows.h"

#include <QAction>
#include <QMenu>

void RegisterSubsystemWindows() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  TWindowRegistry& registry = WindowRegistry();
  RegisterAnalysisWindows(registry);
  RegisterEphemeridesWindows(registry);
  RegisterTechniquesWindows(registry);
  RegisterTransitsWindows(registry);
  RegisterChartFilesWindows(registry);
  RegisterTextsWindows(registry);
  RegisterPrintingWindows(registry);
  RegisterToolsWindows(registry);
  RegisterAtlasMapWindows(registry);
  RegisterSettingsWindows(registry);
  RegisterTransitDocuments(registry);
  RegisterAtlasWindows(registry);
  RegisterDrawingWindows(registry);
  RegisterOrderToolWindows(registry);
}

QAction* TMyrel_Astro_2::PlaceRegisteredItem(QMenu* menu, const char* item) {
  RegisterSubsystemWindows();
  const TMenuCommand* command = WindowRegistry().MenuCommand(QLatin1String(item));
  if (!menu || !command) return nullptr;
  QAction* action = NamedMenuItem(menu, item);
  const auto run = command->Run;
  // A date the command asks is asked under the command's name, which it is given.
  connect(action, &QAction::triggered, this, [action, run] { run(action->text()); });
  if (command->ChartItem) m_chartActions.push_back(action);
  // The window's own menus follow its first item, as the frame made them beside it.
  for (const TWindowRegistration& r : WindowRegistry().Registrations())
    for (const TMenuCommand& c : r.MenuCommands)
      if (c.Item == command->Item && r.BuildMenus) r.BuildMenus(*this);
  return action;
}

void TMyrel_Astro_2::BuildInfoPanelActions() {
  // Commands of no menu, reached by the chart page's buttons and menu: actions of the frame.
  RegisterSubsystemWindows();
  for (const char* item : {"Ephmridesactuelles1", "Informationssignesmaisonsplantes1"}) {
    const TMenuCommand* command = WindowRegistry().MenuCommand(QLatin1String(item));
    if (!command) continue;
    auto* action = new QAction(this);
    action->setObjectName(QLatin1String(item));
    action->setText(QLatin1String(item));
    addAction(action);
    const auto run = command->Run;
    connect(action, &QAction::triggered, this, [action, run] { run(action->text()); });
    if (command->ChartItem) m_chartActions.push_back(action);
  }
}

void TMyrel_Astro_2::PlaceRegisteredItems() {
  RegisterSubsystemWindows();
  // Each item where its registration puts it, among the frame's items made before.
  WindowRegistry().PlaceMenuItems(*this, [this](QMenu& menu, const TMenuCommand& command) {
    return PlaceRegisteredItem(&menu, command.Item.toLatin1().constData());
  });
  for (const TWindowRegistration& r : WindowRegistry().Registrations())
    if (r.BuildMenus) r.BuildMenus(*this);
}

bool TMyrel_Astro_2::RouteToRegisteredWindow(const QString& kind, const QString& url, bool& cancel,
                                             const QString& wholeUrl, const QString& sent, TRouteStage stage) {
  const TPageRoute* route = WindowRegistry().PageRouteOf(kind);
  if (!route) return false;
  const TRouteStage routeStage = route->First             ? TRouteStage::First
                                 : route->BeforeDocuments ? TRouteStage::BeforeDocuments
                                                          : TRouteStage::AfterDocuments;
  if (routeStage != stage) return false;
  if (route->OwnPrefix >= 0 && !IsOwnWindowCommand(url, route->OwnPrefix)) return false;
  if (route->NoPage && url.contains(QLatin1String(".htm"), Qt::CaseInsensitive)) return false;
  const int current = m_list->GetCurrentIndex();
  const TRecTheme* rec = m_list->IsValidIndex(current) ? &m_list->Record(current) : nullptr;
  TWindowObject* object = rec ? rec->Object : nullptr;
  if (route->Act) {
    const TRoutedCommand command{url, sent, wholeUrl.isEmpty() ? url : wholeUrl, rec ? rec->Id : TWindowId(0), object,
                                 rec ? rec->PageUrl : QString()};
    if (route->Act(command)) cancel = true;
    return true;
  }
  if (!object || object->HandleCommand(route->Lower ? url.toLower() : url)) cancel = true;
  return true;
}
