#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "chart/AspectFinder.h"
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/OrbSets.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"

namespace {

// A chart whose points are placed by hand, tropical, with a hand-made orb table.
class PairTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    SetUpStandardChartOptions();
    Vars.AspectsUsed.fill(false);
    orbs().Event = &chart;
    std::memset(orbs().Table, 0, sizeof(orbs().Table));
  }
  void TearDown() override { orbs().Event = nullptr; }
  TOrbes &orbs() { return Orbes(); }
  void Place(int point, double longitude, double speed = 1.0, double declination = 0)
  {
    TPointEntry &e = chart.Chart.Points[point];
    e.Longitude = longitude;
    e.Speed = speed;
    e.Declination = declination;
    e.Computed = true;
  }
  void Orb(int a, int type, int b, int minutes)
  {
    orbs().Table[a][type][b] = static_cast<int16_t>(minutes);
    orbs().Table[b][type][a] = static_cast<int16_t>(minutes);
  }
  TAstroEvent chart;
};

}  // namespace

// Sun-Moon pairs around the edges of an 8-degree trine orb and across 0 degrees Aries.
TEST_F(PairTest, TableModeEdgesAndWrap)
{
  struct Case {
    double sun, moon;
    int type;  // expected, 51 none
    double orb;
  };
  const Case cases[] = {
      {10, 132, 5, 2},         // the worked example: trine, 2 degrees
      {10, 138, 5, 8},         // exactly at the edge: still in
      {10, 138.001, 51, 0},    // just beyond
      {10, 248, 6, 2},         // 238 forward: the trine measured the other way
      {359, 1, 1, 2},          // conjunction across 0 degrees Aries
      {1, 359, 1, 2},          // the same, first point after the second
      {350, 5, kNoAspect, 0},  // 15 degrees: beyond the 8-degree conjunction orb
      {355, 122, 5, 7},        // trine across 0 degrees
  };
  Vars.AspectsUsed[1] = Vars.AspectsUsed[5] = Vars.AspectsUsed[6] = true;
  Orb(0, 1, 1, 480);
  Orb(0, 5, 1, 480);
  Orb(0, 6, 1, 480);
  for (const Case &c : cases) {
    Place(0, c.sun);
    Place(1, c.moon, 13.0);
    orbs().FindPairAspects(0, 1, nullptr, 0);
    if (c.type == kNoAspect) {
      EXPECT_EQ(orbs().FoundCount, 0) << c.sun << " " << c.moon;
      continue;
    }
    ASSERT_EQ(orbs().FoundCount, 1) << c.sun << " " << c.moon;
    EXPECT_EQ(orbs().Found[0].Type, c.type) << c.sun << " " << c.moon;
    EXPECT_NEAR(orbs().Found[0].Orb, c.orb, 1e-9) << c.sun << " " << c.moon;
  }
  // The worked example: strength 75, not dissociate (both fire signs).
  Place(0, 10);
  Place(1, 132, 13.0);
  orbs().FindPairAspects(0, 1, nullptr, 0);
  EXPECT_NEAR(orbs().Found[0].Strength, 75.0, 1e-9);
  EXPECT_EQ(orbs().Found[0].Dissociate, 0);
}

// Applying when the faster point closes on exactness, separating when it has passed.
TEST_F(PairTest, ApplyingAndSeparating)
{
  Vars.AspectsUsed[1] = Vars.AspectsUsed[3] = Vars.AspectsUsed[4] = true;
  Orb(0, 1, 1, 600);
  Orb(0, 3, 1, 480);
  Orb(0, 4, 1, 480);
  struct Case {
    double sun, moon, moonSpeed;
    int type;
    bool applying;
  };
  const Case cases[] = {
      {100, 95, 13, 1, true},    // Moon behind the Sun, faster: applying
      {100, 105, 13, 1, false},  // Moon past the Sun: separating
      {100, 95, -13, 1, false},  // retrograde Moon moving away
      {358, 3, 13, 1, false},    // past the Sun across 0 degrees
      {3, 358, 13, 1, true},     // before the Sun across 0 degrees
      {100, 188, 13, 3, true},   // square not yet exact
      {100, 192, 13, 3, false},  // square passed
      {100, 8, 13, 4, true},     // the Moon 92 degrees behind, closing on the square
      {100, 12, 13, 4, false},   // 88 degrees behind: the square has passed
  };
  for (const Case &c : cases) {
    Place(0, c.sun, 1.0);
    Place(1, c.moon, c.moonSpeed);
    orbs().FindPairAspects(0, 1, nullptr, 0);
    ASSERT_EQ(orbs().FoundCount, 1) << c.sun << " " << c.moon;
    EXPECT_EQ(orbs().Found[0].Type, c.type) << c.sun << " " << c.moon;
    EXPECT_EQ(orbs().Found[0].Applying, c.applying ? 1 : 0) << c.sun << " " << c.moon << " " << c.moonSpeed;
  }
}

