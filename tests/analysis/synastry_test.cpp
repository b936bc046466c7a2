// The compatibility score of two charts and its pieces: whole-sign houses, the Mars
// affliction (Kuja dosha), the nakshatra match of the Moons, on a couple worked by hand
// (tests/shared/synastry_couple.h).
#include "analysis/Synastry.h"
#include "chart/AstroEvent.h"
#include "chart/Nakshatras.h"
#include "chart/OrbSets.h"
#include "foundation/Variables.h"

#include "../shared/synastry_couple.h"
#include "../shared/test_charts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <tuple>

namespace {

class SynastryScoreTest : public TStandardChartTest {
protected:
  void SetUp() override {
    TStandardChartTest::SetUp();
    keptPoints = ActivePointSet();
    SetCoupleOptions();
    ayanamsa = SwetestLahiriAyanamsa2000();
    ASSERT_GT(ayanamsa, 23.5) << "swetest gave no ayanamsa";
    a = CoupleChart(QStringLiteral("Anne"), kCoupleA, ayanamsa);
    b = CoupleChart(QStringLiteral("Bruno"), kCoupleB, ayanamsa);
  }
  void TearDown() override {
    ActivePointSet() = keptPoints;
    TStandardChartTest::TearDown();
  }
  TPointSet keptPoints = 0;
  double ayanamsa = 0;
  TEphem a, b;
};

}  // namespace

TEST(Synastry, WholeSignHousesAndKujaDosha) {
  EXPECT_EQ(WholeSignHouse(9, 2), 8);
  EXPECT_EQ(WholeSignHouse(1, 2), 12);
  EXPECT_EQ(WholeSignHouse(2, 2), 1);
  struct Case {
    double mars, ascendant;
    bool kuja;
  };
  // Mars in whole-sign houses 1, 4, 7, 8 and 12 afflicts, unless Aries, Gemini, Cancer,
  // Leo or Sagittarius rises (worked by hand from the signs).
  const Case cases[] = {
      {50, 45, true},    // Taurus rising, Mars in Taurus: house 1
      {135, 45, true},   // Leo: house 4
      {225, 45, true},   // Scorpio: house 7
      {255, 45, true},   // Sagittarius: house 8
      {15, 45, true},    // Aries: house 12
      {75, 45, false},   // Gemini: house 2
      {165, 345, true},  // Pisces rising, Mars in Virgo: house 7
      {15, 15, false},   // Aries rising spares Mars in house 1
      {75, 75, false},   // Gemini rising spares it
      {195, 105, false}, // Cancer rising spares Mars in house 4
      {255, 255, false}, // Sagittarius rising spares it
      {45, 165, false},  // Virgo rising, Mars in Taurus: house 9
  };
  for (const Case& c : cases) EXPECT_EQ(KujaDosha(c.mars, c.ascendant), c.kuja) << c.mars << " " << c.ascendant;
}

// The nakshatras change every 13°20' from 0° of the sidereal zodiac; q counts whole
// steps of nine from O to P, P taking 28 more when it is not past O.
TEST(Synastry, MoonNakshatraMatchAcrossEdges) {
  struct Case {
    double moon1, moon2;
    bool firstIsMale;
    int k1, k2, q;
  };
  const Case cases[] = {
      {205.0, 66.60, true, 16, 5, 1},     // 66°36' is before the edge at 66°40'
      {205.0, 66.70, true, 16, 6, 2},     // past it: 34 - 16 = 18
      {205.0, 66.70, false, 16, 6, 1},    // O and P exchanged: 16 - 6 = 10
      {13.30, 13.36, true, 1, 2, 0},      // on each side of 13°20'
      {100.0, 101.0, true, 8, 8, 3},      // one nakshatra: 0 + 28
      {359.99, 0.01, true, 27, 1, 0},     // across 0°: 1 + 28 - 27 = 2
      {26.60, 26.70, false, 2, 3, 3},     // O = 3, P = 2 + 28: 27
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moon1);
    const int k1 = NakshatraOfLongitude(c.moon1, false).nakshatra, k2 = NakshatraOfLongitude(c.moon2, false).nakshatra;
    EXPECT_EQ(k1, c.k1);
    EXPECT_EQ(k2, c.k2);
    EXPECT_EQ(MoonNakshatraQuotient(k1, k2, c.firstIsMale), c.q);
  }
}

TEST(Synastry, PairWeightsAreSymmetric) {
  EXPECT_EQ(SynastryPairWeight(1, 4), -7);
  EXPECT_EQ(SynastryPairWeight(4, 1), -7);
  EXPECT_EQ(SynastryPairWeight(17, 17), 0);
  EXPECT_EQ(ComparisonPairWeight(4, 6), -7);
  EXPECT_EQ(ComparisonPairWeight(16, 0), 0);
  EXPECT_EQ(AspectLink(3, 12, QStringLiteral("x")), QStringLiteral("<a href=\"aspects-3!12\">x</a>"));
  EXPECT_EQ(LunarMansionLink(QStringLiteral("Rohini"), 1),
            QStringLiteral("<a href=\"MSG linkdemeures Rohini$1\">Rohini</a>"));
}

