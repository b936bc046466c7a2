// The date frame rolls its fields over as the user steps or types them.
#include "foundation/JulianDate.h"
#include "foundation/gui/FrameDateProg.h"
#include "foundation/gui/Spins.h"

#include <gtest/gtest.h>

namespace {

QString ShownProg(TFrameDateProg& f) {
  return f.FDEdit1->text() + "/" + f.FDEdit2->text() + "/" + f.FDEdit3->text();
}

TEST(FrameDateProg, StepsRollOver) {
  struct Case {
    int day, month, year;
    TCalFormat format;
    int field;  // 1, 2 or 3
    int step;
    const char* shown;
    int dayAfter, monthAfter, yearAfter;
  };
  const Case cases[] = {
      {31, 1, 2024, TCalFormat::Europe, 1, +1, "1/2/2024", 1, 2, 2024},    // day 32
      {1, 3, 2024, TCalFormat::Europe, 1, -1, "1/3/2024", 1, 3, 2024},     // day 0 returns to the date before
      {15, 1, 2024, TCalFormat::Europe, 2, -1, "15/12/2023", 15, 12, 2023}, // month 0
      {15, 12, 2024, TCalFormat::Europe, 2, +1, "15/1/2025", 15, 1, 2025},  // month 13
      {30, 4, 2024, TCalFormat::Europe, 1, +1, "1/5/2024", 1, 5, 2024},     // 31 April
      {29, 2, 2024, TCalFormat::Europe, 3, +1, "1/3/2025", 1, 3, 2025},     // 29 February of a common year
      {31, 1, 2024, TCalFormat::USA, 2, +1, "2/1/2024", 1, 2, 2024},        // month first
      {15, 12, 2024, TCalFormat::USA, 1, +1, "1/15/2025", 15, 1, 2025},
  };
  for (const Case& c : cases) {
    TFrameDateProg frame;
    frame.SetDateFormat(c.format);
    frame.SetJulDay(JulDayOf(c.day, c.month, c.year));
    TSpinsEdit* edit = c.field == 1 ? frame.FDEdit1 : c.field == 2 ? frame.FDEdit2 : frame.FDEdit3;
    if (c.step > 0)
      edit->UpClick(edit->Button());
    else
      edit->DownClick(edit->Button());
    EXPECT_EQ(ShownProg(frame), QString::fromLatin1(c.shown)) << c.day << "/" << c.month << " field " << c.field;
    EXPECT_EQ(frame.GetJulDay(), JulDayOf(c.dayAfter, c.monthAfter, c.yearAfter));
  }
}

TEST(FrameDateProg, TypedDayOutsideTheMonthRollsOverWhenRead) {
  TFrameDateProg frame;
  frame.SetJulDay(JulDayOf(10, 4, 2023));
  frame.FDEdit1->setText("31");
  EXPECT_EQ(frame.GetJulDay(), JulDayOf(1, 5, 2023));
  EXPECT_EQ(ShownProg(frame), QStringLiteral("1/5/2023"));
}

TEST(FrameDateProg, ChangesAndFormat) {
  TFrameDateProg frame;
  int changes = 0;
  QObject::connect(&frame, &TFrameDateProg::OnChange, [&] { ++changes; });
  frame.SetJulDay(JulDayOf(3, 11, 2024));
  EXPECT_EQ(changes, 1);
  frame.SetJulDay(JulDayOf(3, 11, 2024));  // already shown
  EXPECT_EQ(changes, 1);
  // Until the order changes, the fields have no bounds (they roll over).
  EXPECT_EQ(frame.FDEdit1->MaxValue, 0);
  frame.SetDateFormat(TCalFormat::USA);
  EXPECT_EQ(frame.FDEdit1->MaxValue, 13);
  EXPECT_EQ(frame.FDEdit2->MaxValue, 32);
  frame.SetDateFormat(TCalFormat::Europe);
  EXPECT_EQ(frame.FDEdit1->MaxValue, 32);
  EXPECT_EQ(frame.FDEdit2->MaxValue, 13);
  frame.FDEdit3->setText("");
  EXPECT_EQ(frame.GetJulDay(), JulDayOf(3, 11, 2024));  // an empty field: the date held
}

}  // namespace