TEST_F(PairTest, ParallelsAndModes)
{
  // Contra-parallel of +12 and -12.5 with a 1-degree orb: orb 0.5, two thirds of the strength.
  Vars.AspectsUsed[0] = true;
  Orb(0, 0, 1, 60);
  Place(0, 10, 1, 12.0);
  Place(1, 200, 13, -12.5);
  orbs().FindPairAspects(0, 1, nullptr, 0);
  ASSERT_EQ(orbs().FoundCount, 1);
  EXPECT_EQ(orbs().Found[0].Type, 0);
  EXPECT_NEAR(orbs().Found[0].Orb, 0.5, 1e-12);
  EXPECT_NEAR(orbs().Found[0].Strength, std::exp(-0.5) * 50.0 * 2.0 / 3.0, 1e-9);

  // Sign mode: Mars in Aries and a point in Cancer is a full aspect; the same sign is not recorded.
  Vars.OptionsOrbes = 0;
  Place(4, 5);
  Place(6, 100);
  orbs().FindPairAspects(4, 6, nullptr, 0);
  ASSERT_EQ(orbs().FoundCount, 1);
  EXPECT_EQ(orbs().Found[0].Type, 3);
  Place(6, 20);
  orbs().FindPairAspects(4, 6, nullptr, 0);
  EXPECT_EQ(orbs().FoundCount, 0);

  // Fixed-orb mode: Jupiter and a point 240 degrees further; a conjunction across 0 degrees Aries.
  Vars.OptionsOrbes = 1;
  Vars.OrbeGenerale = 5;
  Vars.AcceptDeclAspects = false;
  Place(5, 10);
  Place(2, 251);
  orbs().FindPairAspects(5, 2, nullptr, 0);
  ASSERT_EQ(orbs().FoundCount, 1);
  EXPECT_EQ(orbs().Found[0].Type, 6);
  Place(0, 358);
  Place(2, 2);
  orbs().FindPairAspects(0, 2, nullptr, 0);
  ASSERT_EQ(orbs().FoundCount, 1);
  EXPECT_EQ(orbs().Found[0].Type, 1);
  EXPECT_NEAR(orbs().Found[0].Orb, 4.0, 1e-9);
  Vars.OptionsOrbes = 2;
}

// With many types and wide orbs a pair yields more aspects than the list holds:
// the strongest ones stay, weakest first.
TEST_F(PairTest, FoundListKeepsTheStrongest)
{
  for (int t = 1; t <= 50; ++t) {
    Vars.AspectsUsed[t] = true;
    Orb(0, t, 1, 30 * 60);
  }
  Place(0, 0);
  Place(1, 60.5, 13.0);
  orbs().FindPairAspects(0, 1, nullptr, 0);
  ASSERT_EQ(orbs().FoundCount, TOrbes::kFoundCapacity);
  for (int i = 1; i < orbs().FoundCount; ++i) EXPECT_LE(orbs().Found[i - 1].Strength, orbs().Found[i].Strength);
  // The strongest of all is the sextile 0.5 degree from exact.
  EXPECT_EQ(orbs().Found[TOrbes::kFoundCapacity - 1].Type, 7);
  EXPECT_NEAR(orbs().Found[TOrbes::kFoundCapacity - 1].Orb, 0.5, 1e-9);
  // The four nearest angles to 60.5: 60 (0.5), 51.43 (9.07), 72 (11.5), 75 (14.5).
  const double orbsFound[4] = {14.5, 11.5, 60.5 - 51.428571429, 0.5};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(orbs().Found[i].Orb, orbsFound[i], 1e-9);
}

TEST_F(PairTest, PairsThatAreNeverTested)
{
  Vars.AspectsUsed[1] = true;
  Orb(16, 1, 0, 600);
  Orb(10, 1, 11, 600);
  Place(16, 10);
  Place(0, 10);
  orbs().FindPairAspects(16, 0, nullptr, 0);
  EXPECT_EQ(orbs().FoundCount, 0);  // the Ascendant is never the first point
  Place(10, 10);
  Place(11, 190);
  EXPECT_FALSE(orbs().IsPairAllowed(0, 10, 11));
  EXPECT_FALSE(orbs().IsPairAllowed(0, 12, 24));
  EXPECT_FALSE(orbs().IsPairAllowed(0, 17, 35));
  EXPECT_TRUE(orbs().IsPairAllowed(1, 3, 3));
  EXPECT_FALSE(orbs().IsPairAllowed(0, 3, 3));
}

