// The date-and-time panel driven through its fields, as a user steps them.
#include "foundation/DateControlCalc.h"
#include "foundation/gui/DateControl.h"
#include "foundation/gui/UpDownEdit.h"

#include <QApplication>
#include <QTest>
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

namespace {

// The panel on screen, its fields reached by the keyboard as a user reaches them: the
// focus put in a field by Tab (its text selected), then keys to the field that has it.
class DateControlTyping : public ::testing::Test {
protected:
  void Show(const TDateParts& start, int formatHour, int formatDate) {
    control.SetFormatHour(formatHour);
    control.SetFormatDate(formatDate);
    control.SetJjulien(DateControlJulDay(start));
    control.show();
    control.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&control));
  }
  // Tab from the field before it in the tab order (the date row, then the time row).
  void Enter(int field) {
    static const int before[6] = {Year, Hour, Minutes, Seconds, Date1, Date2};
    control.Field(before[field])->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control.Field(before[field])->hasFocus(); }));
    QTest::keyClick(control.Field(before[field]), Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return control.Field(field)->hasFocus(); }));
  }
  // Keys to the focused widget: "\t" is Tab, "\n" Enter, "<" Backspace, ">" End, "^" Up.
  void Keys(const char* keys) {
    for (const char* k = keys; *k; ++k) {
      QWidget* w = QApplication::focusWidget();
      ASSERT_NE(w, nullptr);
      switch (*k) {
      case '\t': QTest::keyClick(w, Qt::Key_Tab); break;
      case '\n': QTest::keyClick(w, Qt::Key_Return); break;
      case '<': QTest::keyClick(w, Qt::Key_Backspace); break;
      case '>': QTest::keyClick(w, Qt::Key_End); break;
      case '^': QTest::keyClick(w, Qt::Key_Up); break;
      default: QTest::keyClick(w, *k);
      }
    }
  }
  TDateControl control;
};

}  // namespace

// Digits typed are the value kept: a leading zero, one digit or two, the field's text
// selected or not, negative years and years of fewer than four digits, in both date orders.
// Each field is read when it is left; the date rolls over only when the fields read together
// name no such day. Start: 1 January 1990 at 12:00:00 unless said.
TEST_F(DateControlTyping, TypedDigitsAreTheDateKept) {
  struct Case {
    const char* what;
    int formatDate;  // 0 day first (French), 1 month first (English)
    int field;       // where the focus is put first
    const char* keys;
    Shown shown;
  };
  const Case cases[] = {
      {"day, month, year with leading zeros", 0, Date1, "03\t02\t1992\t", {3, 2, 1992, 12, 0, 0, ""}},
      {"month, day, year with leading zeros", 1, Date1, "03\t02\t1992\t", {3, 2, 1992, 12, 0, 0, ""}},
      {"a leading zero alone in the day", 0, Date1, "03\t", {3, 1, 1990, 12, 0, 0, ""}},
      {"a leading zero in the month", 0, Date2, "02\t", {1, 2, 1990, 12, 0, 0, ""}},
      {"one digit each", 0, Date1, "7\t9\t1985\t", {7, 9, 1985, 12, 0, 0, ""}},
      {"one digit each, month first", 1, Date1, "9\t7\t1985\t", {9, 7, 1985, 12, 0, 0, ""}},
      {"a digit added to the day shown", 0, Date1, ">5\t", {15, 1, 1990, 12, 0, 0, ""}},
      {"the day erased and typed again", 0, Date1, "><<28\t", {28, 1, 1990, 12, 0, 0, ""}},
      {"31 February read together rolls into March", 0, Date1, "31\t02\t", {3, 3, 1990, 12, 0, 0, ""}},
      {"a negative year", 0, Year, "-44\t", {1, 1, -44, 12, 0, 0, ""}},
      {"a year of three digits", 0, Year, "800\t", {1, 1, 800, 12, 0, 0, ""}},
      {"year 0", 0, Year, "0\t", {1, 1, 0, 12, 0, 0, ""}},
      {"the year's text erased and a zero-led one typed", 0, Year, "><<<<0476\t", {1, 1, 476, 12, 0, 0, ""}},
      {"hours, minutes and seconds with leading zeros", 0, Hour, "05\t07\t09\t", {1, 1, 1990, 5, 7, 9, ""}},
      {"a zero hour and zero minutes", 0, Hour, "0\t00\t", {1, 1, 1990, 0, 0, 0, ""}},
      {"Enter takes the field in", 0, Date1, "04\n", {4, 1, 1990, 12, 0, 0, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show({1, 1, 1990, 12, 0, 0}, 0, c.formatDate);
    Enter(c.field);
    Keys(c.keys);
    EXPECT_EQ(ShownBy(control), c.shown);
    EXPECT_EQ(DateControlSplit(control.Jjulien()),
              (TDateParts{c.formatDate == 1 ? c.shown.d2 : c.shown.d1, c.formatDate == 1 ? c.shown.d1 : c.shown.d2,
                          c.shown.year, c.shown.hour, c.shown.minutes, c.shown.seconds}));
  }
}

// While digits are being typed nothing rolls over: the field shows the "0" typed, the other
// fields keep the date, and OnChange waits for the field to be left.
TEST_F(DateControlTyping, NothingRollsOverBeforeTheFieldIsLeft) {
  Show({1, 1, 1990, 12, 0, 0}, 0, 0);
  int changes = 0;
  QObject::connect(&control, &TDateControl::OnChange, [&] { ++changes; });
  Enter(Date1);
  Keys("0");
  EXPECT_EQ(control.Field(Date1)->text(), QStringLiteral("0"));
  EXPECT_EQ(control.Field(Date2)->value(), 1);
  EXPECT_EQ(control.Field(Year)->value(), 1990);
  EXPECT_EQ(changes, 0);
  Keys("3");
  EXPECT_EQ(changes, 0);
  Keys("\t");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(ShownBy(control), (Shown{3, 1, 1990, 12, 0, 0, ""}));
  // A value read while the digits are still in the field is the value they give.
  Enter(Year);
  Keys("1992");
  EXPECT_EQ(DateControlSplit(control.Jjulien()), (TDateParts{3, 1, 1992, 12, 0, 0}));
}

// The arrows still step the field one unit and carry past its end, as the buttons do; so
// does a value typed and then stepped.
TEST_F(DateControlTyping, ArrowsStillRollOver) {
  Show({31, 1, 2024, 10, 0, 0}, 0, 0);
  Enter(Date1);
  Keys("^");
  EXPECT_EQ(ShownBy(control), (Shown{1, 2, 2024, 10, 0, 0, ""}));
  Enter(Date2);
  Keys("12^");
  EXPECT_EQ(ShownBy(control), (Shown{1, 1, 2025, 10, 0, 0, ""}));
  Enter(Minutes);
  Keys("59^");
  EXPECT_EQ(ShownBy(control), (Shown{1, 1, 2025, 11, 0, 0, ""}));
}
