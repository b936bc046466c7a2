#include <gtest/gtest.h>

#include "chart/AspectTypes.h"

TEST(AspectTypes, AnglesPairAndFamilies)
{
  EXPECT_EQ(AspectAngle(0), 0.0);
  EXPECT_EQ(AspectAngle(1), 0.0);
  EXPECT_EQ(AspectAngle(kNoAspect), 0.0);
  EXPECT_EQ(AspectAngle(-1), 0.0);
  // The stored decimals, not the exact fractions.
  EXPECT_EQ(AspectAngle(15), 51.428571429);
  EXPECT_EQ(AspectAngle(16), 308.57142857);
  EXPECT_NE(AspectAngle(16), 360.0 - AspectAngle(15));
  EXPECT_EQ(AspectAngle(37), 720.0 / 7.0);
  // Each odd type from 3 on pairs with 360 minus its angle, except 33/34 (larger first).
  for (int t = 3; t <= 49; t += 2) {
    if (t == 15 || t == 29) continue;
    EXPECT_NEAR(AspectAngle(t) + AspectAngle(t + 1), 360.0, 1e-9) << t;
    if (t != 33) {
      EXPECT_LT(AspectAngle(t), 180.0) << t;
    }
  }
  EXPECT_EQ(AspectAngle(33), 342.0);
  EXPECT_EQ(AspectBaseType(34), 33);
  EXPECT_EQ(AspectBaseType(4), 3);
  EXPECT_EQ(AspectBaseType(3), 3);
  EXPECT_EQ(AspectBaseType(2), 2);
  EXPECT_EQ(AspectFamily(3), 3);
  EXPECT_EQ(AspectFamily(4), 3);
  EXPECT_EQ(AspectFamily(50), 26);
  EXPECT_EQ(AspectFamily(51), 51);
  for (int f = 3; f <= 26; ++f) EXPECT_EQ(AspectFamily(FamilyFirstType(f)), f);
  EXPECT_EQ(FamilyFirstType(27), kNoAspect);
  EXPECT_TRUE(InDiscordantSet(12));
  EXPECT_FALSE(InDiscordantSet(11));
}

TEST(AspectTypes, NearestAspects)
{
  double orb = 0;
  int type = 99;
  NearestMajorAspect(orb, type, 10, 40);  // 30 apart: nothing within 15
  EXPECT_EQ(orb, -1.0);
  EXPECT_EQ(type, 99);
  NearestMajorAspect(orb, type, 355, 5);  // 350 apart wraps to a conjunction
  EXPECT_EQ(type, 1);
  EXPECT_NEAR(orb, 10.0, 1e-12);
  struct Case {
    double a, b;
    int type;
  };
  const Case cases[] = {{0, 29.9, 1}, {0, 69, 7}, {350, 55, 7}, {0, 99, 3}, {0, 129, 5}, {0, 159, 9}, {0, 181, 2}};
  for (const Case &c : cases) EXPECT_EQ(NearestTypeBySeparation(c.a, c.b), c.type) << c.a << " " << c.b;
}

TEST(AspectTypes, VedicOrbsAndStrengths)
{
  EXPECT_EQ(IndianAspectOrb(4, 3), 5.0);   // Mars's 4th-house aspect is full
  EXPECT_EQ(IndianAspectOrb(0, 3), 4.0);
  EXPECT_EQ(IndianAspectOrb(0, 15), 0.0);
  EXPECT_EQ(IndianAspectOrb(5, 6), 5.0);
  EXPECT_EQ(IndianAspectOrb(11, 6), 3.5);  // the south node is not promoted
  EXPECT_TRUE(IsAngleAspectOfPlanet(11, 5));
  EXPECT_FALSE(IsAngleAspectOfPlanet(0, 3));
  EXPECT_TRUE(IsAngleAspectOfPlanet(6, 7));
  // Mars on a point 90 degrees further: (90 + 5) / 10 = 9.5 rounds to even column 10.
  EXPECT_EQ(IndianAspectStrengthOfArc(4, 90), 50);
  EXPECT_EQ(IndianAspectStrengthOfArc(0, 180), 60);
  EXPECT_EQ(IndianAspectStrengthOfArc(6, 356), 60);  // column 36 wraps to 0
}

TEST(AspectTypes, LabelsOfTypesAndOrbRows)
{
  QString text;
  AspectKey(44, text);
  EXPECT_EQ(text, QString::fromUtf8("15\u00b0"));
  AspectKey(51, text);
  EXPECT_TRUE(text.isEmpty());
  QString square, square2;
  AspectKey(3, square);
  AspectKey(4, square2);
  EXPECT_EQ(square, square2);  // both directions share the family's text
  OrbColumnLabel(48, text);
  EXPECT_EQ(text, "105-");
  OrbColumnLabel(51, text);
  EXPECT_TRUE(text.isEmpty());
}
