// The date dialogs accept and refuse dates as the user types and steps them.
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/Variables.h"
#include "foundation/gui/DateControl.h"
#include "foundation/gui/DateDialogs.h"
#include "foundation/gui/UpDownEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

struct FormatScope {
  FormatScope(int calendar, int hour) : calendar(Vars.FormatCalendar), hour(Vars.FormatHour) {
    Vars.FormatCalendar = uint8_t(calendar);
    Vars.FormatHour = uint8_t(hour);
  }
  ~FormatScope() {
    Vars.FormatCalendar = calendar;
    Vars.FormatHour = hour;
  }
  uint8_t calendar, hour;
};

// Typed fields and steps, then OK: the date the dialog gives.
TEST(DlgDate, TypedAndSteppedDatesAreBroughtIntoRange) {
  struct Case {
    int calendar;
    int field1, field2, year;  // as typed
    int stepField, step;       // 0: no step
    int day, month, resultYear;
  };
  const Case cases[] = {
      {1, 2, 30, 2024, 0, 0, 1, 3, 2024},    // month first: 30 February of a leap year
      {1, 2, 30, 2023, 0, 0, 2, 3, 2023},    // ... of a common year
      {0, 31, 4, 2023, 0, 0, 1, 5, 2023},    // day first: 31 April
      {0, 31, 1, 2024, 1, +1, 1, 2, 2024},   // day 32 by a step
      {0, 1, 3, 2024, 1, -1, 29, 2, 2024},   // day 0 by a step: last day of February
      {0, 15, 12, 2024, 2, +1, 15, 1, 2025}, // month 13
      {0, 15, 1, 2024, 2, -1, 15, 12, 2023}, // month 0
      {1, 12, 31, 1999, 3, +1, 31, 12, 2000},// year step, month first
      {0, 29, 2, 2024, 3, +1, 1, 3, 2025},   // 29 February stepped into a common year
      {0, 5, 10, 1582, 0, 0, 15, 10, 1582},  // a day the Gregorian reform skipped
  };
  for (const Case& c : cases) {
    FormatScope scope(c.calendar, 0);
    // A step reads only its own field: a stepped case starts from the dialog's date.
    const bool first = c.calendar == 1;
    TDlgDate dialog(nullptr, c.stepField ? (first ? c.field2 : c.field1) : 1,
                    c.stepField ? (first ? c.field1 : c.field2) : 1, c.stepField ? c.year : 2000);
    if (!c.stepField) {
      dialog.Edit1->setValue(c.field1);
      dialog.Edit2->setValue(c.field2);
      dialog.Edit3->setValue(c.year);
    }
    if (c.stepField) {
      TUpDownEdit* e = c.stepField == 1 ? dialog.Edit1 : c.stepField == 2 ? dialog.Edit2 : dialog.Edit3;
      e->stepBy(c.step);
    }
    dialog.OKBtn->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(QString("%1/%2/%3").arg(dialog.Day).arg(dialog.Month).arg(dialog.Year),
              QString("%1/%2/%3").arg(c.day).arg(c.month).arg(c.resultYear))
        << c.field1 << "/" << c.field2 << "/" << c.year;
    const bool monthFirst = c.calendar == 1;
    EXPECT_EQ(dialog.Edit1->value(), monthFirst ? c.month : c.day);
    EXPECT_EQ(dialog.Edit3->value(), c.resultYear);
    EXPECT_EQ(dialog.Hour + dialog.Minutes + dialog.Seconds, 0);
  }
}

TEST(DlgDate, FieldOrderAndBoundsFollowTheCalendarFormat) {
  for (int calendar : {0, 1}) {
    FormatScope scope(calendar, 0);
    TDlgDate dialog(nullptr, 3, 11, 2024);
    EXPECT_EQ(dialog.Edit1->value(), calendar ? 11 : 3);
    EXPECT_EQ(dialog.Edit2->value(), calendar ? 3 : 11);
    EXPECT_EQ(dialog.Edit1->maximum(), calendar ? 13 : 32);
    EXPECT_EQ(dialog.Edit2->maximum(), calendar ? 32 : 13);
    EXPECT_EQ(dialog.Edit3->minimum(), -5400);
    EXPECT_EQ(dialog.Edit3->maximum(), 5400);
    EXPECT_TRUE(dialog.Edit1->wrapping());
  }
}

// Answers the next modal dialog with OK or Cancel once it is shown.
void AnswerNextDialog(bool ok) {
  QTimer::singleShot(0, [ok] {
    auto* dialog = qobject_cast<TDlgDate*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    if (ok)
      dialog->OKBtn->click();
    else
      dialog->CancelBtn->click();
  });
}

TEST(AskDateJulDay, OkGivesTheJulianDayCancelLeavesItAlone) {
  FormatScope scope(0, 0);
  double jd = 42.0;
  AnswerNextDialog(false);
  EXPECT_FALSE(AskDateJulDay(nullptr, "Date", 14, 7, 1789, jd));
  EXPECT_EQ(jd, 42.0);
  AnswerNextDialog(true);
  EXPECT_TRUE(AskDateJulDay(nullptr, "Date", 14, 7, 1789, jd));
  EXPECT_EQ(jd, JulDayOf(14, 7, 1789));
}

TEST(DlgDateHm, FormatsFromTheSettingsAndTheChosenDateOnOk) {
  FormatScope scope(1, 1);
  TDlgDateHm dialog(nullptr, 3, 11, 2024, 15, 5);
  EXPECT_EQ(dialog.DateControl1->FormatHour(), 1);
  EXPECT_EQ(dialog.DateControl1->FormatDate(), 1);
  EXPECT_EQ(dialog.DateControl1->Field(0)->value(), 3);  // 3 P.M.
  EXPECT_EQ(dialog.DateControl1->AmPmText(), "P.M.");
  dialog.DateControl1->Field(1)->setValue(60);  // minute 60: the next hour
  dialog.OKBtn->click();
  EXPECT_EQ(QString("%1/%2/%3 %4:%5")
                .arg(dialog.Day)
                .arg(dialog.Month)
                .arg(dialog.Year)
                .arg(dialog.Hour)
                .arg(dialog.Minutes),
            "3/11/2024 16:0");
}

}  // namespace

namespace {
// The dialog is designed in French and translated by the table `dialogs`.
TEST(DlgDate, TranslatedByTheDialogsTable) {
  const int language = Language();
  SetLanguage(LangEnglish);
  {
    TDlgDate dialog(nullptr, 1, 1, 2000);
    EXPECT_EQ(dialog.windowTitle(), "Enter the date");
    EXPECT_EQ(dialog.CancelBtn->text(), "Cancel");
  }
  SetLanguage(LangFrench);
  {
    TDlgDate dialog(nullptr, 1, 1, 2000);
    EXPECT_EQ(dialog.windowTitle(), "Indiquer la date");
    EXPECT_EQ(dialog.CancelBtn->text(), "Annuler");
  }
  SetLanguage(language);
}
}  // namespace
