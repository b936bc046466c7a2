// The lunar-fortnight (Paksha) and aspect (Drik) strengths of the shad bala against values
// worked by hand from the published rules (B. V. Raman, Graha and Bhava Balas):
// - Paksha: a third of the Sun-Moon arc taken the short way for the benefics, 60 less that
//   for the malefics, the Moon's own value doubled;
// - Drik: the aspect a planet casts on a point A degrees ahead of it is (A - 30) / 2 over
//   30-60, A - 45 over 60-90, (120 - A) / 2 + 30 over 90-120, 150 - A over 120-150,
//   (A - 150) x 2 over 150-180, (300 - A) / 2 over 180-300, nothing elsewhere; Mars adds 15
//   over 90-120 and 210-240 (its 4th and 8th houses), Jupiter 30 over 120-150 and 240-270
//   (5th and 9th), Saturn 45 over 60-90 and 270-300 (3rd and 10th); a planet's Drik bala is a quarter of the aspects it receives, those cast by
//   benefics added and those cast by malefics taken away.
// Positions from swetest 2.10.03 (-fPl -eswe), in charts set at Paris on its clock (UT+1).

#include "chart/AstroEvent.h"
#include "chart/Shadbala.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>

#include <swephexp.h>

#include <memory>

namespace {

class Shadbala : public TStandardChartTest {
protected:
  void SetUp() override {
    TStandardChartTest::SetUp();
    swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
  }
  // The chart at Paris whose clock (UT+1 in November and January) reads the hour given.
  static std::unique_ptr<TAstroEvent> ParisChart(int y, int m, int d, double clockHour) {
    return NewChartAt(TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), swe_julday(y, m, d, clockHour - 1, SE_GREG_CAL),
                      107, -1.0);
  }
};

// Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn.
constexpr int kPlanets = 7;

