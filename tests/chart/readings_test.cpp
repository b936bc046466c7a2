#include <gtest/gtest.h>

#include <cmath>

#include "chart/AspectFinder.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

namespace {

class Readings : public ::testing::Test {
 protected:
  void SetUp() override
  {
    SetUpStandardChartOptions();
    const double jd = JulDayOfDateTime(1, 1, 2000, 12, 0, 0);
    tcity place;
    place.CityName = "test";
    place.Latitude = 48.85;
    place.Longitude = 2.35;
    chart.SetDateAndPlace(place, jd, 0);
    chart.Chart.Date.SetJjulien(jd);
    chart.Chart.Kind = 107;
    chart.ComputePositions();
  }
  void TearDown() override { SetUpStandardChartOptions(); }
  TAstroEvent chart;
};

}  // namespace

TEST_F(Readings, TropicalSiderealAndHoraryTropical)
{
  const double sun = chart.Chart.Points[0].Longitude;
  EXPECT_EQ(chart.GetLongitude(0), sun);
  Vars.Opts[0] = true;
  Vars.SVPUsed = 1;
  Vars.DiffsvpAnayamsa = 0.5;
  const double aya = GetAyanamsa(chart.Chart.Date.Jjulien());
  EXPECT_NEAR(aya, -23.85, 0.02);  // Lahiri in 2000 (negated)
  EXPECT_NEAR(chart.GetLongitude(0), std::fmod(sun + aya + 0.5 + 360, 360), 1e-12);
  // Cusps carry their small nudge.
  EXPECT_NEAR(chart.GetCusp(1), std::fmod(chart.Chart.Cusps[0] + aya + 0.5 + 0.0000031 + 360, 360), 1e-12);
  chart.Chart.Kind = 109;
  Vars.HoraryTropical = true;
  EXPECT_EQ(chart.GetLongitude(0), sun);
}

TEST_F(Readings, DivisionalCharts)
{
  chart.Chart.Points[0].Longitude = 10.0;
  struct Case {
    int variant, portion, d11;
    double longitude, expected;
  };
  const Case cases[] = {
      {8, 0, 0, 10.0, 100.0},   // D9, degree kept: 10 Aries reads 10 Cancer
      {16, 1, 0, 5.0, 300.0},   // D30 at 5 degrees of an odd sign: start of Aquarius
      {10, 1, 1, 10.0, 100.0},  // D11 shifting parts of 30/11 degree: the fourth part of Aries
      {10, 1, 0, 10.0, 110.0},  // D11 linear
      {103, 1, 0, 10.0, 40.0},  // harmonic 4
      // D24 (siddhamsa): 24 parts of 1.25 degrees from Leo in odd signs, from Cancer in
      // even ones. 10 Aries: 24 x 10 + 120 = 360, 0 Aries; 15 Taurus: 360 + 90, 0 Cancer;
      // 3.5 Gemini: 84 + 120 = 204, 24 Libra. With the degree kept, 15 Taurus reads 15 Cancer.
      {14, 1, 0, 10.0, 0.0},
      {14, 1, 0, 45.0, 90.0},
      {14, 1, 0, 63.5, 204.0},
      {14, 0, 0, 45.0, 105.0},
      {14, 0, 0, 63.5, 183.5},
  };
  for (const Case &c : cases) {
    chart.Chart.VariantType = c.variant;
    Vars.PortionOfDc = c.portion;
    Vars.LectureD11 = c.d11;
    EXPECT_NEAR(chart.VariantTransform(c.longitude, 0), c.expected, 1e-9) << c.variant;
  }
  chart.Chart.VariantType = 0;
}

