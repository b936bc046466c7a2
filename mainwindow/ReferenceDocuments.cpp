// The places of the texts' items in the frame's menus: the information panels of
// "Représentations" (the texts show them), the return's analysis (the analysis'), the
// reference documents of the help menu (course, symbols, famous charts, tutorial,
// questions; the texts open them) and the astrology help; and the symbolic-degree pop-up
// of the browsers.
#include "mainwindow/MainWindow.h"

#include "foundation/HelpTopics.h"
#include "foundation/Variables.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"

#include <QAction>
#include <QMenu>

namespace {

// The panel pages of the menu "Représentations", in their order there (the texts show them).
struct TPanelItem {
  const char* menu;  // submenu of "Représentations" (nullptr: the menu itself)
  const char* item;
};
constexpr TPanelItem kPanelItems[] = {
    {"Infos1", "Dessinsplantaires1"},
    {"Informationsdiverses1", "Ephemeridesdescorpsparticuliers1"},
    {"Informationsdiverses1", "Valorisations1"},
    {"Dominantes1", "Dominantes_Volguine2"},
    {"Dominantes1", "DominantesNicolas1"},
    {"Dominantes1", "DominantesQVVaskor1"},
    {"Astrologieindienne1", "Analysedelapriode1"},
    {"Astrologieindienne1", "Ashtakavarga_gochar"},
    {"Astrologieindienne1", "VimsopakaBala1"},
    {nullptr, "Chemindevie1"},
};

// The reference documents of the help menu, in their order there (the texts open them).
constexpr const char* kDocumentItems[] = {"Coursdastrologie1", "Tableaudessymboles1", "Personnages_celebres1",
                                          "Didacticiel1", "Problmesastrologiquesettechniques1"};

}  // namespace

void TMyrel_Astro_2::BuildReferenceMenus() {
  QMenu* views = findChild<QMenu*>(QStringLiteral("Calculs1"));
  if (views) {
    for (const TPanelItem& p : kPanelItems) {
      QMenu* menu = views;
      if (p.menu) {
        menu = findChild<QMenu*>(QLatin1String(p.menu));
        if (!menu) {
          menu = NamedSubmenu(this, p.menu);
          views->addMenu(menu);
        }
      }
      PlaceRegisteredItem(menu, p.item);
    }
    QMenu* infos = findChild<QMenu*>(QStringLiteral("Infos1"));
    PlaceRegisteredItem(infos ? infos : views, "Anlyserdelarvolution1");
  }
  QMenu* helps = findChild<QMenu*>(QStringLiteral("MenuHelps"));
  if (!helps) return;
  helps->addSeparator();
  for (const char* item : kDocumentItems) PlaceRegisteredItem(helps, item);
  QAction* help = NamedMenuItem(helps, "AideAstrologique1");
  connect(help, &QAction::triggered, this, [this] { ShowHelp(HelpTopic::AstrologyHelp); });
}

void TMyrel_Astro_2::ShowPanelOfMenu(int kind) {
  if (!m_list->IsFormChart(-1)) return;
  ShowInfoPanel(kind);
  CheckInfoPanelMenuItem();
}

void TMyrel_Astro_2::InstallBrowserContextMenu(TBrowserView* browser) {
  // The browser's own menu never shows: the program's pop-up does, on the degree page.
  browser->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(browser, &QWidget::customContextMenuRequested, this,
          [this, browser](const QPoint& at) { MainBrowserShowContextMenu(browser->mapToGlobal(at)); });
}

bool TMyrel_Astro_2::MainBrowserShowContextMenu(const QPoint& globalPos) {
  if (Vars.Infos_En_Cours == 14)
    if (QMenu* degrees = findChild<QMenu*>(QStringLiteral("MenuDegresSymb"))) degrees->popup(globalPos);
  return false;
}
