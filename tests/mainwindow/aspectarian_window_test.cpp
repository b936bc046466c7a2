// The transit list as the astrologer opens it from the main window, offscreen: the menu
// item of the chart shown opens a tab with the list's page, the page's buttons reach the
// list's controller through the main window, the search fills the list frame of the tab,
// and the page's own close button closes the window.
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/Names.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"
#include "private_base.h"
#include "transits/gui/TransitsWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

bool PageSaysTrue(TBrowserPage* page, const QString& script, int limitMs = 120000) {
  return QTest::qWaitFor(
      [&] {
        const auto v = page->RunScriptAndWait(script, 2000);
        return v && v->toBool();
      },
      limitMs);
}

int PageNumber(TBrowserPage* page, const QString& script) {
  const auto v = page->RunScriptAndWait(script, 5000);
  return v ? v->toInt() : -1;
}

TEST(AspectarianFromTheMainWindow, MenuOpensTheListWhosePageSearchesAndCloses) {
  PrivateBase base;
  ASSERT_TRUE(InitDataPaths());
  ASSERT_TRUE(StartProgram(false, false));
  Vars.ouvrirthmjour = true;
  Vars.showDlgOptionsTransits = false;
  auto window = std::make_unique<TMyrel_Astro_2>(QStringList{});
  InstallMainWindowServices(*window);
  QSignalSpy started(window.get(), &TMyrel_Astro_2::startupFinished);
  ASSERT_TRUE(started.wait(30000));
  TThemesList& windows = window->Windows();
  ASSERT_EQ(windows.Count(), 1);
  const QString chartName = windows.ChartWinAt(0)->Event->Chart.Names[D_nom];

  // The item serves the chart shown, once the menus know there is one.
  auto* item = window->findChild<QAction*>(QStringLiteral("TransitsListedaspects1"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F9));
  ASSERT_TRUE(QTest::qWaitFor([&] { return item->isEnabled(); }, 10000));
  item->trigger();

  ASSERT_EQ(windows.Count(), 2);
  ASSERT_EQ(windows.GetCurrentIndex(), 1);
  const TRecTheme& rec = windows.Record(1);
  EXPECT_EQ(rec.KindName, QStringLiteral("Aspectarian"));
  EXPECT_EQ(rec.ObjectSlot, int(SlotTransitsWindows));
  EXPECT_TRUE(rec.Title.startsWith(QStringLiteral("Aspectarian ") + chartName + QStringLiteral(", ")))
      << rec.Title.toStdString();
  auto* transits = static_cast<TTransitsWindows*>(rec.Object);
  ASSERT_NE(transits, nullptr);
  // The controller works on its own copy of the chart.
  EXPECT_NE(transits->Chart(), windows.ChartWinAt(0)->Event.get());
  EXPECT_EQ(transits->Chart()->Chart.Names[D_nom], chartName);
  // The page names the window's own id in its close command.
  EXPECT_TRUE(transits->DocumentFile.endsWith(QStringLiteral("__tempfile__trans_doc_%1.htm").arg(rec.Id)));

  // The new tab shows the list's page.
  ASSERT_EQ(window->TabCount(), 2);
  TBrowserPage* page = window->CurrentBrowser()->Page();
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->url().isLocalFile(); }, 10000));
  EXPECT_EQ(QFileInfo(page->url().toLocalFile()).canonicalFilePath(),
            QFileInfo(transits->DocumentFile).canonicalFilePath());
  ASSERT_TRUE(PageSaysTrue(page, QStringLiteral("document.readyState === 'complete' && "
                                                "closeCommand === 'closeaspectarian_%1'")
                                     .arg(rec.Id)));

  // Three days of transits, asked for as the astrologer does in the page.
  page->RunScript(QStringLiteral("document.getElementById('start').value = '2024-03-01';"
                                 "document.getElementById('end').value = '2024-03-04';"
                                 "document.getElementById('startbutton').click();"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return transits->ListReady == 1; }, 300000));
  EXPECT_EQ(transits->Options().PeriodStart.Month, 3);
  EXPECT_EQ(transits->Options().PeriodEnd.Day, 4);
  ASSERT_GT(transits->List().Count(), 0);
  // The list frame of the tab shows one row per event.
  const QString rowsScript = QStringLiteral(
      "(function(){var d=document.getElementById('listframe').contentDocument;"
      "if(!d||d.readyState!='complete'||d.location.href.indexOf('Transits')<0)return -1;"
      "return d.querySelectorAll('tbody tr').length;})()");
  ASSERT_TRUE(PageSaysTrue(page, rowsScript + QStringLiteral(" > 0")));
  EXPECT_EQ(PageNumber(page, rowsScript), transits->List().Count());

  // A heading of the frame sorts the list again, through the main window.
  page->RunScript(QStringLiteral(
      "document.getElementById('listframe').contentDocument.querySelector('a[href=\"Col10\"]').click();"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return TTransitList::SortKey() == 6; }, 30000));
  for (int i = 1; i < transits->List().Count(); ++i)
    EXPECT_LE(transits->List()[i - 1].EndJD, transits->List()[i].EndJD) << i;

  // The page's close button closes the window and its tab; the chart stays.
  page->RunScript(QStringLiteral("go(closeCommand);"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return windows.Count() == 1; }, 30000));
  EXPECT_TRUE(windows.IsFormChart(0));
  EXPECT_EQ(window->TabCount(), 1);

  RemoveMainWindowServices();
  window.reset();
}

}  // namespace
