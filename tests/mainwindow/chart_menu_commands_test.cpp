// The chart menus' remaining commands as a user meets them: the real main window
// offscreen with Anne's birth chart (Paris, UT+1) current; each command's tab, panel,
// document or view, or its greyed state and the hint naming what it waits for; the
// charts read back against swetest.
#include "anne_window.h"
#include "atlas/gui/SelectCityDlg.h"
#include "chartfiles/gui/NewChartDlg.h"
#include "chartfiles/gui/ExportDlg.h"
#include "calculators/MoonCalendar.h"
#include "chart/AstroEvent.h"
#include "foundation/DatedPlace.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartPageCommands.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/LunarCalendar.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/Shortcuts.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "texts/InfoPageKinds.h"

#include "../shared/swetest_run.h"
#include "help_wait.h"
#include "when_modal.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QPrinterInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrl>

#include <cmath>

namespace {

// Anne's moment in UT: 14 March 1971 06:00 at Paris (UT+1 that day, IANA rules).
constexpr double kAnneUt = kAnneJd - 1.0 / 24;

class ChartMenuCommands : public TAnneWindowTest {
protected:
  QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
  // The command run as its menu runs it, whatever state the menu rules left it in (the
  // guards of the command are what is tested); an awaited item is not run.
  void Run(const char* name) {
    QAction* a = Item(name);
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(AwaitedHint(a).isEmpty()) << name;
    a->setEnabled(true);
    a->trigger();
  }
  int Count() { return window->Windows().Count(); }
  TAstroEvent* Current() { return window->Windows().GetChartEvent(-1); }
  bool BackToAnne() {
    for (int i = 0; i < Count(); ++i)
      if (const TAstroEvent* e = window->Windows().GetChartEvent(i); e && e->Chart.Kind == 107 && window->Windows().IsFormChart(i)) {
        window->Windows().SetCurrentIndex(i);
        window->ActivateDocTab(i);
        return true;
      }
    return false;
  }
  TRecordingMessageBoxService& Boxes() { return *RecordingMessageBoxService(); }
};

}  // namespace

// Every name the page buttons, the menu rules, the shortcut table and the view and house
// switches reach is an item of the window (the print items come with the printing window).
TEST_F(ChartMenuCommands, EveryNameTheTablesUseIsAnItem) {
  QSet<QString> names;
  for (auto table : {ShowTableRows(), InfoListRows(), EphemeridesMenuRows(), TechniquesMenuRows(), CalcCommandRows()})
    for (const TPageKeywordRow& row : table)
      if (row.Action == TPageAction::MenuItem) names << QLatin1String(row.Name);
  for (const char* n : InfoPanelMenuItems()) names << QLatin1String(n);
  for (int kind = 0; kind < 100; ++kind)
    if (const QString n = InfoPanelMenuItem(kind); !n.isEmpty()) names << n;
  for (const TShortcut& s : ShortcutTable())
    if (s.item) names << QLatin1String(s.item);
  for (const char* n : {"CarteHelio1", "Espacelocal1", "SecteursdeGauquelin1", "Driver1", "Domainesdelexistence1",
                        "Chanesplantaires1"})
    names << QLatin1String(n);
  // Every submenu rule, for the kinds that switch them.
  for (int kind : {107, 109, 156, 157, 153, 105, 68, 14, 102, 136}) {
    TMenuContext c;
    c.kind = kind;
    c.chartShown = c.chartWindow = c.anyWindow = true;
    c.solarReturn = kind == 156;
    c.fixedStars = true;
    for (const char* submenu : {"Infos1", "Calculs2", "Interprter1", "Informationsdiverses1"})
      for (const auto& [name, on] : SubmenuItemStates(QLatin1String(submenu), c)) names << name;
    for (const auto& [name, on] : MenuVisibility(c, true)) names << name;
  }
  // The print items come with the printing window (their page buttons say so until then).
  for (const TPageKeywordRow& row : PrintCommandRows()) names.remove(QLatin1String(row.Name));
  QStringList missing;
  for (const QString& n : names)
    if (!window->findChild<QAction*>(n) && !window->findChild<QMenu*>(n)) missing << n;
  missing.sort();
  EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
}

