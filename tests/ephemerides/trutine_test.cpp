// The trutine of Hermes: the rising sidereal angle worked by hand, the Ascendant of each
// corrected birth against swetest (-house, 1e-3°), the sidereal time of each candidate's
// day against swetest's (-px, swe_sidtime), and the candidates of a fixture birth held to
// the rule: corrections within 2 h 30, gestations of 200 to 334.8 days, smallest
// correction first, and the conception Moon's degree (or its opposite) rising at the
// corrected birth. One lunar event's four candidates worked by hand; the clock of each
// candidate of a New York birth against zdump.
#include "ephemerides/Trutine.h"

#include "atlas/DataModule.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/AtlasService.h"
#include "foundation/JulianDate.h"

#include "../shared/swetest_run.h"
#include "../shared/test_atlas.h"
#include "../shared/test_charts.h"
#include "../shared/zdump_changes.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// swetest -bj<jd> -ut -px -fl: the Greenwich sidereal time (swe_sidtime) in degrees.
double SwetestSiderealHours(double jd) {
  const QList<double> v =
      SwetestNumbers({QStringLiteral("-bj%1").arg(jd, 0, 'f', 8), QStringLiteral("-ut"), QStringLiteral("-px"),
                      QStringLiteral("-fl")});
  return v.isEmpty() ? -1.0 : v[0] / 15.0;
}

// 0° Aries rises on the equator when the meridian's right ascension is 270°. 0° Cancer at
// 45° N (obliquity 23.44°): α 90°, δ 23.44°, ascensional difference asin(tan 45° tan
// 23.44°) = 25.70°, oblique ascension 64.30°, so 334.30°.
TEST(TrutineAngles, RisingSiderealAngleWorkedByHand) {
  EXPECT_NEAR(RisingSiderealAngle(0, 0, 23.44), 270.0, 1e-9);
  EXPECT_NEAR(RisingSiderealAngle(45, 90, 23.44), 334.30, 0.01);
  EXPECT_NEAR(RightAscensionOfDegree(90, 23.44), 90.0, 1e-9);
}

class TrutineTest : public TStandardChartTest {
protected:
  // Born in Lyon, 14 March 1975 at 09:30 by the clock (UT + 1): the candidates at Lyon.
  std::vector<TrutineCandidate> LyonCandidates() {
    swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
    ComputeChartAt(chart, lyon, swe_julday(1975, 3, 14, 8.5, SE_GREG_CAL), 107, -1.0);
    return ComputeTrutine(chart, lyon);
  }
  const tcity lyon = TestPlace(QStringLiteral("Lyon"), 45.764, 4.8357);
  TAstroEvent chart;
};

TEST_F(TrutineTest, CandidatesFollowTheRule) {
  const std::vector<TrutineCandidate> list = LyonCandidates();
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
    // The sidereal time at 0 h UT of the event's day (swetest prints 7 decimals of a degree).
    EXPECT_NEAR(c.SiderealTime, SwetestSiderealHours(std::round(c.EventMoment) - 0.5), 1e-6) << i;
  }
  // Gestation ranges, months rounded to a decimal: 200 days is 6.57, so 6.6 months.
  EXPECT_TRUE(GestationInRange(200, 5));
  EXPECT_TRUE(GestationInRange(200, 2));
  EXPECT_FALSE(GestationInRange(195, 2));
  EXPECT_TRUE(GestationInRange(273, 0));
  EXPECT_TRUE(GestationInRange(273, 7));
  EXPECT_TRUE(GestationInRange(310, 4));
}

