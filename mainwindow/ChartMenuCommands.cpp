// The remaining commands of the chart menus: the Indian and information panels, the
// chart views (heliocentric, local space, classic, speculum), the house-system commands,
// the option and help items, with the places of the printer set-up, the new city and the
// entry of several charts (the printing's, the atlas's and the chart files' commands).
// An item another builder already made is never made twice: it is left as it is.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "chartfiles/ChartFile.h"
#include "foundation/AppSettings.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/gui/FormTranslation.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "techniques/gui/DatingCommands.h"
#include "texts/gui/DocumentHtml.h"
#include "texts/gui/InfoPanel.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/NavCommands.h"
#include "texts/gui/ShellDocuments.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "texts/InfoPageKinds.h"
#include "texts/gui/ChangeText.h"
#include "settings/gui/SettingsBackup.h"
#include "foundation/ConfigurationFile.h"

#include <QAction>
#include <cmath>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace {

// The information-panel pages of the menus, by the submenu of "Représentations" that holds them.
struct TPanelCommand {
  const char* menu;
  const char* item;
  int kind;
};
constexpr TPanelCommand kPanelCommands[] = {
    {"Astrologieindienne1", "Priodesplantaires1", 0},   {"Astrologieindienne1", "Piliers1", 44},
    {"Astrologieindienne1", "Amiesetennemies1", 46},     {"Astrologieindienne1", "Demeures1", 47},
    {"Astrologieindienne1", "BhimmetSarvAshtakavarga1", 48}, {"Astrologieindienne1", "Maisonsuppachayas1", 54},
    {"Astrologieindienne1", "Maitresdescuspides1", 43},
    {"Astrologieindienne1", "Diviseurs1", 72},           {"Infos1", "Aspectsrpts1", 34},
    {"Infos1", "Resonnance", 60},                        {"Infos1", "Distances1", 61},
    {"Infos1", "Anstices1", 71},                         {"Infos1", "Mipoints1", 23},
    {"Infos1", "Encadrements1", 24},                     {"Infos1", "Parts_arabessubmenu", 25},
    {"Infos1", "Etoiles_fixes_plane1", 26},              {"Dominantes1", "VKChoudry1", 66},
    {"Infos1", "Informationscomplmentaires1", 32},       {"Infos1", "Rvolutiondejuctin1", 62},
    {"Approfondirlesaspects1", "Aspectsdujour1", 69},
};

// The pages of the general options dialog ("Options" > "Paramétrage") and the page each opens.
struct TOptionPageItem {
  const char* item;
  int page;
};
constexpr TOptionPageItem kOptionPages[] = {
    {"Prfrencesdescalculsvolus1", 0}, {"Interprtations1", 1}, {"Prfrencesdelacarteduciel1", 2}, {"Calculs3", 3},
    {"Astresutiliss1", 4}, {"Combustion1", 5}, {"Graphismesetsymboles1", 6}, {"Couleurs1", 7},
    {"Maitrisesetdomiciles1", 8}, {"Prfrencessurlestoilesfixes1", 9}, {"Analysedesplantes1", 10}, {"Divers1", 11},
    {"Astrologieindienne2", 12}, {"PrintOptions1", 14}, {"Aspectsetorbes1", 15}, {"Partsarabes1", 16},
};

// The web pages of the help menu and the key of their address in "global.ini" [Web].
struct TWebItem {
  const char* item;
  const char* key;
};
constexpr TWebItem kWebItems[] = {
    {"SitedeQVVaskor1", "Home"}, {"Notreboutique1", "Shop"}, {"Forumenligne1", "Forum"},
    {"Qcartesdedivisions1", "DivisionsCourse"},
};

}  // namespace

QString WebAddressOfItem(const QString& item) {
  for (const TWebItem& w : kWebItems)
    if (item == QLatin1String(w.item)) {
      const TIniFile ini(LangResPath2(QStringLiteral("global.ini")));
      return ini.ReadString(QStringLiteral("Web"), QLatin1String(w.key), QString()).trimmed();
    }
  return {};
}

