// Planetary days, hours and the rulers of the moment at places whose clocks are far from
// UT, west and east of Greenwich, in both hemispheres, and beyond the polar circle.
// Sunrises and sunsets come from swetest 2.10.03, run here:
//   swetest -rise -b<date> -ut<local midnight in UT> -p0 -geopos<lon>,<lat>,0 -at1000,14 -n2
// (the Sun's upper limb, refraction at 1000 hPa and 14 °C); tolerance 2 s. The hours are
// laid out by hand from them: twelve equal hours from sunrise to sunset and twelve from
// sunset to the next sunrise, ruled in the Chaldean order Saturn, Jupiter, Mars, Sun,
// Venus, Mercury, Moon from the ruler of the weekday of the sunrise's civil date.
#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "chart/PlanetaryHours.h"
#include "foundation/DatedPlace.h"

#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"

#include <gtest/gtest.h>
#include <swephexp.h>

namespace {

using RulersOfTheMoment = TStandardChartTest;

// The Chaldean order and the weekday rulers from Sunday, as the tables of the tradition
// give them.
constexpr int kChaldean[7] = {6, 5, 4, 0, 3, 2, 1};
constexpr int kWeekdayRuler[7] = {0, 1, 4, 2, 5, 3, 6};

struct Place {
  const char* name;
  double lat, lon;
};
const Place kTokyo{"Tokyo", 35.6895, 139.6917};
const Place kNewYork{"New York", 40.7128, -74.006};
const Place kLosAngeles{"Los Angeles", 34.0522, -118.2437};
const Place kSydney{"Sydney", -33.8688, 151.2093};
const Place kAuckland{"Auckland", -36.8485, 174.7633};
const Place kBuenosAires{"Buenos Aires", -34.6037, -58.3816};
const Place kTromso{"Tromsø", 69.6492, 18.9553};

// A date at a place whose clock reads UT minus `zoneHours` (hours added to the clock
// give UT: New York 5 in winter, Tokyo -9), at the civil moment given.
TTrueDate DateAt(const Place& p, double zoneHours, int y, int m, int d, double hour) {
  TAstroEvent ev;
  const double civil = swe_julday(y, m, d, hour, SE_GREG_CAL);
  ev.SetDateAndPlace(TestPlace(QString::fromUtf8(p.name), p.lat, p.lon), civil, zoneHours);
  ev.Chart.Date.SetJjulien(civil + zoneHours / 24.0);
  return ev.Chart.Date;
}

int WeekdayRuler(int y, int m, int d) {
  return kWeekdayRuler[int(std::floor(swe_julday(y, m, d, 0, SE_GREG_CAL) + 1.5)) % 7];
}

}  // namespace

// The planetary day of a civil date: the sunrise after the local midnight, the sunset
// after it, the next sunrise after that. In each case the sunrise or the sunset falls on
// another UT date than the civil one, where a search from 0 h UT finds the wrong events.
TEST_F(RulersOfTheMoment, CivilDaysAgreeWithSwetest) {
  swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
  struct Case {
    const Place& place;
    double zone;
    int y, m, d;
  };
  const Case cases[] = {
      {kNewYork, 5, 2024, 1, 15},     {kLosAngeles, 8, 2023, 12, 31}, {kLosAngeles, 7, 2024, 6, 21},
      {kTokyo, -9, 2024, 10, 14},     {kSydney, -11, 2024, 1, 15},    {kSydney, -10, 2024, 6, 21},
      {kAuckland, -12, 2024, 7, 1},   {kBuenosAires, 3, 2024, 6, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.place.name) + " " + std::to_string(c.d) + "/" + std::to_string(c.m));
    const TTrueDate date = DateAt(c.place, c.zone, c.y, c.m, c.d, 12.0);
    const double midnightUt = swe_julday(c.y, c.m, c.d, 0, SE_GREG_CAL) + c.zone / 24.0;
    const QList<double> sw = SwetestSunEvents(midnightUt, c.place.lon, c.place.lat);
    ASSERT_GE(sw.size(), 3);
    const TPlanetaryDay day = PlanetaryDayOfCivilDate(date, swe_julday(c.y, c.m, c.d, 12.0, SE_GREG_CAL));
    ASSERT_TRUE(day.HasHours());
    EXPECT_NEAR(day.Sunrise, sw[0], 2.0 / 86400);
    EXPECT_NEAR(day.Sunset, sw[1], 2.0 / 86400);
    EXPECT_NEAR(day.NextSunrise, sw[2], 2.0 / 86400);
    EXPECT_EQ(day.DayRuler, WeekdayRuler(c.y, c.m, c.d));
    // The hours by hand from swetest's three moments.
    const int first = int(std::find(kChaldean, kChaldean + 7, day.DayRuler) - kChaldean);
    for (int h = 0; h < 24; ++h) {
      const double start = h < 12 ? sw[0] + h * (sw[1] - sw[0]) / 12 : sw[1] + (h - 12) * (sw[2] - sw[1]) / 12;
      EXPECT_NEAR(day.HourStart(h), start, 2.0 / 86400) << h;
      EXPECT_GT(day.HourStart(h), h == 0 ? midnightUt : day.HourStart(h - 1)) << h;
      EXPECT_EQ(day.HourRuler(h), kChaldean[(first + h) % 7]) << h;
    }
  }
}

