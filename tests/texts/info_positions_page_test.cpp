// The positions page of the information panel: one row per active point (the
// first cusp never), two for a derived chart, azimuths on the horizon pages.
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/IndianChart.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/InfoPageKinds.h"
#include "texts/TextServices.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class InfoPositionsPageTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    keptDeclinations = Vars.AspectsUsed[0];
    ComputeParisChart2000(chart);
  }
  void TearDown() override {
    Vars.AspectsUsed[0] = keptDeclinations;
    QFile::remove(file);
    TPlacidusDatabaseTest::TearDown();
  }
  QString Page(int kind) {
    TConstructInfos infos;
    infos.SetChart(&chart);
    infos.SetFileName(file);
    EXPECT_TRUE(BuildInfoPageOfKind(infos, kind, 0));
    return ReadTextFile(file).value_or(QString());
  }
  static int ActivePoints() {
    int n = 0;
    for (int position = 0; position <= 43; ++position) {
      const int p = IndianOrderPoint(position);
      if (p >= 0 && p != 32 && IsPointActive(p)) ++n;
    }
    return n;
  }

  TPageFilesLock pages;
  TAstroEvent chart;
  QString file = LangResPath(QStringLiteral("__tempfile___infos_positions_test.txt"));
  bool keptDeclinations = false;
};

TEST_F(InfoPositionsPageTest, RowsByChartKind) {
  const QString zodiacRow = QStringLiteral("<tr  style=");
  struct Case {
    int kind;
    bool derived;
    int rowsPerPoint;
  };
  // 107 natal; 153 a progression (a derived chart: its second chart too); 109 a horary chart.
  const Case cases[] = {{107, false, 1}, {153, true, 2}, {109, true, 1}};
  ASSERT_GT(ActivePoints(), 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    chart.Chart.Kind = c.kind;
    chart.Chart.IsDerived = c.derived;
    const QString page = Page(1);
    EXPECT_EQ(page.count(zodiacRow), c.rowsPerPoint * ActivePoints());
    // The Ascendant's row stands for the first cusp.
    EXPECT_EQ(page.count(QStringLiteral("title=\"Ascendant\"")), 1) << qPrintable(page.left(600));
  }
}

TEST_F(InfoPositionsPageTest, ZodiacAndHorizonCells) {
  chart.Chart.Points[0].LocalAzimuth = 275.5;
  chart.Chart.Points[0].LocalAltitude = -12.25;
  struct Case {
    int kind;
    bool declinations;
    QString title, sunCell;
  };
  const double sun = chart.GetLongitude(0);
  const QString sunDegrees = QString::asprintf("<span class=\"tablesinfos\">%.2d&deg;</span>", int(sun) % 30);
  const Case cases[] = {
      {1, true, QStringLiteral("D&#xe9;clinaisons"), sunDegrees},
      {1, false, QString(), sunDegrees},
      // On the horizon, 275.5 degrees of azimuth is 275.
      {16, true, QStringLiteral("Hauteur"), QStringLiteral("<td  class=\"tablesinfos\">275&deg;&nbsp;</td>")},
      {63, false, QStringLiteral("Hauteur"), QStringLiteral("<td class=\"tablesinfos\">275&deg;</td>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.declinations);
    Vars.AspectsUsed[0] = c.declinations;
    const QString page = Page(c.kind);
    EXPECT_TRUE(page.contains(c.sunCell)) << qPrintable(page.left(1500));
    if (!c.title.isEmpty())
      { EXPECT_TRUE(page.contains(QStringLiteral("<span style=\"font-weight: bold\">") + c.title)) << qPrintable(page.left(800)); }
    EXPECT_FALSE(chart.Chart.LocalSpace) << "the horizon flag is put back";
  }
  // The Sun's altitude, below the horizon.
  Vars.AspectsUsed[0] = true;
  EXPECT_TRUE(Page(16).contains(QStringLiteral("class=\"tablesinfos\">-12&deg;&nbsp;</td>")));
}

// North and South of the declinations: the Paris chart of 1 January 2000 12h UT against
// swetest 2.10.03 (swetest -b1.1.2000 -ut12:00:00 -p0156 -fPD), to the printed second:
// Sun -23°01'56.75", Moon -10°54'02.30", Jupiter +8°35'39.34", Saturn +12°36'53.15".
TEST_F(InfoPositionsPageTest, DeclinationsNorthAndSouthAgainstSwetest) {
  Vars.AspectsUsed[0] = true;
  struct Case {
    int point;
    int degrees, minutes, seconds;
    const char* direction;
  };
  const Case cases[] = {{0, 23, 1, 57, "Sud"}, {1, 10, 54, 2, "Sud"}, {5, 8, 35, 39, "Nord"}, {6, 12, 36, 53, "Nord"}};
  const QString page = Page(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    const QString cells =
        QString::asprintf("    <td><span class=\"tablesinfos\">%.2d&deg;</span></td>", c.degrees) +
        QStringLiteral("    <td>") + QString::fromLatin1(c.direction) + QStringLiteral("&nbsp;</td>") +
        QString::asprintf("    <td><span class=\"tablesinfos\">%.2d&#8217;</span></td>", c.minutes) +
        QString::asprintf("    <td><span class=\"tablesinfos\">%.2d&#8221;</span></td>", c.seconds);
    EXPECT_TRUE(page.contains(cells)) << qPrintable(cells);
  }
}

}  // namespace