// The first lunar month of the Lyon birth worked by hand from the rule, every number from
// swetest 2.10.03: birth 14 March 1975 08:30 UT (09:30 on the clock, UT+1) =
// JD 2442485.854167; Moon M = 8.0972266°, Ascendant 57.3781534° (-house4.8357,45.764,P),
// true obliquity 23.4416102° (-po). M on the equator side: α = 7.436740°,
// δ = 3.212163°, ascensional difference asin(tan 45.764° tan δ) = 3.304282°, so M rises
// at RAMC α - AD - 90 = 274.132458° (18.275497 h) and sets at 100.741022° (6.716068 h);
// it culminates at α / 15 = 0.495783 h and is on the lower meridian at 12.495783 h.
// L = -4.8357 / 15 = -0.322380 h. The search starts at JD 2442485.854167 - 333.663 + 15;
// the Moon next reaches the Ascendant's degree at JD 2442161.777964 UT (-p1 by
// bisection), 2442161.819631 on the clock: the day is 2442161.5, whose sidereal time at
// 0 h UT is 14.109508 h (-px). For each angle k, S_k (plus 24 when not above it) - ST + L
// gives the hours after 0 h UT, the Moon then gives the degree that rises at the
// corrected birth (-house, solved for the Ascendant), and the gestation is the clock's
// birth less the clock's conception, rounded:
//   k  hours      Moon        corrected birth (clock)  correction   gestation
//   0   3.843609  55.736425°  2442485.892452           +0.08114 h   324
//   1  16.284180  62.975337°  2442485.907870           -0.28888 h   324
//   2  10.063894  59.350907°  2442485.899984           -0.09961 h   324
//   3  22.063894  66.351118°  2442485.915533           -0.47279 h   323
// All four lie within 2 h 30 and 200-334.8 days, so all four are listed.
TEST_F(TrutineTest, FirstLunarMonthWorkedByHand) {
  const std::vector<TrutineCandidate> list = LyonCandidates();
  struct THand {
    double hours, moon, corrected, correction, gestation;
  };
  const THand hand[] = {{3.843609, 55.736425, 2442485.892452, 0.08114, 324},
                        {16.284180, 62.975337, 2442485.907870, -0.28888, 324},
                        {10.063894, 59.350907, 2442485.899984, -0.09961, 324},
                        {22.063894, 66.351118, 2442485.915533, -0.47279, 323}};
  constexpr double kEvent = 2442161.777964;
  std::vector<TrutineCandidate> month;
  for (const TrutineCandidate& c : list)
    if (std::abs(c.EventMomentUt - kEvent) < 1e-4) month.push_back(c);
  ASSERT_EQ(month.size(), 4u);
  for (const THand& h : hand) {
    SCOPED_TRACE(h.hours);
    const auto c = std::find_if(month.begin(), month.end(),
                                [&h](const TrutineCandidate& m) { return std::abs(m.Hours - h.hours) < 1e-4; });
    ASSERT_NE(c, month.end());
    EXPECT_NEAR(c->EventMomentUt, kEvent, 1e-6);
    EXPECT_NEAR(c->EventMoment, kEvent + 1.0 / 24, 1e-6);
    EXPECT_NEAR(c->SiderealTime, 14.109508, 1e-6);
    EXPECT_NEAR(c->Hours, h.hours, 1e-5);
    EXPECT_NEAR(c->Conception, 2442161.5 + h.hours / 24 + 1.0 / 24, 1e-6);
    EXPECT_NEAR(c->MoonLongitude, h.moon, 1e-5);
    EXPECT_NEAR(c->CorrectedBirth, h.corrected, 2e-6);  // a fifth of a second
    EXPECT_NEAR(c->Correction, h.correction, 1e-4);
    EXPECT_EQ(c->Gestation, h.gestation);
  }
}

// A birth in New York on 15 July 1990 at 09:30 by the clock (EDT): its conceptions fall
// from August to December 1989, across the return to EST on 29 October. Each candidate's
// clock times (the lunar event and the conception) stand from UT by the offset zdump gives
// for that instant, to the second.
TEST_F(TrutineTest, CandidateClocksFollowTheZoneRules) {
  swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
  TDataModule2& atlas = BuildTreeAtlas();
  TAtlasService* kept = AtlasService();
  InstallAtlasService(&atlas);
  ASSERT_TRUE(atlas.LocateCityInCountry(2033, QStringLiteral("New York City"), -1));
  const tcity newYork = atlas.GetCurrentCity();
  const std::vector<TZdumpChange> zones = ZdumpChanges(QStringLiteral("America/New_York"), 1989, 1991);
  ASSERT_GE(zones.size(), 4u);

  const double civil = JulDayOfDateTime(15, 7, 1990, 9, 30, 0);
  chart.SetDateAndPlace(newYork, civil, -24.0);
  chart.SetChartKind(107);
  chart.Chart.Date.SetJjulien(ChartLocalJulDay(chart.Chart.Date));
  chart.Compute();
  EXPECT_NEAR((civil - chart.Chart.Date.Jjulien()) * 86400, ZdumpOffsetAt(zones, chart.Chart.Date.Jjulien()), 1);
  const std::vector<TrutineCandidate> list = ComputeTrutine(chart, newYork);
  InstallAtlasService(kept);
  ASSERT_FALSE(list.empty());
  std::set<int> offsets;
  for (const TrutineCandidate& c : list) {
    SCOPED_TRACE(c.EventMomentUt);
    EXPECT_NEAR((c.EventMoment - c.EventMomentUt) * 86400, ZdumpOffsetAt(zones, c.EventMomentUt), 1);
    const double conceptionUt = std::round(c.EventMoment) - 0.5 + c.Hours / 24;
    const int offset = ZdumpOffsetAt(zones, conceptionUt);
    EXPECT_NEAR((c.Conception - conceptionUt) * 86400, offset, 1);
    offsets.insert(offset);
  }
  // Both clocks of the year occur among the conceptions.
  EXPECT_EQ(offsets, (std::set<int>{-18000, -14400}));
}

}  // namespace