// Beyond the polar circle at the solstices swetest finds neither sunrise nor sunset: the
// day has no hours and says which way the Sun is; the day's ruler is still the weekday's.
TEST_F(RulersOfTheMoment, PolarDayAndPolarNightHaveNoHours) {
  swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
  struct Case {
    int m, d;
    TSunDay status;
  };
  const Case cases[] = {{6, 21, TSunDay::NoSunset}, {12, 21, TSunDay::NoSunrise}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m);
    const double midnightUt = swe_julday(2024, c.m, c.d, 0, SE_GREG_CAL) - (c.m == 6 ? 2 : 1) / 24.0;
    EXPECT_TRUE(SwetestSunEvents(midnightUt, kTromso.lon, kTromso.lat).isEmpty());
    const TTrueDate date = DateAt(kTromso, c.m == 6 ? -2 : -1, 2024, c.m, c.d, 12.0);
    const TPlanetaryDay day = PlanetaryDayOfCivilDate(date, swe_julday(2024, c.m, c.d, 12.0, SE_GREG_CAL));
    EXPECT_EQ(day.Status, c.status);
    EXPECT_EQ(day.DayRuler, WeekdayRuler(2024, c.m, c.d));
    const double noon = swe_julday(2024, c.m, c.d, 12.0, SE_GREG_CAL) + (c.m == 6 ? -2 : -1) / 24.0;
    EXPECT_EQ(PlanetaryHourRulerAt(date, noon), 31);
    EXPECT_EQ(DayRulerAtSunrise(date, noon), WeekdayRuler(2024, c.m, c.d));
    TAstroEvent ev;
    ComputeChartAt(ev, date.Place, noon, 107, c.m == 6 ? -2 : -1);
    EXPECT_FALSE(ComputePlanetaryHours(ev).HasHours());
    for (int h = 0; h < 24; ++h) EXPECT_EQ(ev.Chart.PlanetaryHours[size_t(h)].JulDay, 0.0);
    EXPECT_EQ(PlanetaryHourRuler(ev), 31);
    EXPECT_FALSE(SunDayText(c.status).isEmpty());
  }
}

