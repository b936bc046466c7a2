// The date dialogs accept and refuse dates as the user types and steps them.
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/DateControl.h"
#include "foundation/gui/DateDialogs.h"
#include "foundation/gui/UpDownEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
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

// Steps, then OK: a step reads the three fields and brings the date into range.
TEST(DlgDate, SteppedDatesAreBroughtIntoRange) {
  struct Case {
    int calendar;
    int field1, field2, year;  // shown before the step
    int stepField, step;
    int day, month, resultYear;
  };
  const Case cases[] = {
      {0, 31, 1, 2024, 1, +1, 1, 2, 2024},   // day 32 by a step
      {0, 1, 3, 2024, 1, -1, 29, 2, 2024},   // day 0 by a step: last day of February
      {0, 15, 12, 2024, 2, +1, 15, 1, 2025}, // month 13
      {0, 15, 1, 2024, 2, -1, 15, 12, 2023}, // month 0
      {1, 12, 31, 1999, 3, +1, 31, 12, 2000},// year step, month first
      {0, 29, 2, 2024, 3, +1, 1, 3, 2025},   // 29 February stepped into a common year
      {1, 1, 31, 2023, 1, +1, 3, 3, 2023},   // month first: 31 January stepped to February
  };
  for (const Case& c : cases) {
    FormatScope scope(c.calendar, 0);
    const bool first = c.calendar == 1;
    TDlgDate dialog(nullptr, first ? c.field2 : c.field1, first ? c.field1 : c.field2, c.year);
    TUpDownEdit* e = c.stepField == 1 ? dialog.Edit1 : c.stepField == 2 ? dialog.Edit2 : dialog.Edit3;
    e->stepBy(c.step);
    dialog.OKBtn->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(QString("%1/%2/%3").arg(dialog.Day).arg(dialog.Month).arg(dialog.Year),
              QString("%1/%2/%3").arg(c.day).arg(c.month).arg(c.resultYear))
        << c.field1 << "/" << c.field2 << "/" << c.year;
    EXPECT_EQ(dialog.Edit1->value(), first ? c.month : c.day);
    EXPECT_EQ(dialog.Edit3->value(), c.resultYear);
    EXPECT_EQ(dialog.Hour + dialog.Minutes + dialog.Seconds, 0);
  }
}

// A recording box service for the length of a test.
struct BoxesScope {
  std::unique_ptr<TMessageBoxService> kept = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  ~BoxesScope() { InstallMessageBoxService(std::move(kept)); }
};

// Keys to the focused widget: "\t" Tab, "^" Up.
void KeysToFocus(const char* keys) {
  for (const char* k = keys; *k; ++k) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    if (*k == '\t') QTest::keyClick(w, Qt::Key_Tab);
    else if (*k == '^') QTest::keyClick(w, Qt::Key_Up);
    else QTest::keyClick(w, *k);
  }
}

// Typed into the fields, then OK: a date that exists is the date given, whatever the date
// shown before; one that does not is refused in the edition's words with its field
// focused, the dialog open and the fields as typed. A day typed and the month then stepped
// keeps the typed day.
TEST(DlgDate, TypedDatesAreKeptOrRefused) {
  BoxesScope boxesScope;
  auto& boxes = RecordingMessageBoxService()->requests;
  struct Case {
    int calendar;
    const char* keys;  // from the first field
    int day, month, year;  // the date given; day 0: refused
    int faultField;        // 1 or 2
    const char* key;
    QVariantList args;
  };
  const Case cases[] = {
      {0, "29\t02\t1992", 29, 2, 1992, 0, "", {}},
      {1, "02\t29\t1992", 29, 2, 1992, 0, "", {}},
      {0, "31\t05\t1990", 31, 5, 1990, 0, "", {}},
      {0, "31\t^", 31, 3, 2025, 0, "", {}},  // day typed, then the month stepped from February
      {1, "02\t30\t2024", 0, 0, 0, 2, "typed_day", {"02/30/2024", 29}},
      {0, "31\t04\t2023", 0, 0, 0, 1, "typed_day", {"31/04/2023", 30}},
      {0, "0", 0, 0, 0, 1, "typed_day", {"00/02/2025", 28}},
      {0, "05\t10\t1582", 0, 0, 0, 1, "typed_gap", {"05/10/1582"}},
      {0, "1\t13", 0, 0, 0, 2, "typed_month", {13}},
      {1, "0", 0, 0, 0, 1, "typed_month", {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    FormatScope scope(c.calendar, 0);
    TDlgDate dialog(nullptr, 14, 2, 2025);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.Edit1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Edit1->hasFocus(); }));
    dialog.Edit1->selectAll();
    boxes.clear();
    KeysToFocus(c.keys);
    const QString shown = dialog.Edit1->text() + "/" + dialog.Edit2->text() + "/" + dialog.Edit3->text();
    dialog.OKBtn->click();
    if (c.day != 0) {
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(QString("%1/%2/%3").arg(dialog.Day).arg(dialog.Month).arg(dialog.Year),
                QString("%1/%2/%3").arg(c.day).arg(c.month).arg(c.year));
    } else {
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_NE(dialog.result(), QDialog::Accepted);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].message, FormatResTextV(QString::fromLatin1(c.key), c.args));
      EXPECT_TRUE((c.faultField == 1 ? dialog.Edit1 : dialog.Edit2)->hasFocus());
      EXPECT_EQ(dialog.Edit1->text() + "/" + dialog.Edit2->text() + "/" + dialog.Edit3->text(), shown);
    }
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

// OK takes the date typed on the panel: one that does not exist keeps the dialog open, its
// day focused; mended, it is the date given.
TEST(DlgDateHm, TypedDateIsTakenOnOkOrRefused) {
  BoxesScope boxesScope;
  auto& boxes = RecordingMessageBoxService()->requests;
  FormatScope scope(0, 0);
  TDlgDateHm dialog(nullptr, 3, 11, 2024, 15, 5);
  // The time asked is shown as it is.
  EXPECT_EQ(dialog.DateControl1->Field(1)->value(), 5);
  EXPECT_EQ(dialog.DateControl1->Field(2)->value(), 0);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  TUpDownEdit* day = dialog.DateControl1->Field(3);
  day->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return day->hasFocus(); }));
  day->selectAll();
  KeysToFocus("31");
  QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].message, FormatResText(QStringLiteral("typed_day"), QStringLiteral("31/11/2024"), 30));
  EXPECT_TRUE(day->hasFocus());
  KeysToFocus("30");
  QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(QString("%1/%2/%3 %4:%5").arg(dialog.Day).arg(dialog.Month).arg(dialog.Year).arg(dialog.Hour).arg(dialog.Minutes),
            "30/11/2024 15:5");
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
