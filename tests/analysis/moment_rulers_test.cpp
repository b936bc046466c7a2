// The rulers of the moment in zones far from UT. Sunrise and sunset of the disc's lower
// limb come from swetest 2.10.03 (-rise -discbottom -p0 -at1000,14 -ut):
//   Tokyo (139.69 E, 35.69 N, UT+9): rise 13.10.2024 20:49:35.8, set 14.10.2024 08:04:18.7,
//     next rise 14.10.2024 20:50:27.7 (Monday 14 October there);
//   New York (74.006 W, 40.7128 N, UT-4): rise 14.10.2024 11:09:38.9, set 22:13:28.0.
// The hours are worked by hand: twelve equal hours each side of sunset, the Chaldean order
// Saturn, Jupiter, Mars, Sun, Venus, Mercury, Moon from the day's ruler. Cases stand at
// least four minutes from any boundary.
#include "analysis/MomentRulers.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>
#include <swephexp.h>

namespace {

using RulersOfTheMoment = TStandardChartTest;

const tcity& Tokyo() {
  static const tcity place = TestPlace(QStringLiteral("Tokyo"), 35.69, 139.69);
  return place;
}
const tcity& NewYork() {
  static const tcity place = TestPlace(QStringLiteral("New York"), 40.7128, -74.006);
  return place;
}

double Ut(int day, int hour, int minute) { return swe_julday(2024, 10, day, hour + minute / 60.0, SE_GREG_CAL); }

}  // namespace

TEST_F(RulersOfTheMoment, DayAndHourRulersCountFromTheLocalSunrise) {
  swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
  struct Case {
    const char* label;
    const tcity& place;
    double ut;
    int day, hour;  // chart points: 0 Sun, 1 Moon, 2 Mercury, 3 Venus, 4 Mars, 5 Jupiter, 6 Saturn
  };
  const Case cases[] = {
      // 05:45 in Tokyo on Monday, before its sunrise: still Sunday, its last night hour (Mercury).
      {"Tokyo before sunrise", Tokyo(), Ut(13, 20, 45), 0, 2},
      // 05:54: Monday has begun; the first hour is the Moon's.
      {"Tokyo after sunrise", Tokyo(), Ut(13, 20, 54), 1, 1},
      // 07:00: 70 minutes into a day of 56.2-minute hours: the second hour, Saturn's.
      {"Tokyo second hour", Tokyo(), Ut(13, 22, 0), 1, 6},
      // 15:00: 550 minutes in, the tenth hour: Jupiter.
      {"Tokyo tenth hour", Tokyo(), Ut(14, 6, 0), 1, 5},
      // 21:00: 236 minutes after sunset, night hours of 63.8 minutes: the fourth, Saturn's.
      {"Tokyo night", Tokyo(), Ut(14, 12, 0), 1, 6},
      // 07:05 in New York on Monday, before sunrise: Sunday, its last hour (Mercury).
      {"New York before sunrise", NewYork(), Ut(14, 11, 5), 0, 2},
      // 13:00: 350 minutes into a day of 55.3-minute hours: the seventh hour, Mercury's.
      {"New York afternoon", NewYork(), Ut(14, 17, 0), 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(DayRulerAtSunrise(c.ut, c.place), c.day);
    EXPECT_EQ(PlanetaryHourRulerAt(c.ut, c.place), c.hour);
  }
}

TEST_F(RulersOfTheMoment, OfAChartInTokyo) {
  SetUpPlacidusChartOptions();
  // 07:00 on Monday 14 October 2024 in Tokyo (zone -9 h: east of Greenwich).
  auto ev = NewChartAt(Tokyo(), Ut(13, 22, 0), 107, -9.0);
  const TMomentRulers r = MomentRulers(*ev);
  EXPECT_EQ(r.Day, 1);    // Monday: the Moon
  EXPECT_EQ(r.Month, 4);  // 1 October 2024 was a Tuesday: Mars
  EXPECT_EQ(r.Year, 1);   // 1 January 2024 was a Monday: the Moon
  EXPECT_EQ(r.Hour, 6);   // the second hour of Monday: Saturn
  EXPECT_EQ(ChartDayRuler(*ev), 1);
}
