// The chart menus' remaining commands as a user meets them: the real main window
// offscreen with Anne's birth chart (Paris, UT+1) current; each command's tab, panel,
// document or view, or its greyed state and the hint naming what it waits for; the
// charts read back against swetest.
#include "anne_window.h"
#include "atlas/DataModule.h"
#include "atlas/gui/AddModifyCityDlg.h"
#include "atlas/gui/SelectCityDlg.h"
#include "chartfiles/gui/NewChartDlg.h"
#include "chartfiles/gui/ExportDlg.h"
#include "calculators/MoonCalendar.h"
#include "chart/AstroEvent.h"
#include "chart/IndianPeriods.h"
#include "foundation/DatedPlace.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartPageCommands.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/Shortcuts.h"
#include "mainwindow/StartupInit.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "techniques/gui/ShadBalaDocument.h"
#include "transits/gui/LunarCalendar.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoPageKinds.h"
#include "tools/gui/ReturnDialogs.h"
#include "tools/gui/TechniqueChoiceDialogs.h"

#include "../shared/swetest_run.h"
#include "help_wait.h"
#include "page_wait.h"
#include "when_modal.h"

#include <QAction>
#include <QDate>
#include <QSpinBox>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPrinterInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextDocumentFragment>
#include <QUrl>

#include <cmath>

namespace {

// Anne's moment in UT: 14 March 1971 06:00 at Paris (UT+1 that day, IANA rules).
constexpr double kAnneUt = kAnneJd - 1.0 / 24;

class ChartMenuCommands : public TAnneWindowTest {
protected:
  QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
  // The command run as its menu runs it, whatever state the menu rules left it in (the
  // guards of the command are what is tested).
  void Run(const char* name) {
    QAction* a = Item(name);
    ASSERT_NE(a, nullptr) << name;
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
      {"Maitresdescuspides1", 0, 43, -1},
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
    if (c.panelKind >= 0) { ASSERT_TRUE(HasInfoPageBuilder(c.panelKind)); }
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
  // Items whose dialogs are built act: made once, in a menu.
  for (const char* name :
       {"Rvolutionsplantaires1", "Recherche1", "Statistiques1", "Calculatriceastrologique1", "Astrologiehoraire1",
        "Domainesdelexistence1", "Spriodeplantaireactuelleduthmeactif1", "Techniquescompares1", "Speculum2"}) {
    QAction* a = Item(name);
    ASSERT_NE(a, nullptr) << name;
    EXPECT_EQ(window->findChildren<QAction*>(QLatin1String(name)).size(), 1) << name;
    EXPECT_FALSE(a->associatedObjects().isEmpty()) << name << " is in no menu";
  }
  // The page button of the speculum opens it, as its item does.
  ASSERT_TRUE(BackToAnne());
  const int before = Count();
  window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("_calc_speculum"))).toString());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Count() == before + 1; }, 60000));
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->Chart.Kind, 102);
}

// With a document window current, the commands guarded by the natal chart window or the
// chart tab do nothing.
// The rulers of a cusp from the Indian menu: the panel shows the page of the first house's
// cusp (no cusp chosen on the wheel yet), then of the cusp chosen; the panel kind is kept
// for the next start, which shows the page again on the chart opened.
TEST_F(ChartMenuCommands, CuspRulersFromTheMenuAndAfterARestart) {
  auto panelTitle = [this](int cusp) {
    const QString title = QTextDocumentFragment::fromHtml(FormatResTextNum(2503, PlanetName(cusp))).toPlainText();
    return PageSays(window->CurrentBrowser()->Page(),
                    QStringLiteral("(function(){var h=document.querySelector('#contenuInfos h3');"
                                   "return !!h && h.textContent===%1;})()")
                        .arg(JsStringLiteral(title)));
  };
  QAction* item = Item("Maitresdescuspides1");
  ASSERT_NE(item, nullptr);
  // In the Indian astrology menu, with the caption of its row.
  bool inIndianMenu = false;
  for (QObject* o : item->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(o)) inIndianMenu |= m->objectName() == QLatin1String("Astrologieindienne1");
  EXPECT_TRUE(inIndianMenu);
  EXPECT_FALSE(item->text().isEmpty());
  Run("Maitresdescuspides1");
  EXPECT_EQ(Vars.Infos_En_Cours, 43);
  EXPECT_TRUE(panelTitle(32));
  // The cusp of house X chosen on the wheel: its page.
  window->Windows().ChartWinAt(0)->Event->Chart.SelectedPoint = 41;
  Run("Maitresdescuspides1");
  EXPECT_TRUE(panelTitle(41));

  // Quit as the program quits (its settings written once the window is gone) and start
  // again: the panel kind is read back and kept, and the chart opened shows it.
  TearDown();
  ASSERT_TRUE(WriteSettingsAtExit());
  Vars.Infos_En_Cours = 3;
  TStartedWindowTest::SetUp();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Vars.Infos_En_Cours, 43);
  OpenAnne();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(panelTitle(32));
  EXPECT_EQ(Vars.Infos_En_Cours, 43);
}

