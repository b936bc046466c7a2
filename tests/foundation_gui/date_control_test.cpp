// The date-and-time panel driven through its fields, as a user steps them.
#include "foundation/DateControlCalc.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/DateControl.h"
#include "foundation/gui/UpDownEdit.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>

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
  void SetUp() override { keptBoxes_ = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>()); }
  void TearDown() override { InstallMessageBoxService(std::move(keptBoxes_)); }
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
  // Keys to the focused widget: "\t" is Tab, "\b" Shift+Tab, "\n" Enter, "<" Backspace,
  // ">" End, "^" Up.
  void Keys(const QString& keys) {
    for (const QChar k : keys) {
      QWidget* w = QApplication::focusWidget();
      ASSERT_NE(w, nullptr);
      switch (k.unicode()) {
      case '\t': QTest::keyClick(w, Qt::Key_Tab); break;
      case '\b': QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier); break;
      case '\n': QTest::keyClick(w, Qt::Key_Return); break;
      case '<': QTest::keyClick(w, Qt::Key_Backspace); break;
      case '>': QTest::keyClick(w, Qt::Key_End); break;
      case '^': QTest::keyClick(w, Qt::Key_Up); break;
      default: QTest::keyClick(w, char(k.unicode()));
      }
    }
  }
  int FocusedField() const {
    for (int i = 0; i < 6; ++i)
      if (control.Field(i)->hasFocus())
        return i;
    return -1;
  }
  // Tab from the focused field on to the next row, as a user goes on.
  void LeaveRow() {
    const int field = FocusedField();
    ASSERT_GE(field, 0);
    const int place = field == Date1 || field == Hour ? 0 : field == Date2 || field == Minutes ? 1 : 2;
    for (int i = place; i < 3; ++i)
      Keys("\t");
  }
  std::vector<TRecordingMessageBoxService::Request>& Boxes() { return RecordingMessageBoxService()->requests; }

  TDateControl control;

private:
  std::unique_ptr<TMessageBoxService> keptBoxes_;
};

// The calendar date and clock time of a Julian day, read without the panel's own
// conversions: Qt's Julian day number of the civil day (proleptic Gregorian, right for the
// years used here) and the seconds since that day's midnight.
struct CivilMoment {
  QDate date;
  int seconds = 0;
  bool operator==(const CivilMoment&) const = default;
};
std::ostream& operator<<(std::ostream& os, const CivilMoment& m) {
  return os << m.date.toString(Qt::ISODate).toStdString() << " +" << m.seconds << "s";
}
CivilMoment CivilOf(double jd) {
  const double day = std::floor(jd + 0.5);
  return {QDate::fromJulianDay(qint64(day)), int(std::lround((jd + 0.5 - day) * 86400.0)) % 86400};
}

}  // namespace

