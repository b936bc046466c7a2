// House cusps of every house system, the East point and the Vertex against
// `swetest -house` of the Swiss Ephemeris 2.10.03 at latitudes 0, +-30, +-50,
// +-65, +-67 and +-75 (above the polar circles swetest, like the chart, takes the
// library's own fall-back cusps). Tolerance 1e-6 degree.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <cmath>

#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"
#include "../shared/swetest_run.h"

namespace {

constexpr double kHouseTolerance = 1e-6;

struct HouseLines {
  double cusps[13] = {0};
  double asc = 0, mc = 0, vertex = 0, eastPoint = 0;
  bool ok = false;
};

HouseLines SwetestHouses(const QString &date, const QString &time, double lon, double lat, char letter)
{
  QProcess p;
  p.start(qEnvironmentVariable("MYREL_SWETEST", "/usr/bin/swetest"),
          {"-b" + date, "-ut" + time, QString("-house%1,%2,%3").arg(lon).arg(lat).arg(letter), "-p", "-fPl", "-head",
           "-edir/usr/share/libswe/ephe"});
  p.waitForFinished(-1);
  HouseLines h;
  int found = 0;
  for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
    const QString t = line.simplified();
    const double value = t.section(' ', -1).toDouble();
    if (t.startsWith("house ")) {
      h.cusps[t.section(' ', 1, 1).toInt()] = value;
      ++found;
    } else if (t.startsWith("Ascendant")) {
      h.asc = value;
    } else if (t.startsWith("MC")) {
      h.mc = value;
    } else if (t.startsWith("Vertex")) {
      h.vertex = value;
    } else if (t.startsWith("equat. Asc.")) {
      h.eastPoint = value;
    }
  }
  h.ok = found == 12;
  return h;
}

double HouseAngleDiff(double a, double b)
{
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

struct System {
  char letter;  // the house letter given to the chart
  int code;     // the program's house-system code it maps to
};

}  // namespace

TEST(HousesAgainstSwetest, EverySystemAtEveryLatitude)
{
  SetUpStandardChartOptions();
  const System systems[] = {{'P', 6}, {'K', 3}, {'O', 7}, {'R', 8}, {'C', 1}, {'X', 4}, {'E', 5}, {'W', 11}};
  const double latitudes[] = {0, 30, -30, 50, -50, 65, -65, 67, -67, 75, -75};
  const double jd = JulDayOfDateTime(15, 10, 2024, 6, 45, 10);
  for (const System &s : systems) {
    EXPECT_EQ(HouseCodeOfSweLetter(s.letter), s.code);
    for (double lat : latitudes) {
      const double lon = 12.5;
      Vars.UsedDomification = s.code;
      TAstroEvent chart;
      tcity place;
      place.CityName = "test";
      place.Latitude = lat;
      place.Longitude = lon;
      chart.SetDateAndPlace(place, jd, 0);
      chart.Chart.Date.SetJjulien(jd);
      chart.SetChartKind(107);
      chart.ComputePositions();
      // Meridian houses switch to Placidus beyond 66.3 degrees; whole-sign charts keep
      // equal cusps from the Ascendant and start their houses on the sign boundaries.
      char reference = s.letter;
      if (s.letter == 'X' && std::fabs(lat) > 66.3) reference = 'P';
      if (s.letter == 'W') reference = 'E';
      const HouseLines sw = SwetestHouses("15.10.2024", "06:45:10", lon, lat, reference);
      ASSERT_TRUE(sw.ok) << s.letter << " " << lat;
      for (int i = 1; i <= 12; ++i) {
        EXPECT_LT(HouseAngleDiff(chart.Chart.Cusps[i - 1], sw.cusps[i]), kHouseTolerance)
            << s.letter << " lat " << lat << " cusp " << i;
        EXPECT_LT(HouseAngleDiff(chart.Chart.Points[31 + i].Longitude, sw.cusps[i]), kHouseTolerance);
      }
      EXPECT_LT(HouseAngleDiff(chart.Chart.Points[26].Longitude, sw.eastPoint), kHouseTolerance) << "East point " << lat;
      EXPECT_LT(HouseAngleDiff(chart.Chart.Points[27].Longitude, sw.vertex), kHouseTolerance) << "Vertex " << lat;
      if (s.letter == 'W') {
        const HouseLines whole = SwetestHouses("15.10.2024", "06:45:10", lon, lat, 'W');
        for (int i = 1; i <= 12; ++i)
          EXPECT_LT(HouseAngleDiff(chart.Chart.HouseStarts[i - 1], whole.cusps[i]), kHouseTolerance) << "whole sign " << i;
      }
      if (s.letter == 'E') {
        EXPECT_LT(HouseAngleDiff(chart.Chart.Points[17].Longitude, sw.mc), kHouseTolerance);  // the true Midheaven
        EXPECT_LT(HouseAngleDiff(chart.Chart.HouseStarts[0], sw.cusps[1] - 15.0), kHouseTolerance);
      }
    }
  }
}

