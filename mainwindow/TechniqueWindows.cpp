// The technique windows of the menus (lists, tables, graphs and maps of the chart
// shown): a second request for the same chart brings the open window to the front.
#include "ephemerides/gui/AspectTableCommands.h"
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/ResTexts.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/ThemesList.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <vector>

bool TMyrel_Astro_2::ReuseChartWindow(const QString& kindName, const QString& title) {
  TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (!chart) return false;
  const QString description = ChartDescription(&chart->Chart);
  for (int i = 0; i < m_list->Count(); ++i) {
    const TRecTheme& rec = m_list->Record(i);
    if (rec.KindName != kindName || rec.Description != description) continue;
    // A window made of the user's choices (a year) is the same window only for the same choices.
    if (!title.isEmpty() && rec.Title != title) continue;
    m_list->SetCurrentIndex(i);
    ActivateDocTab(i);
    return true;
  }
  return false;
}

void TMyrel_Astro_2::BuildTechniqueMenus() {
  QMenu* calcs = findChild<QMenu*>(QStringLiteral("Calculs2"));
  QMenu* views = findChild<QMenu*>(QStringLiteral("Calculs1"));
  if (!calcs || !views) return;
  auto submenu = [this](QMenu* into, const char* name) {
    QMenu* menu = findChild<QMenu*>(QLatin1String(name));
    if (!menu) {
      menu = NamedSubmenu(this, name);
      into->addMenu(menu);
    }
    return menu;
  };
  // The submenus the ephemeris documents, graphs and sky documents of the chart shown go in,
  // and those of the technique windows, tables and lists of the subsystems.
  submenu(calcs, "Ephemerides2");
  submenu(views, "Tablesetlistes1");
  submenu(calcs, "Autrescalculs1");
}

void TMyrel_Astro_2::BuildTwoChartMenus() {
  QMenu* calcs = findChild<QMenu*>(QStringLiteral("Calculs2"));
  if (!calcs) return;
  QMenu* synastries = NamedSubmenu(this, "Comparerdeuxthmes1");
  // The submenu's own item carries the hint that the menu rules write.
  synastries->menuAction()->setObjectName(QStringLiteral("Comparerdeuxthmes1"));
  calcs->addMenu(synastries);
  // The combined charts of two open charts above the line, the comparisons below it.
  synastries->addSeparator()->setObjectName(QStringLiteral("BarreComparaisons"));
}