QMenu* TMyrel_Astro_2::FindOrAddSubmenu(const char* name, const char* parent) {
  if (QMenu* menu = findChild<QMenu*>(QLatin1String(name))) return menu;
  QMenu* into = parent ? findChild<QMenu*>(QLatin1String(parent)) : nullptr;
  if (!into) return nullptr;
  QMenu* menu = NamedSubmenu(this, name);
  into->addMenu(menu);
  return menu;
}

QAction* TMyrel_Astro_2::AddCommandOnce(const char* menu, const char* parent, const char* item, bool checkable) {
  if (findChild<QAction*>(QLatin1String(item))) return nullptr;
  QMenu* holder = FindOrAddSubmenu(menu, parent);
  if (!holder) return nullptr;
  QAction* a = NamedMenuItem(holder, item, checkable);
  KeepQuitLast(holder, a);
  return a;
}

void TMyrel_Astro_2::BuildChartCommandMenus() {
  auto act = [this](const char* menu, const char* parent, const char* item, auto handler, bool checkable = false,
                    bool chartCommand = true) {
    QAction* a = AddCommandOnce(menu, parent, item, checkable);
    if (!a) return a;
    connect(a, &QAction::triggered, this, handler);
    if (chartCommand) m_chartActions.push_back(a);
    return a;
  };
  for (const TPanelCommand& p : kPanelCommands) {
    QAction* a = AddCommandOnce(p.menu, "Calculs1", p.item, false);
    if (!a) continue;
    const int kind = p.kind;
    if (kind == 62)
      connect(a, &QAction::triggered, this, [this] {
        const TAstroEvent* chart = CurrentChartOfTab();
        if (!chart) {
          ShowWarningBox(GetResText(QStringLiteral("Errnotcalc")));
          return;
        }
        if (!IsSymbolicKind(chart->Chart.Kind) && !IsInKindSet(chart->Chart.Kind)) ShowPanelOfMenu(62);
      });
    else if (kind == 72 || kind == 71)
      connect(a, &QAction::triggered, this, [this, kind] {
        const TAstroEvent* chart = m_list->IsFormChart(-1) ? m_list->GetChartEvent(-1) : nullptr;
        if (!chart || IsInKindSet(chart->Chart.Kind) || (kind == 72 && IsSymbolicKind(chart->Chart.Kind))) return;
        ShowPanelOfMenu(kind);
        QCoreApplication::processEvents();
      });
    else
      connect(a, &QAction::triggered, this, [this, kind] { ShowPanelOfMenu(kind); });
    m_chartActions.push_back(a);
  }
  act("Calculs1", nullptr, "Speculum2", [this] { Speculum2Click(); });
  if (QMenu* settings = FindOrAddSubmenu("Paramtrage1", "Options1")) {
    // The dialog on the page last used (Alt+P), then each page by its name.
    if (QAction* a = AddCommandOnce("Paramtrage1", "Options1", "ActionOptionsDlg1", false)) {
      connect(a, &QAction::triggered, this, [this] { ActionOptionsDlg1Execute(); });
      settings->removeAction(a);
      settings->insertAction(settings->actions().value(0), a);
      settings->insertSeparator(settings->actions().value(1));
    }
    for (const TOptionPageItem& p : kOptionPages)
      if (QAction* a = AddCommandOnce("Paramtrage1", "Options1", p.item, false))
        connect(a, &QAction::triggered, this, [this, page = p.page] { OpenOptionsPage(page); });
  }
  if (QAction* a = AddCommandOnce("PopupMenuOptions", nullptr, "Paramtrespardfaut1", false))
    connect(a, &QAction::triggered, this, [this] { ActionOptionsDlg1Execute(); });
  // The charts folder and the backup of the settings.
  act("Options1", nullptr, "Rpertoiredesauvegarde1", [this] {
    TDlgFolderChoice dialog(this);
    if (dialog.exec() == QDialog::Accepted) WriteAppSettings();
  }, false, false);
  act("Options1", nullptr, "Sauvegarderlesparamtres1", [this] {
    TSaveParams dialog(this);
    dialog.exec();
    if (!dialog.Restored) return;
    // The restored files are the settings in use from now on.
    LoadConfiguration(ConfigResPath(AppSettings().ConfigFilename));
    ApplyOptionsToAllCharts(m_list->GetCurrentIndex(), true);
  }, false, false);

  // The chart views: offered for a chart of one sky, checked from the chart.
  if (QMenu* views = findChild<QMenu*>(QStringLiteral("Calculs1")))
    connect(views, &QMenu::aboutToShow, this, [this] { UpdateChartViewItems(); });
  act("Calculs1", nullptr, "CarteHelio1", [this] { CarteHelio1Click(); }, true);
  act("Calculs1", nullptr, "Espacelocal1", [this] { Espacelocal1Click(); }, true);
  act("Calculs1", nullptr, "Carteclassique1", [this] { Carteclassique1Click(); });
  if (QAction* a = act("Thmes1", nullptr, "Fermertouteslescartesevenementielles1",
                       [this] { Fermertouteslescartesevenementielles1Click(); }))
    // Offered while an event chart is open: with none the command would do nothing.
    connect(findChild<QMenu*>(QStringLiteral("Thmes1")), &QMenu::aboutToShow, this, [this, a] {
      bool events = false;
      for (int i = 0; i < m_list->Count() && !events; ++i)
        if (const TAstroEvent* chart = m_list->IsFormChart(i) ? m_list->GetChartEvent(i) : nullptr)
          events = IsDerivedKind(chart->Chart.Kind);
      a->setEnabled(events && !m_startupRunning);
    });
  // The interpretation-text editor, from the options menu and from the interpretation menu.
  const auto editTexts = [this] {
    TChangeText editor(this);
    editor.SetHelp([this](int topic) { ShowHelp(topic); });
    editor.exec();
  };
  act("Options1", nullptr, "Modifiertextes1", editTexts, false, false);
  if (QMenu* interp = findChild<QMenu*>(QStringLiteral("Interprter1")); interp && !findChild<QAction*>(QStringLiteral("Modifiertextes2"))) {
    interp->addSeparator();
    act("Interprter1", nullptr, "Modifiertextes2", editTexts, false, false);
  }

  // The house systems.
  act("Domification1", nullptr, "SecteursdeGauquelin1", [this] { SecteursdeGauquelin1Click(); }, true, false);
  act("Domification1", nullptr, "Systmedesmaisonsdcales1", [this] { Systmedesmaisonsdcales1Click(); }, true, false);
  if (QAction* shifted = findChild<QAction*>(QStringLiteral("Systmedesmaisonsdcales1")))
    shifted->setChecked(Vars.ShiftedHousesOn);
  BuildHouseAndStepCommands();

  // Options and settings.
  if (QAction* beginner = act("Options1", nullptr, "Utilisateurnoviceenastrologie1",
                              [this] { Utilisateurnoviceenastrologie1Click(); }, true, false))
    beginner->setChecked(Vars.BoolIsBeginner);
  if (QAction* updates = act("Options1", nullptr, "Misejourautomatiques1", [this] { Misejourautomatiques1Click(); },
                             true, false))
    updates->setChecked(Vars.UpdateAuto);

  // Help: the manual is the help's contents; the web pages show only with an address.
  act("MenuHelps", nullptr, "Manueldutilisation1", [this] { ShowHelp(HelpTopic::Contents); }, false, false);
  act("MenuHelps", nullptr, "Bibliographie1", [this] { ShowHelp(HelpTopic::Bibliography); }, false, false);
  for (const TWebItem& w : kWebItems) {
    const QString name = QLatin1String(w.item);
    act("MenuHelps", nullptr, w.item, [name] { ShellOpenDocument(WebAddressOfItem(name)); }, false, false);
  }
  // Shown as the menu opens (the captions' table shows every item): only with an address.
  if (QMenu* helps = findChild<QMenu*>(QStringLiteral("MenuHelps")))
    connect(helps, &QMenu::aboutToShow, this, [this] {
      for (const TWebItem& w : kWebItems) {
        const QString name = QLatin1String(w.item);
        // The forum speaks French only.
        const bool edition = name != QLatin1String("Forumenligne1") || Language() != LangEnglish;
        SetItemVisible(*this, name, edition && !WebAddressOfItem(name).isEmpty());
      }
    });
}