// The program's own house computations: topocentric houses by the Polich-Page
// formula (swetest "T"), and its Placidus against the library's.
TEST(HousesAgainstSwetest, OwnComputations)
{
  SetUpStandardChartOptions();
  const double jd = JulDayOfDateTime(1, 1, 2000, 12, 0, 0);
  for (double lat : {0.0, 30.0, -30.0, 50.0, -50.0, 65.0, -65.0}) {
    TAstroEvent chart;
    tcity place;
    place.CityName = "test";
    place.Latitude = lat;
    place.Longitude = 2.35;
    chart.SetDateAndPlace(place, jd, 0);
    chart.Chart.Date.SetJjulien(jd);
    Vars.UsedDomification = 12;
    chart.ComputePositions();
    const HouseLines topo = SwetestHouses("1.1.2000", "12:00:00", 2.35, lat, 'T');
    for (int i = 1; i <= 12; ++i)
      EXPECT_LT(HouseAngleDiff(chart.Chart.Cusps[i - 1], topo.cusps[i]), 1e-4) << "topocentric lat " << lat << " " << i;
    Vars.UsedDomification = 6;
    chart.ComputeDomification(true);
    const HouseLines plac = SwetestHouses("1.1.2000", "12:00:00", 2.35, lat, 'P');
    for (int i = 1; i <= 12; ++i)
      // At the equator the computation stands in 0.000001 radian for the latitude.
      EXPECT_LT(HouseAngleDiff(chart.Chart.Cusps[i - 1], plac.cusps[i]), lat == 0 ? 2e-5 : kHouseTolerance)
          << "own Placidus lat " << lat << " " << i;
  }
}

TEST(Houses, EqualFromPointsAndKeptCusps)
{
  SetUpStandardChartOptions();
  const double jd = JulDayOfDateTime(1, 1, 2000, 12, 0, 0);
  TAstroEvent chart;
  tcity place;
  place.CityName = "test";
  place.Latitude = 40;
  place.Longitude = 2.35;
  chart.SetDateAndPlace(place, jd, 0);
  chart.Chart.Date.SetJjulien(jd);
  Vars.UsedDomification = 2;
  Vars.EGALS_SAVE = 30;  // from 0 degrees Aries
  chart.ComputePositions();
  for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(chart.Chart.Cusps[i], 30.0 * i);
  // The angles stay where horizon and meridian cut the ecliptic (swetest -house2.35,40,P
  // -ut12:00:00 -b1.1.2000: Asc 21.5635164, MC 281.7811996; 1e-3 deg).
  EXPECT_NEAR(chart.Chart.Points[16].Longitude, 21.5635164, 1e-3);
  EXPECT_NEAR(chart.Chart.Points[17].Longitude, 281.7811996, 1e-3);
  Vars.EGALS_SAVE = 0;  // from the Sun
  chart.ComputePositions();
  EXPECT_NEAR(chart.Chart.Cusps[0], chart.Chart.Points[0].Longitude, 1e-12);
  EXPECT_NEAR(chart.Chart.Cusps[3], std::fmod(chart.Chart.Points[0].Longitude + 90, 360), 1e-9);
  // No point chosen (the setting's default): from the Ascendant, swetest's 'E' houses,
  // with the MC at its own place, not on the tenth cusp.
  Vars.EGALS_SAVE = 31;
  chart.ComputePositions();
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(chart.Chart.Cusps[i], std::fmod(21.5635164 + 30.0 * i, 360), 1e-3) << i;
  EXPECT_NEAR(chart.Chart.Points[17].Longitude, 281.7811996, 1e-3);
  EXPECT_NEAR(chart.Chart.Points[41].Longitude, std::fmod(21.5635164 + 270.0, 360), 1e-3);
  // Code 9 keeps the stored cusps and takes the angles from them.
  const auto kept = chart.Chart.Cusps;
  Vars.UsedDomification = 9;
  chart.ComputePositions();
  EXPECT_EQ(chart.Chart.Cusps, kept);
  EXPECT_EQ(chart.Chart.Points[16].Longitude, kept[0]);
  EXPECT_EQ(Vars.UsedDomification, 9);
  // The house system found is stored back even though code 14 was resolved.
  Vars.UsedDomification = 14;
  Vars.DefaultDomif = 8;
  chart.ComputePositions();
  EXPECT_EQ(Vars.UsedDomification, 14);
  Vars.DefaultDomif = 6;
}

