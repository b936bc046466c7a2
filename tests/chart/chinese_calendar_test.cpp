#include <gtest/gtest.h>

#include <cmath>

#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/ChineseCalendar.h"
#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

namespace {

// A chart at a civil date and time of a place whose clock runs `zone` hours ahead of UT.
class Chinese : public ::testing::Test {
 protected:
  void SetUp() override { SetUpStandardChartOptions(); }
  void TearDown() override { SetUpStandardChartOptions(); }
  TChinesePillars At(int day, int month, int year, int hour, int minute, double longitude, double zone)
  {
    tcity place;
    place.CityName = "test";
    place.Longitude = longitude;
    place.Latitude = 30;
    const double civil = JulDayOfDateTime(day, month, year, hour, minute, 0);
    chart.SetDateAndPlace(place, civil, -zone);
    chart.Chart.Date.SetJjulien(GetLocalJulDay(chart.Chart.Date));
    TChinesePillars p;
    chart.ChinesePillars(p);
    return p;
  }
  TAstroEvent chart;
};

}  // namespace

// Published dates of the Chinese new year: Hong Kong Observatory, Gregorian-Lunar
// Calendar Conversion Table (1901-2100), and H. Aslaksen, "The Mathematics of the
// Chinese Calendar" (1900). 1985 has its new moon on the day of the winter solstice in
// China (so the new year is the third new moon counted by the instant); 2025 has its new
// moon at 12:36 UT, after 0h on the day itself.
TEST_F(Chinese, NewYearDaysMatchPublishedDates)
{
  struct Case {
    int year, month, day;
  };
  const Case cases[] = {
      {1900, 1, 31}, {1912, 2, 18}, {1950, 2, 17}, {1958, 2, 18}, {1960, 1, 28}, {1966, 1, 21},
      {1984, 2, 2},  {1985, 2, 20}, {1990, 1, 27}, {1996, 2, 19}, {2000, 2, 5},  {2001, 1, 24},
      {2004, 1, 22}, {2006, 1, 29}, {2012, 1, 23}, {2015, 2, 19}, {2017, 1, 28}, {2020, 1, 25},
      {2021, 2, 12}, {2023, 1, 22}, {2024, 2, 10}, {2025, 1, 29}, {2026, 2, 17},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ChineseNewYearDay(c.year), JulDayOf(c.day, c.month, c.year)) << c.year;
}

// 1984 is Jia-Zi, the Rat, first of the sexagenary cycle; the day before its new year
// still belongs to Gui-Hai (1983, the Pig, 60th). A birth on the new year's morning is in
// the new year (0h of the day counts, not noon), and so is one on 29 January 2025 before
// that day's new moon. 1900 and 1960 are Geng-Zi (37th).
TEST_F(Chinese, YearAndCycleTurnAtTheNewYear)
{
  struct Case {
    int day, month, year, hour;
    int yearIndex, cycleIndex;
  };
  const Case cases[] = {
      {1, 2, 1984, 23, 11, 60},  {2, 2, 1984, 6, 0, 1},    {15, 6, 1984, 12, 0, 1},
      {28, 1, 2025, 22, 4, 41},  {29, 1, 2025, 10, 5, 42}, {1, 3, 1900, 12, 0, 37},
      {27, 1, 1960, 12, 11, 36}, {28, 1, 1960, 12, 0, 37},
  };
  for (const Case &c : cases) {
    const TChinesePillars p = At(c.day, c.month, c.year, c.hour, 0, 116.4, 8);
    EXPECT_EQ(p.YearIndex, c.yearIndex) << c.day << "/" << c.month << "/" << c.year;
    EXPECT_EQ(p.CycleIndex, c.cycleIndex) << c.day << "/" << c.month << "/" << c.year;
  }
}

// Day branches: Chinese almanacs give 1 January 2000 as a wu-wu day (branch 6, the Horse)
// and 15 August 1958 as a jia-zi day (branch 0); one branch further each day.
TEST_F(Chinese, DayBranchFollowsTheSexagenaryDays)
{
  EXPECT_EQ(At(1, 1, 2000, 12, 0, 0, 0).DayIndex, 6);
  EXPECT_EQ(At(2, 1, 2000, 12, 0, 0, 0).DayIndex, 7);
  EXPECT_EQ(At(7, 1, 2000, 12, 0, 0, 0).DayIndex, 0);
  EXPECT_EQ(At(15, 8, 1958, 12, 0, 0, 0).DayIndex, 0);
}

TEST(ChineseHours, BranchTable)
{
  const int expected[24] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 0};
  for (int h = 0; h < 24; ++h) EXPECT_EQ(ChineseHourBranch(h), expected[h]) << h;
}

// Clock hours: China's hour is UTC+8; the local hour is the place's clock.
TEST_F(Chinese, ClockHours)
{
  Vars.UseSolarHoursChina = false;
  // 12:00 in New York (UTC-5) is 01:00 the next day in China.
  const TChinesePillars p = At(10, 1, 2000, 12, 0, -74.0, -5);
  EXPECT_EQ(p.LocalHour, 6);
  EXPECT_EQ(p.ChinaHour, 1);
  // 23:30 and 00:30 are both the Rat.
  EXPECT_EQ(At(10, 1, 2000, 23, 30, 116.4, 8).LocalHour, 0);
  EXPECT_EQ(At(11, 1, 2000, 0, 30, 116.4, 8).LocalHour, 0);
}

// Solar hours are the apparent solar time of the place (and of 116.25 degrees east for
// China): the inverse of TrueSolarToUtHours. At 12:00 EST in New York on 10 January it
// is 12:04 mean time, 11:56 apparent (equation of time -7.5 min): the Horse.
TEST_F(Chinese, SolarHours)
{
  const double jd = JulDayOfDateTime(10, 1, 2000, 17, 0, 0);
  for (double longitude : {-74.0, 2.35, 116.25}) {
    const double solar = ApparentSolarHours(jd, longitude);
    EXPECT_NEAR(TrueSolarToUtHours(jd, longitude, solar), 17.0, 1e-6) << longitude;
  }
  Vars.UseSolarHoursChina = true;
  const TChinesePillars p = At(10, 1, 2000, 12, 0, -74.0, -5);
  EXPECT_EQ(p.LocalHour, 6);
  // 17:00 UT is 00:45 mean time at 116.25 E, 00:37 apparent: still the Rat.
  EXPECT_EQ(p.ChinaHour, 0);
  // 13:00 in Beijing on 11 February is 12:46 mean time, 12:31 apparent (equation of time
  // -14 min): the Horse, where the clock gives the Goat.
  EXPECT_EQ(At(11, 2, 2000, 13, 0, 116.4, 8).LocalHour, 6);
  Vars.UseSolarHoursChina = false;
  EXPECT_EQ(At(11, 2, 2000, 13, 0, 116.4, 8).LocalHour, 7);
}
