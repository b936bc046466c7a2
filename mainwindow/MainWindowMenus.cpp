// The main menu: its items by the names the translations know them by; the
// captions come from the dialogs table in the edition's language.
#include "mainwindow/MainWindow.h"

#include "foundation/HelpTopics.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "mainwindow/DocumentTabs.h"
#include "texts/gui/DocumentHtml.h"
#include "mainwindow/ThemesList.h"

#include <QApplication>
#include "mainwindow/MenuItems.h"

#include <QMenu>
#include <QMenuBar>

namespace {

// The menu belongs to parent, so findChild on the main window reaches it by its object name. With
// into set it becomes a submenu there and bar goes unused; with into null it goes on the bar, in
// the order of the calls.
QMenu* AddMenu(QWidget* parent, QMenuBar* bar, QMenu* into, const char* name) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QLatin1String(name));
  // Translated by name; the name stands until the table gives the caption.
  menu->setTitle(QLatin1String(name));
  if (into)
    into->addMenu(menu);
  else
    bar->addMenu(menu);
  return menu;
}

// Appends a plain item; callers that want a check mark call setCheckable on the result themselves.
QAction* AddItem(QMenu* menu, const char* name) { return NamedMenuItem(menu, name); }

}  // namespace

// The action belongs to the menu and goes at its end, so the build order is the order on screen.
// The object name is the key by which SetItemState, SetItemVisible and the shortcut table find the
// item: renaming it here cuts those links without a compile error. The text is the bare name until
// a caption replaces it.
QAction* NamedMenuItem(QMenu* menu, const char* name, bool checkable) {
  auto* action = new QAction(menu);
  action->setObjectName(QLatin1String(name));
  action->setText(QLatin1String(name));
  action->setCheckable(checkable);
  menu->addAction(action);
  return action;
}

// Moves action to just before Quitter1: a menu holding Sauver1, Quitter1, X becomes Sauver1, X,
// Quitter1. A menu without Quitter1, or a call with Quitter1 itself, is left as it is. The loop
// runs over the list that actions() returned before the move, and removeAction takes the item out
// without deleting it.
void KeepQuitLast(QMenu* menu, QAction* action) {
  for (QAction* quit : menu->actions())
    if (quit != action && quit->objectName() == QLatin1String("Quitter1")) {
      menu->removeAction(action);
      menu->insertAction(quit, action);
      return;
    }
}

// Unlike AddMenu, this attaches the menu to nothing: it belongs to parent but shows nowhere until
// the caller adds it to a menu or a bar.
QMenu* NamedSubmenu(QWidget* parent, const char* name) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QLatin1String(name));
  menu->setTitle(QLatin1String(name));
  return menu;
}

// The three numbers are captured by value, but the action by pointer, so that its text is read at
// the click, when the caption may have replaced the name set at the build.
void TMyrel_Astro_2::ConnectEventChart(QAction* action, int kind, int variant, int flag) {
  connect(action, &QAction::triggered, this, [this, action, kind, variant, flag] {
    // The date dialog is captioned with the command the user chose; the chart the user asks
    // for, already open, is brought forward.
    OpenEventChart(kind, variant, flag, nullptr, action->text(), true);
  });
  // Membership in this list is what greys the item: RefreshMenus enables the whole list only while
  // a chart is shown and the startup is over.
  m_chartActions.push_back(action);
}

