// Dominant planets after Volguine and scored dominants of a known chart,
// every figure worked out by hand from the methods' tables.
//
// The chart: 2000-01-01 12:00 UT, Paris (48.8566 N, 2.3522 E), Placidus,
// tropical, no cusp lead. Positions (swetest 2.10.03 agrees to 1e-6 deg):
//   Sun 280.369 (Cap, house 9)  Moon 223.324 (Sco, 7)  Mercury 271.889 (Cap, 9)
//   Venus 241.566 (Sag, 7)      Mars 327.963 (Aqu, 11)  Jupiter 25.253 (Ari, 12)
//   Saturn 40.396 R (Tau, 1)    Uranus 314.809 (Aqu, 11) Neptune 303.193 (Aqu, 11)
//   Pluto 251.455 (Sag, 8)      Ascendant 26.774, Midheaven 281.783, Descendant 206.774 (Lib).

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/ChartSetup.h"
#include "chart/DomVolguine.h"
#include "chart/Dominante.h"
#include "chart/DominantsSort.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace {

class Dominants : public ::testing::Test {
 protected:
  void SetUp() override {
    kept = std::make_unique<TVariables>(Vars);
    SetUpPlacidusChartOptions();
    Vars.AcceptDiffHouse = false;
    Vars.DominantesUsed = 0;
    ComputeParisChart2000(ev);
  }
  void TearDown() override { Vars = *kept; }

  // The chart's own aspects between two of the ten planets, as (a, b, type).
  std::vector<std::tuple<int, int, int>> PlanetAspects() {
    std::vector<std::tuple<int, int, int>> out;
    for (int i = 0; i < ev.Work.AspectCount; ++i) {
      const TAsp& a = ev.Aspects[i];
      if (a.Point1 <= 9 && a.Point2 <= 9)
        out.emplace_back(std::min(a.Point1, a.Point2), std::max(a.Point1, a.Point2), a.AspectType);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  std::unique_ptr<TVariables> kept;
  TAstroEvent ev;
};

TEST_F(Dominants, VolguineScoresOfAKnownChart) {
  const TDomVolguine v(ev);
  // Rising sign + own sign + sector + fifth of the house + house + polarity + speed:
  // Sun     8 +  1 + 5 + 8 (house 9, fifth 4) +  0 - 3 + 5 = 24
  // Moon    0 -  1 + 0 + 9 (7, 2)             +  0 + 3 + 1 = 12
  // Mercury 2 +  2 + 0 + 6 (9, 2)             -  1 + 0 + 3 = 12
  // Venus  -2 +  2 + 0 + 8 (7, 4)             +  2 - 3 + 5 = 12
  // Mars   11 +  2 + 0 + 5 (11, 4)            +  0 + 3 + 5 = 26
  // Jupiter 5 +  5 + 0 + 8 (12, 4)            +  2 + 3 + 1 = 24
  // Saturn -2 +  6 + 0 + 10 (1, 1)            -  1 + 0 - 1 = 12
  // Uranus  3 +  9     + 7 (11, 2)            +  2 + 3 + 5 = 29
  // Neptune 0 -  2     + 8 (11, 0)            -  1 - 3 + 5 = 7
  // Pluto  -1 +  8     + 4 (8, 2)             +  0 + 3 + 5 = 19
  const int scores[10] = {24, 12, 12, 12, 26, 24, 12, 29, 7, 19};
  for (int p = 0; p < 10; ++p) EXPECT_EQ(v.Detail.Score[p], scores[p]) << p;
  // The Shell sort of the method (gaps 4, 2, 1) leaves equal scores in this order.
  const int ranking[10] = {7, 4, 0, 5, 9, 2, 6, 3, 1, 8};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(v.Ranking[i].Point, ranking[i]) << i;
    EXPECT_EQ(v.Ranking[i].Score, scores[ranking[i]]) << i;
  }
  // Signs by the scores of their planets; empty signs keep -50 and come last.
  const int signs[12] = {11, 10, 9, 1, 2, 8, 6, 7, 3, 4, 5, 12};
  const int signScores[12] = {62, 36, 31, 24, 12, 12, -50, -50, -50, -50, -50, -50};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(v.Detail.Signs[i + 1].Sign, signs[i]) << i;
    EXPECT_EQ(v.Detail.Signs[i + 1].Score, signScores[i]) << i;
  }
  // One entry per aspect of the chart between two planets, weighted by their
  // two scores, heaviest first: Mars-Jupiter 50, Uranus-Pluto 48, then Sun-Pluto
  // and Jupiter-Pluto 43.
  std::vector<std::tuple<int, int, int>> listed;
  for (const TVolguineAspect& a : v.Detail.Aspects) {
    listed.emplace_back(a.PlanetA, a.PlanetB, a.AspectCode);
    EXPECT_EQ(a.Weight, scores[a.PlanetA] + scores[a.PlanetB]);
    EXPECT_EQ(a.PairIndex, a.PlanetA * 9 - a.PlanetA * (a.PlanetA - 1) / 2 + a.PlanetB - a.PlanetA - 1);
  }
  EXPECT_EQ(v.Detail.LastAspect, int(v.Detail.Aspects.size()) - 1);
  for (size_t i = 1; i < v.Detail.Aspects.size(); ++i)
    EXPECT_GE(v.Detail.Aspects[i - 1].Weight, v.Detail.Aspects[i].Weight);
  ASSERT_GE(v.Detail.Aspects.size(), 5u);
  const int heaviest[4][3] = {{4, 5, 50}, {7, 9, 48}, {-1, 9, 43}, {-1, 9, 43}};
  for (int i = 0; i < 4; ++i) {
    if (heaviest[i][0] >= 0) {
      EXPECT_EQ(v.Detail.Aspects[i].PlanetA, heaviest[i][0]) << i;
    }
    EXPECT_EQ(v.Detail.Aspects[i].PlanetB, heaviest[i][1]) << i;
    EXPECT_EQ(v.Detail.Aspects[i].Weight, heaviest[i][2]) << i;
  }
  EXPECT_EQ(v.Detail.Aspects[2].PlanetA + v.Detail.Aspects[3].PlanetA, 5);  // the Sun and Jupiter
  EXPECT_LT(v.Detail.Aspects[4].Weight, 43);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, PlanetAspects());
}

