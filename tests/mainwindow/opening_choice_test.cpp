// The start panel offered when the program starts: it lists the readable charts of the
// history, opens what the user ticks, can be switched off, is skipped when charts are
// named on the command line, and can be asked for again from the main page.
#include "chartfiles/ChartFile.h"
#include "chartfiles/gui/ChooseOpenChart.h"
#include "foundation/ChartsHistory.h"
#include "foundation/MessageBoxes.h"
#include "chart/AstroEvent.h"
#include "mainwindow/ChartWin.h"
#include "page_wait.h"
#include "private_base.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <functional>

namespace {

// Waits for the start panel to show (it runs modally inside the start-up), lets its page
// load and hands it to `act`, once.
class TPanelDriver {
public:
  explicit TPanelDriver(std::function<void(TChooseOpenChart&)> act) : act_(std::move(act)) {
    timer_.setInterval(50);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* panel = qobject_cast<TChooseOpenChart*>(QApplication::activeModalWidget());
      if (!panel) return;
      timer_.stop();
      seen = true;
      if (panel->WaitLoaded(60000)) act_(*panel);
      if (panel->isVisible()) panel->reject();  // never leave a test blocked on the panel
    });
    timer_.start();
  }
  bool seen = false;

private:
  QTimer timer_;
  std::function<void(TChooseOpenChart&)> act_;
};

QVariant PanelAsk(TChooseOpenChart& panel, const QString& script) {
  const auto v = panel.EmbeddedWB1->Page()->RunScriptAndWait(script);
  return v ? *v : QVariant();
}

// A click on the panel's element that sends the command, as the user gives it.
void PanelClick(TChooseOpenChart& panel, const char* command) {
  panel.EmbeddedWB1->Page()->RunScript(
      QStringLiteral("document.querySelector('[data-command=%1]').click();").arg(QLatin1String(command)));
}

class OpeningChoiceTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(StartProgram(false, false));
    previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    Vars.ouvrirthmjour = false;
    Vars.HistoryListCount = 18;
    HistoryList().clear();
    anne = SaveChart(QStringLiteral("Anne"), 2441024.75);
    bruno = SaveChart(QStringLiteral("Bruno"), 2447892.5);
  }
  void TearDown() override {
    if (window) {
      for (int i = window->Windows().Count() - 1; i >= 0; --i)
        if (T_chartWin_* w = window->Windows().ChartWinAt(i)) w->Event->Chart.Modified = false;
      RemoveMainWindowServices();
      window.reset();
    }
    InstallMessageBoxService(std::move(previous));
    HistoryList().clear();
    Vars.ShowIntroChooseDlg = false;
  }
  QString SaveChart(const QString& name, double jd) {
    TEphem chart;
    chart.Names[D_nom] = name;
    chart.Kind = 107;
    chart.Date.SetCity(ToCity(Vars.VillePredefine));
    chart.Date.SetJjulien(jd);
    chart.Date.SetTrueJulDay(jd);
    const QString file = dir.filePath(name + QStringLiteral(".astro"));
    EXPECT_TRUE(SaveChartFile(file, chart, false));
    return file;
  }
  void Start(const QStringList& commandLine = {}) {
    window = std::make_unique<TMyrel_Astro_2>(commandLine);
    InstallMainWindowServices(*window);
    QSignalSpy started(window.get(), &TMyrel_Astro_2::startupFinished);
    ASSERT_TRUE(started.wait(60000));
  }
  QStringList OpenChartNames() const {
    QStringList names;
    for (int i = 0; i < window->Windows().Count(); ++i)
      if (T_chartWin_* w = window->Windows().ChartWinAt(i)) names << w->Event->Chart.Names[D_nom];
    return names;
  }

  PrivateBase base;
  QTemporaryDir dir;
  QString anne, bruno;
  std::unique_ptr<TMessageBoxService> previous;
  std::unique_ptr<TMyrel_Astro_2> window;
};