// ---- The chart views ----

TAstroEvent* TMyrel_Astro_2::CurrentChartOfTab() {
  return m_list->Count() > 0 && m_list->IsFormChart(-1) ? m_list->GetChartEvent(-1) : nullptr;
}

void TMyrel_Astro_2::SetChartView(int view, bool on) {
  T_chartWin_* w = m_list->IsFormChart(-1) ? m_list->ChartWinAt(-1) : nullptr;
  if (!w || !w->Event) return;
  TAstroEvent& event = *w->Event;
  for (TEphem* e : {&event.Chart, &event.Second}) {
    e->PlanetChains = on && view == 1;
    e->HouseMode15 = on && view == 2;
    e->ShowDomains = on && view == 3;
    e->LocalSpace = on && view == 4;
    e->HelioView = on && view == 6;
  }
  if (view == 4) {
    const uint8_t type = Vars.ChartType;
    Vars.ChartType = 5;
    w->SetChartType(type);
  } else if (view == 6 && on) {
    m_savedHelioChartType = Vars.ChartType;
    w->SetChartType(2);
  } else if (view == 6) {
    w->SetChartType(uint8_t(m_savedHelioChartType >= 0 ? m_savedHelioChartType : Vars.ChartType));
    m_savedHelioChartType = -1;
  }
}

