#pragma once
// The transit windows' natal chart, the one the probe transitdump is given on its command
// line: Élise, born in Paris on 15 May 1980 at 12:00 UT, with the probes' chart options.
// The pages a window shows are copied from the build to the test's base folder, and a
// stand-in main window records what it is posted and runs the scripts it is asked to run
// in the window's page.
#include "../shared/probe_chart.h"
#include "../transits/transit_fixture.h"
#include "calculators/AstroCalculs.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QEventLoop>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class TParis1980Test : public TTransitFolderTest {
 protected:
  static constexpr double kNatalLat = 48.8566, kNatalLon = 2.3522;
  // The same chart on the probe's command line.
  static QStringList NatalProbeArgs() {
    return {"--date", "1980-05-15", "--time", "12:00:00", "--lat", "48.8566", "--lon", "2.3522"};
  }

  void SetUp() override {
    TTransitFolderTest::SetUp();
    TProbeChart c;
    c.date = ParseDumpDate("1980-05-15", false);
    c.time = QTime(12, 0);
    c.lat = kNatalLat, c.lon = kNatalLon;
    c.haveLat = c.haveLon = true;
    SetUpProbeChartOptions(c);
    InstallCalculators();
    natalJd = c.JulDay();
    ComputeProbeChart(natal, natalJd, kNatalLat, kNatalLon, 107, "Paris");
    natal.Chart.Names[D_nom] = QStringLiteral("Élise Test");
  }
  void TearDown() override {
    page.reset();
    if (main) {
      UnregisterMessageWindow(main);
      SetMainMessageWindow(0);
      main = 0;
    }
    TTransitFolderTest::TearDown();
  }

  // Files of the build's French folder (a name may hold a subfolder) copied to the test's.
  void CopyBuildFiles(std::initializer_list<const char*> names) {
    const QString source = QString::fromLocal8Bit(keptBase_) + "/Ressources/FR/";
    for (const char* name : names) {
      QDir().mkpath(QFileInfo(Lang(name)).absolutePath());
      ASSERT_TRUE(QFile::copy(source + name, Lang(name))) << name;
    }
  }

  // The main window's stand-in: every message kept in `received`, the scripts run in `page`;
  // `also` sees each message after that (to end a test's wait, say).
  void StandInMainWindow(std::function<void(const TMessage&)> also = {}) {
    main = RegisterMessageWindow([this, also](const TMessage& m) {
      received.push_back(m);
      if (m.id == WM_RUNSCRIPT) {
        scripts << m.l.toString();
        if (page) page->RunScript(m.l.toString());
      }
      if (also) also(m);
      return qint64(1);
    });
    SetMainMessageWindow(main);
  }
  int Posted(quint32 id) const {
    return int(std::count_if(received.begin(), received.end(), [id](const TMessage& m) { return m.id == id; }));
  }

  TAstroEvent natal;
  double natalJd = 0;
  std::unique_ptr<TBrowserPage> page;
  TWindowId main = 0;
  std::vector<TMessage> received;
  QStringList scripts;
  QEventLoop* waiting = nullptr;
};