TEST_F(OpeningChoiceTest, ListsTheReadableChartsAndOpensTheTickedOne) {
  const QString gone = dir.filePath(QStringLiteral("Gone.astro"));
  HistoryList() = QStringList{anne, gone, bruno};
  Vars.ShowIntroChooseDlg = true;
  QStringList listed;
  TPanelDriver driver([&](TChooseOpenChart& panel) {
    listed = PanelAsk(panel, "Array.from(document.querySelectorAll('input[type=checkbox]'))"
                        ".map(function(b){return b.parentNode.nextElementSibling.innerText;})")
                 .toStringList();
    // The chart's name ticks its box; the arrow sends the boxes ticked.
    PanelAsk(panel, "document.querySelector('[data-check=cb1]').click(); true");
    EXPECT_TRUE(PanelAsk(panel, "document.getElementById('cb1').checked").toBool());
    PanelAsk(panel, "document.querySelector('[data-submit]').click(); true");
    (void)QTest::qWaitFor([&] { return !panel.isVisible(); }, 60000);
  });
  Start();
  ASSERT_TRUE(driver.seen);
  // The missing file left the history; each line is "n name date".
  ASSERT_EQ(listed.size(), 2);
  EXPECT_TRUE(listed[0].startsWith(QStringLiteral("1 Anne 14/03/1971"))) << listed[0].toStdString();
  EXPECT_TRUE(listed[1].startsWith(QStringLiteral("2 Bruno 01/01/1990"))) << listed[1].toStdString();
  EXPECT_FALSE(HistoryList().contains(gone));
  EXPECT_EQ(OpenChartNames(), QStringList{QStringLiteral("Bruno")});
  EXPECT_TRUE(Vars.ShowIntroChooseDlg);
}

TEST_F(OpeningChoiceTest, SwitchedOffItStaysOffAndNothingOpens) {
  HistoryList() = QStringList{anne};
  Vars.ShowIntroChooseDlg = true;
  TPanelDriver driver([&](TChooseOpenChart& panel) {
    PanelClick(panel, "ClicBtnShowWindow");
    QTest::qWait(300);
    PanelClick(panel, "closewin");
    (void)QTest::qWaitFor([&] { return !panel.isVisible(); }, 60000);
  });
  Start();
  ASSERT_TRUE(driver.seen);
  EXPECT_TRUE(OpenChartNames().isEmpty());
  EXPECT_FALSE(Vars.ShowIntroChooseDlg);
}

TEST_F(OpeningChoiceTest, ChartsNamedAtStartOpenWithoutThePanel) {
  Vars.ShowIntroChooseDlg = true;
  TPanelDriver driver([](TChooseOpenChart&) {});
  Start({anne});
  EXPECT_FALSE(driver.seen);
  EXPECT_EQ(OpenChartNames(), QStringList{QStringLiteral("Anne")});
  EXPECT_FALSE(Vars.ShowIntroChooseDlg);
}

TEST_F(OpeningChoiceTest, AskedFromThePageItShowsWithoutItsSwitchAndKeepsTheSetting) {
  Vars.ShowIntroChooseDlg = false;
  Vars.ouvrirthmjour = true;
  Start();
  ASSERT_EQ(window->Windows().Count(), 1);
  QString switchDisplay = QStringLiteral("unset");
  TPanelDriver driver([&](TChooseOpenChart& panel) {
    switchDisplay = PanelAsk(panel, "document.querySelector('[data-command=ClicBtnShowWindow]').style.display").toString();
    PanelClick(panel, "newhorary");
    (void)QTest::qWaitFor([&] { return !panel.isVisible(); }, 60000);
  });
  window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("main_selector"))).toString());
  ASSERT_TRUE(QTest::qWaitFor([&] { return driver.seen && window->Windows().Count() == 2; }, 60000));
  EXPECT_EQ(switchDisplay, QStringLiteral("none"));
  EXPECT_FALSE(Vars.ShowIntroChooseDlg);
  // The horary choice opened one chart of the moment; the rerun opened no other one.
  QTest::qWait(200);
  EXPECT_EQ(window->Windows().Count(), 2);
}

}  // namespace
