#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>

#include "calculators/ChartQueries.h"
#include "chart/AspectTypes.h"
#include "chart/ChartSetup.h"
#include "chart/OrbSets.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

#include "../shared/swetest_run.h"

namespace {

class QueriesTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    SetUpStandardChartOptions();
    LoadStandardOrbs();
  }
  void Place(int point, double longitude)
  {
    chart.Chart.Points[point].Longitude = longitude;
    chart.Chart.Points[point].Computed = true;
  }
  TAstroEvent chart;
};

}  // namespace

TEST_F(QueriesTest, HoraryStricturesAndCombustion)
{
  struct Case {
    int kind;
    double asc, moon;
    bool strict;
  };
  const Case cases[] = {{109, 28, 100, true}, {109, 15, 200, true}, {109, 15, 215, false},
                        {109, 2.5, 100, true}, {107, 28, 200, false}};
  for (const Case &c : cases) {
    chart.Chart.Kind = static_cast<uint8_t>(c.kind);
    Place(16, 90 + c.asc);
    Place(1, c.moon);
    EXPECT_EQ(HoraryStrictures(chart), c.strict) << c.kind << " " << c.asc << " " << c.moon;
  }
  Vars.OrbeCombustion = {8, 8, 8, 8, 8, 8, 8, 8, 8};
  Place(0, 100);
  Place(2, 105);
  double orb = -1;
  EXPECT_TRUE(IsCombust(chart, 2, orb));
  EXPECT_EQ(orb, 8);
  Place(10, 101);
  EXPECT_FALSE(IsCombust(chart, 10, orb));
  EXPECT_EQ(orb, 0);
  Place(2, 350);
  Place(0, 355);
  EXPECT_TRUE(IsCombust(chart, 2, orb));  // across 0 degrees Aries
}

TEST_F(QueriesTest, VoidOfCourseAndAspectBetween)
{
  for (int p = 0; p <= 11; ++p) Place(p, 30.0 * p + 5);
  Place(1, 29.5);  // the Moon at the end of Aries: nothing left to meet in its sign
  EXPECT_TRUE(IsMoonVoidOfCourse(chart));
  Place(4, 119.8);  // Mars later in Cancer, a square ahead
  EXPECT_FALSE(IsMoonVoidOfCourse(chart));

  int code = 0;
  float distance = -1;
  GetAspectBetween(chart, 16, 35, code, distance);
  EXPECT_EQ(code, kNoAspect);
  EXPECT_EQ(distance, -1.0f);  // nothing read
  TPointSet set = 0;
  Vars.UseRahuInAshta = true;
  Vars.UseAscInAshta = false;
  AshtakavargaPointSet(set);
  EXPECT_EQ(set, 0x7Fu | PointBit(10));
}

// The cyclic index of 2000 January 2 0h UT against the longitudes of swetest
// 2.10.03 (swetest -j2451545.5 -p56789 -fl): the sum of the ten distances, rounded.
TEST_F(QueriesTest, CyclicIndex)
{
  std::array<int16_t, 101> values{};
  const double jd = JulDayOfDateTime(1, 6, 1990, 12, 0, 0);
  chart.Chart.Date.SetJjulien(jd);
  CyclicIndexSeries(chart, values, 1);
  EXPECT_EQ(chart.Chart.Date.Jjulien(), jd);  // the chart is put back
  const QList<double> l = SwetestNumbers({"-j2451545.5", "-p56789", "-fl"});
  ASSERT_EQ(l.size(), 5);
  double sum = 0;
  for (int a = 0; a < 5; ++a)
    for (int b = a + 1; b < 5; ++b) sum += ArcBetween(l[a], l[b]);
  EXPECT_EQ(values[0], static_cast<int16_t>(std::nearbyint(sum)));
  for (int16_t v : values) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 1800);
  }
}
