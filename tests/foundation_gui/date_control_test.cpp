// The date-and-time panel driven through its fields, as a user steps them.
#include "foundation/DateControlCalc.h"
#include "foundation/gui/DateControl.h"
#include "foundation/gui/UpDownEdit.h"

#include <gtest/gtest.h>

namespace {
enum { Hour, Minutes, Seconds, Date1, Date2, Year };

struct Shown {
  int d1, d2, year, hour, minutes, seconds;
  QString amPm;
  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << s.d1 << "/" << s.d2 << "/" << s.year << " " << s.hour << ":" << s.minutes << ":" << s.seconds << " "
            << s.amPm.toStdString();
}
Shown ShownBy(const TDateControl& c) {
  return {c.Field(Date1)->value(), c.Field(Date2)->value(), c.Field(Year)->value(), c.Field(Hour)->value(),
          c.Field(Minutes)->value(), c.Field(Seconds)->value(), c.AmPmText()};
}

TEST(DateControl, StepsCarryIntoTheNextUnit) {
  struct Case {
    TDateParts start;
    int formatHour, formatDate, field, step;
    Shown shown;
  };
  const Case cases[] = {
      {{31, 1, 2024, 10, 0, 0}, 0, 0, Date1, +1, {1, 2, 2024, 10, 0, 0, ""}},      // day 32 -> 1 February
      {{15, 12, 2024, 10, 0, 0}, 0, 0, Date2, +1, {15, 1, 2025, 10, 0, 0, ""}},    // month 13 -> January next year
      {{15, 6, 2024, 10, 59, 0}, 0, 0, Minutes, +1, {15, 6, 2024, 11, 0, 0, ""}},  // minute 60 -> next hour
      {{1, 3, 2024, 0, 0, 0}, 0, 0, Hour, -1, {29, 2, 2024, 23, 0, 0, ""}},        // hour -1 -> day before
      {{31, 12, 2024, 23, 59, 59}, 0, 0, Seconds, +1, {1, 1, 2025, 0, 0, 0, ""}},  // second 60 -> new year
      {{1, 3, 2023, 8, 0, 0}, 0, 1, Date2, -1, {2, 28, 2023, 8, 0, 0, ""}},        // month first: day 0
      {{10, 5, 2024, 11, 0, 0}, 1, 0, Hour, +1, {10, 5, 2024, 12, 0, 0, "P.M."}},  // 11 A.M. -> noon
      {{10, 5, 2024, 23, 0, 0}, 1, 0, Hour, +1, {11, 5, 2024, 12, 0, 0, "A.M."}},  // 11 P.M. -> midnight next day
      {{10, 5, 2024, 0, 0, 0}, 1, 0, Hour, -1, {9, 5, 2024, 11, 0, 0, "P.M."}},    // 12 A.M. -> 11 P.M. day before
  };
  for (const Case& c : cases) {
    TDateControl control;
    control.SetFormatHour(c.formatHour);
    control.SetFormatDate(c.formatDate);
    control.SetJjulien(DateControlJulDay(c.start));
    int changes = 0;
    QObject::connect(&control, &TDateControl::OnChange, [&] { ++changes; });
    control.Field(c.field)->stepBy(c.step);
    EXPECT_EQ(ShownBy(control), c.shown) << "field " << c.field << " step " << c.step;
    EXPECT_EQ(changes, 1);
  }
}

TEST(DateControl, TypedFieldsAreReadAndSettingTheValueIsNoChange) {
  TDateControl control;
  EXPECT_EQ(DateControlSplit(control.Jjulien()), (TDateParts{1, 1, 1950, 12, 0, 0}));
  int changes = 0;
  QObject::connect(&control, &TDateControl::OnChange, [&] { ++changes; });
  control.SetJjulien(DateControlJulDay({14, 7, 1789, 15, 30, 0}));
  EXPECT_EQ(changes, 0);
  EXPECT_DOUBLE_EQ(control.GetTime(), 15.5);
  control.Field(Year)->setValue(1790);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(DateControlSplit(control.Jjulien()), (TDateParts{14, 7, 1790, 15, 30, 0}));
  EXPECT_EQ(control.Field(Date1)->maximum(), 32);
  EXPECT_EQ(control.Field(Date2)->maximum(), 13);
}

TEST(DateControl, ChangingTheFormatsKeepsTheValue) {
  TDateControl control;
  const double jd = DateControlJulDay({3, 11, 2024, 15, 5, 0});
  control.SetJjulien(jd);
  control.SetFormatDate(1);
  control.SetFormatHour(1);
  EXPECT_EQ(ShownBy(control), (Shown{11, 3, 2024, 3, 5, 0, "P.M."}));
  EXPECT_EQ(control.Field(Date1)->maximum(), 13);
  EXPECT_EQ(control.Field(Date2)->maximum(), 32);
  control.SetFormatHour(0);
  control.SetFormatDate(0);
  EXPECT_EQ(ShownBy(control), (Shown{3, 11, 2024, 15, 5, 0, ""}));
  EXPECT_EQ(DateControlSplit(control.Jjulien()), DateControlSplit(jd));
}

}  // namespace
