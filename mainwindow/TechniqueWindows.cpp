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
  // The ephemeris documents of the chart shown.
  QMenu* ephemerides = submenu(calcs, "Ephemerides2");
  PlaceRegisteredItem(ephemerides, "Ephmridescompltes1");
  PlaceRegisteredItem(ephemerides, "Gnrerdesphmrides1");
  PlaceRegisteredItem(ephemerides, "Declinaisons2");
  // The graphic ephemeris and the sky documents registered by the ephemerides.
  PlaceRegisteredItem(ephemerides, "Ephemridesgraphiques1");
  PlaceRegisteredItem(ephemerides, "EclipsesdeSoleiletdeLune1");
  PlaceRegisteredItem(ephemerides, "Cycledelalunaison1");
  // The chart tables: aspects, midpoints and distances of the chart shown, registered by the ephemerides.
  for (const char* item : {"Tableaudesaspects1", "Tableaudemipoints1", "Tableaudesdistances1"})
    PlaceRegisteredItem(submenu(views, "Tablesetlistes1"), item);
  PlaceRegisteredItem(views, "Chanesplantaires1");
  PlaceRegisteredItem(submenu(views, "Tablesetlistes1"), "Arbredemipoints1");
  QMenu* lists = submenu(views, "Tablesetlistes1");
  for (const char* item : {"Liste_des_etoiles_fixes1", "Liste_de_toutes_les_etoiles_fixes1", "Leverset1",
                           "Leveretcoucherdestoiles1"})
    PlaceRegisteredItem(lists, item);
  // The technique windows registered by the techniques, and the trutine by the ephemerides.
  PlaceRegisteredItem(lists, "Crerlalistedesdegrssymboliquesduthme1");
  PlaceRegisteredItem(submenu(calcs, "Autrescalculs1"), "Techniquescompares1");
  PlaceRegisteredItem(submenu(calcs, "Autrescalculs1"), "IndicecycliquedeGouchon1");
  PlaceRegisteredItem(submenu(calcs, "Autrescalculs1"), "TrutinedHerms1");
  PlaceRegisteredItem(lists, "Declinaisonsdiverses1");
}

void TMyrel_Astro_2::BuildTwoChartMenus() {
  QMenu* calcs = findChild<QMenu*>(QStringLiteral("Calculs2"));
  QMenu* views = findChild<QMenu*>(QStringLiteral("Calculs1"));
  if (!calcs || !views) return;
  QMenu* synastries = NamedSubmenu(this, "Comparerdeuxthmes1");
  // The submenu's own item carries the hint that the menu rules write.
  synastries->menuAction()->setObjectName(QStringLiteral("Comparerdeuxthmes1"));
  calcs->addMenu(synastries);
  // The combined charts of two open charts (the techniques').
  for (const char* item : {"Cequelunapportelautre1", "Cartecomposite1", "Miespacemitemps1",
                           "Plantesdexdanslesmaisonsdey1", "Cartededeuxthmesdistincts1"})
    PlaceRegisteredItem(synastries, item);
  synastries->addSeparator();
  // The comparisons whose pages and windows come with other parts of the program.
  PlaceRegisteredItem(synastries, "Comparer_un_theme_a_plusieurs_autres1");
  // The synastry documents (the analysis's): the analysis pages, the quick comparison and the report.
  for (const char* item : {"Analysedelasynastrie1", "Tableaudecomparaison1", "Tableaudescompatibilites1"})
    PlaceRegisteredItem(synastries, item);
  PlaceRegisteredItem(views, "Interaspectscomplets1");
}

void TMyrel_Astro_2::BuildDatingMenuItems() {
  // The dating commands (the techniques'): the rectification, the period dating of the
  // views' advanced information and the horary question of the chart menu.
  if (QMenu* calcs = findChild<QMenu*>(QStringLiteral("Calculs2")))
    PlaceRegisteredItem(calcs, "Rectifierparlespriodesplantaires1");
  if (QMenu* views = findChild<QMenu*>(QStringLiteral("Calculs1"))) {
    QMenu* advanced = findChild<QMenu*>(QStringLiteral("Informationsdiverses1"));
    if (!advanced) {
      advanced = NamedSubmenu(this, "Informationsdiverses1");
      views->addMenu(advanced);
    }
    PlaceRegisteredItem(advanced, "Datationdepriode1");
  }
  if (!findChild<QAction*>(QStringLiteral("Astrologiehoraire1")))
    if (QMenu* charts = FindOrAddSubmenu("Thmes1", nullptr))
      if (QAction* horary = PlaceRegisteredItem(charts, "Astrologiehoraire1")) KeepQuitLast(charts, horary);
  BuildTechniqueDialogItems();
}

void TMyrel_Astro_2::BuildTechniqueDialogItems() {
  // The small technique dialogs (the tools'): the planetary returns, the position search
  // and the astrological calculator.
  QMenu* calcs = findChild<QMenu*>(QStringLiteral("Calculs2"));
  if (!calcs) return;
  auto submenu = [this, calcs](const char* name) {
    QMenu* menu = findChild<QMenu*>(QLatin1String(name));
    if (!menu) {
      menu = NamedSubmenu(this, name);
      calcs->addMenu(menu);
    }
    return menu;
  };
  PlaceRegisteredItem(submenu("Rvolutions1"), "Rvolutionsplantaires1");
  PlaceRegisteredItem(submenu("Autrescalculs1"), "Recherche1");
  PlaceRegisteredItem(submenu("Autrescalculs1"), "Calculatriceastrologique1");
}