// The page command of the finest periods ("level4_" and the lords of the first three
// levels, then where to show it) writes the pop-up's table: Vimsottari divides a
// third-level period into the nine lords, each row its lord's glyph as the pages draw it
// and its start date, and the page is asked to show the file.
TEST_F(ChartMenuCommands, FourthLevelPeriodsPopUpFromThePageCommand) {
  TAstroEvent* chart = Current();
  ASSERT_NE(chart, nullptr);
  ASSERT_NE(chart->Cycles, nullptr);
  const auto* expert = chart->Cycles->Expert();
  ASSERT_NE(expert, nullptr);
  const auto& periods = expert->Periods();
  size_t middle = periods.size() / 2;
  while (middle < periods.size() && periods[middle].Level > 2) ++middle;
  ASSERT_LT(middle, periods.size());
  const TKPEvent& p = periods[middle];
  const QString table = LangResPath(QStringLiteral("__tempFile__infosDasa4.txt"));
  QFile::remove(table);
  window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("level4_%1_%2_%3_40_60")
                                                                  .arg(p.Lords[0])
                                                                  .arg(p.Lords[1])
                                                                  .arg(p.Lords[2])))
                                 .toString());
  const QString rows = LoadFileToStr(table);
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_TRUE(rows.startsWith(QStringLiteral("<table Width=\"100%\" border=\"0\">")));
  EXPECT_EQ(rows.count(QStringLiteral("<tr><td>")), 9);
  EXPECT_TRUE(rows.contains(QStringLiteral("<tr><td>") + CachedPointGlyphHtml(expert->GetPeriodLordPoint(int(middle), 3)) +
                            QStringLiteral("</td><td>") + FormatJulDayText(5, p.Start) + QStringLiteral("</td></tr>")))
      << rows.left(400).toStdString();
  QFile::remove(table);
}

