// The chart page's generic commands: the keyword tables in their order, and in the
// real main window offscreen, a command text sent by navigation, handled once the
// navigation has returned, and what it reaches (the messages it posts, the menu item
// it runs, the page's own state read back).
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartPageCommands.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/PageCommandCodes.h"
#include "mainwindow/ThemesList.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "page_wait.h"
#include "private_base.h"

#include <QAction>
#include <QSignalSpy>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

TEST(ChartPageTables, LongerKeywordsAreFoundFirst) {
  struct Case {
    const char* text;
    int division;
  };
  // Division names: "d24" is never "d2", "d12" never "d2"; nothing named is the chart itself.
  const Case divisions[] = {{"_div_dc_d24", 14}, {"_div_dc_d2", 1},  {"_div_dc_d12", 11}, {"_div_dc_d60", 19},
                            {"_div_dc_d9", 8},   {"_div_dc_d16", 12}, {"_div_dc_x", 0}};
  for (const Case& c : divisions) EXPECT_EQ(DivisionCodeOf(QLatin1String(c.text)), c.division) << c.text;
  const Case harmonics[] = {{"menu_harmo_11", 110}, {"menu_harmo_1", 100}, {"menu_harmo_12", 111},
                            {"menu_harmo_2", 101},  {"menu_harmo_", 0}};
  for (const Case& c : harmonics) EXPECT_EQ(HarmonicCodeOf(QLatin1String(c.text)), c.division) << c.text;

  struct Calc {
    const char* text;  // as the page's address, lower-cased
    const char* item;  // the menu item, or the keyword of a row without one
  };
  const Calc calc[] = {
      {"_calc_rs_dq", "DernierQuartierdeRevSol"}, {"_calc_rs", "Rvolutionsolaire3"},
      {"_calc_rs_2015", "_calc_rs_"},             {"_calc_rl_pq", "DernierQuartierdeRevLune"},
      {"_calc_rl", "Rvolutionlunaire1"},          {"_calc_datesdirprim", "Datesdesdirections1"},
      {"_calc_intercalculs", "Techniquescompares1"}, {"_calc_list_all_stars", "Liste_de_toutes_les_etoiles_fixes1"},
      {"_calc_dec_year", "_calc_dec_year"},       {"_calc_rs_options", "_calc_rs_options"},
  };
  for (const Calc& c : calc) {
    const TPageKeywordRow* row = FindPageKeyword(CalcCommandRows(), QLatin1String(c.text), true);
    ASSERT_NE(row, nullptr) << c.text;
    EXPECT_STREQ(row->Name ? row->Name : row->Keyword, c.item) << c.text;
  }
  EXPECT_EQ(FindPageKeyword(CalcCommandRows(), QStringLiteral("_calc_nothing"), true), nullptr);
  // The panel buttons: the double intermediate level is its own button.
  const TInfoPanelOption* o = FindInfoPanelOption(QStringLiteral("BTNINTERINTERPERIODE"));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Periods, 3);
  EXPECT_EQ(FindInfoPanelOption(QStringLiteral("BTNPERIODEDATE")), nullptr);
}

// The main window on the chart of the moment; messages to it are recorded and kept
// from their handlers, except the scripts it sends itself for the page.
class ChartPageCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    StartOnTheChartOfTheMoment(window, false);
    QCoreApplication::processEvents();
    const TWindowId main = window->WindowId();
    SetMessageFilter([this, main](TWindowId to, const TMessage& m) {
      if (to != main || m.id == WM_RUNSCRIPT) return true;
      delivered.push_back(m);
      return false;
    });
  }
  void TearDown() override {
    SetMessageFilter({});
    RemoveMainWindowServices();
    window.reset();
  }
  // The page sends the command; the generic command it posted is then handled, as
  // the message queue would; gives what that handling posted.
  std::vector<TMessage> Run(const QString& command) {
    delivered.clear();
    window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(command)).toString());
    QCoreApplication::processEvents();
    std::vector<TMessage> posted = delivered;
    delivered.clear();
    for (const TMessage& m : posted)
      if (m.id == WM_PAGECOMMAND) window->HandlePageCommandMessage(m);
    QCoreApplication::processEvents();
    return delivered;
  }
  TEphem& Chart() { return *window->Windows().CurrentChartEphem(); }

  PrivateBase base;
  std::unique_ptr<TMyrel_Astro_2> window;
  std::vector<TMessage> delivered;
};

