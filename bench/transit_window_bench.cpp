// A year of the transit list as its window brings it on screen, against the window's own
// engine over the same year with the same settings (the baseline, in the same run):
// - BM_TransitYearEngine: the engine's daily steps over the year, nothing else;
// - BM_TransitYearListWritten: the window's path from the page's start command to the list
//   page written and asked to be shown (the steps as the event loop runs them, the
//   eclipses, the rows, the page file), no browser;
// - BM_TransitYearListOnScreen: the same, then the list page loaded in the window's page
//   in a browser, its rows counted by the browser.
// The program is started offscreen over a base folder of the run's own; a stand-in main
// window runs the scripts the window asks for in its page and changes the list frame.
#include <benchmark/benchmark.h>

#include "../tests/mainwindow/private_base.h"
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/ScriptBridge.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "transits/gui/TransitsWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>

namespace {

const double kYearStart = JulDayOf(1, 1, 2024), kYearEnd = JulDayOf(1, 1, 2025);

struct TBench {
  TAstroEvent natal;
  std::unique_ptr<TTransitsWindows> window;
  std::unique_ptr<TBrowserPage> page;  // null while the list is measured without a browser
  QEventLoop* waiting = nullptr;
  bool listShown = false;
  int rows = 0;
};
TBench* g = nullptr;

// A natal chart of 1975 at Paris, as the chart shown.
void NatalChart(TAstroEvent& chart) {
  tcity place;
  place.CityName = "bench";
  place.Latitude = 48.8566;
  place.Longitude = 2.3522;
  const double jd = JulDayOfDateTime(15, 6, 1975, 8, 30, 0);
  chart.SetDateAndPlace(place, jd, 0);
  chart.Chart.Date.SetJjulien(jd);
  chart.SetChartKind(107);
  chart.Compute();
}

qint64 StandInMainWindow(const TMessage& m) {
  if (m.id == WM_RUNSCRIPT) {
    const QString script = m.l.toString();
    if (g->page) {
      g->page->RunScript(script);
    } else if (script == QLatin1String("stop()")) {
      // The page's stop() sends this command back.
      QTimer::singleShot(0, [] { g->window->HandleCommand(QStringLiteral("aspectarian_stop")); });
    }
  } else if (m.id == WM_CHANGEIFRAME) {
    if (g->page) g->page->RunScript("changeIFrame(" + JsStringLiteral(PathToFileUrl(m.l.toString())) + ")");
    g->listShown = true;
    if (g->waiting) g->waiting->quit();
  }
  return 1;
}

QString StartCommand() {
  return QStringLiteral("aspectarian_start&jd1=%1&jd2=%2").arg(kYearStart, 0, 'f', 6).arg(kYearEnd, 0, 'f', 6);
}

// Runs the window's search of the year to the list page asked for.
bool SearchYearInWindow() {
  g->listShown = false;
  g->window->HandleCommand(StartCommand());
  QEventLoop loop;
  g->waiting = &loop;
  QTimer guard;  // only against a hang
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  guard.start(300000);
  while (!g->listShown && guard.isActive()) loop.exec();
  g->waiting = nullptr;
  return g->listShown && g->window->ListReady == 1;
}

void BM_TransitYearEngine(benchmark::State& state) {
  TTransitsWindows& w = *g->window;
  TTransits& engine = *w.Engine;
  int events = 0;
  for (auto _ : state) {
    w.List().Clear();
    engine.FirstStep = engine.ResetAge = true;
    w.Options().PeriodStart = {1, 1, 2024, 0, 0};
    engine.SetActivePoints();
    engine.SetStartDate(0);
    engine.ComputeStep();
    while (engine.WorkEphem.Date.Jjulien() < kYearEnd) engine.ComputeStep();
    events = w.List().Count();
  }
  state.counters["events"] = events;
}
BENCHMARK(BM_TransitYearEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TransitYearListWritten(benchmark::State& state) {
  g->page.reset();
  for (auto _ : state)
    if (!SearchYearInWindow()) {
      state.SkipWithError("the list was not shown");
      return;
    }
  state.counters["rows"] = g->window->List().Count();
}
BENCHMARK(BM_TransitYearListWritten)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TransitYearListOnScreen(benchmark::State& state) {
  g->page = std::make_unique<TBrowserPage>();
  g->page->SetProgramFolders({BaseFolder()});
  g->page->SetPageDialogsEnabled(false);
  g->page->SetCommandHandler([](const QUrl& url) { return g->window->HandleCommand(url.toString()); });
  {
    QEventLoop loop;
    bool loaded = false;
    QObject::connect(g->page.get(), &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
      loaded = ok;
      loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    g->page->LoadFile(g->window->DocumentFile);
    loop.exec();
    if (!loaded) {
      state.SkipWithError("the window's page did not load");
      return;
    }
  }
  const QString rowsScript = QStringLiteral(
      "(function(){var d=document.getElementById('listframe').contentDocument;"
      "if(!d||d.readyState!='complete'||d.location.href.indexOf('Transits')<0)return -1;"
      "return d.querySelectorAll('tbody tr').length;})()");
  for (auto _ : state) {
    // The frame shows something else first, so that the list loaded is this round's.
    g->page->RunScript(QStringLiteral("changeIFrame('about:blank')"));
    if (!SearchYearInWindow()) {
      state.SkipWithError("the list was not shown");
      return;
    }
    g->rows = -1;
    for (int i = 0; i < 100000 && g->rows < 0; ++i) g->rows = g->page->RunScriptAndWait(rowsScript).value_or(-1).toInt();
  }
  state.counters["rows"] = g->rows;
  g->page.reset();
}
BENCHMARK(BM_TransitYearListOnScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("MYREL_BASE_DIR")) qputenv("MYREL_BASE_DIR", MYREL_BASE_DIR_DEFAULT);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  PrivateBase base;
  if (!InitDataPaths() || !StartProgram(false, false)) return 1;
  TBench bench;
  g = &bench;
  const TWindowId main = RegisterMessageWindow(StandInMainWindow);
  SetMainMessageWindow(main);
  NatalChart(bench.natal);
  bench.window = TTransitsWindows::Create(bench.natal, 7);
  if (!bench.window) return 1;
  // One search first: the settings the window loads for a search are the engine's too.
  if (!SearchYearInWindow()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench.page.reset();
  bench.window.reset();
  UnregisterMessageWindow(main);
  SetMainMessageWindow(0);
  g = nullptr;
  return 0;
}