// House system 9 on a chart that holds no cusps yet gives it Placidus cusps (and
// the angles, vertex and houses that follow from them), not angles of empty cusps.
TEST(Houses, KeptCuspsOfAChartWithoutCuspsArePlacidus)
{
  SetUpStandardChartOptions();
  const double jd = JulDayOfDateTime(14, 7, 1989, 9, 30, 0);
  tcity place;
  place.CityName = "test";
  place.Latitude = 48.85;
  place.Longitude = 2.35;
  TAstroEvent placidus;
  placidus.SetDateAndPlace(place, jd, 0);
  placidus.Chart.Date.SetJjulien(jd);
  Vars.UsedDomification = 0;
  placidus.Compute();

  TAstroEvent kept;
  kept.SetDateAndPlace(place, jd, 0);
  kept.Chart.Date.SetJjulien(jd);
  ASSERT_FALSE(HasCusps(kept.Chart));
  Vars.UsedDomification = 9;
  kept.Compute();
  EXPECT_TRUE(HasCusps(kept.Chart));
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(kept.Chart.Cusps[i], placidus.Chart.Cusps[i], 1e-9) << i;
  for (int n = 0; n < 44; ++n) {
    if (n == 30 || n == 31) continue;
    EXPECT_TRUE(std::isfinite(kept.Chart.Points[n].Longitude)) << n;
    EXPECT_TRUE(std::isfinite(kept.Chart.Points[n].Declination)) << n;
  }
  for (int n : {16, 17, 15, 26, 27})
    EXPECT_NEAR(kept.Chart.Points[n].Longitude, placidus.Chart.Points[n].Longitude, 1e-9) << n;
  Vars.UsedDomification = 6;
}

// The Vertex is the western crossing of the prime vertical and the ecliptic at every
// latitude, as swetest -house gives it (ascmc[3]); below about 23 degrees the textbook
// formula finds the eastern crossing. Six sidereal times a day, every house system in
// turn (the Vertex does not depend on it). Tolerance 1e-6 degree.
TEST(HousesAgainstSwetest, VertexIsTheWesternPointAtEveryLatitude)
{
  SetUpStandardChartOptions();
  const System systems[] = {{'P', 6}, {'K', 3}, {'O', 7}, {'R', 8}, {'C', 1}, {'X', 4}, {'E', 5}, {'W', 11}};
  const double latitudes[] = {0, 5, -5, 15, -15, 23, -23, 40, -40, 60, -60};
  const int hours[] = {0, 4, 8, 12, 16, 20};
  int k = 0;
  for (const double lat : latitudes) {
    for (const int hour : hours) {
      const System &s = systems[k++ % std::size(systems)];
      const double lon = -73.5 + 11 * k;
      Vars.UsedDomification = s.code;
      TAstroEvent chart;
      tcity place;
      place.CityName = "test";
      place.Latitude = lat;
      place.Longitude = lon;
      const double jd = JulDayOfDateTime(21, 3, 2023, hour, 17, 0);
      chart.SetDateAndPlace(place, jd, 0);
      chart.Chart.Date.SetJjulien(jd);
      chart.SetChartKind(107);
      chart.ComputePositions();
      const HouseLines sw = SwetestHouses("21.3.2023", QString("%1:17:00").arg(hour), lon, lat, 'P');
      ASSERT_TRUE(sw.ok) << lat << " " << hour;
      EXPECT_LT(HouseAngleDiff(chart.Chart.Points[27].Longitude, sw.vertex), kHouseTolerance)
          << "lat " << lat << " " << hour << "h UT, houses " << s.letter;
      EXPECT_EQ(chart.GetLongitude(27), chart.Chart.Points[27].Longitude);
    }
  }
}

