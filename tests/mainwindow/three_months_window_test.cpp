// The three-month transit reading as a user meets it in the main window: the menu item
// asks the first month and opens the reading in a tab of its own, whose page's commands
// reach the reading (its help, its own close); the message a chart page posts for it
// opens it too.
#include "anne_window.h"
#include "help_wait.h"
#include "when_modal.h"

#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "transits/gui/DateMonthYearDlg.h"
#include "transits/gui/Interp3Months.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

constexpr int kWait = 60000;
// Only against a hang: the search ends by itself.
constexpr int kSearchGuard = 300000;

class ThreeMonthsWindow : public TAnneWindowTest {
protected:
  QAction* Item() { return window->findChild<QAction*>(QStringLiteral("ransitspour3mois1")); }
  // Answers the month dialog with November 2024.
  static void ChooseNovember2024() {
    WhenModal<TDglDateMA>([](TDglDateMA* dlg) {
      dlg->ListBox1->setCurrentRow(10);
      dlg->UpDown1->setValue(2024);
      dlg->Button1->click();
    });
  }
  // The reading of the current window; null when it is no reading.
  TInterp3Months* CurrentReading() {
    TThemesList& windows = window->Windows();
    const TRecTheme& rec = windows.Record(windows.GetCurrentIndex());
    if (rec.KindName != QLatin1String("3Months")) return nullptr;
    return dynamic_cast<TInterp3Months*>(rec.Object);
  }
};

}  // namespace

TEST_F(ThreeMonthsWindow, OpensInItsTabAndItsPageCommandsReachIt) {
  TThemesList& windows = window->Windows();
  ASSERT_NE(Item(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Item()->isEnabled(); }, kWait));
  const int count = windows.Count();
  ChooseNovember2024();
  Item()->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return windows.Count() == count + 1; }, kWait));
  TInterp3Months* reading = CurrentReading();
  ASSERT_NE(reading, nullptr);
  const TRecTheme& rec = windows.Record(windows.GetCurrentIndex());
  // The reading knows its own window, and its tab shows its page.
  EXPECT_EQ(reading->WindowId, rec.Id);
  EXPECT_EQ(FileUrlToPath(rec.PageUrl), reading->PageFile);
  ASSERT_TRUE(QTest::qWaitFor([&] { return reading->Stopped == 1; }, kSearchGuard));
  EXPECT_EQ(reading->Options().PeriodEnd.Month, 2);
  EXPECT_EQ(reading->Options().PeriodEnd.Year, 2025);
  TBrowserPage* page = window->CurrentBrowser()->Page();
  ASSERT_TRUE(page->WaitLoaded(kWait));

  // Its help link opens the reading's help topic.
  page->RunScriptAndWait(QStringLiteral("location.href = './call_help'; 1"));
  EXPECT_TRUE(HelpShows(*window, HelpTopic::ThreeMonths));

  // Its close link closes its own tab and no other.
  window->ActivateDocTab(windows.IndexOfId(rec.Id));
  const TWindowId id = rec.Id;
  window->CurrentBrowser()->Page()->RunScriptAndWait(QStringLiteral("location.href = './close'; 1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return windows.Count() == count; }, kWait));
  EXPECT_LT(windows.IndexOfId(id), 0);
  EXPECT_TRUE(windows.IsFormChart(0));
}

TEST_F(ThreeMonthsWindow, TheChartPagesMessageOpensTheReading) {
  TThemesList& windows = window->Windows();
  const int count = windows.Count();
  ChooseNovember2024();
  PostToMain(WM_CALCTRANSITS, 0, 167);
  ASSERT_TRUE(QTest::qWaitFor([&] { return windows.Count() == count + 1; }, kWait));
  TInterp3Months* reading = CurrentReading();
  ASSERT_NE(reading, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return reading->Stopped == 1; }, kSearchGuard));
}
