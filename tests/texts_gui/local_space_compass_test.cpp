// The local-space compass as the browser draws it: one solid line per body toward its
// direction from the birthplace and a dotted one away from it, read back from the SVG
// of the loaded page.
#include "chart/AstroEvent.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "platform/gui/BrowserPage.h"
#include "texts/LocalSpacePage.h"
#include "texts/TextServices.h"

#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class LocalSpaceCompassTest : public TPlacidusDatabaseTest {
protected:
  TPageFilesLock pages;
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
  }
  void TearDown() override {
    SetLanguage(LangFrench);
    TPlacidusDatabaseTest::TearDown();
  }
};

// Each line as drawn: its class, its body and the direction its end point shows on the
// dial (x east, y down the page, so the north is −y).
QJsonArray DrawnLines(TBrowserPage& browser) {
  const auto v = browser.RunScriptAndWait(QStringLiteral(
      "(function(){var out=[];document.querySelectorAll('#compass line.toward, #compass line.away').forEach("
      "function(l){var x=+l.getAttribute('x2'),y=+l.getAttribute('y2');"
      "out.push({kind:l.getAttribute('class'),pla:+l.getAttribute('data-pla'),"
      "azimuth:(Math.atan2(x,-y)*180/Math.PI+360)%360,"
      "dashed:!!l.getAttribute('stroke-dasharray')});});return JSON.stringify(out);})()"),
      20000);
  return v ? QJsonDocument::fromJson(v->toString().toUtf8()).array() : QJsonArray();
}

TEST_F(LocalSpaceCompassTest, EachBodyHasItsLineAtItsAzimuth) {
  // 1 January 2000 12h UT at Paris; Pluto left out of the chart's points.
  for (int edition : {LangFrench, LangEnglish}) {
    SetLanguage(edition);
    TAstroEvent chart;
    ComputeParisChart2000(chart);
    ActivePointSet() &= ~(TPointSet(1) << 9);
    const QString path = LangResPath(QStringLiteral("__tempfile__compass_test.htm"));
    ASSERT_TRUE(LocalSpaceMapPage(chart, path));

    TBrowserPage browser;
    QSignalSpy loaded(&browser, &QWebEnginePage::loadFinished);
    browser.LoadFile(path);
    ASSERT_TRUE(loaded.wait(30000));
    ASSERT_TRUE(loaded.first().first().toBool());
    const QJsonArray lines = DrawnLines(browser);
    QFile::remove(path);

    std::vector<int> bodies;
    for (int p = 0; p <= 22; ++p)
      if (IsActivePoint(p) && chart.Chart.Points[size_t(p)].Computed) bodies.push_back(p);
    ASSERT_FALSE(bodies.empty());
    ASSERT_EQ(lines.size(), qsizetype(2 * bodies.size())) << edition;
    int toward = 0, away = 0;
    for (const auto& value : lines) {
      const QJsonObject line = value.toObject();
      const int p = line[QStringLiteral("pla")].toInt();
      EXPECT_NE(p, 9) << "Pluto is not among the chart's points";
      const bool isToward = line[QStringLiteral("kind")].toString() == QStringLiteral("toward");
      (isToward ? toward : away)++;
      EXPECT_EQ(line[QStringLiteral("dashed")].toBool(), !isToward) << p;
      const double expected = CompassAzimuth(chart, p) + (isToward ? 0.0 : 180.0);
      // The page rounds the direction to a thousandth of a degree.
      EXPECT_LT(ArcBetween(line[QStringLiteral("azimuth")].toDouble(), expected), 0.01)
          << qPrintable(PlanetName(p)) << " " << isToward;
    }
    EXPECT_EQ(toward, int(bodies.size()));
    EXPECT_EQ(away, int(bodies.size()));
    // The Sun just past the meridian at Paris: its line points a little west of south
    // (swetest 2.10 azimuth 1.48° from the south through the west).
    const auto sun = std::find_if(lines.begin(), lines.end(), [](const QJsonValue& v) {
      return v[QStringLiteral("pla")].toInt() == 0 && v[QStringLiteral("kind")].toString() == QStringLiteral("toward");
    });
    ASSERT_NE(sun, lines.end());
    EXPECT_NEAR((*sun)[QStringLiteral("azimuth")].toDouble(), 181.48, 0.02);
  }
}

}  // namespace