// One table over the menus with the birth chart current: the tab, panel or document each
// command opens, or its greyed state and a hint saying what it waits for.
TEST_F(ChartMenuCommands, EachCommandOnTheBirthChart) {
  struct Case {
    const char* item;
    int chartKind;   // kind of the chart tab opened (0: none)
    int panelKind;   // panel kind shown (-1: none)
    int windowKind;  // window kind of the document opened (-1: none)
  };
  const Case cases[] = {
      {"Progressionsdejuction1", 122, -1, -1},
      {"Progressionsprnatales1", 135, -1, -1},
      {"Progressionssolaires1", 214, -1, -1},
      {"Thmequotidien1", 167, -1, -1},
      {"Piliers1", 0, 44, -1},
      {"Amiesetennemies1", 0, 46, -1},
      {"Demeures1", 0, 47, -1},
      {"BhimmetSarvAshtakavarga1", 0, 48, -1},
      {"Maisonsuppachayas1", 0, 54, -1},
      {"Mipoints1", 0, 23, -1},
      {"Encadrements1", 0, 24, -1},
      {"Parts_arabessubmenu", 0, 25, -1},
      {"Priodesplantaires1", 0, 0, -1},
      {"Aspectsdujour1", 0, 69, -1},
      {"Distances1", 0, 61, -1},
      {"QuestionsposesFAQ1", 0, -1, 45},
      {"Calendrierlunaire1", 0, -1, 48},
      {"Anges1", 0, -1, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_TRUE(BackToAnne());
    QAction* a = Item(c.item);
    ASSERT_NE(a, nullptr);
    if (c.panelKind >= 0 && !HasInfoPageBuilder(c.panelKind)) {
      // A page no part of the program writes: greyed, its hint saying so.
      EXPECT_FALSE(a->isEnabled());
      EXPECT_FALSE(AwaitedHint(a).isEmpty());
      continue;
    }
    const int before = Count();
    if (c.chartKind) AcceptNextModal();
    Run(c.item);
    if (c.chartKind) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return Count() == before + 1; }, 60000));
      ASSERT_NE(Current(), nullptr);
      EXPECT_EQ(Current()->Chart.Kind, c.chartKind);
    } else if (c.windowKind >= 0) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return Count() == before + 1; }, 60000));
      EXPECT_EQ(window->Windows().WindowKindAt(-1), c.windowKind);
      // A second request brings the same window (one FAQ, one calendar of a chart at a time
      // is not asked: only the FAQ is shared).
      if (c.windowKind == 45) {
        ASSERT_TRUE(BackToAnne());
        Run(c.item);
        EXPECT_EQ(Count(), before + 1);
        EXPECT_EQ(window->Windows().WindowKindAt(-1), 45);
      }
    } else {
      EXPECT_EQ(Vars.Infos_En_Cours, c.panelKind);
      EXPECT_EQ(Count(), before);
    }
  }
  // The items waiting for their window: greyed, with a hint, in a menu.
  for (const char* name : {"Heuresplantaires1", "Domainesdelexistence1",
                           "Chanesplantaires1", "Speculum2", "Tableaudesdistances1", "Leveretcoucherdestoiles1",
                           "Biorythmes1", "Datesdesdirections1",
                           "Spriodeplantaireactuelleduthmeactif1", "Encyclopedie1", "Driver1",
                           "Partsarabes1", "Astrologieindienne2", "Prfrencesdelacarteduciel1",
                           "Optionsdesdegrssymoliques1"}) {
    QAction* a = Item(name);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_FALSE(a->isEnabled()) << name;
    EXPECT_FALSE(AwaitedHint(a).isEmpty()) << name;
    EXPECT_FALSE(a->associatedObjects().isEmpty()) << name << " is in no menu";
  }
  // Items whose dialogs are built act: made once, in a menu, with no hint.
  for (const char* name :
       {"Rvolutionsplantaires1", "Recherche1", "Statistiques1", "Calculatriceastrologique1", "Astrologiehoraire1"}) {
    QAction* a = Item(name);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_EQ(window->findChildren<QAction*>(QLatin1String(name)).size(), 1) << name;
    EXPECT_TRUE(AwaitedHint(a).isEmpty()) << name;
    EXPECT_FALSE(a->associatedObjects().isEmpty()) << name << " is in no menu";
  }
  // A page button reaching an awaited item says so.
  const size_t asked = Boxes().requests.size();
  window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("_calc_speculum"))).toString());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Boxes().requests.size() > asked; }, 60000));
  EXPECT_EQ(Boxes().requests.back().message, HtmlEscape(AwaitedHint(Item("Speculum2"))));
}

