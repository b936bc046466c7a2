#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/ListAspectsRs.h"
#include "chart/OrbSets.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

namespace {

// Two chart records placed by hand (a transiting chart R1 and a natal chart R2), read
// through a chart object whose date the finder moves; tropical, a hand-made orb table.
class BetweenCharts : public ::testing::Test {
 protected:
  void SetUp() override
  {
    SetUpStandardChartOptions();
    Vars.AspectsUsed.fill(false);
    Vars.VolumeAspects = 100;
    Vars.separatif = 50;
    Vars.dissocie = 0;
    Vars.UseAspect3D = false;
    std::memset(Orbes().Table, 0, sizeof(Orbes().Table));
    Orbes().Event = &chart;
    chart.Chart.Kind = 105;
    chart.Chart.Date.SetJjulien(kChartDay);
  }
  void TearDown() override
  {
    Orbes().Event = nullptr;
    SetUpStandardChartOptions();
  }
  static void Place(TEphem &r, int point, double longitude, double speed, double declination = 0)
  {
    TPointEntry &e = r.Points[point];
    e.Longitude = longitude;
    e.Speed = speed;
    e.Declination = declination;
    e.Computed = true;
  }
  static void Orb(int a, int type, int b, int minutes)
  {
    Orbes().Table[a][type][b] = static_cast<int16_t>(minutes);
    Orbes().Table[b][type][a] = static_cast<int16_t>(minutes);
  }
  void Find(int p1, int p2) { Orbes().FindAspectsBetweenCharts(p1, p2, kTransitDay, kNatalDay, transit, natal); }
  static constexpr double kChartDay = 2460000.5;
  static constexpr double kTransitDay = 2460310.5;
  static constexpr double kNatalDay = 2447000.5;
  TAstroEvent chart;
  TEphem transit, natal;
};

}  // namespace

// Transiting Mars (p1, R1) to the natal Sun (p2, R2), orb table 8 degrees for the
// conjunction, trine and opposition, across 0 degrees Aries both ways. Applying: the
// faster transiting point closes the gap.
TEST_F(BetweenCharts, OrbTableAcrossAriesApplyingAndSeparating)
{
  Vars.OptionsOrbes = 2;
  for (int t : {1, 2, 5}) {
    Vars.AspectsUsed[t] = true;
    Orb(4, t, 0, 480);
  }
  struct Case {
    double mars, marsSpeed, sun;
    int type;
    double orb;
    bool applying;
  };
  const Case cases[] = {
      {358, 0.7, 2, 1, 4, true},      // closing on the Sun across 0 Aries
      {6, 0.7, 2, 1, 4, false},       // past it
      {6, -0.3, 2, 1, 4, true},       // retrograde back toward it
      {2, 0.7, 358, 1, 4, false},     // past it, across 0 Aries the other way
      {355, 0.7, 116, 5, 1, true},    // trine measured across 0 Aries: 121 degrees, closing
      {355, 0.7, 114, 5, 1, false},   // 119 degrees, the gap still closing: away from 120
      {358, 0.7, 182, 2, 4, true},    // opposition across 0 Aries: 184 degrees, closing
      {181, 0.7, 359, 2, 2, false},   // 178 degrees, closing: away from 180
      {350, 0.7, 10, kNoAspect, 0, false},  // 20 degrees: beyond the orb
  };
  for (const Case &c : cases) {
    Place(transit, 4, c.mars, c.marsSpeed);
    Place(natal, 0, c.sun, 0.0);
    Find(4, 0);
    if (c.type == kNoAspect) {
      EXPECT_EQ(Orbes().FoundCount, 0) << c.mars << " " << c.sun;
      continue;
    }
    ASSERT_EQ(Orbes().FoundCount, 1) << c.mars << " " << c.sun;
    const TFoundAspect &f = Orbes().Found[0];
    EXPECT_EQ(f.Type, c.type) << c.mars << " " << c.sun;
    EXPECT_NEAR(f.Orb, c.orb, 1e-9) << c.mars << " " << c.sun;
    EXPECT_EQ(f.Applying == 1, c.applying) << c.mars << " " << c.sun;
    EXPECT_EQ(f.PairMode, 0);
    EXPECT_NEAR(f.Strength, 100.0 - c.orb / 8.0 * 100.0, 1e-9);
  }
  // The same point of both charts is tested (a return of the Sun to itself).
  Orb(0, 1, 0, 480);
  Place(transit, 0, 1, 1.0);
  Place(natal, 0, 359, 1.0);
  Find(0, 0);
  ASSERT_EQ(Orbes().FoundCount, 1);
  EXPECT_NEAR(Orbes().Found[0].Orb, 2, 1e-9);
  // The chart's date is given back.
  EXPECT_EQ(chart.Chart.Date.Jjulien(), kChartDay);
}