// Whole charts: orbs by chart kind, the list of a real chart, the cache.
TEST(AspectList, OrbsByChartKindAndCache)
{
  SetUpStandardChartOptions();
  ASSERT_TRUE(LoadStandardOrbs());
  const double jd = JulDayOfDateTime(1, 1, 2000, 12, 0, 0);
  TAstroEvent chart;
  ComputeChartAt(chart, TestPlace(QStringLiteral("test"), 48.85, 2.35), jd);
  const auto natal = chart.AspectList();
  ASSERT_FALSE(natal.empty());
  for (const TAsp &a : natal) {
    EXPECT_NE(a.Point1, 16);
    EXPECT_NE(a.Point1, 32);
    EXPECT_NE(a.Point2, 32);
    EXPECT_GE(a.Strength, 0);
    EXPECT_GE(a.Orb, 0);
    EXPECT_EQ(a.AspectType, a.AspectType2);
  }
  // The Sun (280.37) and Saturn (40.40): trine 0.03 degree from exact, applying.
  const int sunSaturn = chart.PairAspectIndex(0, 6);
  ASSERT_GE(sunSaturn, 0);
  EXPECT_EQ(AspectFamily(natal[sunSaturn].AspectType), 4);
  EXPECT_NEAR(natal[sunSaturn].Orb, 0.0267, 1e-3);
  // Sun and Mercury are 8.48 degrees apart: a conjunction within the natal orb of
  // (10 + 7) / 2 degrees, none within the 1.75-degree orb of the transit set.
  EXPECT_GE(chart.PairAspectIndex(0, 2), 0);
  chart.SetChartKind(105);
  chart.ComputeAspects();
  EXPECT_EQ(chart.PairAspectIndex(0, 2), -1);
  EXPECT_LT(chart.AspectList().size(), natal.size());
  // Same chart, same kind: the list stands; forcing recomputes it.
  chart.Aspects.clear();
  chart.ComputeAspects();
  EXPECT_TRUE(chart.AspectList().empty());
  chart.RecomputeAspects();
  EXPECT_FALSE(chart.AspectList().empty());
}

// The Sun and the Moon placed on one longitude and one declination: an exact parallel and
// an exact conjunction, both of strength 100. Each is listed once, the second one too.
TEST(AspectList, TwoAspectsOfAPairWithTheSameStrength)
{
  SetUpStandardChartOptions();
  ASSERT_TRUE(LoadStandardOrbs());
  TAstroEvent chart;
  ComputeChartAt(chart, TestPlace(QStringLiteral("test"), 48.85, 2.35), JulDayOfDateTime(1, 1, 2000, 12, 0, 0));
  ASSERT_EQ(Vars.OptionsOrbes, 2);
  Vars.AspectsUsed[0] = Vars.AspectsUsed[1] = true;
  for (int p : {0, 1}) {
    chart.Chart.Points[p].Longitude = 100;
    chart.Chart.Points[p].Latitude = 0;
    chart.Chart.Points[p].Declination = 22;
  }
  chart.Chart.Points[1].Speed = 13;
  chart.RecomputeAspects();
  int parallels = 0, conjunctions = 0;
  for (const TAsp &a : chart.AspectList()) {
    if (!((a.Point1 == 0 && a.Point2 == 1) || (a.Point1 == 1 && a.Point2 == 0))) continue;
    EXPECT_NEAR(a.Strength, 100, 1e-9) << a.AspectType;
    parallels += a.AspectType == 0;
    conjunctions += a.AspectType == 1;
  }
  EXPECT_EQ(parallels, 1);
  EXPECT_EQ(conjunctions, 1);
}

TEST(AspectList, ReversedDuplicatesLeave)
{
  std::vector<TAsp> list(3);
  list[0].Point1 = 0, list[0].Point2 = 1, list[0].Strength = 50;
  list[1].Point1 = 1, list[1].Point2 = 0, list[1].Strength = 50;
  list[2].Point1 = 1, list[2].Point2 = 0, list[2].Strength = 40;
  int count = 3;
  RemoveReversedDuplicates(list, count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(list[0].Point1, 0);
  EXPECT_EQ(list[1].Strength, 40);
}

// The point table of an aspect computation recomputes both Parts of Fortune: the second
// record's from its own Ascendant, Sun and Moon (here a day chart: Asc - Sun + Moon).
TEST(AspectList, PointTableHasBothPartsOfFortune)
{
  SetUpStandardChartOptions();
  Vars.CalcNightFortuna = true;
  const double jd = JulDayOfDateTime(1, 1, 2000, 12, 0, 0);
  TAstroEvent chart;
  ComputeChartAt(chart, TestPlace(QStringLiteral("test"), 48.85, 2.35), jd);
  // A second record of other positions, Sun above its horizon (house 10).
  auto &s = chart.Second.Points;
  s[16].Longitude = 100.0;
  s[0].Longitude = 10.0;
  s[1].Longitude = 200.0;
  for (int h = 0; h < 12; ++h) chart.Second.Cusps[h] = std::fmod(100.0 + 30.0 * h, 360.0);
  s[15].Longitude = 0.0;
  TPointTable table;
  ASSERT_TRUE(chart.BuildPointTable(table));
  EXPECT_NEAR(s[15].Longitude, 290.0, 1e-9);
  EXPECT_NEAR(table[15][0], 290.0, 1e-9);
  const auto &c = chart.Chart.Points;
  EXPECT_NEAR(table[15][1], std::fmod(c[16].Longitude - c[0].Longitude + c[1].Longitude + 720.0, 360.0), 1e-9);
}
