// Searches in time on a chart: exact aspects and returns.

#include "chart/AstroEvent.h"
#include "chart/DerivedChartService.h"
#include "chart/ChartSetup.h"
#include "chart/ChartStrengths.h"
#include "chart/TimeSearches.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"
#include "../shared/swetest_run.h"

#include <gtest/gtest.h>

#include <swephexp.h>

#include <cmath>
#include <memory>

namespace {

class TimeSearches : public TStandardChartTest {
protected:
  void SetUp() override {
    swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
    TStandardChartTest::SetUp();
    Vars.UsedDomification = 6;
  }

  std::unique_ptr<TAstroEvent> Chart(double jd, double lat = 48.85, double lon = 2.35) {
    return NewChartAt(TestPlace(QString(), lat, lon), jd);
  }
};

// Apparent geocentric longitude from the library itself (what swetest -p<body> -fl prints).
double SweLongitude(int body, double jdUt) {
  double x[6];
  char err[AS_MAXCH];
  swe_calc_ut(jdUt, body, SEFLG_SWIEPH | SEFLG_SPEED, x, err);
  return x[0];
}

TEST_F(TimeSearches, MeanMotionsAndUnwrappedPairs) {
  EXPECT_DOUBLE_EQ(MeanDailyMotion(16), MeanDailyMotion(0));
  EXPECT_DOUBLE_EQ(MeanDailyMotion(15), -1.0);
  EXPECT_DOUBLE_EQ(MeanDailyMotion(5), 0.06364666666666667);
  EXPECT_LT(MeanDailyMotion(11), 0);
  double a = 359.6, b = 0.6;
  UnwrapLongitudePair(a, b);
  EXPECT_DOUBLE_EQ(a, 359.6);
  EXPECT_DOUBLE_EQ(b, 360.6);
  a = 10, b = 300;
  UnwrapLongitudePair(a, b);
  EXPECT_DOUBLE_EQ(a, 10);  // 290 apart: left alone
}

// New moon of 11 January 2024, 11:57 UT (U.S. Naval Observatory, Phases of the
// Moon 2024); the search is exact to far better than the published minute.
TEST_F(TimeSearches, ExactNewMoonWhicheverOrderThePairComesIn) {
  const double published = swe_julday(2024, 1, 11, 11.0 + 57.0 / 60.0, SE_GREG_CAL);
  for (bool sunFirst : {true, false}) {
    auto ev = Chart(swe_julday(2024, 1, 9, 0.0, SE_GREG_CAL));
    double jd = ev->Chart.Date.Jjulien();
    double p1 = 0, p2 = 0;
    const int a = sunFirst ? 0 : 1, b = sunFirst ? 1 : 0;
    const double found = FindExactTime(*ev, 0, false, a, b, &p1, &p2, &jd, 1, 0, 0, 0, 0, 0);
    EXPECT_NEAR(found, published, 1.0 / 1440) << sunFirst;
    EXPECT_DOUBLE_EQ(jd, found);
    EXPECT_DOUBLE_EQ(ev->Chart.Date.Jjulien(), found);
    // Out positions in the caller's order.
    EXPECT_NEAR(p1, SweLongitude(a == 0 ? SE_SUN : SE_MOON, found), 1e-5);
    EXPECT_NEAR(p2, SweLongitude(b == 0 ? SE_SUN : SE_MOON, found), 1e-5);
    EXPECT_LT(ArcBetween(SweLongitude(SE_SUN, found), SweLongitude(SE_MOON, found)), 1e-6);
  }
}

TEST_F(TimeSearches, FixedTargetsDirectMotionRetrogradeAndRefusals) {
  // Mercury retrograde in Aries, April 2024 (stationary 1 April, direct 25 April):
  // it passes 20° Aries backwards; swetest 2.10.03 positions; 1e-6 degree.
  auto ev = Chart(swe_julday(2024, 4, 6, 0.0, SE_GREG_CAL));
  ASSERT_LT(ev->Chart.Points[2].Speed, 0);
  double jd = ev->Chart.Date.Jjulien();
  double p1 = 0, p2 = 0;
  const double found = FindExactTime(*ev, 0, true, 2, 31, &p1, &p2, &jd, 1, 0, 0, 0, 0, 20.0);
  ASSERT_GT(found, 0);
  EXPECT_NEAR(SweLongitude(SE_MERCURY, found), 20.0, 1e-6);
  EXPECT_NEAR(found, ev->Chart.Date.Jjulien(), 0);
  EXPECT_DOUBLE_EQ(p2, 20.0);

  // Mars squaring a fixed natal degree (type 3, 90 degrees), target given beyond 360.
  auto mars = Chart(swe_julday(2024, 7, 1, 0.0, SE_GREG_CAL));
  jd = mars->Chart.Date.Jjulien();
  const double t = mars->Chart.Points[4].Longitude - 93.0 + 720.0;
  const double m = FindExactTime(*mars, 0, true, 4, 31, &p1, &p2, &jd, 3, 0, 0, 0, 0, t);
  ASSERT_GT(m, 0);
  EXPECT_LT(ArcBetween(SweLongitude(SE_MARS, m), Mod360(t) + 90.0), 1e-6);
  EXPECT_NEAR(m - mars->Chart.Date.Jjulien(), 0, 0);

  // Already exact at the start: the start day at once.
  auto same = Chart(swe_julday(2024, 7, 1, 0.0, SE_GREG_CAL));
  jd = same->Chart.Date.Jjulien();
  const double at = FindExactTime(*same, 0, true, 6, 31, &p1, &p2, &jd, 1, 0, 0, 0, 0,
                                  same->GetLongitude(6));
  EXPECT_DOUBLE_EQ(at, swe_julday(2024, 7, 1, 0.0, SE_GREG_CAL));

  // Points that cannot be searched.
  jd = same->Chart.Date.Jjulien();
  EXPECT_EQ(FindExactTime(*same, 0, true, 16, 31, &p1, &p2, &jd, 1, 0, 0, 0, 0, 10), 0.0);
  EXPECT_EQ(FindExactTime(*same, 0, true, 33, 31, &p1, &p2, &jd, 1, 0, 0, 0, 0, 10), 0.0);
  EXPECT_EQ(FindExactTime(*same, 0, true, 10, 11, &p1, &p2, &jd, 1, 0, 0, 0, 0, 10), 0.0);
}

// Every point the ephemeris computes, walked through a search: from 1 July 2024 0h UT to
// the longitude swetest gives the point a few hours (the Moon) or three days later; at the
// moment found swetest's longitude of the point is the target. swetest 2.10.03 bodies:
// digits the planets, m the mean node, A and B the mean and osculating apogees, D Chiron,
// F to I Ceres to Vesta; the south node and points 23 to 25 lie opposite; the corrected
// Black Moon (14) is the mean apogee moved by 12.5333° sin 2(Sun - apogee). 1e-6 degree.
TEST_F(TimeSearches, EveryPointOfTheEphemerisTableMovesInASearch) {
  ASSERT_FALSE(Vars.UseTrueNodes);
  const QString letters = QStringLiteral("0123456789mABDFGHI");
  // The point's longitude from swetest's answer for the letters above.
  auto reference = [&](int point, const QList<double>& v) -> double {
    const auto at = [&](QChar c) { return v.value(letters.indexOf(c), NAN); };
    const double blackMoon = Mod360(at('A') + 12.5333333333333 * std::sin(2.0 * (at('0') - at('A')) * M_PI / 180.0));
    switch (point) {
      case 10: return at('m');
      case 11: return Mod360(at('m') + 180);
      case 12: return at('A');
      case 13: return at('B');
      case 14: return blackMoon;
      case 23: return Mod360(at('A') + 180);
      case 24: return Mod360(at('B') + 180);
      case 25: return Mod360(blackMoon + 180);
      default: return point <= 9 ? at(QChar('0' + point)) : at(QStringLiteral("DFGHI")[point - 18]);
    }
  };
  auto swetestAt = [&](double jdUt) {
    return SwetestNumbers({QStringLiteral("-bj%1").arg(jdUt, 0, 'f', 9), QStringLiteral("-ut"),
                           QStringLiteral("-p") + letters, QStringLiteral("-fl")});
  };
  const double start = swe_julday(2024, 7, 1, 0.0, SE_GREG_CAL);
  int walked = 0;
  for (int point = 0; point < PointCount; ++point) {
    if (SweBodyNumber(point) < 0) continue;
    SCOPED_TRACE(point);
    const double aim = start + (point == 1 ? 0.25 : 3.0);
    const double target = reference(point, swetestAt(aim));
    ASSERT_FALSE(std::isnan(target));
    auto ev = Chart(start);
    ASSERT_NE(ev->Chart.Points[point].Speed, 0.0);
    double jd = start, p1 = 0, p2 = 0;
    const double found = FindExactTime(*ev, 0, true, point, 31, &p1, &p2, &jd, 1, 0, 0, 0, 0, target);
    ASSERT_GT(found, 0);
    EXPECT_LT(std::fabs(found - aim), 30.0);
    EXPECT_LT(ArcBetween(reference(point, swetestAt(found)), target), 1e-6) << "found " << found;
    ++walked;
  }
  EXPECT_EQ(walked, 23);  // 0 to 14 and 18 to 25
}

TEST_F(TimeSearches, SolarArcDirectionReachesItsTarget) {
  auto ev = Chart(swe_julday(1980, 5, 17, 6.5, SE_GREG_CAL));
  ev->Second = ev->Chart;
  const double natalSun = ev->GetLongitude2(0);
  const double target = Mod360(natalSun + 25.5);
  double jd = ev->Chart.Date.Jjulien() + 25 * 365.25;
  ev->Chart.Date.SetJjulien(jd);
  double p1 = 0, p2 = 0;
  const double found = FindExactTime(*ev, 3, true, 0, 31, &p1, &p2, &jd, 1, 0, 0, 0, 0, target);
  ASSERT_GT(found, 0);
  // One degree a year: 25.5 tropical years after birth.
  EXPECT_NEAR(DirectedLongitude(*ev, 0, found, 1.0), target, 1e-6);
  EXPECT_NEAR((found - ev->Second.Date.Jjulien()) / TropicalYearLength(found), 25.5, 1e-6);
}

// Lunar returns over a year: 13 or 14 exact conjunctions of the Moon with the
// natal Moon; each checked against the library's Moon (1e-6 degree).
TEST_F(TimeSearches, LunarAndSolarReturnsOfAYear) {
  auto natal = Chart(swe_julday(1975, 3, 21, 14.25, SE_GREG_CAL));
  const double moon = natal->Chart.Points[1].Longitude;
  auto ev = Chart(swe_julday(2024, 1, 1, 0.0, SE_GREG_CAL));
  const double start = swe_julday(2024, 1, 1, 0.0, SE_GREG_CAL);
  FindPlanetaryReturns(*ev, 0, start, moon, 1);
  ASSERT_GE(ev->ReturnCount, 13);
  ASSERT_LE(ev->ReturnCount, 14);
  for (int i = 0; i < ev->ReturnCount; ++i) {
    const double jd = ev->ReturnDates[i];
    EXPECT_LT(ArcBetween(SweLongitude(SE_MOON, jd), moon), 1e-6) << i;
    if (i > 0) {
      EXPECT_NEAR(jd - ev->ReturnDates[i - 1], 27.3, 0.4) << i;
    }
  }
  EXPECT_GE(ev->ReturnDates[0], start);
  EXPECT_LE(ev->ReturnDates[ev->ReturnCount - 1] - ev->ReturnDates[0], 365.25);
  EXPECT_EQ(ev->Chart.Kind, 180);
  EXPECT_FALSE(ev->Chart.Label.isEmpty());

  // The March equinox 2024: 20 March 03:06 UT (U.S. Naval Observatory, Earth's
  // seasons 2024), found as the Sun's return to the start of Aries.
  auto sun = Chart(swe_julday(2024, 1, 1, 0.0, SE_GREG_CAL));
  FindReturnsToPoint(*sun, 0, 1, start, 0, 0);
  ASSERT_EQ(sun->ReturnCount, 1);
  EXPECT_NEAR(sun->ReturnDates[0], swe_julday(2024, 3, 20, 3.1, SE_GREG_CAL), 1.0 / 1440);
  EXPECT_EQ(sun->Chart.Kind, 180);

  // To a cusp: the Sun's return to the natal cusp X.
  auto cusp = Chart(swe_julday(1975, 3, 21, 14.25, SE_GREG_CAL));
  const double mc = cusp->GetLongitude(41);
  FindReturnsToPoint(*cusp, 10, 0, start, 0, 0);
  ASSERT_EQ(cusp->ReturnCount, 1);
  EXPECT_LT(ArcBetween(SweLongitude(SE_SUN, cusp->ReturnDates[0]), mc), 1e-6);
}

TEST_F(TimeSearches, PrimaryDirectionsNeedTheCalculators) {
  auto ev = Chart(swe_julday(2024, 1, 1, 0.0, SE_GREG_CAL));
  InstallDerivedChartService(nullptr);
  ev->Chart.VariantType = 8;
  const double sun = ev->Chart.Points[0].Longitude;
  EXPECT_FALSE(RunPrimaryDirections(*ev, 0));
  EXPECT_EQ(ev->Chart.VariantType, 0);
  EXPECT_DOUBLE_EQ(ev->Chart.Points[0].Longitude, sun);
}

}  // namespace
