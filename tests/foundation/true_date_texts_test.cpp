// The calendar parts of a chart date's clock time at the place and its date-time texts, read
// without moving the date's working julian day; the longitude as time.
#include "foundation/DatedPlace.h"
#include "foundation/TrueDate.h"
#include "foundation/Variables.h"

#include <gtest/gtest.h>
#include <swephexp.h>

TEST(TrueDateTexts, PartsOfTheClockTimeAndDateTimeTexts) {
  Vars.FormatCalendar = 0;
  Vars.FormatHour = 0;
  TTrueDate date;
  EXPECT_DOUBLE_EQ(date.SpecialZone, -24.0);
  EXPECT_DOUBLE_EQ(date.TrueJulDay, 0.0);
  const double jd = swe_julday(1880, 8, 2, 2 + 7 / 60.0 + 9 / 3600.0, SE_GREG_CAL);
  date.TrueJulDay = jd;
  const double working = swe_julday(2000, 1, 1, 12, SE_GREG_CAL);
  date.SetJjulien(working);
  EXPECT_EQ(date.TrueDay(), 2);
  EXPECT_EQ(date.TrueMonth(), 8);
  EXPECT_EQ(date.TrueYear(), 1880);
  EXPECT_EQ(date.TrueHour(), 2);
  EXPECT_EQ(date.TrueMin(), 7);
  EXPECT_EQ(date.TrueSec(), 9);
  EXPECT_EQ(date.GetTrueByIndex(6), 0);
  EXPECT_DOUBLE_EQ(date.GetJjulien(), working);

  EXPECT_EQ(date.TrueDateTimeText(), "02/08/1880 02:07:09");
  EXPECT_EQ(date.DateTimeText(), "01/01/2000 12:00:00");
  EXPECT_DOUBLE_EQ(date.GetJjulien(), working);
}

TEST(TrueDateTexts, LongitudeAsTime) {
  EXPECT_EQ(LongitudeHoursText(2.3488), " 0hE 9m24s ");
  EXPECT_EQ(LongitudeHoursText(-74.00597), " 4hW56m 1s ");
  EXPECT_EQ(LongitudeHoursText(0), " 0hE 0m 0s ");
}
