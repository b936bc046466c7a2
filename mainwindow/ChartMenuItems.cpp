// Menu items over commands that live elsewhere in the window: the information
// panel's pages by kind ("Représentations" > "Infos"), the cancel-division item of
// the calculations, the redraw, the copy of the chart picture and the chart's properties. Their enabled
// state follows the chart through the submenu rules of the menu state.
#include "mainwindow/MainWindow.h"

#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"

#include "mainwindow/MenuItems.h"

#include <QMenu>
#include <QMenuBar>

void TMyrel_Astro_2::BuildChartMenuItems() {
  // "Représentations" stands between the calculations and the interpretations.
  QMenu* views = NamedSubmenu(this, "Calculs1");
  QMenu* interp = findChild<QMenu*>(QStringLiteral("Interprter1"));
  menuBar()->insertMenu(interp ? interp->menuAction() : nullptr, views);
  QMenu* infos = NamedSubmenu(this, "Infos1");
  views->addMenu(infos);
  struct Panel {
    const char* name;
    int kind;
  };
  // The panel pages the program writes; each item shows its page beside the wheel.
  for (const Panel& p : {Panel{"Priodesplantaires2", 0}, Panel{"Ephmrides1", 1}, Panel{"Aspects1", 3},
                         Panel{"Aspectsdemipoints1", 37}, Panel{"Dominanteducomportement1", 5},
                         Panel{"Azimuthethauteur1", 16}, Panel{"Comparaison1", 18}}) {
    QAction* a = NamedMenuItem(infos, p.name, true);
    const int kind = p.kind;
    connect(a, &QAction::triggered, this, [this, kind] {
      if (!m_list->IsFormChart(-1)) return;
      ShowInfoPanel(kind);
      // A kind the chart cannot show falls back to another page: the mark follows what is shown.
      CheckInfoPanelMenuItem();
    });
    m_chartActions.push_back(a);
  }
  if (QAction* current = findChild<QAction*>(QStringLiteral("Ephmridesactuelles1"))) {
    current->setCheckable(true);
    infos->addAction(current);
  }
  connect(infos, &QMenu::aboutToShow, this, [this] { CheckInfoPanelMenuItem(); });

  if (QMenu* calcs = findChild<QMenu*>(QStringLiteral("Calculs2"))) {
    QAction* natal = NamedMenuItem(calcs, "Natal2");
    connect(natal, &QAction::triggered, this, [this] {
      if (m_list->IsFormChart(-1)) SendWindowMessage(WindowId(), WM_CHANGEDIVISION, 0, 0);
    });
    m_chartActions.push_back(natal);
  }
  if (QMenu* charts = findChild<QMenu*>(QStringLiteral("Thmes1"))) {
    QAction* copy = NamedMenuItem(charts, "Copierdanslepressepapiers1");
    // Beside the other ways the chart leaves the program (save, mail).
    if (QAction* mail = findChild<QAction*>(QStringLiteral("Courriel1"))) {
      charts->removeAction(copy);
      const QList<QAction*> items = charts->actions();
      const qsizetype at = items.indexOf(mail);
      charts->insertAction(at + 1 < items.size() ? items[at + 1] : nullptr, copy);
    }
    connect(copy, &QAction::triggered, this, [this] { CopyChartPicture(); });
    m_chartActions.push_back(copy);
    QAction* properties = new QAction(charts);
    properties->setObjectName(QStringLiteral("Propritsduthmeactif1"));
    properties->setText(properties->objectName());
    charts->insertAction(copy, properties);
    connect(properties, &QAction::triggered, this, [this] { Informations1Click(); });
    m_chartActions.push_back(properties);
  }
  if (QMenu* options = findChild<QMenu*>(QStringLiteral("Options1"))) {
    QAction* redraw = NamedMenuItem(options, "Redessinerlafenetre1");
    connect(redraw, &QAction::triggered, this, [this] {
      if (m_list->IsFormChart(-1)) RedrawChartTab(-1);
    });
    m_chartActions.push_back(redraw);
  }
}
