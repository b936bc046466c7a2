#include <gtest/gtest.h>

#include <cmath>

#include "calculators/SkyEvents.h"
#include "foundation/Language.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartSetup.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

#include "../shared/swetest_run.h"


namespace {

void PlaceChart(TAstroEvent &chart, double jd, double lat, double lon)
{
  tcity place;
  place.CityName = "test";
  place.Latitude = lat;
  place.Longitude = lon;
  chart.SetDateAndPlace(place, jd, 0);
  chart.Chart.Date.SetJjulien(jd);
  chart.Chart.Kind = 107;
}

}  // namespace

// Eclipses of 2024, greatest eclipse in Universal Time from the NASA eclipse
// catalogue (F. Espenak): solar 8 April 18:17 TD and 2 October 18:45 TD, lunar
// 25 March 07:13 TD and 18 September 02:44 TD; delta T 69 s. Tolerance 2 minutes.
TEST(SkyEvents, EclipsesOf2024)
{
  SetUpStandardChartOptions();
  TAstroEvent chart;
  PlaceChart(chart, JulDayOfDateTime(1, 1, 2024, 12, 0, 0), 32.78, -96.8);  // Dallas, on the April path
  std::vector<TEclipseEntry> solar, lunar;
  ASSERT_EQ(SolarEclipseSearch(chart, 2024, solar), 2);
  ASSERT_EQ(LunarEclipseSearch(chart, 2024, lunar), 2);
  const double td = 69.0 / 86400.0, tolerance = 2.0 / 1440.0;
  EXPECT_NEAR(solar[0].JulDay, JulDayOfDateTime(8, 4, 2024, 18, 17, 0) - td, tolerance);
  EXPECT_NEAR(solar[1].JulDay, JulDayOfDateTime(2, 10, 2024, 18, 45, 0) - td, tolerance);
  EXPECT_NEAR(lunar[0].JulDay, JulDayOfDateTime(25, 3, 2024, 7, 13, 0) - td, tolerance);
  EXPECT_NEAR(lunar[1].JulDay, JulDayOfDateTime(18, 9, 2024, 2, 44, 0) - td, tolerance);
  // At the moment of greatest eclipse the Moon covers 70 % of the Sun in Dallas
  // (totality there comes 25 minutes later); the October eclipse is not seen there.
  EXPECT_GT(solar[0].Magnitude, 0.6);
  EXPECT_LT(solar[0].Magnitude, 0.8);
  EXPECT_EQ(solar[1].Magnitude, 0.0);
  // The March eclipse is penumbral: its penumbral magnitude (NASA 0.9577; swetest -lunecl
  // -b1.1.2024: 0.0000/0.9560, umbral/penumbral); September's partial, umbral (0.085).
  EXPECT_NEAR(lunar[0].Magnitude, 0.956, 0.005);
  EXPECT_NEAR(lunar[1].Magnitude, 0.085, 0.005);
}

TEST(SkyEvents, DayRulerAndPlanetaryHours)
{
  SetUpStandardChartOptions();
  TAstroEvent chart;
  // Monday 14 October 2024 in Paris, 01:00 UT: before sunrise, still Sunday's Sun.
  PlaceChart(chart, JulDayOfDateTime(14, 10, 2024, 1, 0, 0), 48.85, 2.35);
  EXPECT_EQ(ChartDayRuler(chart), 0);
  PlaceChart(chart, JulDayOfDateTime(14, 10, 2024, 12, 0, 0), 48.85, 2.35);
  EXPECT_EQ(ChartDayRuler(chart), 1);
  // Tuesday: Mars rules the first hour, then the Sun, Venus, Mercury, the Moon, Saturn...
  PlaceChart(chart, JulDayOfDateTime(15, 10, 2024, 12, 0, 0), 48.85, 2.35);
  ComputePlanetaryHours(chart);
  const TArrayPlanetaryH &h = chart.Chart.PlanetaryHours;
  ASSERT_EQ(h.size(), 38u);
  const int expected[8] = {4, 0, 3, 2, 1, 6, 5, 4};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(h[i].Planet, expected[i]) << i;
  EXPECT_EQ(h[12].Planet, 6);  // the first night hour: Saturn
  // Sunrise in Paris that day 08:14 and sunset 19:00 local time (UT + 2), as the
  // almanacs give them to the minute; tolerance 3 minutes.
  EXPECT_NEAR(h[0].JulDay, JulDayOfDateTime(15, 10, 2024, 6, 14, 0), 3.0 / 1440);
  EXPECT_NEAR(h[12].JulDay, JulDayOfDateTime(15, 10, 2024, 17, 0, 0), 3.0 / 1440);
  EXPECT_NEAR(h[6].JulDay - h[5].JulDay, (h[12].JulDay - h[0].JulDay) / 12, 1e-9);
  EXPECT_EQ(DayRulerOfJulianDay(JulDayOfDateTime(19, 10, 2024, 12, 0, 0)), 6);  // Saturday
}