// Between two charts a type is tested only when the first point's row has it at all
// (cell [p1][t][0]), and an angle never casts an aspect.
TEST_F(BetweenCharts, OrbTableRowsAndExcludedPoints)
{
  Vars.OptionsOrbes = 2;
  Vars.AspectsUsed[1] = true;
  Orbes().Table[4][1][1] = 480;  // Mars-Moon conjunction only: row [4][1][0] empty
  Place(transit, 4, 10, 0.5);
  Place(natal, 1, 12, 13);
  Find(4, 1);
  EXPECT_EQ(Orbes().FoundCount, 0);
  Orbes().Table[4][1][0] = 60;
  Find(4, 1);
  EXPECT_EQ(Orbes().FoundCount, 1);
  Orb(16, 1, 1, 480);
  Place(transit, 16, 12, 360);
  Find(16, 1);
  EXPECT_EQ(Orbes().FoundCount, 0);
}

// Each point is read at its own julian day: in the sidereal zodiac the same tropical
// degree 310 years apart stands as far apart as the ayanamsa moved.
TEST_F(BetweenCharts, EachPointAtItsOwnDay)
{
  Vars.OptionsOrbes = 2;
  Vars.AspectsUsed[1] = true;
  Orb(0, 1, 0, 480);
  Place(transit, 0, 100, 1);
  Place(natal, 0, 100, 1);
  Vars.Opts[0] = true;
  Vars.SVPUsed = 1;  // Lahiri
  const double farDay = kTransitDay - 310 * 365.25;
  Orbes().FindAspectsBetweenCharts(0, 0, kTransitDay, farDay, transit, natal);
  ASSERT_EQ(Orbes().FoundCount, 1);
  // Precession, about 50.3" a year: 310 years make 4.33 degrees.
  EXPECT_NEAR(Orbes().Found[0].Orb, std::fabs(GetAyanamsa(kTransitDay) - GetAyanamsa(farDay)), 1e-9);
  EXPECT_NEAR(Orbes().Found[0].Orb, 310 * 50.29 / 3600, 0.02);
  EXPECT_EQ(chart.Chart.Date.Jjulien(), kChartDay);
}

// Sign mode: transiting Mars, the natal point three signs further on: a square with the
// orb |L1 - L2| modulo 30. Fixed-orb mode: Jupiter and the north node cast trines across
// 0 Aries, the south node does not between charts. The Indian orbs find nothing.
TEST_F(BetweenCharts, SignFixedAndIndianModes)
{
  Vars.OptionsOrbes = 0;
  Place(transit, 4, 10, 0.5);
  Place(natal, 1, 105, 13);
  Find(4, 1);
  ASSERT_EQ(Orbes().FoundCount, 1);
  EXPECT_EQ(Orbes().Found[0].Type, 3);
  EXPECT_NEAR(Orbes().Found[0].Orb, 5, 1e-9);
  EXPECT_EQ(Orbes().Found[0].PairMode, 2);

  Vars.OptionsOrbes = 1;
  Vars.OrbeGenerale = 5;
  Vars.AcceptDeclAspects = false;
  struct Case {
    int point;
    double longitude, natalMoon;
    int type;
    double orb;
  };
  const Case cases[] = {
      {5, 358, 122, 5, 4},   // 124 degrees across 0 Aries
      {10, 10, 131, 5, 1},
      {11, 10, 131, kNoAspect, 0},
      {5, 2, 238, 6, 4},     // 236 degrees forward
      {5, 3, 1, 1, 2},
      {4, 359, 89, 3, 0},    // Mars square, 90 degrees across 0 Aries
  };
  for (const Case &c : cases) {
    Place(transit, c.point, c.longitude, 0.1);
    Place(natal, 1, c.natalMoon, 13);
    Find(c.point, 1);
    if (c.type == kNoAspect) {
      EXPECT_EQ(Orbes().FoundCount, 0) << c.point << " " << c.longitude;
      continue;
    }
    ASSERT_EQ(Orbes().FoundCount, 1) << c.point << " " << c.longitude;
    EXPECT_EQ(Orbes().Found[0].Type, c.type) << c.point << " " << c.longitude;
    EXPECT_NEAR(Orbes().Found[0].Orb, c.orb, 1e-9) << c.point << " " << c.longitude;
  }

  Vars.OptionsOrbes = 3;
  Place(transit, 0, 10, 1);
  Place(natal, 1, 10, 13);
  Find(0, 1);
  EXPECT_EQ(Orbes().FoundCount, 0);
}