// The couple by hand (sidereal signs: A rises in Taurus, B in Aries).
// Houses (h1 of B's point among A's signs, h2 of A's point among B's):
//   Jupiter h1 8, h2 1: +5 -10 = -5; Venus h1 7, h2 4: +5; Moon h1 12, h2 7: +5 -10 = -5;
//   Sun h1 4, h2 5: 0. Sum -5.
// Aspects of A's points to B's (orb 8): Sun-Sun conjunction +3, Moon-Moon opposition +7,
//   Venus-Mars and Mars-Venus conjunctions +3 +3; Jupiter-Ascendant, Venus-Midheaven,
//   Saturn-Sun weigh 0; Jupiter's trines to Sun and Jupiter are not in the list. Sum 16.
// Moons: nakshatras 16 and 2, O 16, P 2 + 28: q = 14 div 9 = 1, odd: -6.
// Mars of A in Scorpio, house 7 from Taurus: Kuja, -7; B rises in Aries: spared.
// Total -5 + 16 - 6 - 7 = -2.
TEST_F(SynastryScoreTest, ComparisonScoreOfTheCoupleWorkedByHand) {
  const bool sidereal = Vars.Opts[0];
  TAstroEvent* orbsChart = Orbes().Event;
  EXPECT_EQ(ComparisonScore(a, b), -2);
  EXPECT_EQ(Vars.Opts[0], sidereal) << "the zodiac switch comes back";
  EXPECT_EQ(Orbes().Event, orbsChart);
  // B rising in Taurus instead: B's Mars in Cancer is then in house 3, and the houses
  // and aspects change; only A's Kuja stays. Worked: Jupiter h1 = 8, h2 = 12: -10 -10;
  // Venus h1 7, h2 3: +5; Moon h1 12, h2 6: -10 -10; Sun h1 4, h2 4: +5. Houses -30;
  // aspects: Jupiter of A no longer meets B's Ascendant, Mars of A opposes it (weight 0): 16.
  TEphem taurus = b;
  taurus.Points[16].Longitude = 45 + ayanamsa;
  EXPECT_EQ(ComparisonScore(a, taurus), -30 + 16 - 6 - 7);
}

TEST_F(SynastryScoreTest, CrossAspectsOfBothPasses) {
  auto pair = std::make_unique<TAstroEvent>();
  pair->Chart = a;
  pair->Second = b;
  Vars.Opts[0] = true;
  const std::vector<TCrossAspect> one = CollectCrossAspects(*pair, false);
  const std::vector<TCrossAspect> both = CollectCrossAspects(*pair, true);
  Vars.Opts[0] = false;
  // Pass 1, by hand: Sun-Sun 1, Moon-Moon 2, Venus-Mars 1, Venus-MC 2, Mars-Venus 1,
  // Jupiter-Asc 1, Jupiter-Sun 5, Jupiter-Jupiter 6, Saturn-Sun 2.
  std::multiset<std::tuple<int, int, int>> found, expected = {{0, 0, 1}, {1, 1, 2}, {3, 4, 1}, {3, 17, 2}, {4, 3, 1},
                                                              {5, 16, 1}, {5, 0, 5}, {5, 5, 6}, {6, 0, 2}};
  for (const TCrossAspect& r : one) {
    EXPECT_EQ(r.Pass, 1);
    found.insert({r.First, r.Second, r.Type});
  }
  EXPECT_EQ(found, expected);
  // Pass 2 reads B's points first: the same aspects again (Sun-Sun, Moon-Moon, the two
  // Venus-Mars, and Saturn of A opposite B's Sun), B's planets to A's angles (Sun-MC 2,
  // Venus-Asc 2, Mars-MC 10), and the own aspects of B's Mars (to Saturn, 10), Jupiter
  // (to Sun 6, to Jupiter 5) and Saturn (to Sun 7): twelve records.
  std::multiset<std::tuple<int, int, int>> second, expectedSecond = {
      {0, 0, 1}, {0, 6, 2}, {0, 17, 2}, {1, 1, 2}, {3, 4, 1}, {3, 16, 2},
      {4, 3, 1}, {4, 6, 10}, {4, 17, 10}, {5, 0, 6}, {5, 5, 5}, {6, 0, 7}};
  for (const TCrossAspect& r : both)
    if (r.Pass == 2) second.insert({r.First, r.Second, r.Type});
  EXPECT_EQ(both.size(), one.size() + 12);
  EXPECT_EQ(second, expectedSecond);
}

// Every point active and an orb that takes any two points: each allowed pair of the two
// charts gives at least one aspect, far more than the 1850 records a fixed list held;
// the list keeps them all, and the score runs over them.
TEST_F(SynastryScoreTest, CrossAspectsGrowPastAFixedList) {
  for (int n = 0; n < 30; ++n) Vars.CorpsRecherches1[size_t(n)] = true;
  UpdateActivePointSet();
  Vars.AspectHouses = true;
  Vars.OrbeGenerale = 90;
  for (int p = 0; p < PointCount; ++p) {
    for (TEphem* e : {&a, &b}) {
      e->Points[size_t(p)].Longitude = std::fmod(p * 7.3 + (e == &b ? 3.1 : 0), 360.0);
      e->Points[size_t(p)].Computed = true;
    }
  }
  auto pair = std::make_unique<TAstroEvent>();
  pair->Chart = a;
  pair->Second = b;
  const std::vector<TCrossAspect> both = CollectCrossAspects(*pair, true);
  EXPECT_GT(both.size(), 2500u);
  EXPECT_GT(std::count_if(both.begin(), both.end(), [](const TCrossAspect& r) { return r.Pass == 2; }), 1200);
  ComparisonScore(a, b);
}
