// Menu items over commands that live elsewhere in the window: the information
// panel's pages by kind ("Représentations" > "Infos"), the cancel-division item of
// the calculations, the redraw, the copy of the chart picture and the chart's properties. Their enabled
// state follows the chart through the submenu rules of the menu state.
#include "mainwindow/MainWindow.h"

#include "foundation/Variables.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"

#include "mainwindow/MenuItems.h"
#include "mainwindow/ThemesList.h"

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
  // The current ephemeris (the texts' action, which joins this submenu) is checked like the pages.
  if (QAction* current = findChild<QAction*>(QStringLiteral("Ephmridesactuelles1"))) current->setCheckable(true);
  connect(infos, &QMenu::aboutToShow, this, [this] { CheckInfoPanelMenuItem(); });

  if (QMenu* calcs = findChild<QMenu*>(QStringLiteral("Calculs2"))) {
    QAction* natal = NamedMenuItem(calcs, "Natal2");
    natal->setData(0);
    connect(natal, &QAction::triggered, this, [this, natal] { DcD30Click(natal); });
    m_chartActions.push_back(natal);
    BuildDivisionMenus(calcs);
    QAction* back = NamedMenuItem(calcs, "Thmenatal1");
    connect(back, &QAction::triggered, this, [this] { Thmenatal1Click(); });
    m_chartActions.push_back(back);
  }
  if (QMenu* charts = findChild<QMenu*>(QStringLiteral("Thmes1"))) {
    QAction* copy = NamedMenuItem(charts, "Copierdanslepressepapiers1");
    // Beside the other ways the chart leaves the program (save; the mail and the print
    // menus come beside it).
    if (QAction* quick = findChild<QAction*>(QStringLiteral("SauverQuickCharts1"))) {
      charts->removeAction(copy);
      const QList<QAction*> items = charts->actions();
      const qsizetype at = items.indexOf(quick);
      charts->insertAction(at + 1 < items.size() ? items[at + 1] : nullptr, copy);
    }
    connect(copy, &QAction::triggered, this, [this] { CopyChartPicture(); });
    QAction* modify = NamedMenuItem(charts, "Modifier1");
    connect(modify, &QAction::triggered, this, [this] { Modifier1Click(); });
    QAction* list = NamedMenuItem(charts, "Liste_des_thmes_ouverts");
    connect(list, &QAction::triggered, this, [this] { Liste_des_thmes_ouvertsClick(); });
    m_chartActions.push_back(copy);
    QAction* properties = new QAction(charts);
    properties->setObjectName(QStringLiteral("Propritsduthmeactif1"));
    properties->setText(properties->objectName());
    charts->insertAction(copy, properties);
    connect(properties, &QAction::triggered, this, [this] { Informations1Click(); });
    m_chartActions.push_back(properties);
    // Modify beside the chart's properties; the list of open charts above Quit, which
    // stays the last item of the menu.
    charts->removeAction(modify);
    charts->insertAction(properties, modify);
    KeepQuitLast(charts, list);
  }
  if (QMenu* options = findChild<QMenu*>(QStringLiteral("Options1"))) {
    QAction* zodiac = NamedMenuItem(options, "Zodiaque1");
    connect(zodiac, &QAction::triggered, this, [this] { Zodiaque1Click(); });
    if (QMenu* houses = findChild<QMenu*>(QStringLiteral("Domification1"))) {
      QAction* natalHouses = NamedMenuItem(houses, "Domificationduthmenatal1", true);
      natalHouses->setChecked(Vars.CanUseDomifNatal);
      connect(natalHouses, &QAction::triggered, this, [this] { Domificationduthmenatal1Click(); });
    }
    QAction* redraw = NamedMenuItem(options, "Redessinerlafenetre1");
    connect(redraw, &QAction::triggered, this, [this] {
      if (m_list->IsFormChart(-1)) RedrawChartTab(-1);
    });
    m_chartActions.push_back(redraw);
  }
}

void TMyrel_Astro_2::BuildDivisionMenus(QMenu* calcs) {
  QMenu* all = NamedSubmenu(this, "Divisionsetharmoniques1");
  calcs->addMenu(all);
  QMenu* divisions = NamedSubmenu(this, "Cartesdedivisions1");
  QMenu* harmonics = NamedSubmenu(this, "Harmoniques1");
  all->addMenu(divisions);
  all->addMenu(harmonics);
  // Tags 1-19 are D2 to D60 in order; 100 + n - 1 the harmonic of n.
  static const char* const kDivisions[] = {
      "DCD2Richesse1",     "DcD3Frresetsoeurs1",  "DcD4Actifs1",         "DcD5Intelligence1",
      "DcD6Sant1",         "DcD7Enfants1",        "DcD8Longvitmort2",    "DcD9Navamsapartenaires2",
      "DcD10Profession1",  "DcD11Longvit1",       "DcD12Parents1",       "DcD16Luxevhicules1",
      "DcD20Spiritualit1", "DcD24Instruction1",   "DcD27Forcesetfaiblesses1", "DcD30Ennuis1",
      "DcD40karmadelalignematernelle2", "DcD45karmadelalignepaternelle1", "DcD60karmaviesantrieures2"};
  static const char* const kHarmonics[] = {"Harmoniquefondamentale2", "Harmoniquede22", "Harmoniquede32",
                                           "Harmoniquede42",          "Harmoniquede52", "Harmoniquede62",
                                           "Harmoniquede71",          "Harmoniquede82", "Harmoniquede92",
                                           "Harmoniquede101",         "Harmoniquede112", "Harmoniquede122"};
  auto add = [this](QMenu* menu, const char* name, int tag) {
    QAction* a = NamedMenuItem(menu, name);
    a->setData(tag);
    connect(a, &QAction::triggered, this, [this, a] { DcD30Click(a); });
    m_chartActions.push_back(a);
  };
  int tag = 1;
  for (const char* name : kDivisions) add(divisions, name, tag++);
  tag = 100;
  for (const char* name : kHarmonics) add(harmonics, name, tag++);
}

void TMyrel_Astro_2::DcD30Click(QObject* sender) {
  auto* item = qobject_cast<QAction*>(sender);
  if (!item || !m_list->ChartWinAt(-1)) return;
  const int tag = item->data().toInt();
  SendWindowMessage(WindowId(), WM_CHANGEDIVISION, tag, tag);
}