void TMyrel_Astro_2::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));

  QMenu* charts = AddMenu(this, bar, nullptr, "Thmes1");
  QAction* newChart = AddItem(charts, "Nouveau1");
  connect(newChart, &QAction::triggered, this, [this] { Nouveauthme1Click(); });
  QAction* open = AddItem(charts, "Ouvrirdanslerpertoirecourant1");
  connect(open, &QAction::triggered, this, [this] { Ouvrirdanslerpertoirecourant1Click(); });
  m_recentMenu = AddMenu(this, bar, charts, "Recemmentouverts1");
  QAction* now = AddItem(charts, "Thmedumoment1");
  connect(now, &QAction::triggered, this, [this] { OpenChartOfNow(); });
  charts->addSeparator();
  QAction* save = AddItem(charts, "Sauver1");
  connect(save, &QAction::triggered, this, [this] { Sauver1Click(); });
  QAction* quick = AddItem(charts, "SauverQuickCharts1");
  connect(quick, &QAction::triggered, this, [this] { SauverQuickCharts1Click(); });
  // Runs at each opening, before the menu is drawn, so changes made to the items there show at
  // once.
  connect(charts, &QMenu::aboutToShow, this, [this] { Thmes1Click(); });
  // The lines around the import of charts, named for the registered items placed by them.
  charts->addSeparator()->setObjectName(QStringLiteral("BarreImport"));
  charts->addSeparator();
  QAction* quit = AddItem(charts, "Quitter1");
  // Goes through the window's own close, so its close event still runs and can refuse.
  connect(quit, &QAction::triggered, this, &QWidget::close);

  // The derived charts of the active natal chart, by kind.
  QMenu* calcs = AddMenu(this, bar, nullptr, "Calculs2");
  // The last three fields go unchanged to OpenEventChart: a click on Rvolutionsolaire3 asks for
  // kind 156, variant 0, flag 0.
  struct Item {
    const char* name;
    int kind;
    int variant;
    int flag;
  };
  // Rows are appended in the order written, so a menu can be filled in several calls with other
  // items between them, as Transits1 is below.
  auto fill = [this](QMenu* menu, std::initializer_list<Item> items) {
    for (const Item& i : items) ConnectEventChart(AddItem(menu, i.name), i.kind, i.variant, i.flag);
  };
  QMenu* returns = AddMenu(this, bar, calcs, "Rvolutions1");
  fill(returns, {{"Rvolutionsolaire3", 156, 0, 0},
                 {"Rvolutionlunaire1", 157, 0, 0},
                 {"Demirvolutionsolaire1", 158, 0, 0},
                 {"Demirvolution1", 159, 0, 0},
                 {"QuartRevSol2", 208, 0, 0},
                 {"DernierQuartierdeRevSol", 209, 0, 0},
                 {"QuartdcroissantdeRevLune", 211, 0, 0},
                 {"DernierQuartierdeRevLune", 210, 0, 0},
                 {"Rvolutionsolilunaire1", 146, 0, 0},
                 {"SoleilsurlaLunenatale1", 147, 0, 0},
                 {"SoleilopposlaLunenatale1", 148, 0, 0},
                 {"SoleilsurAsc1", 133, 0, 0},
                 {"LunesurAsc1", 132, 0, 0},
                 {"RvolutiondeFagen1", 178, 0, 0},
                 {"Rvolutionsolaireprogresse1", 206, 0, 0},
                 {"Anlunar1", 207, 0, 0}});
  QMenu* progressions = AddMenu(this, bar, calcs, "Progressions1");
  fill(progressions, {{"Progressionssecondaires1", 153, 0, 0},
                      {"Progressionsconverses1", 154, 0, 0},
                      {"Progressionstertaires1", 155, 0, 0},
                      {"Demiprogressionstertiaires1", 160, 0, 0},
                      {"Progressionsprnatales1", 135, 0, 0},
                      {"ProgressionsNaibod1", 131, 0, 0}});
  // This item has a handler of its own instead of a kind, so it bypasses ConnectEventChart and
  // must be put in m_chartActions by hand to be greyed with the others.
  QAction* juctin = AddItem(progressions, "Progressionsdejuction1");
  connect(juctin, &QAction::triggered, this, [this, juctin] { Progressionsdejuction1Click(juctin->text()); });
  m_chartActions.push_back(juctin);
  // The solar return, then the Sun progressed from it (kind 214).
  QAction* solarProgressions = AddItem(progressions, "Progressionssolaires1");
  connect(solarProgressions, &QAction::triggered, this, [this, solarProgressions] {
    Progressionssolaires1Click(solarProgressions->text());
  });
  m_chartActions.push_back(solarProgressions);
  QMenu* directions = AddMenu(this, bar, calcs, "Directions1");
  // Two rows share kind 161 and differ only in variant, 0 against 1, so the kind alone does not
  // identify a command.
  fill(directions, {{"Progressionssymboliquesprimaires1", 152, 0, 0},
                    {"ProgressionsSymboliques1", 163, 0, 0},
                    {"Progressionssymboliquesconverses1", 169, 0, 0},
                    {"Progressionsdiverses1", 161, 0, 0},
                    {"Progressionsavecunpaschoisi1", 161, 1, 0},
                    {"Profections1", 145, 0, 0}});
  QMenu* transits = AddMenu(this, bar, calcs, "Transits1");
  // The first row is the only one in these tables with a flag other than 0.
  fill(transits, {{"Thmenataldpendantdunatal1", 105, 0, 1},
                  {"Thmehorairedpendantdomnatale1", 106, 0, 0}});
  QAction* dailySolar = AddItem(transits, "Thmequotidien1");
  connect(dailySolar, &QAction::triggered, this, [this] { Thmequotidien1Click(); });
  m_chartActions.push_back(dailySolar);
  fill(transits, {{"Thmequotidienlunaire1", 168, 0, 0}});
  transits->addSeparator();
  QMenu* lunations = AddMenu(this, bar, calcs, "Lunaisons1");
  fill(lunations, {{"PhasesdelaLune1", 162, 0, 0},
                   {"NouvelleLune1", 165, 0, 0},
                   {"Ingrssolaires1", 195, 0, 0},
                   {"Ingrslunaires1", 196, 0, 0}});
  calcs->addSeparator();

  QMenu* interp = AddMenu(this, bar, nullptr, "Interprter1");
  AddInterpretationCommands(*this, interp);

  QMenu* options = AddMenu(this, bar, nullptr, "Options1");
  QAction* panel = AddItem(options, "Fentredinformations1");
  // Qt flips the check mark before it emits triggered, so the item already shows its new state
  // when the handler runs.
  panel->setCheckable(true);
  panel->setChecked(Vars.ShowPanelInfos);
  connect(panel, &QAction::triggered, this, [this] { Fentredinformations1Click(); });
  BuildHouseSystemMenu(options);
  BuildDisplayMenus(options);
  BuildLanguageAndConfigurationMenus(options);

  QMenu* windows = AddMenu(this, bar, nullptr, "OpenWindows1");
  // The open windows, listed when the menu opens; a click brings the window's tab.
  connect(windows, &QMenu::aboutToShow, this, [this, windows] {
    // Clearing deletes the previous opening's actions, which the menu owns, and their connections
    // go with them; without it each opening would list the windows again below the old ones.
    windows->clear();
    for (int i = 0; i < m_list->Count(); ++i) {
      QString title = m_list->Record(i).Title;
      m_list->WindowTitleAt(i, title);
      QAction* a = windows->addAction(title);
      a->setCheckable(true);
      a->setChecked(i == m_list->GetCurrentIndex());
      // The click looks the window up by its id because an index may no longer name the same
      // window by then. A window that has gone gives a negative index and the click does nothing.
      const TWindowId id = m_list->Record(i).Id;
      connect(a, &QAction::triggered, this, [this, id] {
        const int index = m_list->IndexOfId(id);
        if (index >= 0) ActivateDocTab(index);
      });
    }
  });

  QMenu* helps = AddMenu(this, bar, nullptr, "MenuHelps");
  QAction* contents = AddItem(helps, "Sommaire1");
  // The contents page, whatever window is in front (F1 gives the page of that window).
  connect(contents, &QAction::triggered, this, [this] { ShowHelp(HelpTopic::Contents); });
  QAction* updates = AddItem(helps, "Vrifierlesmisesjour1");
  connect(updates, &QAction::triggered, this, [this] { Vrifierlesmisesjour1Click(); });
  // These builders come before the final loop, so chart items they add to m_chartActions start
  // greyed too.
  BuildInfoPanelActions();
  BuildChartMenuItems();
  BuildTwoChartMenus();
  BuildTechniqueMenus();
  BuildReferenceMenus();
  BuildLastCommands();
  BuildPopupMenus();
  BuildChartCommandMenus();
  // The subsystems' items among the frame's, then every chart item greyed until a chart shows.
  PlaceRegisteredItems();
  // An action added to the list after this loop would stay enabled until the next RefreshMenus.
  for (QAction* a : m_chartActions) a->setEnabled(false);
}

