// The start-up probe: how long a user waits for the first wheel. Each round starts a
// process of its own and measures, from its start, when the main window is made
// ("window_made_ms"), when it is on screen ("window_shown_ms") and when the wheel's picture
// has loaded in its chart page (the measured time):
// - BM_LaterStart: the program's own run (RunProgram, as its main calls it) in a home and
//   base folder that one earlier start has left, as every start after the first meets them;
// - BM_FirstStart: the same in a home and base folder never used;
// - BM_BareBrowserPicture, the baseline: a process that only shows a browser view loading a
//   page with a picture of the wheel's size (the least any start showing a wheel costs).
// The processes run offscreen unless QT_QPA_PLATFORM says otherwise; times are wall-clock
// from the process's start to the line it prints (manual time, in milliseconds).
#include <benchmark/benchmark.h>

#include "foundation/Folders.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ProgramRun.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kChildVariable = "MYREL_STARTUP_PROBE_CHILD";

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

// ------------------------------------------------------------------ the started processes

// The program's run, watched: "shown" once the main window is exposed, "wheel" once the
// first chart page's wheel picture is complete; then the window is closed as a user
// closes it, so that the settings of a later start are written.
int ProgramChild(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("myrel"));
  QCoreApplication::setApplicationName(QStringLiteral("myrel2"));
  return RunProgram(app, [](TMyrel_Astro_2& window) {
    Say("made");
    auto* poll = new QTimer(&window);
    poll->setInterval(5);
    auto shown = std::make_shared<bool>(false);
    auto asking = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, shown, asking] {
      if (!*shown && window.isVisible() && window.windowHandle() && window.windowHandle()->isExposed()) {
        *shown = true;
        Say("shown");
      }
      if (*asking || window.Windows().Count() == 0 || !window.CurrentBrowser()) return;
      *asking = true;
      window.CurrentBrowser()->Page()->runJavaScript(
          QStringLiteral("(function(){var i=document.getElementById('imgChart0');"
                         "return !!i && i.complete && i.naturalWidth > 0;})()"),
          [&window, poll, shown, asking](const QVariant& loaded) {
            *asking = false;
            if (!loaded.toBool() || !*shown) return;
            poll->stop();
            Say("wheel");
            QTimer::singleShot(0, &window, [&window] { window.close(); });
          });
    });
    poll->start();
  });
}

// A browser view alone, loading a page with the picture named by the variable's value.
int BareChild(int argc, char** argv, const QString& page) {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QWebEngineView view;
  view.resize(1200, 900);
  view.show();
  view.load(QUrl::fromLocalFile(page));
  QTimer poll;
  bool asking = false;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (asking) return;
    asking = true;
    view.page()->runJavaScript(
        QStringLiteral("(function(){var i=document.getElementById('wheel');"
                       "return !!i && i.complete && i.naturalWidth > 0;})()"),
        [&](const QVariant& loaded) {
          asking = false;
          if (!loaded.toBool()) return;
          poll.stop();
          Say("shown");
          Say("wheel");
          QTimer::singleShot(0, &app, &QCoreApplication::quit);
        });
  });
  poll.start(5);
  return app.exec();
}

// ------------------------------------------------------------------ the measuring process

// A home, a runtime folder and a base folder of the probe's own: the build's data linked,
// its language folders copied (the program writes its pages and settings there).
class TProbeFolders {
 public:
  TProbeFolders() {
    ::chmod(QFile::encodeName(runtime_.path()).constData(), 0700);
    screen_ = home_.filePath(QStringLiteral("screen.json"));
    QFile screen(screen_);
    if (screen.open(QIODevice::WriteOnly))
      screen.write(R"({"screens": [{"name": "probe", "x": 0, "y": 0, "width": 1600, "height": 1000,)"
                   R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    const QString build = qEnvironmentVariable("MYREL_BASE_DIR", QStringLiteral(MYREL_BASE_DIR_DEFAULT));
    QFile::link(build + QStringLiteral("/astro_datas"), base_.filePath(QStringLiteral("astro_datas")));
    const QString from = build + QStringLiteral("/Ressources");
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      if (QFileInfo(file).fileName().startsWith(QLatin1String("__tempfile"), Qt::CaseInsensitive)) continue;
      const QString to = base_.filePath(QStringLiteral("Ressources/") + QDir(from).relativeFilePath(file));
      QDir().mkpath(QFileInfo(to).absolutePath());
      QFile::copy(file, to);
    }
  }
  QProcessEnvironment Environment(const char* child, const QString& value = QStringLiteral("1")) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home_.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) env.remove(QLatin1String(v));
    env.insert(QStringLiteral("MYREL_BASE_DIR"), base_.path());
    // Offscreen, a screen of 1600x1000: the program refuses screens narrower than 1024, and a
    // bare "offscreen" (as CI sets it) gives 800x600, so it too gets the probe's screen.
    const QString platform = env.value(QStringLiteral("QT_QPA_PLATFORM"));
    if (platform.isEmpty() || platform == QLatin1String("offscreen"))
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screen_);
    if (::getuid() == 0) env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QLatin1String(kChildVariable), QLatin1String(child) + u':' + value);
    return env;
  }
  QString Path(const QString& name) const { return home_.filePath(name); }

 private:
  QTemporaryDir home_, runtime_, base_;
  QString screen_;
};

