// The life-domain scores of two charts and of a chart against its Ashtakavarga.
#include "calculators/CalcComp.h"

#include "chart/Ashtakavarga.h"
#include "chart/ChartRoutines.h"
#include "chart/IndianChart.h"
#include "chart/OrbSets.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>
#include <swephexp.h>

#include <cstring>
#include <vector>

namespace {

TEST(ComparisonScores, PairScoreByAspectPointsAndKind) {
  struct Case {
    int p, q, type, kind, score;
  };
  const Case cases[] = {
      {0, 0, 1, 75, 0},   {0, 0, 1, 79, 0},   {0, 0, 1, 156, 0},  {0, 0, 1, 107, 10}, // Sun on Sun
      {1, 1, 1, 77, 10},  {1, 1, 1, 107, 20}, {6, 6, 1, 107, -2}, {16, 16, 1, 107, 5},
      {0, 4, 1, 107, 8},  {0, 11, 1, 107, -2}, {3, 6, 1, 107, -2}, {3, 8, 1, 107, 6},
      {3, 4, 1, 107, 12}, {6, 11, 1, 107, -6}, {9, 12, 1, 107, -1}, {1, 5, 1, 107, 10},
      {0, 0, 2, 76, 0},   {0, 0, 2, 107, 8},  {1, 1, 2, 160, 0},  {4, 6, 2, 107, -3},
      {16, 3, 2, 107, 10}, {5, 6, 2, 107, -1},
      {0, 6, 3, 107, -2}, {0, 15, 4, 107, 5}, {0, 2, 3, 107, -1},                         // squares
      {1, 1, 5, 107, 12}, {2, 5, 6, 107, 5},  {0, 5, 7, 107, 8},  {8, 9, 8, 107, 4},      // trines, sextiles
      {0, 6, 9, 107, -2}, {0, 5, 10, 107, 3},                                             // quincunxes
      {0, 15, 11, 107, 4}, {0, 5, 12, 107, 2}, {6, 6, 13, 107, -1},
      {0, 5, 51, 107, 0}, {0, 5, 20, 107, 4},                                             // none, minor
  };
  for (const Case& c : cases)
    EXPECT_EQ(ComparisonPairScore(c.p, c.q, c.type, c.kind), c.score)
        << c.p << "-" << c.q << " type " << c.type << " kind " << c.kind;
}

TEST(ComparisonScores, TrikonaReductionTakesTheLeastOfEachTriangle) {
  // Aries 5, Leo 3, Sagittarius 4 lose 3; Taurus 0 leaves its triangle whole; equal
  // counts vanish (Gemini, Libra, Aquarius 2 each).
  const std::array<int32_t, 12> bindus = {5, 0, 2, 6, 3, 4, 2, 1, 4, 7, 2, 2};
  const std::array<int32_t, 12> reduced = {2, 0, 0, 5, 0, 4, 0, 0, 1, 7, 0, 1};
  EXPECT_EQ(TrikonaReduced(bindus), reduced);
}

// Two charts at Paris three days apart, 11:00 UT: each Sun stands in its own tenth house.
// Only the Sun-Sun conjunction has an orb; every other pair of points is in no aspect.
class ComparisonScoresTest : public TStandardChartTest {
protected:
  void SetUp() override {
    TStandardChartTest::SetUp();
    SetUpPlacidusChartOptions();
    keptPoints = ActivePointSet();
    UpdateActivePointSet();
    const tcity paris = TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522);
    ComputeChartAt(b, paris, swe_julday(2000, 1, 4, 11.0, SE_GREG_CAL));
    ComputeChartAt(a, paris, swe_julday(2000, 1, 1, 11.0, SE_GREG_CAL));
    a.Second = b.Chart;
    // The computations select the orb set of their kind: the orbs are closed after them.
    const int16_t* t = &Orbes().Table[0][0][0];
    keptOrbs.assign(t, t + TOrbes::kOrbSetBytes / 2);
    std::memset(Orbes().Table, 0, sizeof(Orbes().Table));
  }
  void TearDown() override {
    std::memcpy(&Orbes().Table[0][0][0], keptOrbs.data(), keptOrbs.size() * 2);
    ActivePointSet() = keptPoints;
    TStandardChartTest::TearDown();
  }
  std::array<int16_t, 11> Score(int kind) {
    a.Chart.Kind = uint8_t(kind);
    TCalcComp comp(a);
    comp.ScoreComparison();
    total = comp.Total();
    return a.Chart.ComparisonNotes;
  }
  TAstroEvent a, b;
  std::vector<int16_t> keptOrbs;
  TPointSet keptPoints = 0;
  int total = 0;
};