// The codes are the values of Vars.UsedDomification and do not follow the menu order: Placidus1
// comes first with code 6, Koch1 third with code 3. Code 14 is in no row of the table and belongs
// to the separate DemeuresLunaires1 item.
void TMyrel_Astro_2::BuildHouseSystemMenu(QMenu* options) {
  QMenu* houses = AddMenu(this, menuBar(), options, "Domification1");
  struct Item {
    const char* name;
    int code;
  };
  // Alt+1 to Alt+8 reach the first eight through the shortcut table.
  for (const Item& i : {Item{"Placidus1", 6}, Item{"Regiomontanus1", 8}, Item{"Koch1", 3}, Item{"Campanus1", 1},
                        Item{"Hindoueclassique1", 11}, Item{"Egales1", 2}, Item{"Antique1", 5},
                        Item{"Topocentrique1", 12}, Item{"Porphyre1", 7}, Item{"Mridienne1", 4}}) {
    QAction* a = AddItem(houses, i.name);
    a->setCheckable(true);
    a->setChecked(Vars.UsedDomification == i.code);
    // A copy for the lambda: i refers to an element of a temporary list that is gone when the user
    // clicks.
    const int code = i.code;
    // Equal houses ask first from which point they are counted.
    if (code == 2)
      connect(a, &QAction::triggered, this, [this] { Egales1Click(); });
    else
      connect(a, &QAction::triggered, this, [this, code] { SetHouseSystem(code, true); });
  }
  QAction* lunar = AddItem(houses, "DemeuresLunaires1");
  lunar->setCheckable(true);
  lunar->setChecked(Vars.UsedDomification == 14);
  connect(lunar, &QAction::triggered, this, [this] { DemeuresLunaires1Click(); });
  // Greyed at the build whatever system is current; its handler is connected already, so enabling
  // the item is enough to make it work.
  QAction* base = AddItem(houses, "Revenirladomificationdebase1");
  base->setEnabled(false);
  connect(base, &QAction::triggered, this, [this] { Revenirladomificationdebase1Click(); });
  // The menu opens with the current system checked (the chart may have changed it).
  connect(houses, &QMenu::aboutToShow, this, [this] {
    // The code is read at each opening, not captured: if it went from 6 to 3 since the build, 3 is
    // passed.
    CheckHouseSystemMenu(Vars.UsedDomification);
    Domification1Click();
  });
}
