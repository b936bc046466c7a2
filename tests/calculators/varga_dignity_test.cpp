#include "calculators/VargaDignity.h"

#include "chart/AstroEvent.h"
#include "foundation/Variables.h"

#include <gtest/gtest.h>

#include <swephexp.h>

#include <memory>

namespace {

TEST(VargaDignity, PointsOfAPlanetInADivisionalChart) {
  const RulershipTable t = DefaultRulershipTable();
  // Natural relations of Brihat Parashara Hora Shastra, ch. 3; temporary
  // friends stand in the 2nd-4th and 10th-12th signs from the planet.
  struct Case {
    int planet;
    double longitude;
    int rulerSignIndex;  // where the sign's ruler stands in the same divisional chart
    int points;
  };
  const Case cases[] = {
      {0, 130, 4, 20},  // Sun 10° Leo: moolatrikona
      {0, 10, 0, 20},   // Sun 10° Aries: exalted
      {0, 190, 6, 0},   // Sun 10° Libra: fall
      {0, 250, 9, 18},  // Sun in Sagittarius, Jupiter in the next sign: natural and temporary friend
      {2, 40, 2, 18},   // Mercury in Taurus, Venus in Gemini: friend twice
      {1, 280, 10, 15}, // Moon in Capricorn, Saturn in Aquarius: neutral, temporary friend
      {0, 250, 8, 10},  // Jupiter in the Sun's sign: natural friend, temporary enemy
      {6, 100, 5, 10},  // Saturn in Cancer, Moon in Virgo: natural enemy, temporary friend
      {1, 280, 1, 7},   // Moon in Capricorn, Saturn in Taurus: neutral, temporary enemy
      {6, 100, 8, 5},   // Saturn in Cancer, Moon in Sagittarius: enemy twice
      {7, 100, 5, 0},   // not one of the seven
  };
  for (const Case& c : cases)
    EXPECT_EQ(VargaDignityPoints(c.planet, c.longitude, c.rulerSignIndex, t, AllPoints), c.points)
        << c.planet << " at " << c.longitude;
}

TEST(VargaDignity, TemporaryRelationAndVimsopakaWeights) {
  EXPECT_EQ(TemporaryRelation(3, 3), 0);
  for (int d : {1, 2, 3, 9, 10, 11}) EXPECT_EQ(TemporaryRelation(3, 3 + d), 2) << d;
  for (int d : {4, 5, 6, 7, 8}) EXPECT_EQ(TemporaryRelation(3, 3 + d), 0) << d;
  EXPECT_EQ(SignDistance(-1), 11);
  // Every group's weights sum to 20 (Brihat Parashara Hora Shastra, ch. 7):
  // a planet with 20 points everywhere scores 20 in all four groups.
  std::array<double, 20> full;
  full.fill(20);
  const TVimsopaka v = VimsopakaStrengths(0, full, 1.0);
  EXPECT_DOUBLE_EQ(v.shadvarga, 20);
  EXPECT_DOUBLE_EQ(v.saptavarga, 20);
  EXPECT_DOUBLE_EQ(v.dasavarga, 20);
  EXPECT_DOUBLE_EQ(v.shodasavarga, 20);
  EXPECT_EQ(v.count, 10);  // nine good vargas + the good sixtieth division of 1° Aries (u = 2)
  EXPECT_EQ(VimsopakaStrengths(0, full, 31.0).count, 9);  // 1° Taurus counts backwards: u = 58
  std::array<double, 20> some{};
  some[0] = 20;
  some[8] = 10;
  const TVimsopaka w = VimsopakaStrengths(3, some, 10.25);
  EXPECT_DOUBLE_EQ(w.shadvarga, (6 * 20 + 5 * 10) / 20.0);
  EXPECT_DOUBLE_EQ(w.saptavarga, (5 * 20 + 2.5 * 10) / 20.0);
  EXPECT_EQ(w.count, 2 + (IsGoodSixtiethDivision(20) ? 1 : 0));
}

// A chart whose planets stand at given sidereal (Lahiri) longitudes: the
// points of the birth chart (D1) and of the navamsa (D9, nine parts of 3°20').
// Expected points worked out by hand from the rules of Brihat Parashara Hora
// Shastra (ch. 3 relations, ch. 7 dignities): exaltation 20, fall 0,
// moolatrikona or own sign 20, then great friend 18, friend 15, neutral 10,
// enemy 7, great enemy 5 for the ruler of the sign.
TEST(VargaDignity, TableOfAChartFromItsPositions) {
  const TVariables kept = Vars;
  Vars.Maitrises = DefaultRulershipTable();
  Vars.Opts[0] = true;
  Vars.SVPUsed = SE_SIDM_LAHIRI;
  Vars.DiffsvpAnayamsa = 0;
  Vars.PortionOfDc = 0;
  swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
  auto ev = std::make_unique<TAstroEvent>();
  const double jd = 2451545.0;
  ev->Chart.Date.SetJjulien(jd);
  ev->Chart.Kind = 107;
  const std::optional<double> aya = AyanamsaOf(jd);  // minus the ayanamsa
  ASSERT_TRUE(aya.has_value());
  struct Planet {
    double sidereal;
    int d1, d9;
    double d9Longitude;
  };
  const Planet planets[7] = {
      {252, 18, 18, 102},  // Sun 12° Sagittarius: Jupiter next sign; D9 Cancer, the Moon 3rd from it
      {102, 20, 7, 192},   // Moon in its own Cancer; D9 Libra: Venus neutral and 7th
      {42, 10, 15, 12},    // Mercury in Taurus, Venus 5th; D9 Aries: Mars neutral, 4th
      {162, 0, 15, 12},    // Venus falls in Virgo; D9 Aries as Mercury
      {132, 10, 0, 102},   // Mars in Leo, Sun 5th; D9 Cancer: its fall
      {282, 0, 18, 12},    // Jupiter falls in Capricorn; D9 Aries: Mars friend, 4th
      {72, 18, 20, 282},   // Saturn in Gemini, Mercury 12th; D9 in its own Capricorn
  };
  for (int p = 0; p < 7; ++p) {
    ev->Chart.Points[p].Longitude = Mod360(planets[p].sidereal - *aya);
    ev->Chart.Points[p].Computed = true;
  }
  ev->Chart.VariantType = 3;
  ComputeVargaDignityTable(*ev);
  EXPECT_EQ(ev->Chart.VariantType, 3);  // put back
  for (int p = 0; p < 7; ++p) {
    EXPECT_NEAR(VargaLongitude(*ev, p, 0), planets[p].sidereal, 1e-9) << p;
    EXPECT_NEAR(VargaLongitude(*ev, p, 8), planets[p].d9Longitude, 1e-9) << p;
    EXPECT_EQ(ev->VargaPoints[p][0], planets[p].d1) << "D1 of " << p;
    EXPECT_EQ(ev->VargaPoints[p][8], planets[p].d9) << "D9 of " << p;
    for (int t = 0; t < 20; ++t) {
      EXPECT_GE(ev->VargaPoints[p][t], 0);
      EXPECT_LE(ev->VargaPoints[p][t], 20);
    }
  }
  // The strengths read the table just filled.
  const TVimsopaka v = VimsopakaStrengths(*ev, 1);
  const auto& t = ev->VargaPoints[1];
  EXPECT_DOUBLE_EQ(v.shadvarga, (6 * t[0] + 2 * t[1] + 4 * t[2] + 5 * t[8] + 2 * t[11] + t[16]) / 20.0);
  Vars = kept;
}

}  // namespace
