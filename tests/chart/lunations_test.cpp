// The prenatal lunations: refined new and full moons against published lunation
// times and against the Sun and Moon of swetest at the moments found.

#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "foundation/Day1900.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"
#include "../shared/swetest_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <swephexp.h>

namespace {

constexpr double kSecond = 1.0 / 86400.0;

class Lunations : public ::testing::Test {
 protected:
  void SetUp() override
  {
    kept = std::make_unique<TVariables>(Vars);
    SetUpStandardChartOptions();
  }
  void TearDown() override { Vars = *kept; }
  std::unique_ptr<TVariables> kept;
};

// Refined lunation (UT day number) before the 1900 day number x.
double Refined(TAstroEvent &ev, double x, bool full)
{
  double nm = 0, fm = 0, moon = 0;
  LastNewAndFullMoon(nm, fm, x);
  double t = full ? fm : nm;
  ev.RefinePhaseTime(full ? 180 : 0, t, moon);
  return t;
}

TEST_F(Lunations, RefinedTimesMatchPublishedLunations)
{
  struct Case {
    int y, m, d, h, min;
    double sec;
    bool dynamicalTime, full;
    double toleranceSeconds;
  };
  const Case cases[] = {
      // Meeus, Astronomical Algorithms (2nd ed.), example 49.a: the true new moon of
      // 1977 February 18 is at 3h37m40s TD; 2 s.
      {1977, 2, 18, 3, 37, 40, true, false, 2},
      // NASA/GSFC, F. Espenak, "Six Millennium Catalog of Phases of the Moon", UT to the
      // minute: 31 s around the published minute.
      {2000, 1, 6, 18, 14, 0, false, false, 31},
      {2000, 1, 21, 4, 40, 0, false, true, 31},
      {2015, 3, 5, 18, 5, 0, false, true, 31},
      {2015, 3, 20, 9, 36, 0, false, false, 31},
      {2024, 3, 25, 7, 0, 0, false, true, 31},
      {2024, 4, 8, 18, 21, 0, false, false, 31},
  };
  TAstroEvent ev;
  for (const Case &c : cases) {
    const double published = swe_julday(c.y, c.m, c.d, c.h + c.min / 60.0 + c.sec / 3600.0, SE_GREG_CAL);
    // Searched from five days later, as the chart of someone born then would.
    const double t = Refined(ev, published + 5 - Day1900Epoch, c.full);
    double found = t + Day1900Epoch;
    if (c.dynamicalTime) found += GetDeltaT(found);
    EXPECT_NEAR(found, published, c.toleranceSeconds * kSecond) << c.y << "-" << c.m << "-" << c.d;
    // swetest 2.10.03 at the moment found: the Moon conjunct or opposite the Sun; 2e-5 deg (0.15 s).
    const auto [sun, moon] = SwetestSunMoon(t + Day1900Epoch);
    EXPECT_LT(ArcBetween(sun, c.full ? moon + 180 : moon), 2e-5) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST_F(Lunations, NewMoonRefinementStaysWithTheLunationAcrossAries)
{
  // NASA/GSFC, F. Espenak: new moon 2023 March 21, 17:23 UT, the Sun just past 0 deg Aries.
  // At 14h the Moon still stands before 360 deg while the Sun is past 0 (a raw difference
  // near -359 deg); at 20h the Moon has passed the Sun (a difference just below 0, which
  // reduced to 0..360 is near 359). Either would send an unfolded step a lunation away.
  TAstroEvent ev;
  const double keptDay = ev.Chart.Date.Jjulien();
  for (double startHour : {14.0, 20.0}) {
    double t = swe_julday(2023, 3, 21, startHour, SE_GREG_CAL) - Day1900Epoch;
    ev.RefineNewMoon(t);
    EXPECT_NEAR(t + Day1900Epoch, swe_julday(2023, 3, 21, 17 + 23 / 60.0, SE_GREG_CAL), 31 * kSecond) << startHour;
    const auto [sun, moon] = SwetestSunMoon(t + Day1900Epoch);
    EXPECT_LT(ArcBetween(sun, moon), 2e-5) << startHour;
    EXPECT_DOUBLE_EQ(ev.Chart.Date.Jjulien(), keptDay);
  }
}

TEST_F(Lunations, AFullMoonAtTheMomentItselfIsNotTaken)
{
  TAstroEvent ev;
  double nm = 0, fm = 0, q1 = 0, q3 = 0;
  LunationPhaseTimes(nm, fm, q1, q3, swe_julday(2000, 1, 21, 12, SE_GREG_CAL) - Day1900Epoch);
  TPointEntry n, f;
  // At the full moon's own moment the one before is taken: a lunation earlier.
  ev.PrecedingLunations(n, f, fm);
  const double refinedAtMoment = Refined(ev, fm, true);
  EXPECT_NEAR(refinedAtMoment + Day1900Epoch, swe_julday(1999, 12, 22, 17 + 31 / 60.0, SE_GREG_CAL), 31 * kSecond);
  // The entries carry the longitudes of that lunation: the Sun at the new moon, the Moon at the full moon.
  const auto [sunAtFull, moonAtFull] = SwetestSunMoon(refinedAtMoment + Day1900Epoch);
  EXPECT_NEAR(f.Longitude, moonAtFull, 1e-6);
  EXPECT_GT(ArcBetween(f.Longitude, sunAtFull), 179.9999);
}

TEST_F(Lunations, ChartPointsAreThePrenatalNewAndFullMoon)
{
  // Born 2000 January 25, 12h UT: the new moon of January 6 and the full moon of January 21 precede.
  TAstroEvent ev;
  const double jd = swe_julday(2000, 1, 25, 12.0, SE_GREG_CAL);
  ComputeChartAt(ev, TestPlace(QStringLiteral("Paris"), 48.85, 2.35), jd);
  // The chart itself is left at its moment.
  EXPECT_DOUBLE_EQ(ev.Chart.Date.Jjulien(), jd);
  EXPECT_NEAR(ev.Chart.Points[1].Longitude, SwetestSunMoon(jd).second, 1e-6);
  const double newMoon = Refined(ev, jd - Day1900Epoch, false) + Day1900Epoch;
  const double fullMoon = Refined(ev, jd - Day1900Epoch, true) + Day1900Epoch;
  // swetest 2.10.03 at the refined moments; 1e-6 deg.
  EXPECT_NEAR(ev.Chart.Points[28].Longitude, SwetestSunMoon(newMoon).first, 1e-6);
  EXPECT_NEAR(ev.Chart.Points[29].Longitude, SwetestSunMoon(fullMoon).second, 1e-6);
  EXPECT_DOUBLE_EQ(ev.Chart.Points[0].LunationLongitude, ev.Chart.Points[28].Longitude);
  EXPECT_DOUBLE_EQ(ev.Chart.Points[1].LunationLongitude, ev.Chart.Points[29].Longitude);
  // The points are fixed degrees with the coordinates of their own longitude.
  EXPECT_EQ(ev.Chart.Points[29].Speed, 0);
  EXPECT_LT(ev.Chart.Points[29].Declination * ev.Chart.Points[0].Declination, 0);
}

}  // namespace
