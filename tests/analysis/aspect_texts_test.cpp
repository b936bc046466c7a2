// The judgement of an aspect (harmonious or discordant), the row of its text, the
// record numbers of the point-in-sign and point-in-house texts, and the gochar test.
#include "analysis/AspectTexts.h"
#include "analysis/LunarDay.h"
#include "chart/AstroEvent.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Variables.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class AspectHarmonyTest : public ::testing::Test {
protected:
  void SetUp() override {
    kept = std::make_unique<TVariables>(Vars);
    Vars.LinesAspFromPlanes = 2;
    Vars.Opts[0] = false;
  }
  void TearDown() override { Vars = *kept; }
  // Mercury and Venus in one aspect of `type`, with their state scores, second scores
  // and harmony weights.
  void Pair(int type, int scoreA, int scoreB, int secondA, int secondB, float weightA, float weightB) {
    TAsp a;
    a.Point1 = 2;
    a.Point2 = 3;
    a.AspectType = a.AspectType2 = type;
    a.Strength = 80;
    ev.Aspects.assign(1, a);
    ev.Work.AspectCount = 1;
    ev.Chart.States[2].StateScore = scoreA;
    ev.Chart.States[3].StateScore = scoreB;
    ev.Chart.PointStrength[2] = secondA;
    ev.Chart.PointStrength[3] = secondB;
    ev.Chart.DominanceScore[2] = weightA;
    ev.Chart.DominanceScore[3] = weightB;
  }
  std::unique_ptr<TVariables> kept;
  TAstroEvent ev;
};

TEST_F(AspectHarmonyTest, WeightedHarmonyAndPolarity) {
  struct Case {
    const char* what;
    int type, scoreA, scoreB, secondA, secondB;
    float weightA, weightB;
    bool harmonious;
    char polarity;
  };
  const Case cases[] = {
      // A weighted harmony of -210: harmonious (-220 and above), but "-" (below -200).
      // The two thresholds differ and are kept so: between them the judgement counts
      // the aspect among the harmonious ones while its text is the discordant reading.
      {"sextile at -210", 5, 0, 0, 0, 0, -210, -210, true, '-'},
      {"sextile at -200", 5, 0, 0, 0, 0, -200, -200, true, '+'},
      {"sextile at -230", 5, 0, 0, 0, 0, -230, -230, false, '-'},
      // A square costs 60: -150 becomes -210.
      {"square at -150", 3, 0, 0, 0, 0, -150, -150, true, '-'},
      // A semi-square costs 20: -185 becomes -205.
      {"semi-square at -185", 11, 0, 0, 0, 0, -185, -185, true, '-'},
      // Equal state scores: the second scores weigh: (1 x -600 + 3 x 0) / 4 = -150.
      {"equal totals, second scores", 5, 5, 5, 0, 2, -600, 0, true, '+'},
      // Unequal state scores weigh themselves: (6 x -600 + 1 x 0) / 7 = -514.
      {"unequal totals", 5, 5, 0, 0, 2, -600, 0, false, '-'},
      // The lower score is lifted to 0: (1 x -300 + 11 x 0) / 12 = -25.
      {"negative score lifted", 5, -4, 6, 0, 0, -300, 0, true, '+'},
  };
  for (const Case& c : cases) {
    Pair(c.type, c.scoreA, c.scoreB, c.secondA, c.secondB, c.weightA, c.weightB);
    EXPECT_EQ(IsAspectHarmonious(ev, 3, 2), c.harmonious) << c.what;
    EXPECT_EQ(AspectPolarity(false, ev, 2, 3, -1), c.polarity) << c.what;
    EXPECT_EQ(AspectPolarity(true, ev, 2, 3, -1), '+') << c.what;
  }
  // Judged by the type alone: squares, oppositions and semi-squares are discordant.
  Vars.LinesAspFromPlanes = 1;
  Pair(4, 0, 0, 0, 0, 500, 500);
  EXPECT_FALSE(IsAspectHarmonious(ev, 2, 3));
  EXPECT_EQ(AspectPolarity(false, ev, 2, 3, -1), '-');
  Pair(7, 0, 0, 0, 0, -900, -900);
  EXPECT_TRUE(IsAspectHarmonious(ev, 2, 3));
  EXPECT_EQ(AspectPolarity(false, ev, 2, 3, 12), '-');
}

