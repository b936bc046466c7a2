// The hour in which a body passes a longitude and the days during which an aspect
// holds, against the positions of swetest 2.10.03 (the searches' own answers are
// checked, not restated: the positions at the found moments must bracket the target).

#include "calculators/PassageSearches.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/OrbSets.h"
#include "chart/TimeSearches.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Variables.h"
#include "../shared/swetest_run.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class PassageSearches : public TStandardChartTest {
protected:

  static std::unique_ptr<TAstroEvent> Chart(double jd, double lat = 48.85, double lon = 2.35) {
    return NewChartAt(TestPlace(QString(), lat, lon), jd);
  }

};

// Whether swetest puts the passage of `target` within [from, to].
bool SwetestPassesWithin(char body, double from, double to, double target) {
  double a = SwetestLongitude(body, from), b = SwetestLongitude(body, to);
  SortPairDouble(a, b);
  UnwrapLongitudePair(a, b);
  return LongitudeBetweenUnwrapped(target, a, b);
}

// Each case: the hour found starts a whole number of hours after the start, and swetest
// puts the passage inside it and not inside the hour before.
TEST_F(PassageSearches, HourOfAPassage) {
  struct Case {
    int point;
    char swe;
    double start;
    double longitude;
    double latestDays;  // the passage lies before start + latestDays
  };
  const Case cases[] = {
      // The Sun from 359.62 to 0.62 degrees during the start day (19-20 March 2024):
      // 0.5 degrees is passed on that day, not a year later.
      {0, '0', 2460389.25, 0.5, 1.0},
      // Mercury retrograde in April 2024, back over 20 Aries about a week after the start.
      {2, '2', 2460406.5, 20.0, 12.0},
      // The Moon, a full turn within a month.
      {1, '1', 2460400.5, 100.0, 28.0},
  };
  for (const Case& c : cases) {
    auto ev = Chart(c.start);
    const TEphem before = ev->Chart;
    const double found = FindPassageDate(*ev, c.point, c.start, c.longitude);
    ASSERT_GE(found, c.start) << c.point;
    ASSERT_LT(found, c.start + c.latestDays) << c.point;
    const double hours = (found - c.start) * 24.0;
    EXPECT_NEAR(hours, std::round(hours), 1e-6) << c.point;
    EXPECT_TRUE(SwetestPassesWithin(c.swe, found, found + 1.0 / 24, c.longitude)) << c.point;
    if (found > c.start) {
      EXPECT_FALSE(SwetestPassesWithin(c.swe, found - 1.0 / 24, found, c.longitude)) << c.point;
    }
    // The chart is given back as it was.
    EXPECT_EQ(ev->Chart.Date.Jjulien(), before.Date.Jjulien());
    EXPECT_EQ(ev->Chart.Points[c.point].Longitude, before.Points[c.point].Longitude);
  }
}

TEST_F(PassageSearches, PointsThatDoNotMoveAreRefused) {
  auto ev = Chart(2460400.5);
  EXPECT_EQ(FindPassageDate(*ev, 16, 2460400.5, 10.0), 0.0);   // the Ascendant of a chart stands still
  EXPECT_EQ(FindPassageDate(*ev, 44, 2460400.5, 10.0), 0.0);   // no such point
}

// The conjunction of the Sun and Jupiter of 18 May 2024 within the orb of the orb set,
// and Mars over a natal Sun; the days are checked against swetest: the aspect holds (the
// arc is within the orb) on the first and last day found and not on the days beyond.
TEST_F(PassageSearches, DaysAnAspectHolds) {
  Vars.AspectsUsed[0] = false;  // parallels of declination would lengthen the span
  struct Case {
    int body1, body2;
    char swe1, swe2;
    int secondChartBody;
    double natalJd;  // the second record's moment (secondChartBody 2)
    double jd;
  };
  const Case cases[] = {
      {0, 5, '0', '5', 0, 0, 2460448.5},
      {4, 0, '4', '0', 2, 2444376.77, 2460515.5},  // Mars over the Sun of 17 May 1980, in summer 2024
  };
  for (const Case& c : cases) {
    auto ev = Chart(c.jd);
    double natalLongitude = 0;
    if (c.secondChartBody == 2) {
      auto natal = Chart(c.natalJd);
      ev->Second = natal->Chart;
      natalLongitude = SwetestLongitude(c.swe2, c.natalJd);
    }
    const double orb = Orbes().Cell(c.body1, 1, c.body2) / 60.0;
    ASSERT_GT(orb, 0);
    auto arcAt = [&](double day) {
      const double l2 = c.secondChartBody == 2 ? natalLongitude : SwetestLongitude(c.swe2, day);
      return ArcBetween(SwetestLongitude(c.swe1, day), l2);
    };
    ASSERT_LE(arcAt(c.jd), orb);
    const TEphem before = ev->Chart;
    double first = 0, last = 0;
    AspectSpanDates(*ev, 1, c.body1, c.body2, c.secondChartBody, c.jd, first, last);
    EXPECT_LE(first, c.jd);
    EXPECT_GE(last, c.jd);
    EXPECT_DOUBLE_EQ(first - c.jd, std::round(first - c.jd));
    EXPECT_LE(arcAt(first), orb) << c.body1;
    EXPECT_GT(arcAt(first - 1), orb) << c.body1;
    EXPECT_LE(arcAt(last), orb) << c.body1;
    EXPECT_GT(arcAt(last + 1), orb) << c.body1;
    EXPECT_EQ(ev->Chart.Date.Jjulien(), before.Date.Jjulien());
    EXPECT_EQ(ev->Chart.Points[c.body1].Longitude, before.Points[c.body1].Longitude);
  }
}

TEST_F(PassageSearches, AspectSpanWhenNothingHoldsOrTheBodiesAreOutOfRange) {
  Vars.AspectsUsed[0] = false;
  // 11 January 2024: the Sun and Jupiter 105.6 degrees apart (swetest), 14.5 degrees
  // from the nearest aspect (the trine); no orb of the pair reaches that far.
  auto ev = Chart(2460320.5);
  ASSERT_NEAR(ArcBetween(SwetestLongitude('0', 2460320.5), SwetestLongitude('5', 2460320.5)), 105.55, 0.01);
  for (int t = 1; t <= 50; ++t)
    if (Vars.AspectsUsed[t]) {
      ASSERT_LT(Orbes().Cell(0, t, 5) / 60.0, 14.5) << t;
    }
  double first = 7, last = 7;
  AspectSpanDates(*ev, 1, 0, 5, 0, 2460320.5, first, last);
  EXPECT_EQ(last, 2460319.5);
  EXPECT_EQ(first, 2460321.5);
  first = last = 7;
  AspectSpanDates(*ev, 1, 0, 26, 0, 2460320.5, first, last);
  EXPECT_EQ(first, 7);
  EXPECT_EQ(last, 7);
}

}  // namespace