TEST_F(ChartMenuCommands, GuardedCommandsDoNothingOverADocument) {
  Run("QuestionsposesFAQ1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().WindowKindAt(-1) == 45; }, 60000));
  const int before = Count();
  const size_t asked = Boxes().requests.size();
  const uint8_t type = Vars.ChartType;
  for (const char* name : {"Progressionssolaires1", "Progressionsdejuction1", "Calendrierlunaire1", "CarteHelio1",
                           "Espacelocal1", "Carteclassique1", "Piliers1"}) {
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

// "Égales": the point picked in the dialog (Venus) becomes the equal-houses point; cusp I
// stands on Venus (swetest, 1e-4°), each next cusp 30° on, the item checked. On a chart
// of kind 136 to 138 the command asks nothing and changes nothing.
TEST_F(ChartMenuCommands, EqualHousesFromTheChosenPoint) {
  const QList<double> venus = SwetestNumbers({QStringLiteral("-bj%1").arg(kAnneUt, 0, 'f', 8), QStringLiteral("-ut"),
                                              QStringLiteral("-p3"), QStringLiteral("-fl")});
  ASSERT_EQ(venus.size(), 1);
  QString caption;
  WhenModal<TDlgPlanesEgales>([&caption](TDlgPlanesEgales* dlg) {
    caption = dlg->windowTitle();
    dlg->RadioGroup1->setCurrentRow(3);
    dlg->OKBtn->click();
  });
  Run("Egales1");
  EXPECT_EQ(caption, QStringLiteral("Ascendant dérivé depuis :"));
  EXPECT_EQ(Vars.EGALS_SAVE, 3);
  EXPECT_EQ(Vars.UsedDomification, 2);
  EXPECT_TRUE(Item("Egales1")->isChecked());
  const TAstroEvent* chart = Current();
  ASSERT_NE(chart, nullptr);
  for (int k = 0; k < 12; ++k)
    EXPECT_LT(ArcBetween(chart->Chart.Cusps[size_t(k)], std::fmod(venus[0] + 30.0 * k, 360.0)), 1e-4) << "cusp " << k + 1;

  Run("Placidus1");
  const auto placidus = Current()->Chart.Cusps;
  for (int kind : {136, 137, 138}) {
    SCOPED_TRACE(kind);
    Current()->Chart.Kind = uint8_t(kind);
    int asked = 0;
    QTimer sweeper;
    QObject::connect(&sweeper, &QTimer::timeout, [&asked] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ++asked;
        d->reject();
      }
    });
    sweeper.start(5);
    Run("Egales1");
    QTest::qWait(50);
    sweeper.stop();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Vars.UsedDomification, 6);
    EXPECT_EQ(Current()->Chart.Cusps, placidus);
    EXPECT_FALSE(Item("Egales1")->isChecked());
  }
  Current()->Chart.Kind = 107;
}

