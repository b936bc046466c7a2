// "Thèmes cycliques VAZ" as the astrologer uses it, offscreen: the menu item opens the
// cycle dates of the chart shown; Cancel opens nothing; a date of the 15-month cycle
// opens its chart in a new tab, cast at that date with the natal houses, and the tab
// loads its page.
#include "../shared/modal_answer.h"
#include "chart/AstroEvent.h"
#include "foundation/Names.h"
#include "mainwindow/ChartWin.h"
#include "page_wait.h"
#include "private_base.h"
#include "tools/VazCycles.h"
#include "tools/gui/VazCyclesDlg.h"
#include "../shared/swetest_run.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

namespace {

// Acts on the cycles dialog once it shows as the modal window (the menu command runs it).
void WhenCyclesShown(std::function<void(TdlgVAZCycles*)> act, int triesLeft = 1000) {
  AnswerModal<TdlgVAZCycles>(std::move(act), triesLeft, TNoDialog::Fails, 0);
}

TEST(VazCycleChartsFromTheMenu, CancelOpensNothingAndAChosenDateOpensItsChart) {
  PrivateBase base;
  std::unique_ptr<TMyrel_Astro_2> window;
  ASSERT_NO_FATAL_FAILURE(StartOnTheChartOfTheMoment(window, false));
  TThemesList& windows = window->Windows();
  TAstroEvent& natal = *windows.ChartWinAt(0)->Event;
  const double reference = natal.Second.Date.TrueJulDay;
  const std::vector<double> cycles = VazCycleDates(reference);

  auto* item = window->findChild<QAction*>(QStringLiteral("Thmescyciques1"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().remove(u'&'), QStringLiteral("Thèmes cycliques VAZ…"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return item->isEnabled(); }, 60000));

  WhenCyclesShown([](TdlgVAZCycles* dlg) { QTest::mouseClick(dlg->Button2, Qt::LeftButton); });
  item->trigger();
  EXPECT_EQ(windows.Count(), 1);

  // The second date of the 15-month cycle: the chart of kind 186.
  WhenCyclesShown([](TdlgVAZCycles* dlg) {
    QTest::mouseClick(dlg->RadioButton2, Qt::LeftButton);
    const QRect second = dlg->ListBox2->visualItemRect(dlg->ListBox2->item(1));
    QTest::mouseClick(dlg->ListBox2->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseClick(dlg->Button1, Qt::LeftButton);
  });
  item->trigger();
  ASSERT_EQ(windows.Count(), 2);
  ASSERT_EQ(windows.GetCurrentIndex(), 1);
  T_chartWin_* cycle = windows.ChartWinAt(1);
  ASSERT_NE(cycle, nullptr);
  TAstroEvent& e = *cycle->Event;
  EXPECT_EQ(int(e.Chart.Kind), 186);
  EXPECT_NEAR(e.Chart.Date.TrueJulDay, cycles[size_t(VazYearCycleCount + 1)], 1e-9);
  EXPECT_EQ(e.Chart.Names[D_nom], natal.Second.Names[D_nom]);
  // Cast at its moment (the Sun where swetest puts it within 0.01°), with the natal houses.
  const QList<double> sun = SwetestNumbers({QStringLiteral("-bj") + QString::number(e.Chart.Date.Jjulien(), 'f', 8),
                                            QStringLiteral("-ut"), QStringLiteral("-p0"), QStringLiteral("-fl")});
  ASSERT_EQ(sun.size(), 1);
  EXPECT_LT(ArcBetween(e.Chart.Points[0].Longitude, sun.at(0)), 0.01) << e.Chart.Points[0].Longitude;
  for (int h = 0; h < 12; ++h) EXPECT_NEAR(e.Chart.Cusps[size_t(h)], natal.Second.Cusps[size_t(h)], 1e-9) << h;
  // The shown chart keeps its own date.
  EXPECT_NEAR(natal.Second.Date.TrueJulDay, reference, 1e-12);

  // Its tab shows its own page.
  ASSERT_EQ(window->TabCount(), 2);
  TBrowserPage* page = window->CurrentBrowser()->Page();
  ASSERT_TRUE(PageSays(page, QStringLiteral("document.readyState === 'complete'"), 60000));
  EXPECT_TRUE(page->url().toLocalFile().endsWith(QFileInfo(cycle->PageFile).fileName())) << page->url().toString().toStdString();

  RemoveMainWindowServices();
  window.reset();
}

}  // namespace