// The first day and night hours start at sunrise and sunset as the rising tables give
// them (upper limb, refraction at 1000 hPa and 14 degrees C), for places east, near and
// west of Greenwich, at both solstices and in autumn, one of them near the polar
// circle. swetest 2.10.03:
//   swetest -rise -b<date> -ut0:00 -p0 -geopos<lon>,<lat>,0 -at1000,14
// gives the first sunrise and sunset after 0h UT to a tenth of a second; tolerance 2 s.
TEST(SkyEvents, PlanetaryHoursStartAtSunriseAndSunset)
{
  SetUpStandardChartOptions();
  struct Case {
    const char *place;
    double lat, lon;
    int day, month, year;
  };
  const Case cases[] = {{"Paris", 48.8566, 2.3522, 15, 10, 2024},         {"Delhi", 28.6139, 77.209, 15, 10, 2024},
                        {"Buenos Aires", -34.6037, -58.3816, 15, 10, 2024}, {"Paris", 48.8566, 2.3522, 21, 6, 2024},
                        {"Buenos Aires", -34.6037, -58.3816, 21, 6, 2024},  {"Reykjavik", 64.1466, -21.9426, 21, 12, 2024},
                        {"Delhi", 28.6139, 77.209, 1, 1, 1990}};
  for (const Case &c : cases) {
    const QList<double> events = SwetestSunEvents(swe_julday(c.year, c.month, c.day, 0, SE_GREG_CAL), c.lon, c.lat, 1);
    ASSERT_GE(events.size(), 2) << c.place << ' ' << c.month;
    TAstroEvent chart;
    PlaceChart(chart, JulDayOfDateTime(c.day, c.month, c.year, 12, 0, 0), c.lat, c.lon);
    ComputePlanetaryHours(chart);
    const TArrayPlanetaryH &h = chart.Chart.PlanetaryHours;
    EXPECT_NEAR(h[0].JulDay, events[0], 2.0 / 86400) << c.place << ' ' << c.month;
    EXPECT_NEAR(h[12].JulDay, events[1], 2.0 / 86400) << c.place << ' ' << c.month;
  }
}

TEST(SkyEvents, RisingsAndHourTables)
{
  SetUpStandardChartOptions();
  TAstroEvent chart;
  PlaceChart(chart, JulDayOfDateTime(15, 10, 2024, 12, 0, 0), 48.85, 2.35);
  std::vector<TRiseSetRow> rows;
  const int last = PlanetRiseSetTimes(chart, rows);
  ASSERT_EQ(last, static_cast<int>(rows.size()) - 1);
  ASSERT_GE(rows.size(), 4u);
  // The Sun first: rising, setting, upper and lower culmination, each in its own column.
  EXPECT_EQ(rows[0].Point, 0);
  EXPECT_NEAR(rows[0].Rising, JulDayOfDateTime(15, 10, 2024, 6, 14, 0), 3.0 / 1440);
  EXPECT_EQ(rows[0].Setting, 0.0);
  EXPECT_NEAR(rows[1].Setting, JulDayOfDateTime(15, 10, 2024, 17, 0, 0), 3.0 / 1440);
  // Rows carry the body's name and the clock time of the place (here a place without a
  // zone: Universal Time).
  EXPECT_FALSE(rows[0].Name.isEmpty());
  EXPECT_TRUE(rows[0].DateTimeText.contains(QStringLiteral("06:11"))) << rows[0].DateTimeText.toStdString();

  TArrayPlanetaryH hours(6);
  const double starts[6] = {5.0, 0.0, 3.0, 3.00001, 1.0, 9.0};
  for (int i = 0; i < 6; ++i) hours[i].JulDay = starts[i];
  CleanPlanetaryHours(hours, 0);
  // Zeros gone, sorted, near-duplicates dropped; the last entry is never examined.
  ASSERT_EQ(hours.size(), 4u);
  EXPECT_EQ(hours[0].JulDay, 1.0);
  EXPECT_EQ(hours[1].JulDay, 3.0);
  EXPECT_EQ(hours[2].JulDay, 5.0);
  EXPECT_EQ(hours[3].JulDay, 9.0);
}

// A fixed star of the chart's table, asked by its catalogue name whatever its display name.
// swetest 2.10.03: swetest -rise (and -metr) -b15.10.2024 -ut00:00 -pf -xfAldebaran
// -geopos2.35,48.85,0 -at1000,14: set 10:13:32.0, rise 19:25:21.9, upper culmination 02:51:24.9,
// lower culmination 14:49:26.9 UT. Tolerance 1 s.
TEST(SkyEvents, RisingsOfTheChartsStars)
{
  SetUpStandardChartOptions();
  SetLanguage(LangFrench);
  Vars.StarsOrbInMn = 0;
  TAstroEvent chart;
  PlaceChart(chart, JulDayOfDateTime(15, 10, 2024, 12, 0, 0), 48.85, 2.35);
  TRecStar aldebaran;
  aldebaran.Name = QStringLiteral("Aldébaran|Aldebaran|");
  aldebaran.SweName = ",alTau";
  chart.StarComputation.AddStar(aldebaran);
  std::vector<TRiseSetRow> rows;
  ASSERT_EQ(RiseSetTimes(chart, rows), 3);
  const double second = 1.0 / 86400;
  EXPECT_NEAR(rows[0].Rising, JulDayOfDateTime(15, 10, 2024, 19, 25, 21) + 0.9 * second, second);
  EXPECT_NEAR(rows[1].Setting, JulDayOfDateTime(15, 10, 2024, 10, 13, 32), second);
  EXPECT_NEAR(rows[2].UpperCulmination, JulDayOfDateTime(15, 10, 2024, 2, 51, 24) + 0.9 * second, second);
  EXPECT_NEAR(rows[3].LowerCulmination, JulDayOfDateTime(15, 10, 2024, 14, 49, 26) + 0.9 * second, second);
  for (const TRiseSetRow &r : rows) EXPECT_EQ(r.Name, QStringLiteral("Aldébaran"));
}