TEST_F(Dominants, ScoredDominantsOfAKnownChart) {
  const TDominante d(ev);
  const TDominanteScores& s = d.Scores;
  auto planets = [&](int list) {
    std::vector<int> out;
    for (int r = 1; r <= 10; ++r) out.push_back(s.Lists[list][r].Planet);
    return out;
  };
  auto values = [&](int list) {
    std::vector<int> out;
    for (int r = 1; r <= 10; ++r) out.push_back(s.Lists[list][r].Value);
    return out;
  };
  // Houses: keys Sun 102, Moon 21, Mercury 104, Venus 23, Mars 46, Jupiter 85,
  // Saturn 17, Uranus 48, Neptune 49, Pluto 70.
  EXPECT_EQ(planets(1), (std::vector<int>{6, 1, 3, 4, 7, 8, 9, 5, 0, 2}));
  EXPECT_EQ(values(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Angles: Sun and Mercury conjoin the Midheaven (keys 2 and 4), Jupiter and
  // Saturn the Ascendant (5, 7), Moon sextile the Midheaven (41), Mars sextile
  // the Ascendant (46); the others make no angle aspect (row 6: 63, 68, 69, 70).
  EXPECT_EQ(planets(0), (std::vector<int>{0, 2, 5, 6, 1, 4, 3, 7, 8, 9}));
  // Chain: Venus (ruler of Taurus, Saturn's sign), Saturn (Capricorn, the Sun's),
  // Mars (Aries rising), Pluto (Scorpio, the Moon's), Jupiter (Sagittarius,
  // Venus's), then the others in order: Sun, Moon, Mercury, Uranus, Neptune.
  EXPECT_EQ(planets(2), (std::vector<int>{3, 4, 6, 5, 9, 1, 0, 2, 7, 8}));
  EXPECT_EQ(values(2), (std::vector<int>{3, 16, 17, 25, 30, 31, 32, 44, 48, 49}));
  // Angles and houses: sums Saturn 5, Moon 7, Sun 10, Venus 10, Mars 10, ...
  EXPECT_EQ(planets(3), (std::vector<int>{6, 1, 0, 3, 4, 5, 2, 7, 8, 9}));
  // Final: 10 x rank of list 3 + chain value.
  EXPECT_EQ(planets(4), (std::vector<int>{6, 3, 1, 0, 4, 5, 2, 7, 9, 8}));
  EXPECT_EQ(values(4), (std::vector<int>{27, 43, 51, 62, 66, 85, 114, 128, 130, 139}));
  // Aspects weighted by category x (the two final values), lightest first:
  // Moon-Saturn opposition 1 x 78, Sun-Mercury conjunction 1 x 176, Sun-Saturn trine 2 x 89.
  ASSERT_GE(s.Aspects.size(), 3u);
  EXPECT_EQ(s.LastAspect, int(s.Aspects.size()) - 1);
  const int expected[3][3] = {{1, 6, 78}, {0, 2, 176}, {0, 6, 178}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.Aspects[i].PlanetA, expected[i][0]);
    EXPECT_EQ(s.Aspects[i].PlanetB, expected[i][1]);
    EXPECT_EQ(s.Aspects[i].Weight, expected[i][2]);
  }
  for (size_t i = 1; i < s.Aspects.size(); ++i) EXPECT_LE(s.Aspects[i - 1].Weight, s.Aspects[i].Weight);
  // Pairs are numbered among the pairs of points 0..18: (0,2) is 1, (1,6) is 22.
  EXPECT_EQ(s.Aspects[0].PairIndex, 22);
  EXPECT_EQ(s.Aspects[1].PairIndex, 1);
  // Signs: Capricorn 8 (Sun 5, Mercury 3), Aquarius 6, Scorpio 5, Sagittarius 5,
  // Libra 3 (the Descendant), Taurus 3, Aries 2, Leo 1 (north node).
  const int signs[12] = {4, 3, 6, 12, 5, 1, 2, 7, 8, 9, 11, 10};
  const int signScores[12] = {0, 0, 0, 0, 1, 2, 3, 3, 5, 5, 6, 8};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(s.Signs[i + 1].Sign, signs[i]) << i;
    EXPECT_EQ(s.Signs[i + 1].Score, signScores[i]) << i;
  }
  // The key tables as the method gives them.
  EXPECT_EQ(s.HouseKeys[7][6], 17);
  EXPECT_EQ(s.AngleKeys[6][1], 61);
  EXPECT_EQ(s.ChainKeys[8][9], 5);
  EXPECT_EQ(s.ChainKeys[9][0], 0);
}