TEST_F(ChartPageCommandsTest, CommandsReachTheirMessages) {
  struct Case {
    const char* command;
    int division;  // the chart's division afterwards (the division messages are sent at once)
    quint32 id;    // the message posted, 0 none
    int w;
  };
  const Case cases[] = {
      {"_div_dc_d24", 14, 0, 0},
      {"_div_dc_d2", 1, 0, 0},
      {"menu_harmo_11", 110, 0, 0},
      {"harmo_3", 102, 0, 0},
      {"_div_dc_chart2_d9", 8, 0, 0},
      {"_div_dc_none", 0, 0, 0},  // the chart itself, already shown
      {"restore_dc_2", 0, WM_SETWHEELDIVISION, 2},
      {"restore_dc_x", 0, 0, 0},
      {"_infos_asp_day", 0, WM_SHOWINFOPANELKIND, 69},
      {"_infos_listasp", 0, WM_SHOWINFOPANELKIND, 3},
      {"menu_eph_rares", 0, WM_SHOWINFOPANELKIND, 31},
      {"_calc_rs_options", 0, WM_RETURNOPTIONS, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Chart().VariantType = 0;
    std::vector<TMessage> posted = Run(QLatin1String(c.command));
    // The page's own notice that its panels were rewritten is not the command's.
    std::erase_if(posted, [](const TMessage& m) { return m.id == WM_CHARTPAGEREADY || m.id == WM_STATUSTEXT; });
    EXPECT_EQ(Chart().VariantType, c.division);
    if (c.id == 0) {
      EXPECT_TRUE(posted.empty());
      continue;
    }
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted.front().id, c.id);
    EXPECT_EQ(posted.front().w.toInt(), c.w);
    if (c.id == WM_SETWHEELDIVISION) { EXPECT_EQ(posted.front().l.toInt(), 0); }
  }
  Chart().VariantType = 0;
}

TEST_F(ChartPageCommandsTest, CalculationButtonsRunTheirMenuItem) {
  // Only which item runs is looked at here: the items' own work is taken away.
  QAction* lastQuarter = window->findChild<QAction*>(QStringLiteral("DernierQuartierdeRevSol"));
  QAction* solar = window->findChild<QAction*>(QStringLiteral("Rvolutionsolaire3"));
  ASSERT_TRUE(lastQuarter && solar);
  QObject::disconnect(lastQuarter, &QAction::triggered, nullptr, nullptr);
  QObject::disconnect(solar, &QAction::triggered, nullptr, nullptr);
  lastQuarter->setEnabled(true);
  solar->setEnabled(true);
  QSignalSpy quarterRuns(lastQuarter, &QAction::triggered), solarRuns(solar, &QAction::triggered);
  Run(QStringLiteral("_calc_rs_dq"));
  QCoreApplication::processEvents();
  EXPECT_EQ(quarterRuns.count(), 1);
  EXPECT_EQ(solarRuns.count(), 0);
  Run(QStringLiteral("_calc_rs"));
  QCoreApplication::processEvents();
  EXPECT_EQ(solarRuns.count(), 1);
  EXPECT_EQ(quarterRuns.count(), 1);
}

TEST_F(ChartPageCommandsTest, ScriptsCarryTextsAndDatesWhole) {
  TBrowserPage* page = window->CurrentBrowser()->Page();
  ASSERT_TRUE(PageSays(page, QStringLiteral("typeof actualizeInfosDivs === 'function' && !!document.getElementById('label0')")));
  T_chartWin_* w = window->Windows().ChartWinAt(-1);
  ASSERT_NE(w, nullptr);
  // A label that would end the script's string, or the script, reaches the page as it is.
  const QString label = QStringLiteral("Marie \"l'Ange\" </script>\\ é");
  w->PanelLabels[0] = label;
  Run(QStringLiteral("redrawinformations0"));
  ASSERT_TRUE(PageSays(page, QStringLiteral("document.getElementById('label0').textContent === %1").arg(JsStringLiteral(label))));
  // The same label when the page's wheel is brought up to date.
  window->ActualizeJsChart(window->Windows().GetCurrentIndex(), 0);
  ASSERT_TRUE(PageSays(page, QStringLiteral("nameFunctions[0] === %1").arg(JsStringLiteral(label))));
  // The page receives the julian day whole, not cut to six figures.
  Chart().Date.TrueJulDay = 2451545.123456;
  window->SendInitDateScript(-1, -1);
  EXPECT_TRUE(PageSays(page, QStringLiteral("Math.abs(chartJulDay - 2451545.123456) < 1e-6")));
  // Redrawing the information after a date button: the date panels of the page.
  window->SendDateParamsScript(-1, -1);
  EXPECT_TRUE(PageSays(page, QStringLiteral("datePanels.length === 4 && lastWheel >= 0")));
}

TEST_F(ChartPageCommandsTest, DateButtonsMoveTheChartOrTellWhy) {
  ASSERT_NE(RecordingMessageBoxService(), nullptr);
  const size_t told = RecordingMessageBoxService()->requests.size();
  const double before = Chart().Date.TrueJulDay;
  Run(QStringLiteral("btndate_undefined}abc"));
  EXPECT_DOUBLE_EQ(Chart().Date.TrueJulDay, before);
  EXPECT_EQ(RecordingMessageBoxService()->requests.size(), told + 1);
  Run(QStringLiteral("btndate_109}2451545.5"));
  EXPECT_NEAR(Chart().Date.TrueJulDay, 2451545.5, 1e-9);
}

}  // namespace