// With a document window current, the commands guarded by the natal chart window or the
// chart tab do nothing.
TEST_F(ChartMenuCommands, GuardedCommandsDoNothingOverADocument) {
  Run("QuestionsposesFAQ1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().WindowKindAt(-1) == 45; }, 60000));
  const int before = Count();
  const size_t asked = Boxes().requests.size();
  const uint8_t type = Vars.ChartType;
  for (const char* name : {"Progressionssolaires1", "Progressionsdejuction1", "Calendrierlunaire1", "CarteHelio1",
                           "Espacelocal1", "Carteclassique1", "Piliers1"}) {
    if (!AwaitedHint(Item(name)).isEmpty()) continue;
    Run(name);
  }
  QTest::qWait(200);
  EXPECT_EQ(Count(), before);
  EXPECT_EQ(Boxes().requests.size(), asked);
  EXPECT_EQ(Vars.ChartType, type);
  EXPECT_EQ(window->Windows().WindowKindAt(-1), 45);
}

// "Progressions solaires" opens the solar return, then the Sun progressed from it (kind
// 214): at its start the Sun stands on the return's Sun, the natal Sun (swetest, 0.001°).
// A horary chart is refused with its own message.
TEST_F(ChartMenuCommands, SolarProgressionsStartOnTheReturnSun) {
  const QList<double> sun = SwetestNumbers({QStringLiteral("-bj%1").arg(kAnneUt, 0, 'f', 8), QStringLiteral("-ut"),
                                            QStringLiteral("-p0"), QStringLiteral("-fl")});
  ASSERT_EQ(sun.size(), 1);
  AcceptNextModal();
  Run("Progressionssolaires1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Current() && Current()->Chart.Kind == 214; }, 60000));
  EXPECT_LT(ArcBetween(Current()->Chart.Points[0].Longitude, sun[0]), 0.001);
  EXPECT_LT(ArcBetween(Current()->Second.Points[0].Longitude, sun[0]), 0.001);

  ASSERT_TRUE(BackToAnne());
  Current()->Chart.Kind = 109;
  const int before = Count();
  const size_t asked = Boxes().requests.size();
  Run("Progressionssolaires1");
  EXPECT_EQ(Count(), before);
  ASSERT_EQ(Boxes().requests.size(), asked + 1);
  EXPECT_EQ(Boxes().requests.back().message, GetResTextKey(QStringLiteral("ErrThmCompOrDaily")));
  Current()->Chart.Kind = 107;
}

// "Égales" with the Moon as the chosen point: cusp I on the Moon, each next cusp 30° on.
TEST_F(ChartMenuCommands, EqualHousesFromTheChosenPoint) {
  const uint8_t kept = Vars.EGALS_SAVE;
  Vars.EGALS_SAVE = 1;
  Run("Egales1");
  const TAstroEvent* chart = Current();
  ASSERT_NE(chart, nullptr);
  const double moon = chart->Chart.Points[1].Longitude;
  for (int k = 0; k < 12; ++k)
    EXPECT_LT(ArcBetween(chart->Chart.Cusps[size_t(k)], std::fmod(moon + 30.0 * k, 360.0)), 1e-6) << "cusp " << k + 1;
  Vars.EGALS_SAVE = kept;
  Run("Placidus1");
}

// The heliocentric view puts Mars at its heliocentric longitude (swetest -hel, 0.001°) and
// goes back to the geocentric wheel; local space and the classic chart switch each other off.
TEST_F(ChartMenuCommands, HeliocentricLocalSpaceAndClassicViews) {
  const uint8_t type = Vars.ChartType;
  const QList<double> helioMars = SwetestNumbers({QStringLiteral("-bj%1").arg(kAnneUt, 0, 'f', 8), QStringLiteral("-ut"),
                                                  QStringLiteral("-p4"), QStringLiteral("-hel"), QStringLiteral("-fl")});
  ASSERT_EQ(helioMars.size(), 1);
  Run("CarteHelio1");
  EXPECT_TRUE(Current()->Chart.HelioView);
  EXPECT_TRUE(Item("CarteHelio1")->isChecked());
  EXPECT_EQ(Vars.ChartType, 2);
  EXPECT_LT(ArcBetween(Current()->GetLongitude(4), helioMars[0]), 0.001);
  Run("Espacelocal1");
  EXPECT_TRUE(Current()->Chart.LocalSpace);
  EXPECT_FALSE(Current()->Chart.HelioView);
  EXPECT_FALSE(Item("CarteHelio1")->isChecked());
  EXPECT_EQ(Vars.ChartType, 8);
  Run("Carteclassique1");
  EXPECT_FALSE(Current()->Chart.LocalSpace);
  EXPECT_FALSE(Current()->Chart.HelioView);
  EXPECT_FALSE(Item("Espacelocal1")->isChecked());
  EXPECT_EQ(Vars.ChartType, type);
  // The messages the pages post do the same.
  PostWindowMessage(window->WindowId(), WM_SETHELIOCENTRIC, 1, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Current()->Chart.HelioView; }, 60000));
  PostWindowMessage(window->WindowId(), WM_CLASSICCHART, 0, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Current()->Chart.HelioView; }, 60000));
  EXPECT_EQ(Vars.ChartType, type);
}

