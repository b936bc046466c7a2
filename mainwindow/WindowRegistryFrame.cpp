// The frame's side of the window registry (foundation/gui/WindowRegistry.h): the
// subsystems' windows registered once, their menu items placed where the frame's menus
// put them or appended to the menu their registration names, their own menus added, and
// their messages and page commands handed on.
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

void TMyrel_Astro_2::PlaceRemainingRegisteredItems() {
  RegisterSubsystemWindows();
  for (const TWindowRegistration& r : WindowRegistry().Registrations()) {
    for (const TMenuCommand& c : r.MenuCommands) {
      if (findChild<QAction*>(c.Item)) continue;
      if (QMenu* menu = findChild<QMenu*>(c.Menu)) PlaceRegisteredItem(menu, c.Item.toLatin1().constData());
    }
    if (r.BuildMenus) r.BuildMenus(*this);
  }
}

bool TMyrel_Astro_2::RouteToRegisteredWindow(const QString& kind, const QString& url, bool& cancel,
                                             const QString& wholeUrl, bool first) {
  const TPageRoute* route = WindowRegistry().PageRouteOf(kind);
  if (!route || route->First != first) return false;
  if (route->Dispatch) {
    if (route->Dispatch(wholeUrl.isEmpty() ? url : wholeUrl)) cancel = true;
    return true;
  }
  if (route->OwnPrefix >= 0 && !IsOwnWindowCommand(url, route->OwnPrefix)) return false;
  if (route->NoPage && url.contains(QLatin1String(".htm"), Qt::CaseInsensitive)) return false;
  const int current = m_list->GetCurrentIndex();
  TWindowObject* object = m_list->IsValidIndex(current) ? m_list->Record(current).Object : nullptr;
  if (!object || object->HandleCommand(route->Lower ? url.toLower() : url)) cancel = true;
  return true;
}

void TMyrel_Astro_2::BuildAtlasMapMenus() {
  // The submenus of "Calculs" the maps' items go in, made here when no earlier item made them.
  const auto submenu = [this](const char* name) {
    QMenu* menu = findChild<QMenu*>(QLatin1String(name));
    if (!menu) {
      menu = NamedSubmenu(this, name);
      if (QMenu* calcs = findChild<QMenu*>(QStringLiteral("Calculs2"))) calcs->addMenu(menu);
    }
    return menu;
  };
  PlaceRegisteredItem(submenu("Autrescalculs1"), "Atlasgeo");
  PlaceRegisteredItem(submenu("Autrescalculs1"), "Astro_Cartographie1");
  PlaceRegisteredItem(submenu("Informationsdiverses1"), "Gographieastrale1");
  // The best place (registered by the analysis) at its place in the menus.
  PlaceRegisteredItem(findChild<QMenu*>(QStringLiteral("Rvolutions1")), "Localisateurdelameilleurervolution1");
  PlaceRegisteredItem(findChild<QMenu*>(QStringLiteral("Autrescalculs1")), "Localisation1");
}