// The thirtieth division (trimsamsa) by the texts: in odd signs Mars 0-5 (Aries), Saturn
// 5-10 (Aquarius), Jupiter 10-18 (Sagittarius), Mercury 18-25 (Gemini), Venus 25-30
// (Libra); in even signs the parts run back, Venus 0-5 (Taurus), Mercury 5-12 (Virgo),
// Jupiter 12-20 (Pisces), Saturn 20-25 (Capricorn), Mars 25-30 (Scorpio). With the degree
// kept, a point reads its own degree in the part's sign; with the part's degree, odd signs
// count through the part and even signs back from its end.
TEST_F(Readings, ThirtiethDivisionByTheTexts)
{
  enum { Ari = 1, Tau, Gem, Can, Leo, Vir, Lib, Sco, Sag, Cap, Aqu, Pis };
  struct Case {
    double longitude;
    int sign;
  };
  const Case cases[] = {
      {4, Ari},      {6, Aqu},      {11, Sag},     {13, Sag},     {19, Gem},     {21, Gem},     {26, Lib},
      {30 + 4, Tau}, {30 + 6, Vir}, {30 + 11, Vir}, {30 + 13, Pis}, {30 + 19, Pis}, {30 + 21, Cap}, {30 + 26, Sco},
      // On the bounds a point stays in the sign of the part that holds it.
      {5, Aqu},      {10, Aqu},     {18, Sag},     {25, Gem},     {30, Tau},     {30 + 5, Vir}, {30 + 12, Vir},
      {30 + 20, Pis}, {30 + 25, Cap},
  };
  chart.Chart.VariantType = 16;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.longitude);
    Vars.PortionOfDc = 0;
    const double kept = chart.VariantTransform(c.longitude, 0);
    EXPECT_EQ(SignOfLongitude(kept), c.sign);
    EXPECT_NEAR(std::fmod(kept, 30.0), std::fmod(c.longitude, 30.0), 1e-9);
    Vars.PortionOfDc = 1;
    EXPECT_EQ(SignOfLongitude(chart.VariantTransform(c.longitude, 0)), c.sign);
  }
  // The degree in the part: 6 Aries, a fifth through Saturn's 5 degrees, 6 Aquarius;
  // 11 Taurus, 1 of Mercury's 7 degrees before its end, 4.2857 Virgo; 19 Taurus, 1 of
  // Jupiter's 8 before its end, 3.75 Pisces; 26 Taurus, 4 of Mars' 5, 24 Scorpio.
  Vars.PortionOfDc = 1;
  EXPECT_NEAR(chart.VariantTransform(6, 0), 306.0, 1e-9);
  EXPECT_NEAR(chart.VariantTransform(41, 0), 150 + 30.0 / 7, 1e-9);
  EXPECT_NEAR(chart.VariantTransform(49, 0), 333.75, 1e-9);
  EXPECT_NEAR(chart.VariantTransform(56, 0), 234.0, 1e-9);
  chart.Chart.VariantType = 0;
}

// The decanates of reading 1 (Jagannatha): the three parts of a sign fall in the signs of
// its element, movable, fixed, then dual (fire Aries, Leo, Sagittarius; earth Capricorn,
// Taurus, Virgo; air Libra, Aquarius, Gemini; water Cancer, Scorpio, Pisces), whatever the
// sign's own quality. Reading 0 (Parasara) counts the 1st, 5th and 9th from the sign.
TEST_F(Readings, DecanatesOfTheJagannathaReading)
{
  enum { Ari = 1, Tau, Gem, Can, Leo, Vir, Lib, Sco, Sag, Cap, Aqu, Pis };
  struct Case {
    int reading, sign;
    int decanates[3];  // signs at 5, 15 and 25 degrees
  };
  const Case cases[] = {
      {1, Ari, {Ari, Leo, Sag}}, {1, Leo, {Ari, Leo, Sag}}, {1, Sag, {Ari, Leo, Sag}},
      {1, Cap, {Cap, Tau, Vir}}, {1, Tau, {Cap, Tau, Vir}}, {1, Vir, {Cap, Tau, Vir}},
      {1, Lib, {Lib, Aqu, Gem}}, {1, Gem, {Lib, Aqu, Gem}}, {1, Sco, {Can, Sco, Pis}},
      {1, Pis, {Can, Sco, Pis}},
      {0, Tau, {Tau, Vir, Cap}}, {0, Sco, {Sco, Pis, Can}},
  };
  const int keptReading = Vars.LectureD3;
  chart.Chart.VariantType = 2;
  for (const Case &c : cases) {
    Vars.LectureD3 = c.reading;
    for (int i = 0; i < 3; ++i) {
      const double x = (c.sign - 1) * 30.0 + 5 + 10 * i;
      SCOPED_TRACE(testing::Message() << "reading " << c.reading << " at " << x);
      Vars.PortionOfDc = 0;
      EXPECT_EQ(SignOfLongitude(chart.VariantTransform(x, 0)), c.decanates[i]);
      // The part's degree: three times the degree within the decanate.
      Vars.PortionOfDc = 1;
      EXPECT_NEAR(chart.VariantTransform(x, 0), (c.decanates[i] - 1) * 30.0 + 15.0, 1e-9);
    }
  }
  Vars.LectureD3 = keptReading;
  chart.Chart.VariantType = 0;
}