struct TStartTimes {
  double madeMs = 0, shownMs = 0, wheelMs = 0;
};

// Starts this program as a child of the kind given and times its two lines; nothing when
// it ends or stays silent for a minute before the wheel.
std::optional<TStartTimes> TimeChild(const QProcessEnvironment& env) {
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer clock;
  clock.start();
  child.start(QCoreApplication::applicationFilePath(), {});
  TStartTimes times;
  bool wheel = false;
  while (!wheel && clock.elapsed() < 60000) {
    if (!child.canReadLine() && !child.waitForReadyRead(1000)) {
      if (child.state() == QProcess::NotRunning) break;
      continue;
    }
    while (child.canReadLine()) {
      const QByteArray line = child.readLine().trimmed();
      const double ms = double(clock.nsecsElapsed()) / 1e6;
      if (line == "made") times.madeMs = ms;
      if (line == "shown") times.shownMs = ms;
      if (line == "wheel") {
        times.wheelMs = ms;
        wheel = true;
      }
    }
  }
  if (!child.waitForFinished(30000)) {
    child.kill();
    child.waitForFinished();
  }
  if (!wheel) return std::nullopt;
  return times;
}

// The averages of the earlier moments of each start, beside the measured one (the wheel).
struct TTotals {
  double made = 0, shown = 0;
  void Add(const TStartTimes& t) {
    made += t.madeMs;
    shown += t.shownMs;
  }
  void Report(benchmark::State& state) const {
    if (made > 0) state.counters["window_made_ms"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
    state.counters["window_shown_ms"] = benchmark::Counter(shown, benchmark::Counter::kAvgIterations);
  }
};

// Rounds of one kind of start, each started by `start`: the wheel's time is the measure.
void MeasureStarts(benchmark::State& state, const std::function<std::optional<TStartTimes>()>& start,
                   const char* failure) {
  TTotals totals;
  for (auto _ : state) {
    const auto times = start();
    if (!times) return state.SkipWithError(failure);
    totals.Add(*times);
    state.SetIterationTime(times->wheelMs / 1000);
  }
  totals.Report(state);
}

void BM_BareBrowserPicture(benchmark::State& state) {
  TProbeFolders folders;
  const QString picture = folders.Path(QStringLiteral("wheel.png"));
  QImage image(800, 800, QImage::Format_RGB32);
  image.fill(Qt::white);
  image.save(picture);
  const QString page = folders.Path(QStringLiteral("wheel.html"));
  QFile html(page);
  html.open(QIODevice::WriteOnly);
  html.write(("<html><body><img id=\"wheel\" src=\"" + QUrl::fromLocalFile(picture).toEncoded() + "\"></body></html>"));
  html.close();
  MeasureStarts(state, [&] { return TimeChild(folders.Environment("bare", page)); },
                "the browser view showed no picture");
}

void BM_FirstStart(benchmark::State& state) {
  MeasureStarts(
      state,
      [] {
        TProbeFolders folders;
        return TimeChild(folders.Environment("program"));
      },
      "the program showed no wheel within a minute");
}

void BM_LaterStart(benchmark::State& state) {
  TProbeFolders folders;
  if (!TimeChild(folders.Environment("program")))
    return state.SkipWithError("the first start showed no wheel within a minute");
  MeasureStarts(state, [&] { return TimeChild(folders.Environment("program")); },
                "the program showed no wheel within a minute");
}

BENCHMARK(BM_BareBrowserPicture)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstStart)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterStart)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const QString child = qEnvironmentVariable(kChildVariable);
  if (child.startsWith(QLatin1String("program:"))) return ProgramChild(argc, argv);
  if (child.startsWith(QLatin1String("bare:"))) return BareChild(argc, argv, child.mid(5));
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