TEST_F(ComparisonScoresTest, NoAspectLeavesEveryDomainAtFour) {
  const std::array<int16_t, 11> fours = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
  EXPECT_EQ(Score(75), fours);
  EXPECT_EQ(total, 44);
}

TEST_F(ComparisonScoresTest, SunOnSunCountsTwiceWithItsHouses) {
  ASSERT_EQ(HouseOfPoint(a, 0), 10);
  ASSERT_EQ(HouseOfPoint(b, 0), 10);
  Orbes().Table[0][1][0] = 600;  // 10 degrees
  // Identity: (Sun, q) and (q, Sun) both meet the Sun-Sun conjunction, 10 + 5 each; each
  // Sun in its tenth house adds 5. (30 + 10) / 2.
  std::array<int16_t, 11> expected = {20, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
  EXPECT_EQ(Score(107), expected);
  // Between the Suns of a comparison the conjunction is worth nothing but the domain's
  // 5: (10 + 10) / 2.
  expected[0] = 10;
  EXPECT_EQ(Score(75), expected);
  // Career, trials and luck also weigh a Sun in the tenth house, but with no contact
  // counted they stay at 4: houses alone make no score.
  EXPECT_EQ(total, 10 + 40);
}

TEST_F(ComparisonScoresTest, RunComparisonPutsTheChartBack) {
  ComputeAshtakavarga(a);
  a.SetChartKind(75);
  Orbes().SelectForKind(75, true);
  const int slot = Orbes().CurrentSlot;
  const double sun = a.Chart.Points[0].Longitude, secondSun = a.Second.Points[0].Longitude;
  const double jd = a.Chart.Date.Jjulien();
  for (const bool now : {false, true}) {
    RunComparison(a, now);
    EXPECT_EQ(a.Chart.Kind, 75) << now;
    EXPECT_EQ(a.Chart.Points[0].Longitude, sun) << now;
    EXPECT_EQ(a.Second.Points[0].Longitude, secondSun) << now;
    EXPECT_EQ(a.Chart.Date.Jjulien(), jd) << now;
    EXPECT_EQ(Orbes().CurrentSlot, slot) << now;
    for (int16_t v : a.Chart.ComparisonNotes) EXPECT_GE(v, 0) << now;
  }
}

TEST_F(ComparisonScoresTest, AshtakavargaSlotsReadTheBindusAtThePlanetsSigns) {
  // The chart against itself: the Sun, Moon, Mercury and Venus domains are their bindus
  // in their own sidereal signs (Lahiri: Sun in Sagittarius, Moon in Libra, Mercury in
  // Sagittarius, Venus in Scorpio on 1 January 2000).
  a.Second = a.Chart;
  ComputeAshtakavarga(a);
  RunComparison(a, false);
  const struct {
    int slot, planet, sign;
  } cases[] = {{0, 0, 9}, {1, 1, 7}, {2, 2, 9}, {5, 3, 8}};
  for (const auto& c : cases)
    EXPECT_EQ(a.Chart.ComparisonNotes[size_t(c.slot)], a.Chart.Ashtakavarga[size_t(c.planet)][size_t(c.sign - 1)])
        << c.slot;
}

}  // namespace
