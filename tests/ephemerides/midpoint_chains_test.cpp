// Midpoint trees and planetary chains worked by hand.
// Trees: points placed at 10° and 50° have their midpoint at 30°; a focal point at 30°,
// 75°, 120°, 165° and 210° stands on it in conjunction, semi-square, square,
// sesquiquadrate and opposition, at 345° in semi-square the other way; 30° ± (orb +
// 0.05°) is beyond the midpoint orb.
// Chains: the Paris chart of 1 January 2000 12:00 UT has its Ascendant at 26°46' Aries
// (swetest -b1.1.2000 -ut12 -house2.3522,48.8566,P: house 1 = 26.7737), so Mars rules
// house 1; the planets are then placed by hand in signs of traditional rulers.
#include "ephemerides/MidPointTrees.h"
#include "ephemerides/PlanetaryChains.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Language.h"
#include "foundation/Variables.h"
#include "texts/TextServices.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>

namespace {

class MidpointChainsTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    keptOrb = Vars.OrbeConfigurations;
    Vars.OrbeConfigurations = 1.5;
  }
  void TearDown() override {
    Vars.OrbeConfigurations = keptOrb;
    TPlacidusDatabaseTest::TearDown();
  }
  double keptOrb = 0;
};

bool HasPair(const std::vector<TMidTreePair>& pairs, int a, int b) {
  for (const TMidTreePair& p : pairs)
    if ((p.First == a && p.Second == b) || (p.First == b && p.Second == a)) return true;
  return false;
}

TEST_F(MidpointChainsTest, TreesFindEachHardAspectToAMidpointAndNothingBeyondTheOrb) {
  struct TCase {
    double focal;
    bool onMidpoint;
    int code;  // the aspect type found (the program's aspect numbers: 1 = 0°, 11 = 45°, 3 = 90°, 13 = 135°, 2 = 180°)
  };
  const TCase cases[] = {{30.0, true, 1},  {75.0, true, 11},  {120.0, true, 3},  {165.0, true, 13},
                         {210.0, true, 2}, {345.0, true, 11}, {31.55, false, 0}, {28.45, false, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.focal);
    const std::vector<TMidTreePoint> points{{0, 10.0, 4, false}, {1, 50.0, 4, false}, {2, c.focal, 4, false}};
    const std::vector<TMidTreePair> pairs = MidTreePairs(points, 2);
    EXPECT_EQ(HasPair(pairs, 0, 1), c.onMidpoint);
    if (c.onMidpoint)
      for (const TMidTreePair& p : pairs)
        if (p.First == 0 && p.Second == 1) { EXPECT_EQ(p.AspectCode, c.code); }
  }
  // A point conjunct the focal one is in its tree with the focal point itself.
  const std::vector<TMidTreePoint> conj{{0, 100.0, 4, false}, {1, 100.8, 4, false}};
  const std::vector<TMidTreePair> pairs = MidTreePairs(conj, 0);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].AspectCode, 1);
  // The tree's table: the focal glyph in the header, one row per pair, the direct
  // aspect's glyph after the first point.
  const QString html = MidTreeHtml(conj, 0, pairs);
  EXPECT_EQ(html.count(QStringLiteral("class=\"mptree\"")), 1);
  EXPECT_TRUE(html.contains(QStringLiteral("degrad-1.jpg")));
}

TEST_F(MidpointChainsTest, TreesDropPairsBeyondTheirRoom) {
  // 40 points on one degree: every pair's midpoint is within the orb of the first point.
  std::vector<TMidTreePoint> many;
  for (int i = 0; i < 40; ++i) many.push_back({i % 30, 100.0 + i * 0.01, 4, false});
  EXPECT_EQ(int(MidTreePairs(many, 0).size()), MidTreeMaxPairs);
}

TEST_F(MidpointChainsTest, ChainsOfAChartWorkedByHand) {
  TAstroEvent chart;
  ComputeParisChart2000(chart);
  ASSERT_EQ(SignOfLongitude(chart.GetLongitude(32)), 1) << "Ascendant in Aries";
  // Sun and Mars in Leo, Moon in Leo, Mercury in Taurus and Venus in Gemini (each in the
  // other's sign), Jupiter in Aries, Saturn in Sagittarius.
  const double places[7] = {130.0, 135.0, 45.0, 75.0, 140.0, 10.0, 250.0};
  for (int p = 0; p < 7; ++p) chart.Chart.Points[size_t(p)].Longitude = places[p];
  const TChainSlots chain = ComputePlanetaryChains(chart);
  // Mars (ruler of the Ascendant) -> Sun, in its own sign: the first chain closes on it.
  // Then the Moon (-> Sun), Mercury <-> Venus in mutual reception, Jupiter (-> Mars),
  // Saturn (-> Jupiter).
  const int planets[7] = {4, 0, 1, 2, 3, 5, 6};
  const int dispositors[7] = {0, 0, 0, 3, 2, 4, 5};
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(chain[size_t(k)].Planet, planets[k]);
    EXPECT_EQ(chain[size_t(k)].Dispositor, dispositors[k]);
  }
  EXPECT_EQ(chain[1].Sign, 5);
  EXPECT_TRUE(chain[0].RuledHouses.test(1));
  // States: the Sun at home, Mercury and Venus each in the other's sign.
  EXPECT_EQ(ChainStateOf(chart, 0, 130.0, false).Key, QStringLiteral("_2529"));
  const TChainState mercury = ChainStateOf(chart, 2, 45.0, true);
  EXPECT_EQ(mercury.Key, QStringLiteral("rmut"));
  EXPECT_EQ(mercury.Partner, 3);
  EXPECT_EQ(mercury.Colour, QStringLiteral("#E6DCE9"));
  // In print the reception gives way to the sign's own state: Mercury is peregrine in Taurus.
  EXPECT_EQ(ChainStateOf(chart, 2, 45.0, false).Key, QStringLiteral("pereg"));
  EXPECT_EQ(TDocPlanetaryChains::ExplanationPage(3), QStringLiteral("help/3004.htm"));
  EXPECT_EQ(TDocPlanetaryChains::ExplanationPage(103), QStringLiteral("help/3004.htm"));
}

}  // namespace
