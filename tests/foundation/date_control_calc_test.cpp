// The date panel's own conversions and its 12-hour clock.
#include "foundation/DateControlCalc.h"

#include <gtest/gtest.h>
#include <swephexp.h>

namespace {

// Reference: swe_julday / swe_revjul of libswe 2.10.03, Gregorian from
// 15 October 1582, Julian before; 1e-6 day (the panel adds 1e-8 day).
TEST(DateControlCalc, JulianDaysAgreeWithTheEphemerisLibrary) {
  struct Case {
    TDateParts parts;
  };
  const Case cases[] = {
      {{1, 1, 2000, 12, 0, 0}},   {{15, 10, 1582, 0, 0, 0}}, {{4, 10, 1582, 23, 59, 59}},
      {{29, 2, 1600, 6, 30, 0}},  {{28, 2, 1900, 18, 0, 0}}, {{1, 3, 1900, 0, 0, 1}},
      {{31, 12, 1999, 23, 59, 59}}, {{1, 1, 1, 0, 0, 0}},    {{1, 1, -500, 12, 0, 0}},
      {{29, 2, -4, 3, 4, 5}},     {{1, 1, -4712, 12, 0, 0}}, {{14, 7, 1789, 15, 30, 0}},
      {{31, 12, 5399, 12, 0, 0}}, {{1, 1, -5400, 6, 0, 0}},  {{28, 2, -4712, 18, 0, 0}},
      {{15, 7, -5000, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const auto& p = c.parts;
    const bool greg = p.year > 1582 || (p.year == 1582 && (p.month > 10 || (p.month == 10 && p.day >= 15)));
    const double ref =
        swe_julday(p.year, p.month, p.day, p.hour + p.minutes / 60.0 + p.seconds / 3600.0, greg ? SE_GREG_CAL : SE_JUL_CAL);
    EXPECT_NEAR(DateControlJulDay(p), ref, 1e-6) << p.day << "/" << p.month << "/" << p.year;
    EXPECT_EQ(DateControlSplit(DateControlJulDay(p)), p) << p.day << "/" << p.month << "/" << p.year;
  }
}

TEST(DateControlCalc, FieldsOneStepOutsideTheirRangeCarry) {
  struct Case {
    TDateParts typed, expected;
  };
  const Case cases[] = {
      {{32, 1, 2024, 10, 0, 0}, {1, 2, 2024, 10, 0, 0}},     // day 32
      {{0, 3, 2024, 10, 0, 0}, {29, 2, 2024, 10, 0, 0}},     // day 0
      {{15, 13, 2023, 10, 0, 0}, {15, 1, 2024, 10, 0, 0}},   // month 13
      {{15, 0, 2024, 10, 0, 0}, {15, 12, 2023, 10, 0, 0}},   // month 0
      {{31, 12, 2023, 23, 60, 0}, {1, 1, 2024, 0, 0, 0}},    // minute 60
      {{1, 1, 2024, 0, -1, 0}, {31, 12, 2023, 23, 59, 0}},   // minute -1
      {{1, 1, 2024, 24, 0, 0}, {2, 1, 2024, 0, 0, 0}},       // hour 24
      {{1, 1, 2024, -1, 0, 0}, {31, 12, 2023, 23, 0, 0}},    // hour -1
      {{1, 1, 2024, 10, 59, 60}, {1, 1, 2024, 11, 0, 0}},    // second 60
      {{31, 4, 2024, 0, 0, 0}, {1, 5, 2024, 0, 0, 0}},       // 31 April
  };
  for (const Case& c : cases) {
    const double jd = DateControlChange(DateControlJulDay({1, 1, 1950, 12, 0, 0}),
                                        TDateControlFields{c.typed.hour, c.typed.minutes, c.typed.seconds,
                                                           c.typed.day, c.typed.month, c.typed.year, {}},
                                        0, 0);
    EXPECT_EQ(DateControlSplit(jd), c.expected) << c.typed.day << "/" << c.typed.month << " " << c.typed.hour << ":"
                                                << c.typed.minutes << ":" << c.typed.seconds;
  }
}

TEST(DateControlCalc, MonthFirstOrder) {
  const double jd = DateControlJulDay({3, 11, 2024, 14, 5, 6});
  const auto f = DateControlFieldsOf(jd, 0, 1);
  EXPECT_EQ(f.date1, 11);
  EXPECT_EQ(f.date2, 3);
  auto stepped = f;
  stepped.date2 = 31;  // 31 November, month first
  EXPECT_EQ(DateControlSplit(DateControlChange(jd, stepped, 0, 1)), (TDateParts{1, 12, 2024, 14, 5, 6}));
}

// Stepping the hour field of a 12-hour clock: one step up or down from each
// starting time gives the time and label a watch would show.
TEST(DateControlCalc, TwelveHourClockSteps) {
  struct Case {
    TDateParts from;
    int step;
    TDateParts to;
    int shown;
    const char* label;
  };
  const Case cases[] = {
      {{10, 5, 2024, 11, 0, 0}, +1, {10, 5, 2024, 12, 0, 0}, 12, "P.M."},   // 11 A.M. -> noon
      {{10, 5, 2024, 23, 0, 0}, +1, {11, 5, 2024, 0, 0, 0}, 12, "A.M."},    // 11 P.M. -> midnight, next day
      {{10, 5, 2024, 0, 0, 0}, -1, {9, 5, 2024, 23, 0, 0}, 11, "P.M."},     // 12 A.M. -> 11 P.M. the day before
      {{10, 5, 2024, 12, 0, 0}, -1, {10, 5, 2024, 11, 0, 0}, 11, "A.M."},   // noon -> 11 A.M.
      {{10, 5, 2024, 12, 0, 0}, +1, {10, 5, 2024, 13, 0, 0}, 1, "P.M."},    // noon -> 1 P.M.
      {{10, 5, 2024, 13, 0, 0}, -1, {10, 5, 2024, 12, 0, 0}, 12, "P.M."},   // 1 P.M. -> noon
      {{10, 5, 2024, 0, 0, 0}, +1, {10, 5, 2024, 1, 0, 0}, 1, "A.M."},      // midnight -> 1 A.M.
      {{10, 5, 2024, 1, 0, 0}, -1, {10, 5, 2024, 0, 0, 0}, 12, "A.M."},     // 1 A.M. -> midnight
      {{10, 5, 2024, 21, 30, 0}, +1, {10, 5, 2024, 22, 30, 0}, 10, "P.M."}, // 9:30 P.M. -> 10:30 P.M.
      {{31, 12, 2024, 23, 0, 0}, +1, {1, 1, 2025, 0, 0, 0}, 12, "A.M."},    // new year's midnight
  };
  for (const Case& c : cases) {
    const double jd = DateControlJulDay(c.from);
    auto f = DateControlFieldsOf(jd, 1, 0);
    f.hourShown += c.step;
    const double next = DateControlChange(jd, f, 1, 0);
    EXPECT_EQ(DateControlSplit(next), c.to) << c.from.hour << " step " << c.step;
    const auto shown = DateControlFieldsOf(next, 1, 0);
    EXPECT_EQ(shown.hourShown, c.shown) << c.from.hour << " step " << c.step;
    EXPECT_EQ(shown.amPm, QString::fromLatin1(c.label)) << c.from.hour << " step " << c.step;
  }
}

TEST(DateControlCalc, TwelveHourClockMinutesCarryIntoAfternoon) {
  const double jd = DateControlJulDay({10, 5, 2024, 11, 59, 0});
  auto f = DateControlFieldsOf(jd, 1, 0);
  f.minutes = 60;
  const auto shown = DateControlFieldsOf(DateControlChange(jd, f, 1, 0), 1, 0);
  EXPECT_EQ(shown.hourShown, 12);
  EXPECT_EQ(shown.minutes, 0);
  EXPECT_EQ(shown.amPm, QStringLiteral("P.M."));
}

TEST(DateControlCalc, NotANumberGivesZeros) {
  EXPECT_EQ(DateControlSplit(std::nan("")), TDateParts{});
}

}  // namespace