// "Dériver les maisons": house VII from the Moon puts cusp I on the Moon's degree six signs
// on, houses beginning on the signs; house IV from the Ascendant turns the Placidus houses
// so that cusp I is the fourth (swetest's Moon and Placidus cusps, 1e-4°). The item alone
// is checked and "Annuler la domification dérivée" gives back the chart's houses and its
// system; a system chosen instead leaves nothing to undo. Cancel changes nothing.
TEST_F(ChartMenuCommands, DerivedHousesFromAHouseAndAPoint) {
  const double lat = Current()->Chart.Date.Place.Latitude, lon = Current()->Chart.Date.Place.Longitude;
  const QList<double> moon = SwetestNumbers({QStringLiteral("-bj%1").arg(kAnneUt, 0, 'f', 8), QStringLiteral("-ut"),
                                             QStringLiteral("-p1"), QStringLiteral("-fl")});
  const QList<double> placidus = SwetestNumbers(
      {QStringLiteral("-bj%1").arg(kAnneUt, 0, 'f', 8), QStringLiteral("-ut"), QStringLiteral("-p"),
       QStringLiteral("-house%1,%2,P").arg(lon, 0, 'f', 10).arg(lat, 0, 'f', 10), QStringLiteral("-fl")});
  ASSERT_EQ(moon.size(), 1);
  ASSERT_GE(placidus.size(), 12);
  Run("Placidus1");
  const auto own = Current()->Chart.Cusps;
  QAction* undo = Item("Revenirladomificationdebase1");

  // Cancelled: nothing derived, nothing checked.
  WhenModal<TDlgDeriverMaison1>([](TDlgDeriverMaison1* dlg) { dlg->CancelBtn->click(); });
  Run("Driver1");
  EXPECT_EQ(Current()->Chart.Cusps, own);
  EXPECT_FALSE(Item("Driver1")->isChecked());
  EXPECT_FALSE(undo->isEnabled());

  struct Case {
    int pointRow;  // row of the point list: 1 the Moon, 10 the Ascendant
    int house;
    double cuspOne;       // the longitude of the new cusp I
    bool wholeSigns;      // houses begin on the signs, cusps 30° apart
  };
  const Case cases[] = {{1, 7, std::fmod(moon[0] + 180.0, 360.0), true}, {10, 4, placidus[3], false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.house);
    WhenModal<TDlgDeriverMaison1>([&c](TDlgDeriverMaison1* dlg) {
      dlg->ListBox1->setCurrentRow(c.house - 1);
      dlg->ListBox2->setCurrentRow(c.pointRow);
      dlg->OKBtn->click();
    });
    Run("Driver1");
    const TEphem& chart = Current()->Chart;
    for (int k = 0; k < 12; ++k) {
      const double expected = c.wholeSigns ? std::fmod(c.cuspOne + 30.0 * k, 360.0) : placidus[(3 + k) % 12];
      EXPECT_LT(ArcBetween(chart.Cusps[size_t(k)], expected), 1e-4) << "cusp " << k + 1;
      EXPECT_LT(ArcBetween(chart.Points[size_t(32 + k)].Longitude, expected), 1e-4) << "cusp point " << k + 1;
      if (c.wholeSigns)
        { EXPECT_LT(ArcBetween(chart.HouseStarts[size_t(k)], std::floor(std::fmod(c.cuspOne + 30.0 * k, 360.0) / 30.0) * 30.0),
                  1e-9)
            << "house start " << k + 1; }
    }
    EXPECT_TRUE(Item("Driver1")->isChecked());
    emit window->findChild<QMenu*>(QStringLiteral("Domification1"))->aboutToShow();
    EXPECT_TRUE(Item("Driver1")->isChecked());
    for (const char* name : {"Placidus1", "Hindoueclassique1", "Koch1", "Egales1", "DemeuresLunaires1"})
      EXPECT_FALSE(Item(name)->isChecked()) << name;
    EXPECT_TRUE(undo->isEnabled());
  }
  undo->trigger();
  EXPECT_EQ(Current()->Chart.Cusps, own);
  EXPECT_EQ(Vars.UsedDomification, 6);
  emit window->findChild<QMenu*>(QStringLiteral("Domification1"))->aboutToShow();
  EXPECT_TRUE(Item("Placidus1")->isChecked());
  EXPECT_FALSE(Item("Driver1")->isChecked());

  // A house system chosen after derived houses computes them afresh: nothing left to undo.
  WhenModal<TDlgDeriverMaison1>([](TDlgDeriverMaison1* dlg) { dlg->OKBtn->click(); });
  Run("Driver1");
  ASSERT_TRUE(undo->isEnabled());
  Run("Koch1");
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(Item("Driver1")->isChecked());
  EXPECT_TRUE(Item("Koch1")->isChecked());
  Run("Placidus1");
}

// "Carte du ciel / roue de 90°" turns every chart to the 90° dial and back; the charts
// are recomputed in the house system in use (Koch: swetest's cusps), the step is
// a day again, and the page draws the dial (1e-5°: the moment is given to swetest to 1e-8 day). With the layout of charts side by side the
// dial is refused with its warning, nothing changed.
TEST_F(ChartMenuCommands, WheelAndDialSwitchRecomputesEveryChart) {
  const double lat = Current()->Chart.Date.Place.Latitude, lon = Current()->Chart.Date.Place.Longitude;
  const QList<double> koch = SwetestNumbers(
      {QStringLiteral("-bj%1").arg(kAnneUt, 0, 'f', 8), QStringLiteral("-ut"), QStringLiteral("-p"),
       QStringLiteral("-house%1,%2,K").arg(lon, 0, 'f', 10).arg(lat, 0, 'f', 10), QStringLiteral("-fl")});
  ASSERT_GE(koch.size(), 12);
  Run("Koch1");
  const uint8_t type = Vars.ChartType;
  ASSERT_NE(type, 4);
  const int layout = Vars.Charts_kind;

  Vars.Charts_kind = 0;
  const size_t asked = Boxes().requests.size();
  Run("Echangercarteducielrouede90");
  ASSERT_EQ(Boxes().requests.size(), asked + 1);
  EXPECT_EQ(Boxes().requests.back().message, GetResTextKey(QStringLiteral("2014-a")));
  EXPECT_EQ(Vars.ChartType, type);

  Vars.Charts_kind = layout == 0 ? 1 : layout;
  Vars.PasTransits = 2;
  T_chartWin_* w = window->Windows().ChartWinAt(window->Windows().GetCurrentIndex());
  ASSERT_NE(w, nullptr);
  for (int turn = 0; turn < 2; ++turn) {
    SCOPED_TRACE(turn);
    Run("Echangercarteducielrouede90");
    const uint8_t expected = turn == 0 ? 4 : type;
    EXPECT_EQ(Vars.ChartType, expected);
    EXPECT_EQ(w->GetChartType(), expected);
    EXPECT_EQ(Vars.PasTransits, 0);
    EXPECT_EQ(Vars.UsedDomification, 3);
    for (int k = 0; k < 12; ++k) EXPECT_LT(ArcBetween(Current()->Chart.Cusps[size_t(k)], koch[k]), 1e-5) << "cusp " << k + 1;
    EXPECT_TRUE(PageSays(window->CurrentBrowser()->Page(),
                         QStringLiteral("document.body.classList.contains('dial90') === %1").arg(turn == 0 ? "true" : "false"),
                         60000));
  }
  Vars.Charts_kind = layout;
  Run("Placidus1");
}

