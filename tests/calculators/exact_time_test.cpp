// The exact moment of an aspect (FindExactTime) for a table of pairs, moving and against a
// fixed degree, checked with swetest 2.10.03: at the moment found the first body stands
// at the aspect's angle from the second, 1e-6 degree (swetest prints seven decimals).

#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/TimeSearches.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Variables.h"
#include "../shared/swetest_run.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>

#include <swephexp.h>

#include <cmath>
#include <memory>

namespace {

double Noon(int year, int month, int day) { return swe_julday(year, month, day, 12.0, SE_GREG_CAL); }

class ExactTime : public TStandardChartTest {};

TEST_F(ExactTime, AspectsExactAtTheMomentFound) {
  struct Case {
    const char* what;
    int body1, body2;
    char swe1, swe2;  // swetest letters; ' ' for a fixed degree
    int aspectType;
    double start;
    double fixed;     // the fixed degree when swe2 is ' '
  };
  const Case cases[] = {
      {"Moon 90 ahead of the Sun", 1, 0, '1', '0', 3, Noon(2024, 1, 16), 0},
      {"Mars on Saturn", 4, 6, '4', '6', 1, Noon(2024, 4, 7), 0},
      {"Venus on Jupiter (the faster given second)", 5, 3, '5', '3', 1, Noon(2024, 5, 20), 0},
      {"Sun opposite Saturn", 0, 6, '0', '6', 2, Noon(2024, 9, 5), 0},
      {"Jupiter on Uranus", 5, 7, '5', '7', 1, Noon(2024, 4, 18), 0},
      {"Moon 90 behind a fixed degree", 1, 31, '1', ' ', 4, Noon(2024, 3, 1), 342.0},
      {"Mercury retrograde trine a fixed degree", 2, 31, '2', ' ', 5, Noon(2024, 4, 10), 262.0},
  };
  for (const Case& c : cases) {
    auto ev = NewChartAt(TestPlace(QString(), 48.85, 2.35), c.start);
    const bool fixed = c.swe2 == ' ';
    double jd = c.start, p1 = 0, p2 = 0;
    const double found = FindExactTime(*ev, 0, fixed, c.body1, c.body2, &p1, &p2, &jd, c.aspectType, 0, 0, 0, 0, c.fixed);
    ASSERT_GT(found, 0) << c.what;
    EXPECT_LT(std::fabs(found - c.start), 10) << c.what;
    const double l1 = SwetestLongitude(c.swe1, found);
    const double l2 = fixed ? c.fixed : SwetestLongitude(c.swe2, found);
    EXPECT_LT(ArcBetween(l1 - l2, AspectAngle(c.aspectType)), 1e-6) << c.what;
    // The positions handed back are the caller's first body and the target.
    EXPECT_LT(ArcBetween(p1, l1), 1e-6) << c.what;
    EXPECT_LT(ArcBetween(p2, l2), 1e-6) << c.what;
  }
}

}  // namespace