// The ruler of the hour at twelve moments, worked by hand from swetest's sunrises and
// sunsets (UT; the clock times in brackets):
//   Tokyo, 13-14 Oct 2024: rise 12.10 20:46:03 (13.10 05:46), set 13.10 08:08:17 (17:08),
//     next rise 13.10 20:46:55 (14.10 05:46:55), set 14.10 08:06:58, rise 14.10 20:47:46;
//   New York, 14-15 Jan 2024: rise 14.01 12:18:32 (07:18), set 21:51:41 (16:51), rise
//     15.01 12:18:09 (07:18:09), set 21:52:47, rise 16.01 12:17:44;
//   Los Angeles, 31 Dec 2023: rise 31.12 14:58:20 (06:58), set 01.01 00:53:42 (16:53),
//     rise 01.01 14:58:33;
//   Sydney, 14-15 Jan 2024: rise 13.01 18:58:07 (14.01 05:58), set 14.01 09:09:17 (20:09),
//     rise 14.01 18:59:03 (15.01 05:59:03), set 15.01 09:09:04, rise 15.01 19:00:00;
//   Auckland, 30 Jun 2024: rise 29.06 19:34:44 (30.06 07:34), set 30.06 05:14:37 (17:14),
//     rise 30.06 19:34:42 (01.07 07:34:42);
//   Buenos Aires, 20-21 Jun 2024: rise 20.06 11:00:19 (08:00), set 20:50:12 (17:50), rise
//     21.06 11:00:32 (08:00:32), set 20:50:25, rise 22.06 11:00:44.
// Every moment stands at least 5 minutes from the boundary of its hour.
TEST_F(RulersOfTheMoment, HourRulersOfTwelveMoments) {
  swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
  struct Case {
    const char* label;
    const Place& place;
    double zone;
    int y, m, d;
    double clock;    // civil hours
    int day, hour;  // chart points: 0 Sun, 1 Moon, 2 Mercury, 3 Venus, 4 Mars, 5 Jupiter, 6 Saturn
  };
  const Case cases[] = {
      // Monday 14 October, 05:45 before sunrise: Sunday's last (24th) hour, Mercury's.
      {"Tokyo last night hour", kTokyo, -9, 2024, 10, 14, 5.75, 0, 2},
      // 00:40 on Monday: Sunday's 20th hour (the 8th of the night), Jupiter's.
      {"Tokyo after midnight", kTokyo, -9, 2024, 10, 14, 0.6667, 0, 5},
      // 23:54 on Monday: Monday's 19th hour, the Sun's.
      {"Tokyo late evening", kTokyo, -9, 2024, 10, 14, 23.9, 1, 0},
      // Monday 15 January, 06:54 before sunrise: Sunday's last hour, Mercury's.
      {"New York last night hour", kNewYork, 5, 2024, 1, 15, 6.9, 0, 2},
      // 00:15 on Monday: Sunday's 19th hour, Saturn's.
      {"New York after midnight", kNewYork, 5, 2024, 1, 15, 0.25, 0, 6},
      // 19:00 on Monday: Monday's 14th hour, Mercury's.
      {"New York evening", kNewYork, 5, 2024, 1, 15, 19.0, 1, 2},
      // Sunday 31 December 23:30, already 1 January in UT: Sunday's 18th hour, the Moon's.
      {"Los Angeles before midnight", kLosAngeles, 8, 2023, 12, 31, 23.5, 0, 1},
      // Monday 15 January, 05:30 before sunrise: Sunday's last hour, Mercury's.
      {"Sydney last night hour", kSydney, -11, 2024, 1, 15, 5.5, 0, 2},
      // Noon on Monday: its 6th hour, Venus's.
      {"Sydney noon", kSydney, -11, 2024, 1, 15, 12.0, 1, 3},
      // Monday 1 July 00:30, still 30 June in UT: Sunday's 19th hour, Saturn's.
      {"Auckland after midnight", kAuckland, -12, 2024, 7, 1, 0.5, 0, 6},
      // Friday 21 June 07:45 before sunrise: Thursday's last hour, the Sun's.
      {"Buenos Aires last night hour", kBuenosAires, 3, 2024, 6, 21, 7.75, 5, 0},
      // 21:00 on Friday, already Saturday in UT: Friday's 15th hour, Venus's.
      {"Buenos Aires evening", kBuenosAires, 3, 2024, 6, 21, 21.0, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const TTrueDate date = DateAt(c.place, c.zone, c.y, c.m, c.d, c.clock);
    const double ut = swe_julday(c.y, c.m, c.d, c.clock, SE_GREG_CAL) + c.zone / 24.0;
    EXPECT_EQ(DayRulerAtSunrise(date, ut), c.day);
    EXPECT_EQ(PlanetaryHourRulerAt(date, ut), c.hour);
    // The chart of that moment answers the same everywhere it is asked.
    TAstroEvent ev;
    ComputeChartAt(ev, date.Place, ut, 107, c.zone);
    EXPECT_EQ(PlanetaryHourRuler(ev), c.hour);
    EXPECT_EQ(LastDayRuler(), c.day);
    EXPECT_EQ(ChartDayRuler(ev), c.day);
    const TMomentRulers r = MomentRulers(ev);
    EXPECT_EQ(r.Day, c.day);
    EXPECT_EQ(r.Hour, c.hour);
  }
}

TEST_F(RulersOfTheMoment, OfAChartInTokyo) {
  SetUpPlacidusChartOptions();
  // 07:00 on Monday 14 October 2024 in Tokyo (zone -9 h: east of Greenwich): 74 minutes
  // into a day of 56.8-minute hours, the second hour.
  const tcity tokyo = TestPlace(QStringLiteral("Tokyo"), kTokyo.lat, kTokyo.lon);
  auto ev = NewChartAt(tokyo, swe_julday(2024, 10, 13, 22.0, SE_GREG_CAL), 107, -9.0);
  const TMomentRulers r = MomentRulers(*ev);
  EXPECT_EQ(r.Day, 1);    // Monday: the Moon
  EXPECT_EQ(r.Month, 4);  // 1 October 2024 was a Tuesday: Mars
  EXPECT_EQ(r.Year, 1);   // 1 January 2024 was a Monday: the Moon
  EXPECT_EQ(r.Hour, 6);   // the second hour of Monday: Saturn
  EXPECT_EQ(ChartDayRuler(*ev), 1);
}