void TMyrel_Astro_2::SetHeliocentric(bool on) {
  if (!m_list->IsFormChart(-1)) return;
  if (Vars.ChartType == 8) ToggleLocalSpace(false);
  if (QAction* a = findChild<QAction*>(QStringLiteral("Espacelocal1"))) a->setChecked(false);
  if (QAction* a = findChild<QAction*>(QStringLiteral("CarteHelio1"))) a->setChecked(on);
  SetChartView(6, on);
}

void TMyrel_Astro_2::ToggleLocalSpace(bool on) {
  if (!m_list->IsFormChart(-1)) return;
  if (Vars.ChartType == 2) SetChartView(6, false);
  // The heliocentric view is off from here: a posted switch-off would come after local
  // space is on, and take it off again.
  if (QAction* helio = findChild<QAction*>(QStringLiteral("CarteHelio1"))) helio->setChecked(false);
  if (QAction* a = findChild<QAction*>(QStringLiteral("Espacelocal1"))) a->setChecked(on);
  if (on) {
    Vars.Infos_En_Cours = 68;
    if (Vars.ChartType != 8) m_savedLocalSpaceChartType = Vars.ChartType;
    Vars.ChartType = 8;
  } else {
    Vars.Infos_En_Cours = DefaultInfoKind();
    int type = m_savedLocalSpaceChartType;
    // A type saved while local space was already on gives back the plain wheel.
    if (type == 8 || type < 0) type = 0;
    Vars.ChartType = uint8_t(type);
  }
  SetChartView(4, on);
}

void TMyrel_Astro_2::CarteHelio1Click() {
  const TAstroEvent* chart = CurrentChartOfTab();
  if (!chart) return;
  const int on = chart->Chart.HelioView ? 0 : 1;
  SetHeliocentric(on != 0);
  RedrawChartTab(-1);
}