// The daily solar chart of a place at 67° N is opened, and the polar-circle warning follows.
TEST_F(ChartMenuCommands, DailySolarChartBeyondThePolarCircleWarns) {
  TEphem chart;
  chart.Names[D_nom] = QStringLiteral("Kiruna");
  chart.Kind = 107;
  tcity place = ToCity(Vars.VillePredefine);
  place.CityName = QStringLiteral("Kiruna");
  place.Latitude = 67.85;
  place.Longitude = 20.22;
  place.TimeZone = QStringLiteral("Europe/Stockholm");
  chart.Date.SetCity(place);
  chart.Date.SetJjulien(kAnneJd);
  chart.Date.SetTrueJulDay(kAnneJd);
  const QString file = dir.filePath(QStringLiteral("Kiruna.astro"));
  ASSERT_TRUE(SaveChartFile(file, chart, false));
  ASSERT_TRUE(window->OpenChartFile(file));
  const int before = Count();
  const size_t asked = Boxes().requests.size();
  AcceptNextModal();
  Run("Thmequotidien1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Count() == before + 1; }, 60000));
  EXPECT_EQ(Current()->Chart.Kind, 167);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Boxes().requests.size() > asked; }, 60000));
  EXPECT_EQ(Boxes().requests.back().message, GetResTextKey(QStringLiteral("errCalcLat")));
}

// An "openlink:" link of the information window opens its chart, the path's case kept.
TEST_F(ChartMenuCommands, OpenlinkOpensItsChart) {
  const QString file = SaveChart(QStringLiteral("Mixed Case Bruno"), 2446249.1041666665);
  const int before = Count();
  PostWindowMessage(window->WindowId(), WM_FORWARDPAGECOMMAND, 0, QStringLiteral("OpenLink: ") + file + u' ');
  ASSERT_TRUE(QTest::qWaitFor([&] { return Count() == before + 1; }, 60000));
  EXPECT_EQ(Current()->Second.Names[D_nom], QStringLiteral("Mixed Case Bruno"));
}

// The lunar calendar: the Moon's ingresses of March 2026 at Paris against swetest (the
// Moon's longitude one minute before and one minute after each lies on either side of the
// sign's start); the page holds each ingress in its day's cell and the chart's name
// as a script string.
TEST_F(ChartMenuCommands, LunarCalendarIngressesAgainstSwetest) {
  const TTrueDate& paris = Current()->Second.Date;
  const std::vector<TMoonSignEntry> entries = MoonSignChanges(paris, 3, 2026);
  ASSERT_GE(entries.size(), 13u);
  EXPECT_EQ(entries.back().Sign, 0);
  int ingresses = 0;
  for (size_t i = 1; i + 1 < entries.size(); ++i) {
    const TMoonSignEntry& e = entries[i];
    const double start = (e.Sign - 1) * 30.0;
    const QList<double> moon =
        SwetestNumbers({QStringLiteral("-bj%1").arg(e.UtJulDay - 1.0 / 1440, 0, 'f', 8), QStringLiteral("-ut"),
                        QStringLiteral("-p1"), QStringLiteral("-fl"), QStringLiteral("-n2"), QStringLiteral("-s%1").arg(2.0 / 1440, 0, 'f', 10)});
    ASSERT_EQ(moon.size(), 2);
    EXPECT_GT(ArcBetween(moon[0], start + 15.0), 15.0) << "before the ingress into sign " << e.Sign;
    EXPECT_LT(ArcBetween(moon[1], start + 15.0), 15.0) << "after the ingress into sign " << e.Sign;
    // The clock time of Paris: UT+1 until 29 March 2:00, then UT+2.
    const double offset = e.UtJulDay < 2461128.5 + 1.0 / 24 ? 1.0 / 24 : 2.0 / 24;
    EXPECT_NEAR(e.LocalJulDay, e.UtJulDay + offset, 1e-6);
    ++ingresses;
  }
  EXPECT_GE(ingresses, 11);
  // 1 March 2026 is a Sunday: row 1 holds it alone, the 31st lands in row 6.
  EXPECT_EQ(MonthGridColumn(1, 0), 0);
  EXPECT_EQ(MonthGridRow(1, 0), 1);
  EXPECT_EQ(MonthGridRow(2, 0), 2);
  EXPECT_EQ(MonthGridRow(31, 0), 6);

  const QString base = LoadFileToStr(LangResPath(QStringLiteral("basemooncal.htm")));
  ASSERT_FALSE(base.isEmpty());
  const QString hostile = QStringLiteral("Ann\"e</script><b>x");
  const QString page = BuildLunarCalendarPage(base, entries, 4, 3, 2026, QStringLiteral("Anne"), hostile, true);
  EXPECT_FALSE(page.contains(QRegularExpression(QStringLiteral("<!--L?(D|L|Ma|Me|J|V|S)[1-6]-->"))));
  EXPECT_TRUE(page.contains(QStringLiteral("kindI=5;")));
  EXPECT_FALSE(page.contains(QStringLiteral("Ann\"e</script>")));
  EXPECT_FALSE(page.contains(QStringLiteral("??????")));
  for (size_t i = 0; i + 1 < entries.size(); ++i)
    EXPECT_TRUE(page.contains(QStringLiteral("displayInterp(%1, %2)").arg(MoonSignValue(4, entries[i].Sign)).arg(entries[i].Sign)));
  EXPECT_TRUE(page.contains(QStringLiteral("css/img/feux_")));
  for (const char* light : {"rouges", "oranges", "verts", "bleus", "noirs"})
    EXPECT_TRUE(QFileInfo::exists(LangResPath(QStringLiteral("css/img/feux_%1.png").arg(QLatin1String(light))))) << light;
}

