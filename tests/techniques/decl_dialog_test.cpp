// The period dialog of the declinations window, as the user fills it in.
#include "foundation/Folders.h"
#include "techniques/gui/DlgDecl.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// Opened for a progressed chart (kind 153): the year layout, 84 steps, at most 120; the
// transit layout offers the day and month, at most 366 steps, and the typed date rolls over
// into the calendar; the day and month are kept only while they are offered.
TEST(DeclinationsDialog, LayoutsCountsAndDateRollOver) {
  ASSERT_TRUE(InitDataPaths());
  TDlgDecl dlg;
  dlg.Initialise(153, 14, 1971, 3);
  EXPECT_FALSE(dlg.Edit1->isEnabled());
  EXPECT_FALSE(dlg.Edit2->isEnabled());
  EXPECT_EQ(dlg.Edit3->value(), 1971);
  EXPECT_EQ(dlg.SpinEdit1->value(), 84);
  EXPECT_EQ(dlg.SpinEdit1->maximum(), 120);
  const QString years = dlg.Label2->text();
  dlg.ComboBox1->setCurrentIndex(2);
  EXPECT_TRUE(dlg.Edit1->isEnabled());
  EXPECT_EQ(dlg.SpinEdit1->maximum(), 366);
  EXPECT_NE(dlg.Label2->text(), years);
  struct Case {
    int day, month, year;
    int wantDay, wantMonth, wantYear;
  };
  // JulDayOf rolls a day or month past its range into the next (or previous) one.
  const Case cases[] = {{32, 1, 2024, 1, 2, 2024}, {0, 3, 2024, 29, 2, 2024}, {15, 13, 2023, 15, 1, 2024},
                        {0, 1, 2024, 31, 12, 2023}};
  for (const Case& c : cases) {
    dlg.Edit3->setValue(c.year);
    dlg.Edit2->setValue(c.month);
    dlg.Edit1->setValue(c.day);
    EXPECT_EQ(dlg.Edit1->value(), c.wantDay) << c.day << "/" << c.month;
    EXPECT_EQ(dlg.Edit2->value(), c.wantMonth) << c.day << "/" << c.month;
    EXPECT_EQ(dlg.Edit3->value(), c.wantYear) << c.day << "/" << c.month;
  }
  dlg.SpinEdit1->setValue(300);
  dlg.OKBtn->click();
  EXPECT_EQ(dlg.DeclKind, 2);
  EXPECT_EQ(dlg.DeclDay, 31);
  EXPECT_EQ(dlg.DeclMonth, 12);
  EXPECT_EQ(dlg.DeclYear, 2023);
  EXPECT_EQ(dlg.DeclCount, 300);
  // Back to progressions: the count is cut to 120 and the date is no longer read.
  TDlgDecl again;
  again.Initialise(153, 14, 1971, 3);
  again.ComboBox1->setCurrentIndex(2);
  again.ComboBox1->setCurrentIndex(1);
  again.SpinEdit1->setValue(200);
  again.OKBtn->click();
  EXPECT_EQ(again.DeclKind, 1);
  EXPECT_EQ(again.DeclCount, 120);
  EXPECT_EQ(again.DeclDay, 0);
  EXPECT_EQ(again.DeclMonth, 0);
}

}  // namespace