// Coordinates given by the caller: the orb-table test across 0 Aries, marked separating,
// and the parallel of declination.
TEST_F(BetweenCharts, FromCoordinates)
{
  Vars.OptionsOrbes = 2;
  Vars.AspectsUsed[0] = Vars.AspectsUsed[5] = true;
  Orb(0, 5, 1, 480);
  Orb(0, 0, 1, 60);
  // The first point's rows must hold the types at all.
  Orbes().Table[0][5][0] = 480;
  Orbes().Table[0][0][0] = 60;
  Orbes().FindAspectsFromCoordinates(0, 1, 5.0, -20.0, 112.0, 350.0);
  ASSERT_EQ(Orbes().FoundCount, 1);
  EXPECT_EQ(Orbes().Found[0].Type, 5);
  EXPECT_NEAR(Orbes().Found[0].Orb, 2, 1e-9);
  EXPECT_EQ(Orbes().Found[0].Applying, 0);
  Orbes().FindAspectsFromCoordinates(0, 1, 12.0, -12.5, 200.0, 10.0);
  ASSERT_EQ(Orbes().FoundCount, 1);
  EXPECT_EQ(Orbes().Found[0].Type, 0);
  EXPECT_NEAR(Orbes().Found[0].Orb, 0.5, 1e-9);
}

TEST(ListAspectsRs, StrongestPerPair)
{
  auto aspect = [](int a, int b, double strength) {
    TAsp r;
    r.Point1 = a;
    r.Point2 = b;
    r.Strength = strength;
    return r;
  };
  TListAspectsRs list;
  list.AddAspect(aspect(0, 1, 50));
  list.AddAspect(aspect(2, 3, 60));
  list.AddAspect(aspect(4, 5, 70));
  // A weaker record of a stored pair: found, no index.
  EXPECT_TRUE(list.FindPair(1, 0, 40.0f));
  EXPECT_EQ(list.FoundIndex, -1);
  EXPECT_TRUE(list.FindPair(3, 2, 65.0f));
  EXPECT_EQ(list.FoundIndex, 1);
  EXPECT_FALSE(list.FindPair(0, 2, 99.0f));
  // Deleting the first item packs the list in order.
  list.DeleteAspect(0);
  ASSERT_EQ(list.Count(), 2);
  TAsp r;
  ASSERT_TRUE(list.GetAspect(0, r));
  EXPECT_EQ(r.Point1, 2);
  ASSERT_TRUE(list.GetAspect(1, r));
  EXPECT_EQ(r.Point1, 4);
  EXPECT_FALSE(list.GetAspect(2, r));
  // Keeping the strongest: a stronger record replaces (appended), a weaker one is dropped.
  list.KeepStrongest(aspect(3, 2, 80));
  list.KeepStrongest(aspect(5, 4, 10));
  list.KeepStrongest(aspect(7, 8, 30));
  ASSERT_EQ(list.Count(), 3);
  ASSERT_TRUE(list.GetAspect(0, r));
  EXPECT_EQ(r.Point1, 4);
  EXPECT_EQ(r.Strength, 70);
  ASSERT_TRUE(list.GetAspect(1, r));
  EXPECT_EQ(r.Point1, 3);
  EXPECT_EQ(r.Strength, 80);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.FoundIndex, -1);
}