// The house-system items: Gauquelin sectors checked alone; the shifted houses toggled
// with their check mark.
TEST_F(ChartMenuCommands, GauquelinSectorsAndShiftedHouses) {
  Run("SecteursdeGauquelin1");
  EXPECT_EQ(Vars.UsedDomification, 15);
  EXPECT_TRUE(Item("SecteursdeGauquelin1")->isChecked());
  for (const char* name : {"Placidus1", "Koch1", "Egales1", "Campanus1", "Regiomontanus1", "Porphyre1"})
    EXPECT_FALSE(Item(name)->isChecked()) << name;
  Run("Placidus1");
  EXPECT_FALSE(Item("SecteursdeGauquelin1")->isChecked());
  const bool shifted = Vars.ShiftedHousesOn;
  Run("Systmedesmaisonsdcales1");
  EXPECT_EQ(Vars.ShiftedHousesOn, !shifted);
  EXPECT_EQ(Item("Systmedesmaisonsdcales1")->isChecked(), !shifted);
  Run("Systmedesmaisonsdcales1");
  EXPECT_EQ(Vars.ShiftedHousesOn, shifted);
}

// "Saisie de plusieurs thèmes": a folder, then charts entered one after another, each
// saved in that folder under the name offered, none opened; Cancel ends the entry.
TEST_F(ChartMenuCommands, SeveralChartsEnteredAreSavedNotOpened) {
  Vars.InfosSaisieMultiple = false;
  const QString folder = dir.filePath(QStringLiteral("entries"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const int before = Count();
  QStringList offered;
  WhenModal<QFileDialog>([&](QFileDialog* dlg) {
    EXPECT_EQ(dlg->objectName(), QStringLiteral("FolderDialog1"));
    WhenModal<TDlgDateNewThm>([&](TDlgDateNewThm* chart) {
      WhenModal<QFileDialog>([&](QFileDialog* save) {
        EXPECT_EQ(save->objectName(), QStringLiteral("SaveThemes1"));
        EXPECT_EQ(QFileInfo(save->directory().absolutePath()).canonicalFilePath(), QFileInfo(folder).canonicalFilePath());
        offered << save->selectedFiles();
        // The next pass: cancelled.
        WhenModal<TDlgDateNewThm>([](TDlgDateNewThm* next) { next->Button1->click(); });
        static_cast<QDialog*>(save)->accept();
      });
      chart->Edit1->setText(QStringLiteral("Claire"));
      chart->SexeF->click();
      chart->Ok->click();
    });
    dlg->setDirectory(folder);
    dlg->selectFile(folder);
    static_cast<QDialog*>(dlg)->accept();
  });
  Run("Saisiedeplusieursthmes1");
  ASSERT_EQ(offered.size(), 1);
  const QStringList saved = QDir(folder).entryList({QStringLiteral("*.astro")}, QDir::Files);
  ASSERT_EQ(saved.size(), 1);
  EXPECT_TRUE(saved.first().startsWith(QStringLiteral("Claire"))) << saved.first().toStdString();
  TEphem reread;
  ASSERT_TRUE(LoadChartFile(QDir(folder).filePath(saved.first()), reread));
  EXPECT_EQ(reread.Names[D_nom], QStringLiteral("Claire"));
  EXPECT_EQ(Count(), before);
}

// Options and help: the printer setup says when there is no printer; the manual opens the
// help's contents in the help window; the web pages without an address are hidden; the town dialog
// opens on the chart's place; a text the information window posts shows as its page.
TEST_F(ChartMenuCommands, OptionsAndHelpItems) {
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    const size_t asked = Boxes().requests.size();
    Run("Paramtresdimpression1");
    ASSERT_EQ(Boxes().requests.size(), asked + 1);
    EXPECT_EQ(Boxes().requests.back().message, GetResText(QStringLiteral("noprinter")));
  }
  const int tabs = window->TabCount();
  Run("Manueldutilisation1");
  EXPECT_TRUE(HelpShows(*window, HelpTopic::Contents));
  EXPECT_EQ(window->TabCount(), tabs);
  emit window->findChild<QMenu*>(QStringLiteral("MenuHelps"))->aboutToShow();
  for (const char* name : {"SitedeQVVaskor1", "Notreboutique1", "Forumenligne1", "Qcartesdedivisions1"}) {
    ASSERT_NE(Item(name), nullptr) << name;
    if (WebAddressOfItem(QLatin1String(name)).isEmpty()) EXPECT_FALSE(Item(name)->isVisible()) << name;
  }
  QString town;
  WhenModal<TSelectCity>([&](TSelectCity* dlg) {
    town = dlg->windowTitle();
    static_cast<QDialog*>(dlg)->reject();
  });
  Run("Insrerunenouvelleville1");
  EXPECT_FALSE(town.isNull());
  ASSERT_TRUE(BackToAnne());
  const QString panelPage = dir.filePath(QStringLiteral("panel_page.htm"));
  ASSERT_TRUE(SaveStrToFile(panelPage, QStringLiteral("<p>Une page du panneau</p>")));
  PostWindowMessage(window->WindowId(), WM_SHOWINFOPAGE, 0, panelPage);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Vars.Infos_En_Cours == 59; }, 60000));
  // "Exporter les thèmes" opens the export dialog.
  bool exported = false;
  WhenModal<TExportThms>([&](TExportThms* dlg) {
    exported = true;
    dlg->reject();
  });
  Run("Exporter_1");
  EXPECT_TRUE(exported);
}