TEST_F(Readings, HousesOfLongitudes)
{
  chart.Chart.Kind = 107;
  for (int i = 0; i < 12; ++i) chart.Chart.HouseStarts[i] = std::fmod(100.0 + 30.0 * i, 360.0);
  int house = 0;
  chart.HouseOfLongitude(house, 105);
  EXPECT_EQ(house, 1);
  chart.HouseOfLongitude(house, 95);
  EXPECT_EQ(house, 12);
  chart.HouseOfLongitude(house, 0);
  EXPECT_EQ(house, 9);  // the house spanning 0 degrees Aries
  // A point up to 8, 5 or 3 degrees before a cusp belongs to that cusp's house.
  chart.HouseOfLongitudeLead(house, 3.0);  // 7 degrees before cusp 10 (10 degrees)
  EXPECT_EQ(house, 10);
  chart.HouseOfLongitudeLead(house, 40.0 - 4.0);  // 4 before cusp 11
  EXPECT_EQ(house, 11);
  chart.HouseOfLongitudeLead(house, 40.0 - 6.0);
  EXPECT_EQ(house, 10);
  // The lead of the cadent cusps 3, 6, 9 and 12 is 3 degrees.
  struct Lead {
    double x;
    int house;
  };
  const Lead leads[] = {{157.5, 3}, {156.5, 2}, {247.2, 6}, {246.8, 5}, {337.5, 9}, {336.5, 8}, {67.5, 12}, {66.5, 11}};
  for (const Lead &l : leads) {
    chart.HouseOfLongitudeLead(house, l.x);
    EXPECT_EQ(house, l.house) << l.x;
  }
  chart.Chart.HouseStarts.fill(0);
  chart.HouseOfLongitude(house, 45);
  EXPECT_EQ(house, 12);
}

TEST_F(Readings, PipelineInvariants)
{
  const auto &p = chart.Chart.Points;
  for (int n : {0, 1, 15, 16, 17, 27, 28, 29}) EXPECT_EQ(p[n].RetroMark, QChar(' ')) << n;
  for (int n : {15, 16, 17, 26, 27, 28, 29}) EXPECT_EQ(p[n].Magnitude, 28.0) << n;
  // The corrected Black Moon from the mean one and the Sun.
  const double expected =
      std::fmod(p[12].Longitude + 12.5333333333333 * std::sin(2 * (p[0].Longitude - p[12].RawLongitude) / 57.29577951308232) + 360,
                360);
  EXPECT_NEAR(p[14].Longitude, expected, 1e-9);
  // Part of Fortune by day: Ascendant - Sun + Moon.
  EXPECT_NEAR(p[15].Longitude, std::fmod(p[16].Longitude - p[0].Longitude + p[1].Longitude + 720, 360), 1e-9);
  // The transit computation leaves the chart as it was.
  const TEphem before = chart.Chart;
  TEphem target;
  target.Cusps.fill(7);
  chart.ComputeTransitEphem(target);
  EXPECT_EQ(chart.Chart.Kind, before.Kind);
  EXPECT_EQ(chart.Chart.Points[0].Longitude, before.Points[0].Longitude);
  EXPECT_EQ(target.Cusps[3], 7);
  EXPECT_EQ(target.Points[0].Longitude, before.Points[0].Longitude);
}

