#pragma once
// The real main window started with no chart of the moment, and Anne's birth chart
// opened from a file: the fixtures of the window tests that act on one natal chart.
#include "../shared/modal_answer.h"
#include "chart/AstroEvent.h"
#include "chartfiles/ChartFile.h"
#include "foundation/ChartsHistory.h"
#include "foundation/MessageBoxes.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/ThemesList.h"
#include "page_wait.h"
#include "private_base.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

namespace {

// Anne, 14 March 1971 06:00 on the clock of the edition's default place (in Paris 05:00 UT).
constexpr double kAnneJd = 2441024.75;

// Accepts the next modal dialog once it shows (the year a return asks for).
inline void AcceptNextModal(int triesLeft = 1000) {
  AnswerModal<QDialog>([](QDialog* dlg) { dlg->accept(); }, triesLeft, TNoDialog::Passes);
}

// The real main window, started with no chart open.
class TStartedWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(StartProgram(english, false));
    previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    Vars.ouvrirthmjour = false;
    Vars.ShowIntroChooseDlg = false;
    Vars.NatalDomif = false;
    HistoryList().clear();
    window = std::make_unique<TMyrel_Astro_2>(QStringList{});
    InstallMainWindowServices(*window);
    QSignalSpy started(window.get(), &TMyrel_Astro_2::startupFinished);
    ASSERT_TRUE(started.wait(30000));
  }
  // Anne's chart saved to a file and opened as the user opens one; another name gives
  // the same moment and place under that name.
  void OpenAnne(const QString& name = QStringLiteral("Anne"), uint8_t sex = 0) {
    ASSERT_TRUE(window->OpenChartFile(SaveChart(name, kAnneJd, std::nullopt, sex, QStringLiteral("Anne"))));
  }
  // A natal chart at the default city (or the place given), saved under its name (or the
  // file name given) in the test's folder.
  QString SaveChart(const QString& name, double jd, const std::optional<tcity>& place = std::nullopt, uint8_t sex = 0,
                    const QString& fileName = {}) {
    TEphem chart;
    chart.Names[D_nom] = name;
    chart.Sex = sex;
    chart.Kind = 107;
    chart.Date.SetCity(place ? *place : ToCity(Vars.VillePredefine));
    chart.Date.SetJjulien(jd);
    chart.Date.SetTrueJulDay(jd);
    const QString file = dir.filePath((fileName.isEmpty() ? name : fileName) + QStringLiteral(".astro"));
    EXPECT_TRUE(SaveChartFile(file, chart, false));
    return file;
  }
  void TearDown() override {
    for (int i = window ? window->Windows().Count() - 1 : -1; i >= 0; --i)
      if (T_chartWin_* w = window->Windows().ChartWinAt(i)) w->Event->Chart.Modified = false;
    RemoveMainWindowServices();
    window.reset();
    InstallMessageBoxService(std::move(previous));
    HistoryList().clear();
  }

  bool english = false;  // set before SetUp for the English edition
  PrivateBase base;
  QTemporaryDir dir;
  std::unique_ptr<TMessageBoxService> previous;
  std::unique_ptr<TMyrel_Astro_2> window;
};

class TAnneWindowTest : public TStartedWindowTest {
protected:
  void SetUp() override {
    TStartedWindowTest::SetUp();
    if (!HasFatalFailure()) OpenAnne();
  }
};

}  // namespace
