#include "calculators/VargaDignity.h"

#include <gtest/gtest.h>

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

}  // namespace
