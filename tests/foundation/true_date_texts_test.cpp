// The calendar parts and texts of a chart date: its clock time at the place and any julian day,
// in every mode, without moving the date's working julian day.
#include "foundation/DatedPlace.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/TrueDate.h"
#include "foundation/Variables.h"

#include <gtest/gtest.h>
#include <swephexp.h>

// 2 August 1880 at 02:07:09 is a Monday (swe_day_of_week 0 = Monday).
TEST(TrueDateTexts, PartsAndModes) {
  SetLanguage(LangFrench);
  Vars.FormatCalendar = 0;
  Vars.FormatHour = 0;
  TTrueDate date;
  EXPECT_DOUBLE_EQ(date.SpecialZone, -24.0);
  EXPECT_DOUBLE_EQ(date.TrueJulDay, 0.0);
  const double jd = swe_julday(1880, 8, 2, 2 + 7 / 60.0 + 9 / 3600.0, SE_GREG_CAL);
  ASSERT_EQ(swe_day_of_week(jd), 0);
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

  const QString monday = GetResTextKey("js1");
  ASSERT_FALSE(monday.isEmpty());
  struct Case {
    int mode;
    QString text;
  };
  const Case cases[] = {
      {0, "02/08/1880"},
      {1, "02/08/1880 02:07"},
      {2, "02/08/1880 02:07:09"},
      {3, monday + " 02/08/1880"},
      {4, monday + " 02/08/1880 02:07"},
      {5, monday + " 02/08/1880 02:07:09"},
      {6, "02:07"},
      {8, "02:07:09"},
      {7, QString::fromUtf8("le 02/08/1880 à 02:07:09")},
      {9, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(date.FormatJulDay(c.mode, jd), c.text) << c.mode;
  EXPECT_DOUBLE_EQ(date.GetJjulien(), working);
  EXPECT_EQ(date.TrueDateTimeText(), "02/08/1880 02:07:09");
  EXPECT_EQ(date.DateTimeText(), "01/01/2000 12:00:00");
  EXPECT_EQ(date.FormatIn(0, 0), "02/08/1880");

  // Month first, and the English wording of text 2351.
  Vars.FormatCalendar = 1;
  SetLanguage(LangEnglish);
  EXPECT_EQ(date.FormatJulDay(0, jd), "08/02/1880");
  EXPECT_EQ(date.FormatJulDay(7, jd), "on 08/02/1880 at 02:07:09");
  Vars.FormatCalendar = 0;
  SetLanguage(LangFrench);
}

TEST(TrueDateTexts, LongitudeAsTime) {
  EXPECT_EQ(LongitudeHoursText(2.3488), " 0hE 9m24s ");
  EXPECT_EQ(LongitudeHoursText(-74.00597), " 4hW56m 1s ");
  EXPECT_EQ(LongitudeHoursText(0), " 0hE 0m 0s ");
}