TEST_F(AspectHarmonyTest, TextOfAnAspect) {
  ASSERT_TRUE(InitDataPaths());
  SqlQuery q(DataModule().Connection());
  ASSERT_TRUE(q.Prepare(QStringLiteral(
      "SELECT compteur FROM Interpretations WHERE filename = 'Aspects' AND I1 = 'Mercure' AND I2 = ?1 AND I3 = 'Vénus'")));
  auto counterOf = [&](const char* polarity) {
    q.Bind(1, QString::fromLatin1(polarity));
    q.Open();
    const int n = q.Eof() ? -1 : q.Field(0).toInt();
    q.Close();
    return n;
  };
  Pair(5, 0, 0, 0, 0, -500, -500);
  ev.Chart.Kind = 107;
  EXPECT_EQ(FindAspectTextId(false, ev, 3, 2, -1), counterOf("-"));
  EXPECT_EQ(FindAspectTextId(true, ev, 3, 2, -1), counterOf("+"));
  EXPECT_GT(counterOf("+"), 0);
  // A derived chart reads the texts of its kind, rows of their own whose subject is the
  // technique: "Tr+" a transit, "Rs+" a return, "Pd+" any other (a progression).
  ev.Chart.IsDerived = true;
  const struct {
    int kind;
    const char* key;
  } kinds[] = {{106, "Tr+"}, {156, "Rs+"}, {153, "Pd+"}};
  for (const auto& k : kinds) {
    ev.Chart.Kind = uint8_t(k.kind);
    EXPECT_EQ(FindAspectTextId(true, ev, 2, 3, -1), counterOf(k.key)) << k.kind;
    EXPECT_GT(counterOf(k.key), 0);
    EXPECT_NE(counterOf(k.key), counterOf("+"));
  }
  EXPECT_EQ(DerivedAspectPrefix(ev), QStringLiteral("Pd"));
}

TEST(AspectTextNumbers, RecordNumbers) {
  struct Sh {
    int point, position, kind, expected;
  };
  const Sh signHouse[] = {
      {0, 1, 0, 0},      {1, 12, 0, 23},    {0, 13, 0, 169},  {0, 13, 1, 170},  {0, 13, 4, 170},
      {0, 13, 2, 168},   {0, 13, 3, 168},   {0, 24, 0, 202},  {1, 13, 0, 205},  {0, 13, 5, -1},
      {4, 24, 0, 275},   {2, 13, 0, 240},   {16, 1, 0, 156},  {16, 13, 0, -1},  {15, 1, 0, -1},
      {12, 1, 0, 144},   {13, 1, 0, 144},   {14, 24, 0, 371}, {9, -3, 0, -3},   {9, 25, 0, -1},
  };
  for (const Sh& c : signHouse)
    EXPECT_EQ(SignHouseTextIndex(c.point, c.position, c.kind), c.expected) << c.point << " " << c.position;
  EXPECT_EQ(AspectTextIndex(0, 2, 0), 15);
  EXPECT_EQ(AspectTextIndex(10, 9, 0), 68);
  EXPECT_EQ(AspectTextIndex(0, 11, 0), -1);
  EXPECT_EQ(AspectTextIndex(4, 4, 0), -1);
  EXPECT_EQ(AspectTextIndex(1, 0, 1), 12);
  EXPECT_EQ(AspectTextIndex(0, 1, 2), 13);
  EXPECT_EQ(AspectTextIndex(0, 1, 7), 14);
}

TEST(Gochar, FavourableDistancesFromTheNatalMoon) {
  TAstroEvent ev;
  ev.Chart.Points[1].Longitude = 100;  // Cancer
  ev.Second.Points[1].Longitude = 100;
  ev.Chart.Points[4].Longitude = 105;
  ev.Chart.Points[5].Longitude = 135;  // Leo: one sign on, favourable to Jupiter
  for (TEphem* e : {&ev.Chart, &ev.Second})
    for (TPointEntry& p : e->Points) p.Computed = true;
  EXPECT_TRUE(GocharFavourable(ev, 1));
  EXPECT_FALSE(GocharFavourable(ev, 4));
  EXPECT_TRUE(GocharFavourable(ev, 5));
  EXPECT_FALSE(GocharFavourable(ev, 8));
}

}  // namespace
