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

// The Julian day number of a Gregorian date by the integer formula of Fliegel and Van
// Flandern (Communications of the ACM 11, 1968), written here apart from the program.
long long JulianDayNumber(int y, int m, int d)
{
  const long long a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

// The sexagenary count of days: one step a day, anchored on a published date: Chinese
// almanacs print 1 January 2000 (Julian day number 2451545) as wu-wu, the 55th day of the
// cycle (index 54 from jia-zi = 0); 15 August 1958 is jia-zi. The branch is the index
// modulo 12 (0 the Rat), the stem the index modulo 10.
TEST_F(Chinese, DayIndexIsTheSexagenaryCountOfTheJulianDayNumber)
{
  struct Case {
    int y, m, d;
  };
  const Case cases[] = {{2000, 1, 1},  {1999, 12, 31}, {1958, 8, 15}, {1900, 1, 1},
                        {1984, 2, 2},  {2024, 2, 10},  {1582, 10, 15}, {2100, 12, 31}};
  for (const Case &c : cases) {
    const long long n = JulianDayNumber(c.y, c.m, c.d);
    const int expected = static_cast<int>(((n - 2451545 + 54) % 60 + 60) % 60);
    EXPECT_EQ(SexagenaryDayIndex(JulDayOf(c.d, c.m, c.y)), expected) << c.y << "-" << c.m << "-" << c.d;
    // Any moment of the civil date counts the same day.
    EXPECT_EQ(SexagenaryDayIndex(JulDayOfDateTime(c.d, c.m, c.y, 23, 59, 0)), expected);
  }
  EXPECT_EQ(SexagenaryDayIndex(JulDayOf(1, 1, 2000)), 54);
  EXPECT_EQ(SexagenaryDayIndex(JulDayOf(15, 8, 1958)), 0);
}

// The day pillar counts the civil date at the birthplace, whatever the UT date: Tokyo
// (UT + 9) on 1 January 2000 at 00:30 is 31 December 1999 in UT, a wu-wu day all the same
// (branch 6, the Horse); New York (UT - 5) on 31 December 1999 at 22:00 is 1 January in
// UT and a ding-si day (index 53, branch 5, the Snake); 23:30 in Beijing is still the day of
// its date (the day begins at midnight).
TEST_F(Chinese, DayBranchFollowsTheCivilDateAtThePlace)
{
  EXPECT_EQ(At(1, 1, 2000, 0, 30, 139.69, 9).DayIndex, 6);
  EXPECT_EQ(At(31, 12, 1999, 22, 0, -74.0, -5).DayIndex, 5);
  EXPECT_EQ(At(1, 1, 2000, 12, 0, 0, 0).DayIndex, 6);
  EXPECT_EQ(At(2, 1, 2000, 12, 0, 0, 0).DayIndex, 7);
  EXPECT_EQ(At(7, 1, 2000, 12, 0, 0, 0).DayIndex, 0);
  EXPECT_EQ(At(15, 8, 1958, 12, 0, 0, 0).DayIndex, 0);
  EXPECT_EQ(At(15, 8, 1958, 23, 30, 116.4, 8).DayIndex, 0);
  EXPECT_EQ(At(16, 8, 1958, 0, 30, 116.4, 8).DayIndex, 1);
}

// The month turns when the Sun reaches a principal solar term. swetest 2.10.03 (-p0 -fl):
// the Sun at 314.9997298 on 4 February 2000 at 12:40 UT and 315.0004343 at 12:41 (Lichun,
// the Tiger's month); at 284.9997335 on 5 January 2024 at 20:49 UT and 285.0004414 at 20:50
// (Xiaohan, the Ox's month). Births ten minutes either side, in Beijing (UT + 8) and in New
// York (UT - 5); the mean months of the old reckoning put the Tiger's month days off.
TEST_F(Chinese, MonthBranchTurnsAtTheSolarTerm)
{
  struct Case {
    int day, month, year, hour, minute;
    double longitude, zone;
    int branch;
  };
  const Case cases[] = {
      {4, 2, 2000, 20, 30, 116.4, 8, 1},  {4, 2, 2000, 20, 51, 116.4, 8, 2},
      {5, 1, 2024, 15, 39, -74.0, -5, 0}, {5, 1, 2024, 16, 0, -74.0, -5, 1},
      {15, 3, 2000, 12, 0, 116.4, 8, 3},  {10, 12, 2024, 12, 0, -74.0, -5, 0},
  };
  for (const Case &c : cases) {
    const TChinesePillars p = At(c.day, c.month, c.year, c.hour, c.minute, c.longitude, c.zone);
    EXPECT_EQ(p.MonthIndex, c.branch) << c.day << "/" << c.month << "/" << c.year << " " << c.hour << ":" << c.minute;
  }
  // The term that opened the month, to the minute: 315 degrees on 4 February 2000 between
  // 12:40 and 12:41 UT.
  const TChinesePillars p = At(4, 2, 2000, 20, 51, 116.4, 8);
  EXPECT_NEAR(p.MonthTermLongitude, 315.0, 1e-9);
  EXPECT_GT(p.MonthStart, JulDayOfDateTime(4, 2, 2000, 12, 40, 0));
  EXPECT_LT(p.MonthStart, JulDayOfDateTime(4, 2, 2000, 12, 41, 0));
  EXPECT_NEAR(SolarTermMoment(285.0, JulDayOf(5, 1, 2024)), JulDayOfDateTime(5, 1, 2024, 20, 49, 30), 30.0 / 86400);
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