// Two days before the full Moon of 10 November 1992 (09:20 UT): 8 November 1992, 10:00
// at Paris (09:00 UT). swetest: Sun 226.2148479, Moon 22.4710865; the Moon is
// 156.2562386 degrees ahead of the Sun, 12.82 lunar days (benefic: 7 to 17).
//   benefics 156.2562386 / 3 = 52.0854, malefics 60 - 52.0854 = 7.9146, Moon 2 x 52.0854.
// The new Moon of 6 January 2000, 19:00 at Paris (18:00 UT): Sun 285.7217564, Moon
// 285.6186814; the Moon 359.8969250 degrees ahead (29.52 lunar days: malefic), the short
// way 0.1030750:
//   benefics 0.1030750 / 3 = 0.0344, malefics 59.9656, Moon (malefic) 2 x 59.9656.
TEST_F(Shadbala, PakshaGrowsWithTheMoonForBeneficsAndWanesForMalefics) {
  struct Case {
    const char* name;
    int y, m, d;
    double clockHour;
    bool mercuryBenefic, moonBenefic;
    double paksha[kPlanets];
  };
  const Case cases[] = {
      {"two days before full", 1992, 11, 8, 10.0, true, true,
       {7.9146, 104.1708, 52.0854, 52.0854, 7.9146, 52.0854, 7.9146}},
      {"two days before full, Mercury malefic", 1992, 11, 8, 10.0, false, true,
       {7.9146, 104.1708, 7.9146, 52.0854, 7.9146, 52.0854, 7.9146}},
      {"new Moon", 2000, 1, 6, 19.0, true, false, {59.9656, 119.9313, 0.0344, 0.0344, 59.9656, 0.0344, 59.9656}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto ev = ParisChart(c.y, c.m, c.d, c.clockHour);
    const TCalcShad_Balas s(*ev, c.mercuryBenefic);
    EXPECT_EQ(s.MoonIsBenefic, c.moonBenefic);
    for (int p = 0; p < kPlanets; ++p)
      EXPECT_NEAR(s.Strength[TCalcShad_Balas::Paksha][p], c.paksha[p], 2e-4) << "planet " << p;
  }
}

// The aspect a planet casts by the arc to the planet it looks at, with the special aspects
// full on the houses the texts give them: Mars' 4th and 8th, Jupiter's 5th and 9th,
// Saturn's 3rd and 10th.
TEST_F(Shadbala, AspectValueOfEachPlanetByTheArc) {
  struct Case {
    int aspecting;
    double arc, value;
  };
  const Case cases[] = {
      {0, 10, 0},        {0, 45, 7.5},       {0, 75, 30},    {0, 90, 45},  {0, 135, 15},  {0, 165, 30},
      {0, 180, 60},      {0, 240, 30},       {0, 299, 0.5},  {0, 300, 0},  {0, 350, 0},   {0, -60, 0},
      {4, 90, 60},       {4, 105, 52.5},     {4, 210, 60},   {4, 240, 30}, {4, 45, 7.5},
      {5, 120, 60},      {5, 126.4748, 53.5252}, {5, 240, 60}, {5, 270, 15}, {5, 90, 45},
      // Saturn at 25 Aries casting its 3rd-house aspect on 10 Cancer, 75 degrees ahead:
      // 75 - 45 + 45; on 10 Gemini, 45 degrees ahead, its 2nd house: (45 - 30) / 2 alone; on
      // its 4th, 90 degrees ahead: (120 - 90) / 2 + 30 alone; on its 10th house, 270 degrees
      // ahead: (300 - 270) / 2 + 45.
      {6, 45, 7.5},      {6, 59.5, 14.75},   {6, 60, 60},    {6, 75, 75},  {6, 89.5, 89.5}, {6, 90, 45},
      {6, 270, 60},      {6, 299.5, 45.25},  {6, 300, 0},    {6, 233.5252, 33.2374},
      {3, 45, 7.5},      {3, 126.4748, 23.5252},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(TCalcShad_Balas::AspectValue(c.aspecting, c.arc), c.value, 1e-9)
        << "planet " << c.aspecting << " at " << c.arc;
}

// Drik bala of the chart two days before the full Moon (8 November 1992, 09:00 UT), whose
// Jupiter (185.8034010) stands 126.4748045 degrees behind Saturn (312.2782055), a malefic:
// Saturn receives Jupiter's 5th-house aspect, 150 - 126.4748 + 30 = 53.5252, added since
// Jupiter is a benefic; Jupiter receives Saturn's aspect from 233.5252 degrees behind it,
// (300 - 233.5252) / 2 = 33.2374 and no special aspect, taken away since Saturn is a
// malefic. The Moon (22.4710865) stands 70.1929 degrees ahead of Saturn, in Saturn's 3rd
// house: 70.1929 - 45 and Saturn's 45 for its 3rd house, 70.1929, taken away. The seven planets, each aspect it receives summed by hand (swetest longitudes:
// Sun 226.2148479, Moon 22.4710865, Mercury 247.7477578, Venus 263.7883828, Mars
// 114.9740695), a quarter of the sum:
//   Sun:     Moon +48.1281, Mars -49.3796, Jupiter +5.2057, Saturn -58.0317       -> -13.5194
//   Moon:    Sun -12.5125, Mercury ±15.2767, Venus +30.6586, Mars -16.2515,
//            Jupiter +51.6662, Saturn -70.1929                    -> -0.3388 / -7.9772
//   Mercury: Moon +37.3617, Mars -17.2263, Jupiter +16.9444, Saturn -47.2652     -> -2.5464
//   Venus:   Sun -3.7867, Moon +29.3414, Mars -1.1858, Jupiter +32.9849        -> 14.3384
//   Mars:    Sun -25.6204, Moon +43.7485, Mercury ±36.3868, Venus +44.4071,
//            Jupiter +5.4147, Saturn -25.3917                     -> 19.7363 / 1.5428
//   Jupiter: Moon +26.6646, Mercury ±0.9722, Venus +8.9924, Mars -25.8293,
//            Saturn -33.2374                                       -> -5.6094 / -6.0955
//   Saturn:  Sun -41.0634, Moon +5.0964, Mercury ±19.5304, Venus +9.2450,
//            Mars -51.3479, Jupiter +53.5252                       -> -1.2536 / -11.0188
// (Mercury's aspects count for the planet it looks at when Mercury is a benefic, against
// it when not; the Moon, 12.82 lunar days old, is a benefic.)
TEST_F(Shadbala, DrikCountsTheAspectsReceivedByTheAspectingPlanetsNature) {
  struct Case {
    bool mercuryBenefic;
    double drik[kPlanets];
  };
  const Case cases[] = {
      {true, {-13.5194, -0.3388, -2.5464, 14.3384, 19.7363, -5.6094, -1.2536}},
      {false, {-13.5194, -7.9772, -2.5464, 14.3384, 1.5428, -6.0955, -11.0188}},
  };
  auto ev = ParisChart(1992, 11, 8, 10.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mercuryBenefic);
    const TCalcShad_Balas s(*ev, c.mercuryBenefic);
    for (int p = 0; p < kPlanets; ++p) {
      EXPECT_NEAR(s.Drik[p], c.drik[p], 2e-4) << "planet " << p;
      // The total is the fifteen rows, the directional and the aspect strengths.
      float total = s.Dig[p] + s.Drik[p];
      for (int r = TCalcShad_Balas::Naisargika; r <= TCalcShad_Balas::Hora; ++r) total += s.Strength[r][p];
      EXPECT_FLOAT_EQ(s.Total[p], total);
    }
  }
}

}  // namespace
