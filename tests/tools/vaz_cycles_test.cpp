// The cyclic charts' dates and the "Thèmes cycliques" dialog as the astrologer uses it.
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "tools/VazCycles.h"
#include "tools/gui/VazCyclesDlg.h"

#include "../shared/swetest_run.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// swetest's julian day (UT) of a calendar date at a time of day, "d.m.y" and "h:m".
double SwetestJulDay(const QString& date, const QString& time) {
  const QList<double> v = SwetestNumbers({"-b" + date, "-ut" + time, "-p0", "-fJ"});
  return v.isEmpty() ? 0.0 : v.first();
}

// Reference: swetest 2.10.03 (Gregorian calendar, UT), to 1e-6 day (0.09 s).
TEST(VazCycleDates, ReturnsOfTheBirthDate) {
  struct Case {
    const char* birth;   // d.m.y at 10:30 UT
    int index;           // 0..20 years, 21.. months
    const char* date;    // the expected calendar date, same time
  };
  const Case cases[] = {
      {"31.1.1980", 0, "31.1.1995"},
      {"31.1.1980", 2, "31.1.2025"},                // the year list opens here
      {"31.1.1980", 20, "31.1.2295"},               // last of 21
      {"31.1.1980", 21, "30.4.1981"},               // 31 cut to April's 30
      {"31.1.1980", 22, "31.7.1982"},               // the birth day again, not the previous one
      {"31.1.1980", 21 + 8, "30.4.1991"},           // the month list opens here
      {"31.1.1980", 21 + 500, "30.4.2606"},         // last of 501: 7515 months
      {"29.2.1980", 0, "1.3.1995"},                 // 15 years keep the day: 29 February rolls over
      {"29.2.1980", 21 + 3, "28.2.1985"},           // 15 months cut it to February's 28
      {"29.2.1980", 21 + 15, "29.2.2000"},          // ... and keep it in a leap year
  };
  for (const Case& c : cases) {
    const double birth = SwetestJulDay(c.birth, "10:30");
    ASSERT_GT(birth, 0) << "swetest did not answer";
    const std::vector<double> dates = VazCycleDates(birth);
    ASSERT_EQ(dates.size(), size_t(VazYearCycleCount + VazMonthCycleCount));
    EXPECT_NEAR(dates[size_t(c.index)], SwetestJulDay(c.date, "10:30"), 1e-6) << c.birth << " #" << c.index;
  }
}

struct LanguageScope {
  explicit LanguageScope(int language) : saved(Language()) { SetLanguage(language); }
  ~LanguageScope() { SetLanguage(saved); }
  int saved;
};

// Only the list of the chosen cycle can be used, and OK gives its selected date.
TEST(VazCyclesDialog, ChosenCycleGivesItsSelectedDate) {
  const double birth = SwetestJulDay("31.1.1980", "10:30");
  TdlgVAZCycles dlg(nullptr, birth);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  EXPECT_EQ(dlg.ListBox1->count(), 21);
  EXPECT_EQ(dlg.ListBox2->count(), 501);
  EXPECT_TRUE(dlg.ListBox1->isEnabled());
  EXPECT_FALSE(dlg.ListBox2->isEnabled());
  EXPECT_EQ(dlg.ListBox1->currentItem()->text(), FormatJulDay(true, SwetestJulDay("31.1.2025", "10:30")));
  EXPECT_TRUE(dlg.YearCycleChosen());
  EXPECT_NEAR(dlg.ChosenDate(), SwetestJulDay("31.1.2025", "10:30"), 1e-6);

  QTest::mouseClick(dlg.RadioButton2, Qt::LeftButton);
  EXPECT_FALSE(dlg.ListBox1->isEnabled());
  EXPECT_TRUE(dlg.ListBox2->isEnabled());
  EXPECT_FALSE(dlg.YearCycleChosen());
  const QRect second = dlg.ListBox2->visualItemRect(dlg.ListBox2->item(1));
  QTest::mouseClick(dlg.ListBox2->viewport(), Qt::LeftButton, {}, second.center());
  QTest::mouseClick(dlg.Button1, Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_NEAR(dlg.ChosenDate(), SwetestJulDay("31.7.1982", "10:30"), 1e-6);

  QTest::mouseClick(dlg.RadioButton1, Qt::LeftButton);
  EXPECT_TRUE(dlg.ListBox1->isEnabled());
  EXPECT_FALSE(dlg.ListBox2->isEnabled());
}

TEST(VazCyclesDialog, CaptionsOfEachEdition) {
  struct Case {
    int language;
    const char *title, *months, *cancel;
  };
  const Case cases[] = {{LangFrench, "Thèmes cycliques", "Cycles de 15 mois", "Annuler"},
                        {LangEnglish, "Cyclic charts", "15-month cycles", "Cancel"}};
  for (const Case& c : cases) {
    LanguageScope scope(c.language);
    TdlgVAZCycles dlg(nullptr, 2444269.9375);
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(dlg.RadioButton2->text(), QString::fromUtf8(c.months));
    EXPECT_EQ(dlg.Button2->text().remove('&'), QString::fromUtf8(c.cancel));
  }
}

}  // namespace