// The shad-bala window: the natural strengths of the classical table (Sun 60 down to
// Saturn 8.57 shashtiamsas, 60 × 7/7 … 1/7); a second request for the same chart brings
// the open window, another chart gets its own.
TEST_F(ChartMenuCommands, ShadBalaWindowOnePerChart) {
  const QString page = ShadBalaPageHtml(*Current());
  const QRegularExpression natural(QStringLiteral("<tr><td>[^<]*Naisargika[^<]*</td>((?:<td[^>]*>[^<]*</td>){7})</tr>"));
  const QRegularExpressionMatch m = natural.match(page);
  ASSERT_TRUE(m.hasMatch()) << page.left(600).toStdString();
  QStringList values;
  const QRegularExpression cell(QStringLiteral(">([^<]*)</td>"));
  for (auto it = cell.globalMatch(m.captured(1)); it.hasNext();) values << it.next().captured(1);
  EXPECT_EQ(values, (QStringList{"60.00", "51.43", "25.71", "42.86", "17.14", "34.29", "8.57"}));

  const int before = Count();
  Run("ShadBalasForcesplantaires1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Count() == before + 1; }, 60000));
  EXPECT_EQ(window->Windows().Record(window->Windows().GetCurrentIndex()).KindName, QStringLiteral("ShadBalas"));
  ASSERT_TRUE(BackToAnne());
  Run("ShadBalasForcesplantaires1");
  EXPECT_EQ(Count(), before + 1);
  EXPECT_EQ(window->Windows().Record(window->Windows().GetCurrentIndex()).KindName, QStringLiteral("ShadBalas"));
  ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Bruno"), 2446249.1041666665)));
  Run("ShadBalasForcesplantaires1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return Count() == before + 3; }, 60000));
}
