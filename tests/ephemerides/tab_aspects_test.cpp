// The grids of the aspect tables on two charts: aspects against the chart's own aspect
// list, inter-aspects against the pair finder of two charts, and midpoints and distances
// on longitudes placed by hand (worked by hand: the shorter-arc midpoint and the arc
// across 0° Aries).
#include "ephemerides/TabAspectsGrid.h"

#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/OrbSets.h"
#include "foundation/Language.h"
#include "foundation/Variables.h"
#include "texts/TextServices.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>

namespace {

class TabAspectsGridTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    keptCusps = Vars.UseHousesInTabAspects;
    keptMin = Vars.MinTabDistance;
    ComputeParisChart2000(paris);
    paris.Chart.Names[D_nom] = QStringLiteral("Anne");
    // New York, 14 July 1985, 09:30 on its clock (EDT, UT - 4): 13:30 UT.
    ComputeChartAt(newYork, TestPlace(QStringLiteral("New York"), 40.7128, -74.006),
                   swe_julday(1985, 7, 14, 13.5, SE_GREG_CAL), 107, 4.0);
    newYork.Chart.Names[D_nom] = QStringLiteral("Bruno");
  }
  void TearDown() override {
    Vars.UseHousesInTabAspects = keptCusps;
    Vars.MinTabDistance = keptMin;
    TPlacidusDatabaseTest::TearDown();
  }
  TTabAspectsGrid Grid(TAstroEvent& chart, int mode, bool cusps = false) {
    TTabAspectsGrid g;
    g.Mode = mode;
    g.ShowCusps = cusps;
    g.ChartName1 = chart.Chart.Names[D_nom];
    g.ChartName2 = chart.Second.Names[D_nom];
    ComputeTabAspects(chart, g);
    return g;
  }
  bool keptCusps = false, keptMin = false;
  TAstroEvent paris, newYork;
};

// Every aspect of the chart's own list between two planets is in its cell with its type
// and percentage, and a cell shows nothing the list lacks.
TEST_F(TabAspectsGridTest, AspectCellsAreTheChartsAspectList) {
  for (TAstroEvent* chart : {&paris, &newYork}) {
    SCOPED_TRACE(chart->Chart.Names[D_nom].toStdString());
    chart->RecomputeAspects();
    const TTabAspectsGrid grid = Grid(*chart, TabModeAspects);
    int checked = 0;
    for (const TAsp& a : chart->AspectList()) {
      if (a.Point1 > 9 || a.Point2 > 9) continue;
      const std::vector<TTabAspectEntry> cell = TabAspectsCellEntries(grid, a.Point1, a.Point2);
      bool found = false;
      for (const TTabAspectEntry& e : cell)
        if (AspectBaseType(e.AspectType) == AspectBaseType(a.AspectType)) {
          found = true;
          // The list keeps the strength rounded, the grid its whole part.
          EXPECT_NEAR(e.Percent, a.Strength, 1.0) << a.Point1 << "-" << a.Point2;
        }
      EXPECT_TRUE(found) << a.Point1 << "-" << a.Point2 << " type " << a.AspectType;
      ++checked;
    }
    EXPECT_GT(checked, 5);
    for (int p = 0; p <= 9; ++p)
      for (int q = p + 1; q <= 9; ++q)
        for (const TTabAspectEntry& e : TabAspectsCellEntries(grid, p, q)) {
          bool listed = false;
          for (const TAsp& a : chart->AspectList())
            if (((a.Point1 == p && a.Point2 == q) || (a.Point1 == q && a.Point2 == p)) &&
                AspectBaseType(a.AspectType) == AspectBaseType(e.AspectType))
              listed = true;
          EXPECT_TRUE(listed) << p << "-" << q << " type " << e.AspectType;
        }
  }
}

// The inter-aspect grid holds what the pair finder of two charts finds, point of the
// first chart with point of the second; the cell of A and B shows both directions.
TEST_F(TabAspectsGridTest, InterAspectCellsAreThePairFindersBothWays) {
  TAstroEvent pair;
  pair.LoadEphems(&paris.Chart, &newYork.Chart, nullptr, nullptr, nullptr);
  const TTabAspectsGrid grid = Grid(pair, TabModeInterAspects);
  ASSERT_FALSE(grid.Found.empty());
  Orbes().Event = &pair;
  for (int a = 0; a <= 9; ++a)
    for (int b = 0; b <= 9; ++b) {
      Orbes().FindAspectsBetweenCharts(a, b, pair.Chart.Date.Jjulien(), pair.Second.Date.Jjulien(), pair.Chart,
                                       pair.Second);
      int inGrid = 0;
      for (const TTabAspectEntry& e : grid.Found)
        if (e.Point1 == a && e.Point2 == b) {
          EXPECT_EQ(e.BetweenCharts, 1);
          ++inGrid;
        }
      EXPECT_EQ(inGrid, Orbes().FoundCount) << a << "-" << b;
    }
  // Both directions in one cell.
  for (const TTabAspectEntry& e : grid.Found) {
    if (e.Point1 == e.Point2) continue;
    const std::vector<TTabAspectEntry> cell = TabAspectsCellEntries(grid, e.Point2, e.Point1);
    bool base = false;
    for (const TTabAspectEntry& c : cell) base = base || AspectBaseType(c.AspectType) == AspectBaseType(e.AspectType);
    EXPECT_TRUE(base);
  }
  // The square page: a glyph row, a row per point and the two chart lines.
  const QString html = TabAspectsTableHtml(pair, grid);
  EXPECT_EQ(html.count(QStringLiteral("<tr>")), grid.RowCount + 1);
  EXPECT_TRUE(html.contains(QStringLiteral("ChangeUrl:")));
}