TEST_F(Readings, VedicAspectStrength)
{
  // Mars on a point 90 degrees further: column 10 of the Mars row, 50.
  chart.Chart.Points[4].Longitude = 100.0;
  chart.Chart.Points[7].Longitude = 190.0;
  EXPECT_EQ(IndianAspectStrength(4, 7, chart), 50);
  // A full aspect (180 degrees) of any planet: 60; the point behind the planet wraps.
  chart.Chart.Points[0].Longitude = 300.0;
  chart.Chart.Points[7].Longitude = 120.0;
  EXPECT_EQ(IndianAspectStrength(0, 7, chart), 60);
  EXPECT_FALSE(Vars.Opts[0]);  // the sidereal switch is put back
}

// Kind 102 mirrors the chart: the angles and every cusp become 360 - value, then the
// cusps are numbered backwards (cusp 2 takes the mirrored cusp 12 ...), cusps 1 and 7
// keeping their places; the Ascendant and Midheaven points then follow cusps 1 and 10.
TEST_F(Readings, MirroredChartOfKind102)
{
  Vars.UsedDomification = 6;
  chart.SetChartKind(107);
  chart.ComputeDomification(false);
  const auto natal = chart.Chart.Cusps;
  chart.SetChartKind(102);
  chart.ComputeDomification(false);
  auto mirrored = [](double x) { return std::fmod(360.0 - x + 360.0, 360.0); };
  const int from[13] = {0, 1, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
  for (int i = 1; i <= 12; ++i)
    EXPECT_NEAR(chart.Chart.Cusps[i - 1], mirrored(natal[from[i] - 1]), 1e-9) << "cusp " << i;
  EXPECT_NEAR(chart.Chart.Points[16].Longitude, mirrored(natal[0]), 1e-9);
  EXPECT_NEAR(chart.Chart.Points[17].Longitude, mirrored(natal[3]), 1e-9);
  EXPECT_NEAR(chart.Chart.Points[33].Longitude, mirrored(natal[11]), 1e-9);
  chart.SetChartKind(107);
}

// Sidereal declinations are precessed to the date of the record they belong to. At
// J2000.0 (2000-01-01 12h, the setup's chart) the precession angles are zero, so the
// second chart's declinations come back as stored whatever the first chart's date; the
// first chart's own, 50 years earlier, are moved.
// A sidereal chart shows the declinations of its own date, as swetest gives them
// (2.10.03: swetest -b1.6.1950 -ut12 -p0159 -fd -head, to 1"): the first chart's and the
// second chart's each at their own date, neither moved by the precession since 2000.
TEST_F(Readings, SiderealDeclinationsAreThoseOfEachChartsDate)
{
  Vars.Opts[0] = true;
  TAstroEvent older;
  tcity place;
  place.CityName = "test";
  place.Latitude = 48.85;
  place.Longitude = 2.35;
  const double jd1950 = JulDayOfDateTime(1, 6, 1950, 12, 0, 0);
  older.SetDateAndPlace(place, jd1950, 0);
  older.Chart.Date.SetJjulien(jd1950);
  older.Chart.Kind = 107;
  older.ComputePositions();
  TAstroEvent pair;
  pair.Chart = older.Chart;
  pair.Second = chart.Chart;
  const std::pair<int, double> swetest[] = {{0, 22.0184080}, {1, -28.2728150}, {5, -10.0438741}, {9, 23.7662725}};
  for (const auto& [n, declination] : swetest) {
    EXPECT_NEAR(pair.GetDeclination(n), declination, 1.0 / 3600) << n;
    EXPECT_NEAR(pair.GetDeclination2(n), chart.Chart.Points[n].Declination, 1e-12) << n;
  }
  Vars.Opts[0] = false;
  EXPECT_EQ(pair.GetDeclination2(0), chart.Chart.Points[0].Declination);
}