void TMyrel_Astro_2::Espacelocal1Click() {
  const TAstroEvent* chart = CurrentChartOfTab();
  if (!chart) return;
  ToggleLocalSpace(!chart->Chart.LocalSpace);
  RedrawChartTab(-1);
}

void TMyrel_Astro_2::Carteclassique1Click() {
  TAstroEvent* chart = CurrentChartOfTab();
  if (!chart) return;
  Vars.ShowPanelInfos = true;
  const QAction* helio = findChild<QAction*>(QStringLiteral("CarteHelio1"));
  if ((helio && helio->isChecked()) || chart->Chart.HelioView) SetHeliocentric(false);
  const QAction* local = findChild<QAction*>(QStringLiteral("Espacelocal1"));
  if ((local && local->isChecked()) || chart->Chart.LocalSpace) ToggleLocalSpace(false);
  RedrawAllChartTabs();
}

void TMyrel_Astro_2::Speculum2Click() {
  if (!IsNatalChartWindow()) return;
  const TAstroEvent* chart = m_list->GetChartEvent(-1);
  if (!chart) return;
  // Worked on a copy of the chart's records: the chart shown stays as it is.
  TAstroEvent speculum;
  speculum.LoadEphems(&chart->Chart, &chart->Second, chart->Wheel3, chart->Wheel4, chart->Wheel5);
  speculum.TransformToSpeculum();
  OpenDerivedChart(&speculum);
}

void TMyrel_Astro_2::UpdateChartViewItems() {
  const TAstroEvent* chart = CurrentChartOfTab();
  const bool oneSky = chart && !IsInKindSet(chart->Chart.Kind) && !IsSymbolicKind(chart->Chart.Kind);
  for (const char* name : {"Espacelocal1", "CarteHelio1"}) SetItemState(*this, QLatin1String(name), oneSky);
  auto check = [this](const char* name, bool on) {
    if (QAction* a = findChild<QAction*>(QLatin1String(name)); a && a->isCheckable()) a->setChecked(on);
  };
  check("Espacelocal1", chart && chart->Chart.LocalSpace);
  check("CarteHelio1", chart && chart->Chart.HelioView);
  // The classic chart undoes a special view, or a design other than the plain wheel.
  bool special = false;
  for (const char* name : {"Chanesplantaires1", "Espacelocal1", "Domainesdelexistence1"})
    if (const QAction* a = findChild<QAction*>(QLatin1String(name)); a && a->isChecked()) special = true;
  SetItemState(*this, QStringLiteral("Carteclassique1"), chart && (Vars.ChartType != 1 || special));
}

void TMyrel_Astro_2::Utilisateurnoviceenastrologie1Click() {
  const bool wasOn = Vars.BoolIsBeginner;
  Vars.BoolIsBeginner = !wasOn;
  if (QAction* a = findChild<QAction*>(QStringLiteral("Utilisateurnoviceenastrologie1"))) a->setChecked(!wasOn);
  if (!CurrentChartOfTab()) return;
  Vars.ShowPanelInfos = true;
  if (!wasOn) {
    PostWindowMessage(WindowId(), WM_SHOWINTROPAGE, 0, 0);
    return;
  }
  ShowWarningBox(GetResText(QStringLiteral("advanceduser")));
  ShowInfoPanel(DefaultInfoKind());
}

void TMyrel_Astro_2::UpdateLocalSpaceItem() {
  const TAstroEvent* chart = CurrentChartOfTab();
  if (!chart) return;
  const int kind = chart->Chart.Kind;
  SetItemState(*this, QStringLiteral("Espacelocal1"), !IsInKindSet(kind) && !IsSymbolicKind(kind));
}

