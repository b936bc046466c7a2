// The submenus of "Représentations" that the information panels' items go in (the texts
// show them), the astrology help after its line in the help menu (the reference documents
// come before it), and the symbolic-degree pop-up of the browsers.
#include "mainwindow/MainWindow.h"

#include "foundation/HelpTopics.h"
#include "foundation/Variables.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"

#include <QAction>
#include <QMenu>

namespace {

// The submenus of "Représentations" the texts' panel pages go in, made here in this order
// when the frame has not made them before.
constexpr const char* kPanelSubmenus[] = {"Infos1", "Informationsdiverses1", "Dominantes1", "Astrologieindienne1"};

}  // namespace

void TMyrel_Astro_2::BuildReferenceMenus() {
  QMenu* views = findChild<QMenu*>(QStringLiteral("Calculs1"));
  if (views) {
    for (const char* name : kPanelSubmenus)
      if (!findChild<QMenu*>(QLatin1String(name))) views->addMenu(NamedSubmenu(this, name));
  }
  QMenu* helps = findChild<QMenu*>(QStringLiteral("MenuHelps"));
  if (!helps) return;
  // The reference documents (the texts' items) come after the line.
  helps->addSeparator();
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