// Longitudes placed by hand: Sun 350°, Moon 20°. The midpoint on the shorter arc is
// 5° Aries (not 5° Libra); the distance is 30° with the shorter-distance option and 330°
// without it, both across 0° Aries.
TEST_F(TabAspectsGridTest, MidpointAndDistanceCellsAcrossAries) {
  paris.Chart.Points[0].Longitude = 350.0;
  paris.Chart.Points[1].Longitude = 20.0;
  EXPECT_NEAR(TabDistance(350.0, 20.0, true), 30.0, 1e-9);
  EXPECT_NEAR(TabDistance(350.0, 20.0, false), 330.0, 1e-9);
  EXPECT_NEAR(TabDistance(10.0, 200.0, true), 170.0, 1e-9);
  EXPECT_NEAR(TabDistance(10.0, 200.0, false), 190.0, 1e-9);

  const TTabAspectsGrid mid = Grid(paris, TabModeMidPoints);
  const QString midPage = TabAspectsTableHtml(paris, mid);
  // The Sun-Moon cell is the first pair cell of the first row.
  const int first = int(midPage.indexOf(QStringLiteral("blanc-trans-max.png")));
  ASSERT_GE(first, 0);
  const QString cell = midPage.mid(first, 400);
  EXPECT_TRUE(cell.contains(QStringLiteral("05&deg;"))) << cell.toStdString();
  EXPECT_TRUE(cell.contains(QStringLiteral("&nbsp;00&#8217;"))) << cell.toStdString();

  const TTabAspectsGrid dist = Grid(paris, TabModeDistances);
  Vars.MinTabDistance = true;
  QString page = TabAspectsTableHtml(paris, dist);
  QString d = page.mid(page.indexOf(QStringLiteral("blanc-trans-max.png")), 600);
  EXPECT_TRUE(d.contains(QStringLiteral("30&deg;&nbsp;00&#8217;"))) << d.toStdString();
  Vars.MinTabDistance = false;
  page = TabAspectsTableHtml(paris, dist);
  d = page.mid(page.indexOf(QStringLiteral("blanc-trans-max.png")), 600);
  EXPECT_TRUE(d.contains(QStringLiteral("330&deg;&nbsp;00&#8217;"))) << d.toStdString();
}

// Cusps: off, no cusp is a row; on, cusps II to XII follow the bodies and cusp I never
// shows. More than 17 rows drop the percentages.
TEST_F(TabAspectsGridTest, CuspsFollowTheBodiesAndLargeGridsDropPercentages) {
  // The points Sun to the Part of Fortune (0..16) and the cusps: 17 rows without the houses.
  struct TKeptSet {
    TPointSet set = ActivePointSet();
    ~TKeptSet() { ActivePointSet() = set; }
  } kept;
  TPointSet set = 0;
  for (int p = 0; p <= 16; ++p) set |= PointBit(p);
  for (int p = 32; p <= 43; ++p) set |= PointBit(p);
  ActivePointSet() = set;
  const TTabAspectsGrid plain = Grid(paris, TabModeAspects, false);
  for (int i = 0; i < plain.RowCount; ++i) EXPECT_LT(plain.Points[size_t(i)], 30);
  const TTabAspectsGrid withCusps = Grid(paris, TabModeAspects, true);
  EXPECT_EQ(plain.RowCount, 17);
  EXPECT_EQ(withCusps.RowCount, plain.RowCount + 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(withCusps.Points[size_t(plain.RowCount + i)], 33 + i);
  for (int p : withCusps.Points) EXPECT_NE(p, 32);
  const QString small = TabAspectsTableHtml(paris, plain);
  const QString large = TabAspectsTableHtml(paris, withCusps);
  ASSERT_LE(plain.RowCount, 17);
  EXPECT_TRUE(small.contains(QStringLiteral("%</span>")));
  EXPECT_GT(withCusps.RowCount, 17);
  EXPECT_FALSE(large.contains(QStringLiteral("%</span>")));
}

}  // namespace
