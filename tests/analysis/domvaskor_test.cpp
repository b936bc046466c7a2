// The dominants by the planetary states on the worked chart of Paris, 1 January 2000
// 12h UT, with state scores set by hand. Places from swetest 2.10.03 (-fPlZ): Sun 10°22'
// Capricorn, Moon 13°19' Scorpio, Mercury 1°53' Capricorn, Venus 1°34' Sagittarius, Mars
// 27°58' Aquarius, Jupiter 25°15' Aries, Saturn 10°24' Taurus, Uranus 14°49' Aquarius,
// Neptune 3°12' Aquarius, Pluto 11°27' Sagittarius.
#include "analysis/Domvaskor.h"
#include "chart/AstroEvent.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>

namespace {

class Domvaskor : public TStandardChartTest {
protected:
  void SetUp() override {
    TStandardChartTest::SetUp();
    SetUpPlacidusChartOptions();
    kept = ActivePointSet();
    ComputeParisChart2000(chart);
    // The ten planets, the Ascendant and the Midheaven.
    TPointSet set = 0;
    for (int p : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17}) set |= PointBit(p);
    ActivePointSet() = set;
    const int scores[18] = {5, 12, -3, 8, 1, 11, 0, -7, 4, 2, 0, 0, 0, 0, 0, 0, -1, 3};
    for (int p = 0; p < 18; ++p) chart.Chart.States[size_t(p)].StateScore = scores[p];
  }
  void TearDown() override {
    ActivePointSet() = kept;
    TStandardChartTest::TearDown();
  }
  static bool Joins(const TVolguineAspect& a, int p, int q) {
    return (a.PlanetA == p && a.PlanetB == q) || (a.PlanetA == q && a.PlanetB == p);
  }
  TAstroEvent chart;
  TPointSet kept = 0;
};

}  // namespace

TEST_F(Domvaskor, RanksTheStatesAndKeepsTheAspectsThatHoldSignToSign) {
  const TDomvaskor d(chart);
  // Sorted by hand from the scores above.
  const int order[12] = {1, 5, 3, 0, 8, 17, 9, 4, 6, 16, 2, 7};
  ASSERT_EQ(d.Ranking.size(), 12u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(d.Ranking[size_t(i)].Point, order[i]) << i;
  EXPECT_EQ(d.LastActive, 11);
  EXPECT_EQ(d.Score[1], 12);
  EXPECT_EQ(d.Score[10], 0);

  // The Moon opposes Saturn from Scorpio to Taurus (182.9°): weight 12 + 0.
  bool moonSaturn = false;
  for (int i = 0; i <= d.LastAspect; ++i) {
    const TVolguineAspect& a = d.Aspects[size_t(i)];
    if (Joins(a, 1, 6)) {
      moonSaturn = true;
      EXPECT_EQ(a.Weight, 12);
    }
    // The Sun trines Saturn (120.0°) from Capricorn to Taurus, Mars sextiles Jupiter from
    // Aquarius to Aries: neither holds sign to sign.
    EXPECT_FALSE(Joins(a, 0, 6));
    EXPECT_FALSE(Joins(a, 4, 5));
    if (i > 0) { EXPECT_GE(d.Aspects[size_t(i - 1)].Weight, a.Weight); }
    for (int j = 0; j < i; ++j) {
      const TVolguineAspect& b = d.Aspects[size_t(j)];
      EXPECT_FALSE(Joins(b, a.PlanetA, a.PlanetB) && b.AspectCode == a.AspectCode) << i << " " << j;
    }
  }
  EXPECT_TRUE(moonSaturn);

  // The signs: each once, strongest first.
  std::array<bool, 13> seen{};
  for (int s = 1; s <= 12; ++s) {
    seen[size_t(d.Signs[size_t(s)].Sign)] = true;
    if (s > 1) { EXPECT_GE(d.Signs[size_t(s - 1)].Score, d.Signs[size_t(s)].Score); }
  }
  for (int s = 1; s <= 12; ++s) EXPECT_TRUE(seen[size_t(s)]) << s;
}

TEST_F(Domvaskor, NoActivePointGivesNothing) {
  ActivePointSet() = 0;
  const TDomvaskor d(chart);
  EXPECT_TRUE(d.Ranking.empty());
  EXPECT_EQ(d.LastAspect, -1);
  EXPECT_EQ(d.LastActive, -1);
  for (int p = 0; p < 30; ++p) EXPECT_EQ(d.Score[size_t(p)], 0);
}