TEST_F(Dominants, ChartStoresBothResultsAndOrdersItsDominants) {
  ev.Chart.VariantType = 9;
  ev.StoreVolguineDominants();
  ev.StoreScoredDominants();
  EXPECT_EQ(ev.Chart.VariantType, 9);  // computed on the chart itself, the view kept
  ev.Chart.VariantType = 0;
  for (const TEphem* e : {&ev.Chart, &ev.Second}) {
    EXPECT_EQ(e->VolguineDominants[0].Point, 7);
    EXPECT_EQ(e->VolguineDominants[0].Score, 29);
    EXPECT_EQ(e->VolguineDetail.Score[8], 7);
    EXPECT_EQ(e->ScoredDominants.Lists[4][1].Planet, 6);
    EXPECT_EQ(e->ScoredDominants.Lists[4][10].Value, 139);
  }
  // J.-P. Nicola's method ranks by rising final value.
  Vars.DominantesUsed = 1;
  ASSERT_EQ(RankDominants(ev), 9);
  const int nicola[10] = {6, 3, 1, 0, 4, 5, 2, 7, 9, 8};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ev.Chart.Dominants[i].Point, nicola[i]) << i;
  // Volguine's method takes the stored ranking by falling score.
  Vars.DominantesUsed = 2;
  ASSERT_EQ(RankDominants(ev), 9);
  EXPECT_EQ(ev.Chart.Dominants[0].Point, 7);
  EXPECT_EQ(ev.Chart.Dominants[1].Point, 4);
  EXPECT_EQ(ev.Chart.Dominants[9].Point, 8);
}

TEST(DominantsSort, EqualKeysKeepTheMethodsOrderAndTwoEntriesAreSorted) {
  // Two entries: the method's gap sequence (from 1, halved) would run no stage at all.
  int two[2] = {1, 5};
  DominantsShellSort(two, 0, 1, 1, [](int a, int b) { return a > b; });
  EXPECT_EQ(two[0], 5);
  struct E {
    int key, id;
  };
  E e[5] = {{1, 0}, {3, 1}, {1, 2}, {3, 3}, {2, 4}};
  DominantsShellSort(e, 0, 4, 4, [](const E& a, const E& b) { return a.key > b.key; });
  // Gap 2 then 1, passes repeated until nothing moves.
  const int ids[5] = {1, 3, 4, 0, 2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(e[i].id, ids[i]) << i;
}

}  // namespace
