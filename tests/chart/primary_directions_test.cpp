#include <gtest/gtest.h>
#include "foundation/AngleArithmetic.h"

#include <cmath>

#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/PrimaryDirectionLongitude.h"
#include "foundation/Variables.h"

namespace {


// The natal chart of 1 January 2000, 12:00 UT, Paris (48.85 N, 2.35 E), in the second
// record as the directions read it:
//   swetest 2.10.03: swetest -b1.1.2000 -ut12 -p0469 -fPlbad -house2.35,48.85,P
//   ARMC 282.8070724, true obliquity 23 26'15.6362" (23.437676722), Ascendant 26.7638080;
//   longitude, latitude, right ascension, declination of Mars, the Moon and Saturn below.
class PrimaryDirections : public ::testing::Test {
 protected:
  void SetUp() override
  {
    SetUpStandardChartOptions();
    TEphem &n = chart.Second;
    n.GeoLatitudeRad = 48.85 / kRad;
    n.RamcRad = 282.8070724 / kRad;
    n.Obliquity = 23.437676722 / kRad;
    Set(0, 280.3689187, 0.0002274, 281.2783856, -23.0324303);
    Set(4, 327.9633026, -1.0677855, 330.5168112, -13.1824824);
    Set(1, 223.3237512, 5.1707406, 222.4521680, -10.9006384);
    Set(6, 40.3956635, -2.4448547, 38.7654145, 12.6147643);
    // Not a body of that chart: a point 5 degrees north of the ecliptic just past the
    // rising degree (26.7638080). Its degree is below the horizon, the point itself above.
    // Equatorial place by the standard conversion with the obliquity above.
    Set(3, 27.5, 5.0, 23.6719390, 15.2438132);
  }
  void TearDown() override { SetUpStandardChartOptions(); }
  void Set(int point, double longitude, double latitude, double ra, double dec)
  {
    TPointEntry &e = chart.Second.Points[point];
    e.Longitude = longitude;
    e.Latitude = latitude;
    e.RightAscension = ra;
    e.Declination = dec;
  }
  TAstroEvent chart;
};

}  // namespace

// Worked by hand from the semi-arc formulas with the swetest values above. For each point:
// right ascension and declination d of the body (with celestial latitudes) or of its
// ecliptic degree (without),
// diurnal semi-arc DSA = acos(-tan(phi) tan(d)); the point is above the horizon when its
// hour angle |RA - ARMC| is within DSA, and then k = (RA - ARMC) / DSA (with latitudes: Mars
// 0.640802, the Moon -0.781100, the point past the Ascendant 0.932465), below it
// k = (RA - ARMC - 180) / NSA (Saturn -0.852052). The directed degree is the one whose right ascension W satisfies
// W = ARMC + arc + k * DSA(W) (below: W = ARMC + 180 + arc + k * NSA(W)), DSA(W) being the
// semi-arc of the ecliptic degree of right ascension W; W solved by bisection to 1e-12, then
// longitude = atan2(sin W, cos W cos(obliquity)). Tolerance 1e-6 degree (the input values
// have seven decimals).
TEST_F(PrimaryDirections, SemiArcWorkedExample)
{
  struct Case {
    int point;
    bool latitudes;
    double arcDegrees;
    double longitude;
  };
  const Case cases[] = {
      {4, false, 10, 342.899213}, {4, false, 25, 6.437687},   {4, true, 10, 344.894491},
      {4, true, 25, 8.734331},    {1, false, 10, 237.624951}, {1, false, 25, 255.458337},
      {1, true, 10, 244.942217},  {1, true, 25, 261.160580},  {6, false, 10, 55.306439},
      {6, false, 25, 73.723275},  {6, true, 10, 59.302936},   {6, true, 25, 76.735231},
      {3, true, 10, 32.394636},   {3, true, 25, 56.025889},
  };
  for (const Case &c : cases) {
    Vars.UseCelestialLatitudes = c.latitudes;
    const double l = PrimaryDirectionLongitude(chart, c.point, c.arcDegrees / kRad);
    double diff = std::fabs(l - c.longitude);
    if (diff > 180) diff = 360 - diff;
    EXPECT_LT(diff, 1e-6) << c.point << " " << c.latitudes << " " << c.arcDegrees << " gave " << l;
  }
}

TEST_F(PrimaryDirections, EdgeCases)
{
  // A point on the meridian, on the ecliptic, with no arc: its own degree (here the
  // Midheaven 281.7811996 of swetest).
  Vars.UseCelestialLatitudes = false;
  const double mcRa = 282.8070724;
  Set(17, 281.7811996, 0, mcRa, -23.0);
  EXPECT_NEAR(PrimaryDirectionLongitude(chart, 17, 0), 281.7811996, 1e-4);
  // A latitude beyond the pole is out of range.
  chart.Second.GeoLatitudeRad = 91.0 / kRad;
  EXPECT_EQ(PrimaryDirectionLongitude(chart, 4, 0.2), 0.0);
}
