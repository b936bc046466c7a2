// The Julian month calendar, the offset picker and the options list of chart entry.
#include "chartfiles/gui/JulianCalendar.h"
#include "chartfiles/gui/OptionsNewThmDlg.h"
#include "chartfiles/gui/TimePicker.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/gui/Spins.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QList<int> DaysShown(const TJulianCalendar& c) {
  QList<int> days;
  for (int r = 1; r < 7; ++r)
    for (int col = 0; col < 7; ++col)
      if (const int n = c.DayOfCell(col, r)) days << n;
  return days;
}

}  // namespace

// Month lengths and the reform month; references: `cal 10 1582` (1-4 then 15-31, the 15th a
// Friday), `cal 2 1900` (28 days), `cal 2 2000` (29 days).
TEST(JulianCalendar, MonthsAroundTheReformAndLeapYears) {
  SetLanguage(LangFrench);
  TJulianCalendar c;
  c.SetStartOfWeek(0);
  c.SetJulDay(JulDayOf(1, 10, 1582));
  QList<int> expected{1, 2, 3, 4};
  for (int d = 15; d <= 31; ++d) expected << d;
  EXPECT_EQ(DaysShown(c), expected);
  // The 4th is a Thursday and the 15th the Friday after it (Sunday first: columns 4 and 5).
  EXPECT_EQ(c.DayOfCell(4, 1), 4);
  EXPECT_EQ(c.DayOfCell(5, 1), 15);
  // A click on the 15th chooses it.
  const QRect cell = c.visualItemRect(c.item(1, 5));
  QTest::mouseClick(c.viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(c.Day(), 15);

  const struct {
    int month, year, days;
  } months[] = {{2, 1900, 28}, {2, 2000, 29}, {2, 1500, 29}, {4, 2021, 30}};
  for (const auto& m : months) {
    c.SetJulDay(JulDayOf(1, m.month, m.year));
    EXPECT_EQ(DaysShown(c).size(), m.days) << m.month << "/" << m.year;
  }
  // The calendar's own day check: 29 February 1900 and 31 April are refused.
  c.SetJulDay(JulDayOf(1, 2, 1900));
  QSignalSpy changes(&c, &TJulianCalendar::OnChange);
  c.SetDay(29);
  EXPECT_EQ(c.Day(), 1);
  c.SetJulDay(JulDayOf(1, 4, 2021));
  c.SetDay(31);
  EXPECT_EQ(c.Day(), 1);
  c.SetDay(30);
  EXPECT_EQ(c.Day(), 30);
  EXPECT_EQ(changes.size(), 2);  // the move to April and the 30th
  c.SetJulDay(JulDayOf(1, 2, 2000));
  c.SetDay(29);
  EXPECT_EQ(c.Day(), 29);
}

TEST(JulianCalendar, WeekdayLettersAndReadOnly) {
  SetLanguage(LangFrench);
  TJulianCalendar c;
  c.SetStartOfWeek(1);
  QString letters;
  for (int col = 0; col < 7; ++col) letters += c.WeekdayLetter(col);
  EXPECT_EQ(letters, QStringLiteral("LMMJVSD"));
  c.SetJulDay(JulDayOf(10, 3, 2021));
  c.SetReadOnly(true);
  QTest::mouseClick(c.viewport(), Qt::LeftButton, {}, c.visualItemRect(c.item(3, 3)).center());
  EXPECT_EQ(c.Day(), 10);
  EXPECT_TRUE(c.selectedItems().isEmpty());
}

// The picker: signs on the hours only; a sign alone in the minutes reads 0.
TEST(TimePicker, ShowsAndReadsOffsets) {
  TTimePicker p;
  p.SetHours(-5.5);
  EXPECT_EQ(p.SpinsEdit1->text(), QStringLiteral("-5"));
  EXPECT_EQ(p.SpinsEdit2->text(), QStringLiteral("30"));
  p.SetHours(-0.25);
  EXPECT_EQ(p.SpinsEdit1->text(), QStringLiteral("-0"));
  EXPECT_EQ(p.SpinsEdit2->text(), QStringLiteral("15"));
  p.SpinsEdit2->clear();
  QTest::keyClicks(p.SpinsEdit2, QStringLiteral("+"));
  EXPECT_EQ(p.SpinsEdit2->text(), QStringLiteral("0"));
  p.SpinsEdit1->setText(QStringLiteral("3"));
  p.SpinsEdit2->setText(QStringLiteral("45"));
  EXPECT_NEAR(p.Hours(), 3.75, 1e-9);
}

// The zone list: 66 lines written "name<tab>hours:minutes"; the list follows the fourth option.
TEST(OptionsNewThm, ZoneListAndEnabling) {
  SetLanguage(LangFrench);
  ASSERT_EQ(ZoneAbbreviations().size(), 69u);
  // Shown east positive: Central European time UT+1, India UT+5:30, Hawaii (1947) UT-10:30.
  EXPECT_EQ(ZoneAbbreviationLine(ZoneAbbreviations()[45]), QStringLiteral("CET\t01:00"));
  EXPECT_EQ(ZoneAbbreviationLine(ZoneAbbreviations()[49]), QStringLiteral("IST\t05:30"));
  EXPECT_EQ(ZoneAbbreviationLine(ZoneAbbreviations()[0]), QStringLiteral("HST\t-10:30"));
  TEphem chart;
  chart.Date.Place.CityName = QStringLiteral("New York");
  chart.Date.SpecialZone = 5;  // a special zone of 5 hours west: the last line with 5, "E"
  chart.Date.SetJjulien(JulDayOf(1, 1, 2000));
  TDlgOptionsNewTHM dlg(nullptr, chart);
  EXPECT_EQ(dlg.ListBox1->count(), kListedZoneAbbreviations);
  EXPECT_EQ(dlg.ListBox1->currentItem()->text(), QStringLiteral("E\t-05:00"));  // UT-5, east positive
  EXPECT_FALSE(dlg.ListBox1->isEnabled());
  EXPECT_FALSE(dlg.TTimePicker1->SpinsEdit1->isEnabled());
  dlg.SetChecked(3, true);
  EXPECT_TRUE(dlg.ListBox1->isEnabled());
  EXPECT_TRUE(dlg.Label12->isEnabled());
  dlg.ListBox1->setCurrentRow(49);
  EXPECT_DOUBLE_EQ(dlg.Offset(), -5.5);  // kept west positive
  EXPECT_DOUBLE_EQ(dlg.TTimePicker1->Hours(), 5.5);  // shown east positive: IST, UT+5:30
}