// A command the chart page sends just as the chart is drawn again (a click on the page
// as the dial is asked) neither keeps the old page on nor takes the new page's state
// away: the page shown is the one drawn, with the dial's state.
TEST_F(ChartMenuCommands, APageCommandAsTheChartIsDrawnAgainLeavesTheNewPageWhole) {
  const int layout = Vars.Charts_kind;
  Vars.Charts_kind = layout == 0 ? 1 : layout;
  const uint8_t type = Vars.ChartType;
  ASSERT_NE(type, 4);
  TBrowserPage* page = window->CurrentBrowser()->Page();
  for (int turn = 0; turn < 4; ++turn) {
    SCOPED_TRACE(turn);
    // Sent by the page going away once the new page has begun to load.
    bool sent = false;
    auto once = QObject::connect(page, &QWebEnginePage::loadStarted, page, [&] {
      if (sent) return;
      sent = true;
      page->RunScript(QStringLiteral("_navigate('panelinfos=visible')"));
    });
    Run("Echangercarteducielrouede90");
    QObject::disconnect(once);
    EXPECT_TRUE(sent);
    EXPECT_EQ(window->CurrentBrowser()->Page(), page);
    const bool dial = turn % 2 == 0;
    EXPECT_EQ(Vars.ChartType, dial ? 4 : type);
    EXPECT_TRUE(PageSays(page, QStringLiteral("document.body.classList.contains('dial90') === %1 && "
                                              "typeof chartModel !== 'undefined' && chartModel === %2")
                                   .arg(dial ? "true" : "false")
                                   .arg(dial ? 4 : 0),
                         60000));
  }
  Vars.Charts_kind = layout;
}