// Digits typed are the value kept: a leading zero, one digit or two, the field's text
// selected or not, negative years and years of fewer than four digits, in both date orders.
// The row is read whole when the user goes on to the next row. Start: 1 January 1990 at
// 12:00:00.
TEST_F(DateControlTyping, TypedDigitsAreTheDateKept) {
  struct Case {
    const char* what;
    int formatDate;  // 0 day first (French), 1 month first (English)
    int field;       // where the focus is put first
    const char* keys;
    Shown shown;
  };
  const Case cases[] = {
      {"day, month, year with leading zeros", 0, Date1, "03\t02\t1992", {3, 2, 1992, 12, 0, 0, ""}},
      {"month, day, year with leading zeros", 1, Date1, "03\t02\t1992", {3, 2, 1992, 12, 0, 0, ""}},
      {"a leading zero alone in the day", 0, Date1, "03", {3, 1, 1990, 12, 0, 0, ""}},
      {"a leading zero in the month", 0, Date2, "02", {1, 2, 1990, 12, 0, 0, ""}},
      {"one digit each", 0, Date1, "7\t9\t1985", {7, 9, 1985, 12, 0, 0, ""}},
      {"one digit each, month first", 1, Date1, "9\t7\t1985", {9, 7, 1985, 12, 0, 0, ""}},
      {"a digit added to the day shown", 0, Date1, ">5", {15, 1, 1990, 12, 0, 0, ""}},
      {"the day erased and typed again", 0, Date1, "><<28", {28, 1, 1990, 12, 0, 0, ""}},
      {"the year first, then the month and the day going back", 0, Year, "1992\b02\b29", {29, 2, 1992, 12, 0, 0, ""}},
      {"a negative year", 0, Year, "-44", {1, 1, -44, 12, 0, 0, ""}},
      {"a year of three digits", 0, Year, "800", {1, 1, 800, 12, 0, 0, ""}},
      {"year 0", 0, Year, "0", {1, 1, 0, 12, 0, 0, ""}},
      {"the year's text erased and a zero-led one typed", 0, Year, "><<<<0476", {1, 1, 476, 12, 0, 0, ""}},
      {"hours, minutes and seconds with leading zeros", 0, Hour, "05\t07\t09", {1, 1, 1990, 5, 7, 9, ""}},
      {"a zero hour and zero minutes", 0, Hour, "0\t00", {1, 1, 1990, 0, 0, 0, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show({1, 1, 1990, 12, 0, 0}, 0, c.formatDate);
    Enter(c.field);
    Keys(QString::fromLatin1(c.keys));
    LeaveRow();
    EXPECT_EQ(ShownBy(control), c.shown);
    EXPECT_EQ(DateControlSplit(control.Jjulien()),
              (TDateParts{c.formatDate == 1 ? c.shown.d2 : c.shown.d1, c.formatDate == 1 ? c.shown.d1 : c.shown.d2,
                          c.shown.year, c.shown.hour, c.shown.minutes, c.shown.seconds}));
    EXPECT_TRUE(Boxes().empty());
  }
}

// While digits are being typed nothing rolls over: the field shows what was typed, the other
// fields keep the date, and OnChange waits for the row to be left (or the dialog to take
// the typing in).
TEST_F(DateControlTyping, NothingRollsOverBeforeTheRowIsLeft) {
  Show({17, 12, 2026, 12, 0, 0}, 0, 0);
  int changes = 0;
  QObject::connect(&control, &TDateControl::OnChange, [&] { ++changes; });
  Enter(Date1);
  Keys("29");
  EXPECT_EQ(control.Field(Date1)->text(), QStringLiteral("29"));
  Keys("\t02");
  // 29/02/2026 does not exist, but the year is still to come: nothing is judged yet.
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(control.Field(Date1)->text() + "/" + control.Field(Date2)->text() + "/" + control.Field(Year)->text(),
            QStringLiteral("29/02/2026"));
  EXPECT_EQ(DateControlSplit(control.Jjulien()), (TDateParts{17, 12, 2026, 12, 0, 0}));
  Keys("\t1992");
  EXPECT_EQ(changes, 0);
  Keys("\t");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(ShownBy(control), (Shown{29, 2, 1992, 12, 0, 0, ""}));
  EXPECT_TRUE(Boxes().empty());
  // Digits still in the field are taken in when the dialog asks, as on OK.
  Enter(Year);
  Keys("1996");
  EXPECT_TRUE(control.HasTyped());
  EXPECT_TRUE(control.TakeTyped());
  EXPECT_FALSE(control.HasTyped());
  EXPECT_EQ(DateControlSplit(control.Jjulien()), (TDateParts{29, 2, 1996, 12, 0, 0}));
  EXPECT_EQ(changes, 2);
  // A value set by the program drops the digits being typed.
  Enter(Date1);
  Keys("31");
  control.SetJjulien(DateControlJulDay({5, 6, 2000, 8, 0, 0}));
  EXPECT_FALSE(control.HasTyped());
  EXPECT_EQ(ShownBy(control), (Shown{5, 6, 2000, 8, 0, 0, ""}));
}

// The arrows, the up-down buttons and the wheel still step the field one unit and carry past
// its end, also a value typed and then stepped.
TEST_F(DateControlTyping, StepsStillRollOver) {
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
  // The wheel over the hour: one notch down from 0 h is 23 h the day before.
  control.SetJjulien(DateControlJulDay({1, 3, 2024, 0, 0, 0}));
  QWidget* hour = control.Field(Hour);
  const QPointF at(hour->width() / 2.0, hour->height() / 2.0);
  QWheelEvent wheel(at, hour->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(hour, &wheel);
  EXPECT_EQ(ShownBy(control), (Shown{29, 2, 2024, 23, 0, 0, ""}));
  EXPECT_TRUE(Boxes().empty());
}

// Every day of a leap year (1992) and of a common year (2026), and the days 0 and past the
// month's end around them, typed in the natural order (first field, second, year) from
// three starting dates (the proposed 17/12/2026, a February date, the last day of a
// 31-day month), in both date orders and both clock forms: the date kept is the date typed,
// at the time shown before, or a refusal that names the date and the month's length, the
// day field focused, the fields as typed and the value untouched. The expectations come
// from QDate (which days exist, how long each month is), not from the panel.
TEST_F(DateControlTyping, EveryDayTypedIsKeptOrRefused) {
  struct Start {
    TDateParts parts;
    const char* what;
  };
  const Start starts[] = {{{17, 12, 2026, 10, 15, 0}, "proposed"},
                          {{14, 2, 2025, 15, 45, 30}, "February"},
                          {{31, 5, 2024, 23, 30, 0}, "31-day month"}};
  int kept = 0, refused = 0;
  for (const int formatDate : {0, 1})
    for (const int formatHour : {0, 1})
      for (const Start& start : starts) {
        Show(start.parts, formatHour, formatDate);
        const Shown startShown = ShownBy(control);
        const CivilMoment before = CivilOf(control.Jjulien());
        for (const int year : {1992, 2026})
          for (int month = 1; month <= 12; ++month)
            for (int day = 0; day <= 32; ++day) {
              SCOPED_TRACE(QString::asprintf("%s, %d/%d/%d, order %d, clock %d", start.what, day, month, year,
                                             formatDate, formatHour)
                               .toStdString());
              control.SetJjulien(DateControlJulDay(start.parts));
              Boxes().clear();
              const int first = formatDate == 1 ? month : day, second = formatDate == 1 ? day : month;
              // Two digits, a leading zero where the number has one digit, as a certificate
              // gives them; every other date with the digits alone.
              const char* form = (day + month) % 2 == 0 ? "%.2d\t%.2d\t%d" : "%d\t%d\t%d";
              Enter(Date1);
              Keys(QString::asprintf(form, first, second, year));
              LeaveRow();
              const QDate typed(year, month, day);
              if (typed.isValid()) {
                ++kept;
                ASSERT_TRUE(Boxes().empty());
                ASSERT_EQ(CivilOf(control.Jjulien()), (CivilMoment{typed, before.seconds}));
                ASSERT_EQ(ShownBy(control), (Shown{first, second, year, startShown.hour, startShown.minutes,
                                                   startShown.seconds, startShown.amPm}));
              } else {
                ++refused;
                ASSERT_EQ(Boxes().size(), 1u);
                const QString date = formatDate == 1 ? QString::asprintf("%.2d/%.2d/%d", month, day, year)
                                                     : QString::asprintf("%.2d/%.2d/%d", day, month, year);
                ASSERT_EQ(Boxes()[0].kind, TMessageKind::Error);
                ASSERT_EQ(Boxes()[0].message,
                          FormatResText(QStringLiteral("typed_day"), date, QDate(year, month, 1).daysInMonth()));
                ASSERT_TRUE(control.Field(formatDate == 1 ? Date2 : Date1)->hasFocus());
                ASSERT_EQ(control.Field(formatDate == 1 ? Date2 : Date1)->findChild<QLineEdit*>()->selectedText(),
                          QString::number(day));
                ASSERT_EQ(ShownBy(control), (Shown{first, second, year, startShown.hour, startShown.minutes,
                                                   startShown.seconds, startShown.amPm}));
                ASSERT_EQ(CivilOf(control.Jjulien()), before);
              }
            }
      }
  // 366 + 365 days kept, 2 x (12 x 33) - 731 refused, in each of the 12 settings.
  EXPECT_EQ(kept, 12 * 731);
  EXPECT_EQ(refused, 12 * (2 * 12 * 33 - 731));
}

// In the 12-hour form a typed hour is read once against the hour shown before, as one step
// of the clock: within a half-day it keeps the half shown (A.M. or P.M.); 12 typed at 11 is
// the step across noon (11 A.M.) or midnight (11 P.M., to the next day), and 11 typed at 12
// the step back (12 P.M. to 11 A.M.; 12 A.M. to 11 P.M. of the day before). Worked by hand
// from the step rules for every hour shown (0 to 23) and every hour typed (1 to 12), on
// 10/05/2024 at hh:30.
TEST_F(DateControlTyping, TwelveHourTypedHourIsOneStepFromTheHourShown) {
  auto expected = [](int shown24, int typed) -> std::pair<int, int> {  // {day offset, hour 0..23}
    const bool pm = shown24 >= 12;
    if (!pm) {
      if (typed == 11 && shown24 == 0) return {-1, 23};
      if (typed == 12) return {0, shown24 == 11 ? 12 : 0};
      return {0, typed};
    }
    if (typed == 12) return shown24 == 23 ? std::pair{1, 0} : std::pair{0, 12};
    if (typed == 11 && shown24 == 12) return {0, 11};
    return {0, typed + 12};
  };
  for (int shown24 = 0; shown24 < 24; ++shown24)
    for (int typed = 1; typed <= 12; ++typed) {
      SCOPED_TRACE(QString::asprintf("shown %d h, typed %d", shown24, typed).toStdString());
      Show({10, 5, 2024, shown24, 30, 0}, 1, 0);
      Enter(Hour);
      Keys(QString::number(typed));
      LeaveRow();
      const auto [dayOffset, hour] = expected(shown24, typed);
      EXPECT_EQ(CivilOf(control.Jjulien()), (CivilMoment{QDate(2024, 5, 10).addDays(dayOffset), hour * 3600 + 1800}));
      EXPECT_EQ(control.AmPmText(), hour >= 12 ? QStringLiteral("P.M.") : QStringLiteral("A.M."));
      EXPECT_TRUE(Boxes().empty());
    }
  // The two cases as the user meets them: 12:30 A.M. on 10/05/2024, 11 typed; then 12 typed.
  Show({10, 5, 2024, 0, 30, 0}, 1, 0);
  Enter(Hour);
  Keys("11");
  LeaveRow();
  EXPECT_EQ(ShownBy(control), (Shown{9, 5, 2024, 11, 30, 0, "P.M."}));
  Enter(Hour);
  Keys("12");
  LeaveRow();
  EXPECT_EQ(ShownBy(control), (Shown{10, 5, 2024, 12, 30, 0, "A.M."}));
}

// A date or time that does not exist as typed is refused, in the edition's words, with the
// field at fault focused and its text selected; nothing rolls over, the value stays. The
// same field left again is refused again; mended, it is taken. Each edition's own words.
TEST_F(DateControlTyping, ImpossibleDatesAndTimesAreRefused) {
  struct Case {
    const char* what;
    int formatHour, formatDate;
    int field;  // where typing starts
    const char* keys;
    int faultField;
    const char* key;  // the text of the refusal, and its arguments as typed
    QVariantList args;
    Shown shown;  // the fields as typed
  };
  const Case cases[] = {
      {"day 0", 0, 0, Date1, "0", Date1, "typed_day", {"00/01/1990", 31}, {0, 1, 1990, 12, 0, 0, ""}},
      {"29 February of a common year", 0, 0, Date1, "29\t02\t2026", Date1, "typed_day", {"29/02/2026", 28},
       {29, 2, 2026, 12, 0, 0, ""}},
      {"31 April, month first", 0, 1, Date1, "04\t31", Date2, "typed_day", {"04/31/1990", 30},
       {4, 31, 1990, 12, 0, 0, ""}},
      {"day 32", 0, 0, Date1, "32", Date1, "typed_day", {"32/01/1990", 31}, {32, 1, 1990, 12, 0, 0, ""}},
      {"month 13", 0, 0, Date2, "13", Date2, "typed_month", {13}, {1, 13, 1990, 12, 0, 0, ""}},
      {"month 0, month first", 0, 1, Date1, "0", Date1, "typed_month", {0}, {0, 1, 1990, 12, 0, 0, ""}},
      {"a day the calendar reform skipped", 0, 0, Date1, "10\t10\t1582", Date1, "typed_gap", {"10/10/1582"},
       {10, 10, 1582, 12, 0, 0, ""}},
      {"hour 24", 0, 0, Hour, "24", Hour, "typed_hour", {24}, {1, 1, 1990, 24, 0, 0, ""}},
      {"hour -1", 0, 0, Hour, "-1", Hour, "typed_hour", {-1}, {1, 1, 1990, -1, 0, 0, ""}},
      {"minute 60", 0, 0, Minutes, "60", Minutes, "typed_minutes", {60}, {1, 1, 1990, 12, 60, 0, ""}},
      {"second 60", 0, 0, Seconds, "60", Seconds, "typed_seconds", {60}, {1, 1, 1990, 12, 0, 60, ""}},
      {"hour 13 on a 12-hour clock", 1, 0, Hour, "13", Hour, "typed_hour12", {13}, {1, 1, 1990, 13, 0, 0, "P.M."}},
      {"hour 0 on a 12-hour clock", 1, 0, Hour, "0", Hour, "typed_hour12", {0}, {1, 1, 1990, 0, 0, 0, "P.M."}},
  };
  for (const bool english : {false, true}) {
    SetLanguage(english ? LangEnglish : LangFrench);
    for (const Case& c : cases) {
      SCOPED_TRACE((QString::fromLatin1(c.what) + (english ? " (English)" : " (French)")).toStdString());
      Show({1, 1, 1990, 12, 0, 0}, c.formatHour, c.formatDate);
      Boxes().clear();
      int changes = 0;
      const auto connection = QObject::connect(&control, &TDateControl::OnChange, [&] { ++changes; });
      Enter(c.field);
      Keys(QString::fromLatin1(c.keys));
      LeaveRow();
      ASSERT_EQ(Boxes().size(), 1u);
      EXPECT_EQ(Boxes()[0].kind, TMessageKind::Error);
      const QString words = FormatResTextV(QString::fromLatin1(c.key), c.args);
      EXPECT_EQ(Boxes()[0].message, words);
      EXPECT_TRUE(control.Field(c.faultField)->hasFocus());
      EXPECT_EQ(control.Field(c.faultField)->findChild<QLineEdit*>()->selectedText(), control.Field(c.faultField)->text());
      EXPECT_EQ(ShownBy(control), c.shown);
      EXPECT_EQ(DateControlSplit(control.Jjulien()), (TDateParts{1, 1, 1990, 12, 0, 0}));
      EXPECT_EQ(changes, 0);
      // Left again as it stands: refused again. The dialog's OK refuses it as well.
      LeaveRow();
      EXPECT_EQ(Boxes().size(), 2u);
      EXPECT_FALSE(control.TakeTyped());
      EXPECT_EQ(Boxes().size(), 3u);
      EXPECT_EQ(changes, 0);
      QObject::disconnect(connection);
    }
  }
  // Each edition has its own words for each refusal.
  for (const Case& c : cases) {
    SetLanguage(LangEnglish);
    const QString english = FormatResTextV(QString::fromLatin1(c.key), c.args);
    SetLanguage(LangFrench);
    EXPECT_NE(english, FormatResTextV(QString::fromLatin1(c.key), c.args)) << c.key;
  }
  // Mended, the field is taken: 29 February 2026 becomes 28 February once the day is typed again.
  Show({1, 1, 1990, 12, 0, 0}, 0, 0);
  Boxes().clear();
  Enter(Date1);
  Keys("29\t02\t2026");
  LeaveRow();
  ASSERT_EQ(Boxes().size(), 1u);
  Keys("28");
  LeaveRow();
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(DateControlSplit(control.Jjulien()), (TDateParts{28, 2, 2026, 12, 0, 0}));
}