bool TMyrel_Astro_2::HandleChartViewMessage(const TMessage& m) {
  switch (m.id) {
    case WM_SETHELIOCENTRIC:
      SetHeliocentric(m.w.toLongLong() == 1);
      return true;
    case WM_TOGGLELOCALSPACE:
      ToggleLocalSpace(m.w.toLongLong() == 1);
      return true;
    case WM_CLASSICCHART:
      Carteclassique1Click();
      Vars.Infos_En_Cours = DefaultInfoKind();
      return true;
    case WM_UPDATELOCALSPACEMENU:
      UpdateLocalSpaceItem();
      return true;
    case WM_OPENTEXTOPTIONS:
      // The page of the readings' font, colour and names.
      OpenOptionsPage(1);
      return true;
    case WM_SHOWINFOPAGE: {
      // A page command goes to the dispatcher; any other text is the page to show.
      const QString text = m.l.toString();
      if (!NavCommandTexts(text).command.isEmpty() && DispatchNavigation(text)) return true;
      QCoreApplication::processEvents();
      ShowInfoPanel(59, text);
      return true;
    }
    default:
      return false;
  }
}

// ---- Chart windows ----

void TMyrel_Astro_2::Fermertouteslescartesevenementielles1Click() {
  for (int i = m_list->Count() - 1; i >= 0; --i) {
    if (!m_list->IsFormChart(i)) continue;
    const TAstroEvent* chart = m_list->GetChartEvent(i);
    if (chart && IsDerivedKind(chart->Chart.Kind)) CloseWindowAskingToSave(i);
  }
}

// ---- House systems ----

void TMyrel_Astro_2::SecteursdeGauquelin1Click() {
  if (!ChartCommandsAvailable()) return;
  SetHouseSystem(15, true);
}

void TMyrel_Astro_2::Systmedesmaisonsdcales1Click() {
  Vars.ShiftedHousesOn = !Vars.ShiftedHousesOn;
  if (QAction* a = findChild<QAction*>(QStringLiteral("Systmedesmaisonsdcales1"))) a->setChecked(Vars.ShiftedHousesOn);
  for (int i = 0; i < m_list->Count(); ++i)
    if (T_chartWin_* w = m_list->ChartWinAt(i)) {
      w->Event->ComputeHousesAtSecondPlace();
      w->Event->ComputeDomification(0);
    }
  RedrawAllChartTabs();
}

// ---- Options ----

void TMyrel_Astro_2::Misejourautomatiques1Click() {
  Vars.UpdateAuto = !Vars.UpdateAuto;
  if (QAction* a = findChild<QAction*>(QStringLiteral("Misejourautomatiques1"))) a->setChecked(Vars.UpdateAuto);
}

// ---- Event charts with their own rules ----

void TMyrel_Astro_2::Progressionssolaires1Click(const QString& caption) {
  if (!m_list->IsFormChart(-1)) return;
  OpenDatingChart(214, caption);
}

void TMyrel_Astro_2::Progressionsdejuction1Click(const QString& caption) {
  const TAstroEvent* chart = CurrentChartOfTab();
  if (!chart) return;
  if (chart->Chart.Kind == 109 || IsInKindSet(chart->Chart.Kind)) {
    ShowErrorBox(GetResTextKey(QStringLiteral("ErrThmCompOrDaily")));
    return;
  }
  // Only ever the user's own command: the same chart, already open, comes forward.
  OpenEventChart(122, 0, 0, nullptr, caption, true);
}

void TMyrel_Astro_2::Thmequotidien1Click() {
  if (!OpenEventChart(167)) return;
  const TAstroEvent* chart = CurrentChartOfTab();
  if (!chart) return;
  // Beyond the polar circles the Sun may not rise: the chart is shown, with a warning.
  const double second = std::fabs(chart->Chart.Date.City().Latitude);
  const double natal = std::fabs(chart->Second.Date.City().Latitude);
  if (second > 66.5 || natal > 66.5) ShowErrorBox(GetResTextKey(QStringLiteral("errCalcLat")));
}