// The planetary periods' "Trouver une année…" asks a year (from this one) and marks it in
// the page; a year the page does not hold is said so.
TEST_F(ChartMenuCommands, PeriodsPageFindsAYear) {
  Run("Priodesplantaires1");
  TBrowserPage* page = window->CurrentBrowser()->Page();
  ASSERT_TRUE(PageSays(page, QStringLiteral("!!document.querySelector('#contenuInfos a[href=\"msg_BTNPERIODEDATE\"]')"), 60000));
  const QString text = PageText(page, QStringLiteral("#contenuInfos"));
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\b(19[89]\\d|20\\d\\d)\\b")).match(text);
  ASSERT_TRUE(m.hasMatch()) << text.left(400).toStdString();
  const int year = m.captured(1).toInt();
  struct Case {
    int year;
    bool found;
  };
  for (const Case& c : {Case{year, true}, Case{5400, false}}) {
    SCOPED_TRACE(c.year);
    int offered = 0;
    WhenModal<TDlgSaisieAnnee>([&offered, &c](TDlgSaisieAnnee* dlg) {
      offered = dlg->Year();
      dlg->Edit1->setValue(c.year);
      dlg->OKBtn->click();
    });
    const size_t asked = Boxes().requests.size();
    page->RunScriptAndWait(QStringLiteral("document.querySelector('#contenuInfos a[href=\"msg_BTNPERIODEDATE\"]').click(); true"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return offered != 0; }, 60000));
    EXPECT_EQ(offered, QDate::currentDate().year());
    if (c.found) {
      EXPECT_TRUE(PageSays(page, QStringLiteral("(function(){var s=document.querySelectorAll('span.searchElem');"
                                                "return s.length>0 && s[0].textContent==='%1';})()").arg(c.year),
                           60000));
    } else {
      ASSERT_TRUE(QTest::qWaitFor([&] { return Boxes().requests.size() > asked; }, 60000));
      EXPECT_EQ(Boxes().requests.back().message, FormatResText(QStringLiteral("nfoundt"), QString::number(c.year)));
    }
  }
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
  tcity place = ToCity(Vars.VillePredefine);
  place.CityName = QStringLiteral("Kiruna");
  place.Latitude = 67.85;
  place.Longitude = 20.22;
  place.TimeZone = QStringLiteral("Europe/Stockholm");
  ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Kiruna"), kAnneJd, place)));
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
    EXPECT_TRUE(page.contains(QStringLiteral("data-interp=\"%1 %2\"").arg(MoonSignValue(4, entries[i].Sign)).arg(entries[i].Sign)));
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
    if (WebAddressOfItem(QLatin1String(name)).isEmpty()) { EXPECT_FALSE(Item(name)->isVisible()) << name; }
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

// "Insérer une nouvelle ville" starts from the place of the chart shown (a chart cast at
// Lyon), and from the settings' default city over a document; the city kept in the chooser
// is the one the entry dialog edits.
TEST_F(ChartMenuCommands, NewCityStartsFromThePlaceOfTheChartShown) {
  ASSERT_TRUE(DataModule2().LocateCityInCountry(33, QStringLiteral("Lyon"), -1));
  const tcity lyon = DataModule2().GetCurrentCity();
  const tcity byDefault = ToCity(Vars.VillePredefine);
  ASSERT_NE(lyon.CityName, byDefault.CityName);
  ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Lyonnaise"), kAnneJd, lyon)));
  struct Case {
    const char* over;
    const tcity& start;
  };
  const Case cases[] = {{"the chart cast at Lyon", lyon}, {"a document", byDefault}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.over);
    if (&c.start == &byDefault) {
      Run("QuestionsposesFAQ1");
      ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().WindowKindAt(-1) == 45; }, 60000));
    }
    std::optional<tcity> edited;
    WhenModal<TSelectCity>([&](TSelectCity* chooser) {
      WhenModal<TDlgAddModifiyCity>([&](TDlgAddModifiyCity* entry) {
        edited = entry->EditedCity();
        entry->reject();
      });
      chooser->Button1->click();
    });
    Run("Insrerunenouvelleville1");
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->CityName, c.start.CityName);
    EXPECT_NEAR(edited->Latitude, c.start.Latitude, 1e-6);
    EXPECT_NEAR(edited->Longitude, c.start.Longitude, 1e-6);
  }
}

// The shad-bala window: the natural strengths of the classical table (Sun 60 down to
// Saturn 8.57 shashtiamsas, 60 × 7/7 … 1/7); a second request for the same chart brings
// the open window, another chart gets its own.
TEST_F(ChartMenuCommands, ShadBalaWindowOnePerChart) {
  const QString page = ShadBalaPageHtml(*Current());
  const QRegularExpression natural(
      QStringLiteral("<tr[^>]*><th[^>]*>[^<]*Naisargika[^<]*</th>((?:<td[^>]*>[^<]*</td>){7})</tr>"));
  const QRegularExpressionMatch m = natural.match(page);
  ASSERT_TRUE(m.hasMatch()) << page.left(600).toStdString();
  QStringList values;
  const QRegularExpression cell(QStringLiteral(">([^<]*)</td>"));
  for (auto it = cell.globalMatch(m.captured(1)); it.hasNext();) values << it.next().captured(1).trimmed();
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
