#include "foundation/AngleArithmetic.h"
#include "foundation/Variables.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <swephexp.h>

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(AngleArithmetic, ArcsAndDistances) {
  struct Case { double x, from, to; bool in, sorted; };
  const Case cases[] = {
      {5, 350, 10, true, false},   {5, 10, 350, false, false}, {0, 350, 10, true, false},
      {360, 350, 10, true, false}, {15, 10, 20, true, true},   {25, 10, 20, false, false},
      {0, 0, 10, true, true},      {10, 0, 10, true, true},    {90, 0, 180, true, true},
      {359, 350, 0, true, false},  {0, 359, 358, false, false}, {200, 20, 190, false, false},
      {0, 300, 0, true, false},    {0, 10, 350, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(LongitudeInArc(c.x, c.from, c.to), c.in) << c.x << " " << c.from << " " << c.to;
    EXPECT_EQ(LongitudeInArcSorted(c.x, c.from, c.to), c.sorted) << c.x << " " << c.from << " " << c.to;
  }
  EXPECT_EQ(AngularDistance(350, 10), 20);
  EXPECT_EQ(AngularDistance(10, 190), 180);
  EXPECT_EQ(SignedArcDifference(10, 350), 20);
  EXPECT_EQ(SignedArcDifference(350, 10), -20);
  EXPECT_EQ(ForwardArc(10, 350), 20);
  EXPECT_EQ(ForwardArc(350, 10), 340);
  EXPECT_EQ(ForwardArc(10, 10), 360);
}

TEST(AngleArithmetic, MidPointsAndSigns) {
  const TVariables saved = Vars;
  Vars.MidPointsMinDistance = true;
  EXPECT_DOUBLE_EQ(MidPointOf(350, 10), 0);
  EXPECT_DOUBLE_EQ(MidPointOf(10, 50), 30);
  Vars.MidPointsMinDistance = false;
  EXPECT_DOUBLE_EQ(MidPointOf(350, 10), 180);
  Vars = saved;
  struct Case { double x; int sign; };
  const Case cases[] = {{360, 1}, {30, 2}, {-30, 12}, {0, 1}, {29.9999999999995, 2}, {359.99, 12}, {725, 1}};
  for (const Case& c : cases) EXPECT_EQ(SignOfLongitude(c.x), c.sign) << c.x;
}

TEST(AngleArithmetic, GuardedTrigonometry) {
  EXPECT_DOUBLE_EQ(ArcSinOf(1), kPi / 2);
  EXPECT_DOUBLE_EQ(ArcSinOf(-1.5), -kPi / 2);
  EXPECT_DOUBLE_EQ(ArcCosOf(1), 0);
  EXPECT_NEAR(ArcSinOf(0.5), kPi / 6, 1e-15);
  EXPECT_EQ(CotangentOf(0), 0);
  EXPECT_NEAR(DegToRadF(180), kPi, 1e-15);
  EXPECT_NEAR(DegToRad2(180), kPi, 1e-15);
  EXPECT_NEAR(RadToDegF(kPi), 180, 1e-12);
  struct Case { double x, y, angle; };
  const Case cases[] = {{1, 0, 0},          {-1, 0, kPi},          {0, 1, kPi / 2},        {0, -1, 3 * kPi / 2},
                        {1, 1, kPi / 4},    {-1, 1, 3 * kPi / 4}, {-1, -1, 5 * kPi / 4}, {1, -1, 7 * kPi / 4}};
  for (const Case& c : cases) {
    EXPECT_NEAR(ArcTan2Full(c.x, c.y), c.angle, 1e-15) << c.x << "," << c.y;
    EXPECT_NEAR(AngleOfXY(c.x, c.y), c.angle, 1e-15) << c.x << "," << c.y;
    EXPECT_NEAR(AngleOfYX(c.y, c.x), c.angle, 1e-15);
  }
}

// Ecliptic to equatorial against swe_cotrans (which turns the other way for a positive angle).
TEST(AngleArithmetic, RotationMatchesEphemerisCoordinateTransform) {
  const double eps = 23.4392911;
  for (double lon = 5; lon < 360; lon += 37) {
    for (double lat : {-60.0, -5.0, 0.0, 12.5, 80.0}) {
      double l = DegToRadF(lon), b = DegToRadF(lat);
      RotateSpherical(l, b, DegToRadF(eps));
      double in[3] = {lon, lat, 1}, out[3];
      swe_cotrans(in, out, -eps);
      EXPECT_NEAR(RadToDegF(l), out[0], 1e-9) << lon << " " << lat;
      EXPECT_NEAR(RadToDegF(b), out[1], 1e-9) << lon << " " << lat;
    }
  }
}

TEST(AngleArithmetic, ScreenGeometryAndHelpers) {
  double x, y;
  PolarToXY(x, y, 100, 100, kPi / 2, 50);
  EXPECT_NEAR(x, 100, 1e-12);
  EXPECT_NEAR(y, 50, 1e-12);  // y grows downward
  int ix, iy;
  PolarToIntXY2(ix, iy, 10, 10, 0, 2.5);  // 12.5 rounds to the even 12
  EXPECT_EQ(ix, 12);
  EXPECT_EQ(iy, 10);
  EXPECT_EQ(PolarToPoint(0, 0, kPi, 3.5), QPoint(-4, 0));
  PolarToIntXY(ix, iy, 0, 0, -kPi / 2, 7);
  EXPECT_EQ(iy, 7);
  EXPECT_TRUE(RectsOverlap(QRect(0, 0, 10, 10), QRect(9, 9, 5, 5)));
  EXPECT_FALSE(RectsOverlap(QRect(0, 0, 10, 10), QRect(10, 0, 5, 5)));
  EXPECT_FALSE(RectsOverlap(QRect(0, 0, 10, 10), QRect()));

  std::array<int32_t, 5> ints{};
  FillIntArray(ints, 2, 7);
  EXPECT_EQ(ints, (std::array<int32_t, 5>{7, 7, 7, 0, 0}));
  FillIntArray(ints, -1, 9);
  EXPECT_EQ(ints[0], 7);
  std::array<uint8_t, 3> bytes{};
  FillByteArray(bytes, 10, 1);  // never past the array's end
  EXPECT_EQ(bytes, (std::array<uint8_t, 3>{1, 1, 1}));
  double a = 5, b = 2;
  SortPairDouble(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(ReduceByPart(7, 2), 3);  // 7 - round(3.5) = 7 - 4
  EXPECT_EQ(ReduceByPart(5, 2), 3);  // 5 - round(2.5) = 5 - 2
  EXPECT_DOUBLE_EQ(ReduceByPartF(4, 8), 6);
  EXPECT_EQ(FloatMin(1, 1), 1);
  EXPECT_EQ(IntMax(-3, 2), 2);
}

}  // namespace
