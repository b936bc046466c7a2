/*
 * Checks the arithmetic between calendar dates and Julian days, the date texts made from it, and
 * the TJulianDate object. Julian days start at noon, so a midnight ends in .5, and dates before 15
 * October 1582 follow the Julian calendar. Published values and swe_revjul serve as outside
 * references, and round trips cover the years between them. The text tests depend on the options
 * in Vars and on the current language, so they put both back afterwards.
 */
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/FrameDates.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <gtest/gtest.h>
#include <swephexp.h>

namespace {

// Holds a copy of Vars for the length of a scope. The destructor gives it back even when a failed
// ASSERT returns early, so a changed date format does not reach the next test.
struct OptionsGuard {
  TVariables saved = Vars;
  ~OptionsGuard() { Vars = saved; }
};

// Published Julian days. Meeus, Astronomical Algorithms, ch. 7 (examples 7.a, 7.b and
// the table after them); astronomical years (-1000 is 1001 BC).
TEST(JulianDays, PublishedValues) {
  struct Case { int day, month, year, hour, minutes, seconds; double jd; };
  const Case cases[] = {
      {15, 10, 1582, 0, 0, 0, 2299160.5}, {1, 1, 2000, 0, 0, 0, 2451544.5},   {1, 1, 2000, 12, 0, 0, 2451545.0},
      {4, 10, 1957, 19, 26, 24, 2436116.31}, {27, 1, 333, 12, 0, 0, 1842713.0}, {1, 1, 1600, 0, 0, 0, 2305447.5},
      {31, 12, 1600, 0, 0, 0, 2305812.5},  {29, 2, -1000, 0, 0, 0, 1355866.5}, {1, 1, -4712, 12, 0, 0, 0.0},
      {17, 8, -1001, 21, 36, 0, 1355671.4}, {10, 4, 837, 7, 12, 0, 2026871.8},  {27, 1, 1988, 0, 0, 0, 2447187.5}};
  for (const Case& c : cases) {
    const double jd = JulDayOfDateTime(c.day, c.month, c.year, c.hour, c.minutes, c.seconds);
    // The tolerance of 1e-8 day is under a thousandth of a second.
    EXPECT_NEAR(jd, c.jd, 1e-8) << c.day << "/" << c.month << "/" << c.year;
    // Splitting starts from the published number and has to round to the nearest second. In
    // 2436116.31, 0.81 day has passed since midnight, which is 69984 seconds or 19:26:24, though
    // neither decimal is exact in binary.
    const TSplitJulDay r = SplitJulDay(c.jd);
    EXPECT_EQ(r.day, c.day);
    EXPECT_EQ(r.month, c.month);
    EXPECT_EQ(r.year, c.year);
    EXPECT_EQ(r.hour, c.hour);
    EXPECT_EQ(r.minutes, c.minutes);
    EXPECT_EQ(r.seconds, c.seconds);
  }
}

TEST(JulianDays, RoundTripAndRevjulAgree) {
  // A step of 7 is odd, so the years run through every remainder of 4 and leap years of both
  // calendars take part.
  for (int year = -5400; year <= 5400; year += 7) {
    for (int month = 1; month <= 12; ++month) {
      for (int day : {1, 15, MonthLengthOf(month, year)}) {
        if (year == 1582 && month == 10 && day > 4 && day < 15) continue;
        const double jd = JulDayOfDateTime(day, month, year, 17, 23, 45);
        const TSplitJulDay r = SplitJulDay(jd);
        ASSERT_EQ(r.year, year);
        ASSERT_EQ(r.month, month);
        ASSERT_EQ(r.day, day);
        ASSERT_EQ(r.hour, 17);
        ASSERT_EQ(r.minutes, 23);
        ASSERT_EQ(r.seconds, 45) << day << "/" << month << "/" << year;
        int y, m, d;
        double h;
        // The Swiss Ephemeris decodes the same day independently, in the calendar that
        // IsGregorianJulDay chooses. A wrong choice would shift the day.
        swe_revjul(jd, IsGregorianJulDay(jd) ? SE_GREG_CAL : SE_JUL_CAL, &y, &m, &d, &h);
        ASSERT_EQ(y, year);
        ASSERT_EQ(d, day);
      }
    }
  }
}

TEST(JulianDays, CalendarSwitchEdges) {
  // 15 October 1582 follows 4 October directly, so the two are one day apart.
  EXPECT_DOUBLE_EQ(JulDayOf(15, 10, 1582) - JulDayOf(4, 10, 1582), 1.0);
  EXPECT_DOUBLE_EQ(JulDayOf(15, 10, 1582), 2299160.5);
  TSplitJulDay r = SplitJulDay(2299160.5);
  EXPECT_EQ(r.day, 15);
  EXPECT_EQ(r.month, 10);
  EXPECT_EQ(r.year, 1582);
  EXPECT_EQ(r.hour, 0);
  // A tenth of a day before the switch is 2 hours 24 minutes before midnight: 21:36 on the 4th,
  // not on the 14th.
  r = SplitJulDay(2299160.4);
  EXPECT_EQ(r.day, 4);
  EXPECT_EQ(r.month, 10);
  EXPECT_EQ(r.hour, 21);
  EXPECT_EQ(r.minutes, 36);
  EXPECT_DOUBLE_EQ(JulDayAtMidnight(JulDayOfDateTime(25, 10, 1582, 18, 30, 0)), 2299170.5);
  EXPECT_FALSE(IsValidDmy(10, 10, 1582));
  EXPECT_FALSE(IsValidDmy(30, 2, 2001));
  // 1900 is no leap year in the Gregorian calendar, while 1500, before the switch, still is one
  // under the Julian rule of every fourth year.
  EXPECT_FALSE(IsValidDmy(29, 2, 1900));
  EXPECT_TRUE(IsValidDmy(29, 2, 1500));
  EXPECT_TRUE(IsValidDmy(29, 2, 2000));
  EXPECT_TRUE(IsValidDmy(29, 2, 0));  // astronomical year 0 (1 BC) is a Julian leap year
}

TEST(JulianDays, MonthLengthsAndWeekDays) {
  EXPECT_EQ(MonthLengthOf(2, 1500), 29);
  EXPECT_EQ(MonthLengthOf(2, 1700), 28);
  EXPECT_EQ(MonthLengthOf(2, 2000), 29);
  EXPECT_EQ(MonthLengthOf(2, -1), 28);
  // This routine counts the days that exist in October 1582: 31 less the ten that were dropped
  // gives 21. DaysInMonthOfJulDay ignores the gap and gives 31.
  EXPECT_EQ(MonthLength(10, 1582), 21);
  EXPECT_EQ(DaysInMonthOfJulDay(JulDayOf(20, 10, 1582)), 31);
  EXPECT_EQ(WeekDayOfJulDay(2451544.5), 6);                 // 1 January 2000 was a Saturday
  EXPECT_EQ(WeekDayOfJulDay(JulDayOf(15, 10, 1582)), 5);    // a Friday
  EXPECT_EQ(WeekDayOfJulDay(JulDayOf(4, 10, 1582)), 4);     // Thursday before it
  // The date frame's names of the same routines.
  EXPECT_EQ(DaysInMonth(2, 1500), 29);
  EXPECT_EQ(DaysInMonth(10, 1582), 31);
  EXPECT_EQ(DaysInCalendarMonth(10, 1582), 21);
  EXPECT_EQ(DaysInCalendarMonth(2, 2024), 29);
  EXPECT_EQ(YearOfJulDay(JulDayOf(4, 10, 1582) + 0.9), 1582);
  EXPECT_EQ(MonthOfJulDay(JulDayOf(31, 12, -1)), 12);
  // One minute of tolerance (1440 to the day) allows for the time between the two calls.
  EXPECT_NEAR(NowJulDay(), CurrentJulDay(), 1.0 / 1440);
}

TEST(JulianDays, MonthSteps) {
  const double jd = JulDayOfDateTime(31, 12, 1999, 6, 0, 0);
  TSplitJulDay r = SplitJulDay(NextMonthJulDay(jd));
  EXPECT_EQ(r.day, 31);
  EXPECT_EQ(r.month, 1);
  EXPECT_EQ(r.year, 2000);
  EXPECT_EQ(r.hour, 6);
  r = SplitJulDay(PrevMonthJulDay(JulDayOf(15, 1, 2000)));
  EXPECT_EQ(r.month, 12);
  EXPECT_EQ(r.year, 1999);
  // 31 January plus one month is "31 February", which the ephemeris carries into March.
  r = SplitJulDay(NextMonthJulDay(JulDayOf(31, 1, 2001)));
  // February 2001 has 28 days, so its "31st" lies three days past the end: 3 March.
  EXPECT_EQ(r.day, 3);
  EXPECT_EQ(r.month, 3);
  // The time of day is dropped here: 15:00 goes in and midnight comes out. NextMonthJulDay and
  // JulDayInYear keep the hour.
  EXPECT_DOUBLE_EQ(SameDayNextMonth(JulDayOfDateTime(10, 12, 2000, 15, 0, 0)), JulDayOf(10, 1, 2001));
  EXPECT_DOUBLE_EQ(JulDayInYear(1990, JulDayOfDateTime(5, 6, 2020, 12, 0, 0)), JulDayOfDateTime(5, 6, 1990, 12, 0, 0));
}

TEST(JulianDays, FloatModAndParts) {
  struct Case { double a, b, r; };
  const Case cases[] = {{-370, 360, 350}, {-360, 360, 0}, {725, 360, 5}, {0, 360, 0},
                        {360, 360, 0},    {-0.5, 7, 6.5}, {13.5, 7, 6.5}, {-1e-15, 360, 0}};
  // The last case is the delicate one: -1e-15 + 360 rounds to exactly 360, which would break the
  // rule that the result stays below the divisor.
  for (const Case& c : cases) {
    const double r = FloatMod(c.a, c.b);
    EXPECT_NEAR(r, c.r, 1e-9) << c.a;
    EXPECT_GE(r, 0);
    EXPECT_LT(r, c.b);
  }
  // The divisor comes first here: -0.5 modulo 7 is 6.5, which becomes 6.
  EXPECT_EQ(FloatModToInt(7, -0.5), 6);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  // The fraction is cut towards zero; rounding down would give -3.
  EXPECT_DOUBLE_EQ(FloatInt(-2.7), -2.0);
}

TEST(JulianDays, NormalizeDateTime) {
  // The recording service collects the messages for the checks, and the former one is handed back
  // at the end.
  auto previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  int d = 31, m = 12, y = 1999, h = 23, mi = 75, s = 0;
  // The 75 minutes carry through every field: 23:75 on 31 December 1999 becomes 00:15 on 1 January
  // 2000, and no message appears.
  NormalizeDateTime(d, m, y, h, mi, s);
  EXPECT_EQ(d, 1);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(y, 2000);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(mi, 15);
  EXPECT_EQ(s, 0);
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
  d = 1, m = 6, y = 6000, h = 12, mi = 0, s = 0;
  // A year beyond the range is brought to 5399 and reported once, not refused.
  NormalizeDateTime(d, m, y, h, mi, s);
  EXPECT_EQ(y, 5399);
  ASSERT_EQ(RecordingMessageBoxService()->requests.size(), 1u);
  EXPECT_EQ(RecordingMessageBoxService()->requests[0].kind, TMessageKind::Error);
  EXPECT_EQ(RecordingMessageBoxService()->requests[0].message, GetResTextNum(8635));
  EXPECT_FALSE(RecordingMessageBoxService()->requests[0].message.isEmpty());
  InstallMessageBoxService(std::move(previous));
}

TEST(JulianDays, ParseDateText) {
  double jd = 0;
  // Spaces around the parts are accepted, and the time is not used: the result is midnight, not
  // noon.
  ASSERT_TRUE(ParseDateText(" 15/ 10/1582 12:00", jd));
  EXPECT_DOUBLE_EQ(jd, 2299160.5);
  ASSERT_TRUE(ParseDateText("1/1/2000", jd));
  EXPECT_DOUBLE_EQ(jd, 2451544.5);
  EXPECT_FALSE(ParseDateText("a/1/2000", jd));
  EXPECT_FALSE(ParseDateText("1/1/20x0", jd));
}

TEST(DateTexts, OrderAndClock) {
  OptionsGuard guard;
  const double jd = JulDayOfDateTime(5, 3, 2001, 13, 7, 9);
  EXPECT_EQ(FormatJulDay(true, jd), "05/03/2001 13:07");
  EXPECT_EQ(FormatJulDayDashed(jd), "05-03-2001 13h07m09");
  EXPECT_EQ(MonthDayYearStamp(jd), "0305.2001");
  EXPECT_EQ(DayMonthHtml(jd), "&nbsp;05/03");
  // 11:59:59.99999 shows as 12:00 through the added ten-millionth of a day.
  EXPECT_EQ(FormatJulDay(true, JulDayOf(1, 1, 2000) + 0.5 - 0.0000001 / 2), "01/01/2000 12:00");
  Vars.FormatCalendar = 1;
  Vars.FormatHour = 1;
  EXPECT_EQ(FormatJulDay(true, jd), "03/05/2001 01:07 P.M.");
  // On the 12-hour clock, hours 0 and 24 both show as 12 A.M., and hour 12 as 12 P.M.
  EXPECT_EQ(TimeTextHm(0, 5), "12:05 A.M.");
  EXPECT_EQ(TimeTextHm(12, 0), "12:00 P.M.");
  EXPECT_EQ(TimeTextHms(13, 1, 2), "01:01:02 P.M.");
  EXPECT_EQ(TimeTextHmsLetters(23, 59, 0), "11h59m00-PM");
  EXPECT_EQ(TimeTextHmsLetters(24, 0, 0), "12h00m00-AM");
  EXPECT_EQ(DayMonthHtml(jd), "&nbsp;03/05");
}

// Week-day and month names come from the texts by key, in the edition's language.
TEST(DateTexts, NamesOfDaysAndMonths) {
  ASSERT_TRUE(InitDataPaths());
  OptionsGuard guard;
  const double jd = JulDayOfDateTime(5, 4, 2001, 13, 7, 9);  // a Thursday
  SetLanguage(LangFrench);
  EXPECT_EQ(WeekdayNameOfJulDay(jd), "Jeudi");
  EXPECT_EQ(FormatJulDayText(3, jd), "Jeudi 05/04/2001");
  EXPECT_EQ(FormatJulDayText(4, jd), "Jeudi 05/04/2001 13:07");
  EXPECT_EQ(FormatJulDayText(2, jd), "05/04/2001 13:07:09");
  EXPECT_EQ(FormatJulDayText(6, jd), "13:07");
  EXPECT_EQ(MonthNameWithDe(4), "d'avril");
  // Month 13 wraps round to January.
  EXPECT_EQ(MonthNameWithDe(13), "de janvier");
  EXPECT_EQ(MonthNameWithDe(0), "");
  EXPECT_EQ(MonthYearText(jd), "avril 2001");
  TJulianDate d;
  d.SetJjulien(jd);
  // The object puts the name of the day after the date, whereas FormatJulDayText puts it first.
  EXPECT_EQ(d.FormatText(5), "05/04/2001 13:07:09 Jeudi");
  EXPECT_EQ(d.FormatText(7), "");
  EXPECT_EQ(d.StrYear(), "2001");
  EXPECT_EQ(d.StrMinutes(), "07");
  SetLanguage(LangEnglish);
  EXPECT_EQ(MonthNameOf(12), "December");
  EXPECT_EQ(MonthNameOfJulDay(jd), "April");
  EXPECT_EQ(MonthNameWithDe(4), FormatResTextNum(2517, "april"));
  EXPECT_EQ(d.StrDayOfWeek(), "Thursday");
  Vars.FormatCalendar = 1;
  EXPECT_EQ(d.FormatText(4), "04/05/2001 13:07 Thursday");
  // Set back by hand, as the guard only restores Vars.
  SetLanguage(LangFrench);
}

TEST(TJulianDateObject, FieldsFollowTheJulianDay) {
  TJulianDate d;
  EXPECT_EQ(d.Day(), 31);
  EXPECT_EQ(d.Month(), 12);
  EXPECT_EQ(d.Year(), 1899);
  EXPECT_EQ(d.Hour(), 12);
  EXPECT_EQ(d.Minutes(), 0);
  d.SetJjulien(2451544.5);
  EXPECT_EQ(d.DayOfWeek(), 6);
  // A field set alone is encoded back into the Julian day at the next read.
  d.SetByIndex(2, 1999);
  // Jjulien() does not encode the changed year itself and still returns the old day. Only the read
  // of Year() below does, after which the value is 365 days lower, so the order of these checks
  // matters.
  EXPECT_DOUBLE_EQ(d.Jjulien(), 2451544.5);
  EXPECT_EQ(d.Year(), 1999);
  EXPECT_DOUBLE_EQ(d.Jjulien(), 2451544.5 - 365);
  d.SaveJulDay2();
  d.SetJjulien(2299160.5);
  EXPECT_DOUBLE_EQ(d.DayStart(), 2299160.5);
  d.RestoreJulDay2();
  EXPECT_EQ(d.Year(), 1999);
  TJulianDate other;
  other.Assign(&d);
  EXPECT_DOUBLE_EQ(other.Jjulien(), d.Jjulien());
  // Assigning null leaves the object as it was.
  other.Assign(nullptr);
  EXPECT_DOUBLE_EQ(other.Jjulien(), d.Jjulien());
  d.SetHour(18);
  EXPECT_DOUBLE_EQ(d.FractionOfDay(), 0.75);
}

}  // namespace
