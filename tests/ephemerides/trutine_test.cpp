// The trutine of Hermes: the rising sidereal angle worked by hand, the Ascendant of each
// corrected birth against swetest (-house, 1e-3°), and the candidates of a fixture birth
// held to the rule: corrections within 2 h 30, gestations of 200 to 334.8 days, smallest
// correction first, and the conception Moon's degree (or its opposite) rising at the
// corrected birth.
#include "ephemerides/Trutine.h"

#include "chart/AstroEvent.h"
#include "foundation/AngleArithmetic.h"

#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"

#include <gtest/gtest.h>

namespace {

// 0° Aries rises on the equator when the meridian's right ascension is 270°. 0° Cancer at
// 45° N (obliquity 23.44°): α 90°, δ 23.44°, ascensional difference asin(tan 45° tan
// 23.44°) = 25.70°, oblique ascension 64.30°, so 334.30°.
TEST(TrutineAngles, RisingSiderealAngleWorkedByHand) {
  EXPECT_NEAR(RisingSiderealAngle(0, 0, 23.44), 270.0, 1e-9);
  EXPECT_NEAR(RisingSiderealAngle(45, 90, 23.44), 334.30, 0.01);
  EXPECT_NEAR(RightAscensionOfDegree(90, 23.44), 90.0, 1e-9);
}

class TrutineTest : public TStandardChartTest {};

TEST_F(TrutineTest, CandidatesFollowTheRule) {
  swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
  // Born in Lyon, 14 March 1975 at 09:30 by the clock (UT + 1).
  const tcity lyon = TestPlace(QStringLiteral("Lyon"), 45.764, 4.8357);
  TAstroEvent chart;
  ComputeChartAt(chart, lyon, swe_julday(1975, 3, 14, 8.5, SE_GREG_CAL), 107, -1.0);
  const std::vector<TrutineCandidate> list = ComputeTrutine(chart, lyon);
  ASSERT_FALSE(list.empty());
  const double birthTrue = chart.Chart.Date.GetTrueJulDay();
  for (size_t i = 0; i < list.size(); ++i) {
    const TrutineCandidate& c = list[i];
    EXPECT_LE(std::abs(c.Correction), 2.5);
    EXPECT_GE(c.Gestation, 200);
    EXPECT_LE(c.Gestation, 334.8125);
    EXPECT_EQ(c.Gestation, std::round(birthTrue - c.Conception));
    if (i > 0) {
      EXPECT_GE(std::abs(c.Correction), std::abs(list[i - 1].Correction));
    }
    // The corrected birth (UT: the clock less the zone's hour) has the conception Moon's
    // degree, or its opposite, on the Ascendant.
    const double ut = c.CorrectedBirth - 1.0 / 24;
    const double asc = SwetestAscendant(ut, lyon.Longitude, lyon.Latitude);
    const double gap = std::min(ArcBetween(asc, c.MoonLongitude), ArcBetween(asc, Mod360(c.MoonLongitude + 180)));
    EXPECT_LT(gap, 1e-3) << i;
    EXPECT_NEAR(c.Correction, (birthTrue - c.CorrectedBirth) * 24, 1e-9);
  }
  // Gestation ranges, months rounded to a decimal: 200 days is 6.57, so 6.6 months.
  EXPECT_TRUE(GestationInRange(200, 5));
  EXPECT_TRUE(GestationInRange(200, 2));
  EXPECT_FALSE(GestationInRange(195, 2));
  EXPECT_TRUE(GestationInRange(273, 0));
  EXPECT_TRUE(GestationInRange(273, 7));
  EXPECT_TRUE(GestationInRange(310, 4));
}

}  // namespace