// The speculum (kind 102) of a Placidus chart at Paris: every point and cusp seen in the
// mirror of the axis 0° Aries - 0° Libra, 360 - x of swetest's, the cusps numbered back in
// their counter-clockwise order (cusp k takes the mirror of cusp 14 - k; 1 and 7 their own),
// the angles those of cusps 1 and 10. swetest 2.10.03, 1e-6 degree.
TEST(HousesAgainstSwetest, SpeculumMirrorsPointsAndCusps)
{
  SetUpStandardChartOptions();
  Vars.UsedDomification = 6;
  Vars.NatalDomif = true;  // a derived chart's natal-houses setting does not reach the speculum
  const double jd = JulDayOfDateTime(15, 10, 2024, 6, 45, 10);
  TAstroEvent chart;
  tcity place;
  place.CityName = "Paris";
  place.Latitude = 48.8566;
  place.Longitude = 2.3522;
  chart.SetDateAndPlace(place, jd, 0);
  chart.Chart.Date.SetJjulien(jd);
  chart.SetChartKind(107);
  chart.ComputePositions();
  const HouseLines sw = SwetestHouses("15.10.2024", "06:45:10", place.Longitude, place.Latitude, 'P');
  ASSERT_TRUE(sw.ok);
  const double sun = SwetestLongitude('0', jd), moon = SwetestLongitude('1', jd), mars = SwetestLongitude('4', jd);
  chart.TransformToSpeculum();
  Vars.NatalDomif = false;
  EXPECT_EQ(chart.Chart.Kind, 102);
  EXPECT_TRUE(chart.Chart.IsDerived);
  auto mirror = [](double x) { return std::fmod(360.0 - x, 360.0); };
  EXPECT_LT(HouseAngleDiff(chart.Chart.Points[0].Longitude, mirror(sun)), kHouseTolerance);
  EXPECT_LT(HouseAngleDiff(chart.Chart.Points[1].Longitude, mirror(moon)), kHouseTolerance);
  EXPECT_LT(HouseAngleDiff(chart.Chart.Points[4].Longitude, mirror(mars)), kHouseTolerance);
  for (int k = 1; k <= 12; ++k) {
    const int from = k == 1 || k == 7 ? k : 14 - k;
    EXPECT_LT(HouseAngleDiff(chart.Chart.Cusps[k - 1], mirror(sw.cusps[from])), kHouseTolerance) << "cusp " << k;
    EXPECT_LT(HouseAngleDiff(chart.Chart.Points[31 + k].Longitude, chart.Chart.Cusps[k - 1]), 1e-9) << "cusp " << k;
  }
  EXPECT_LT(HouseAngleDiff(chart.Chart.Points[16].Longitude, mirror(sw.asc)), kHouseTolerance);
  EXPECT_LT(HouseAngleDiff(chart.Chart.Points[17].Longitude, mirror(sw.cusps[4])), kHouseTolerance);
  // The houses follow each other counter-clockwise from the Ascendant, as in any chart.
  for (int k = 1; k <= 12; ++k) {
    const double arc = std::fmod(chart.Chart.Cusps[k % 12] - chart.Chart.Cusps[k - 1] + 360.0, 360.0);
    EXPECT_GT(arc, 0.0) << k;
    EXPECT_LT(arc, 180.0) << k;
  }
}
