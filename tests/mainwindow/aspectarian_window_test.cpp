// The transit list as the astrologer opens it from the main window, offscreen: the menu
// item of the chart shown opens a tab with the list's page, the page's buttons reach the
// list's controller through the main window, the search fills the list frame of the tab,
// and the page's own close button closes the window.
#include "anne_window.h"
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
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

#include <cmath>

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
  const auto v = page->RunScriptAndWait(script);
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
  ASSERT_TRUE(QTest::qWaitFor([&] { return item->isEnabled(); }, 60000));
  item->trigger();

  ASSERT_EQ(windows.Count(), 2);
  ASSERT_EQ(windows.GetCurrentIndex(), 1);
  const TRecTheme& rec = windows.Record(1);
  EXPECT_EQ(rec.KindName, QStringLiteral("Aspectarian"));
  EXPECT_EQ(rec.ObjectSlot, int(SlotTransitsWindows));
  // Its title in the edition's words, the name elided after "de" as French writes it.
  EXPECT_TRUE(rec.Title.startsWith(TextWithName(GetResText(QStringLiteral("Aspectarian_")), chartName) + QStringLiteral(", ")))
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
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->url().isLocalFile(); }, 60000));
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
  ASSERT_TRUE(QTest::qWaitFor([&] { return TTransitList::SortKey() == 6; }, 60000));
  for (int i = 1; i < transits->List().Count(); ++i)
    EXPECT_LE(transits->List()[i - 1].EndJD, transits->List()[i].EndJD) << i;

  // The page's close button closes the window and its tab; the chart stays.
  page->RunScript(QStringLiteral("go(closeCommand);"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return windows.Count() == 1; }, 60000));
  EXPECT_TRUE(windows.IsFormChart(0));
  EXPECT_EQ(window->TabCount(), 1);

  RemoveMainWindowServices();
  window.reset();
}

// The reading and the chart of one event, asked for from the rows of the list: the row's
// reading link shows the aspect's page under the bar that leads back to the list, scrolled
// as the reader left it, and its chart link opens a chart tab of the event's moment.
TEST(AspectarianFromTheMainWindow, ARowOpensItsReadingAndItsChart) {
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
  auto* item = window->findChild<QAction*>(QStringLiteral("TransitsListedaspects1"));
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return item->isEnabled(); }, 60000));
  item->trigger();
  ASSERT_EQ(windows.Count(), 2);
  auto* transits = static_cast<TTransitsWindows*>(windows.Record(1).Object);
  ASSERT_NE(transits, nullptr);
  TBrowserPage* page = window->CurrentBrowser()->Page();
  ASSERT_TRUE(PageSaysTrue(page, QStringLiteral("document.readyState === 'complete' && "
                                                "!!document.getElementById('startbutton')")));
  page->RunScript(QStringLiteral("document.getElementById('start').value = '2024-03-01';"
                                 "document.getElementById('end').value = '2024-03-04';"
                                 "document.getElementById('startbutton').click();"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return transits->ListReady == 1; }, 300000));
  const QString frame = QStringLiteral("document.getElementById('listframe').contentDocument");
  ASSERT_TRUE(PageSaysTrue(page, QStringLiteral("(function(){var d=%1;return !!d && d.readyState=='complete' && "
                                                "!!d.querySelector('a[href^=\"openinterp\"]');})()")
                                     .arg(frame)));

  // The reading link of the first aspect row.
  const int row = PageNumber(page, QStringLiteral("parseInt(%1.querySelector('a[href^=\"openinterp\"]')"
                                                  ".getAttribute('href').substring(10))")
                                       .arg(frame));
  ASSERT_GE(row, 0);
  ASSERT_LT(row, transits->List().Count());
  const TTransinfos event = transits->List()[row];
  EXPECT_EQ(event.EventKind, 11) << "only aspects have a reading";
  // The pictures of the row's links exist beside the page.
  for (const char* picture : {"images/carte3.png", "images/btn_showinterp.png"})
    EXPECT_TRUE(PageSaysTrue(page, QStringLiteral("(function(){var i=%1.querySelector('img[src=\"%2\"]');"
                                                  "return !!i && i.complete && i.naturalWidth == 16;})()")
                                       .arg(frame, QLatin1String(picture))))
        << picture;
  // The reader scrolls the list down before opening the reading: a short frame makes
  // even a three-day list scroll.
  const QString listFrame = QStringLiteral("document.getElementById('listframe')");
  page->RunScript(listFrame + QStringLiteral(".style.height = '60px';"));
  ASSERT_TRUE(PageSaysTrue(page, QStringLiteral("(function(){var f=%1;"
                                                "return f.clientHeight == 60 && "
                                                "f.contentDocument.documentElement.scrollHeight > 60 + 45;})()")
                                     .arg(listFrame)));
  page->RunScript(listFrame + QStringLiteral(".contentWindow.scrollTo(0, 45);"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return windows.Record(1).PageCell == 45; }, 60000));
  EXPECT_EQ(transits->ListScroll, 45);

  page->RunScript(QStringLiteral("%1.querySelector('a[href=\"openinterp%2\"]').click();").arg(frame).arg(row));
  ASSERT_TRUE(PageSaysTrue(page, QStringLiteral("(function(){var d=%1;return !!d && d.readyState=='complete' && "
                                                "!!d.querySelector('a[href=\"returntolist\"]');})()")
                                     .arg(frame)));
  EXPECT_EQ(transits->CurrentRecord.Body1, event.Body1);
  const auto text = page->RunScriptAndWait(frame + QStringLiteral(".body.innerText"));
  ASSERT_TRUE(text);
  // The page reads the two points of the aspect.
  EXPECT_TRUE(text->toString().contains(PlanetName(event.Body1), Qt::CaseInsensitive))
      << text->toString().left(400).toStdString();
  EXPECT_TRUE(text->toString().contains(PlanetName(event.Body2), Qt::CaseInsensitive));
  // Back to the list, whose rows come back.
  page->RunScript(frame + QStringLiteral(".querySelector('a[href=\"returntolist\"]').click();"));
  ASSERT_TRUE(PageSaysTrue(page, QStringLiteral("(function(){var d=%1;return !!d && d.readyState=='complete' && "
                                                "d.querySelectorAll('tbody tr').length == %2;})()")
                                     .arg(frame)
                                     .arg(transits->List().Count())));
  // ... at the place where the reader left it.
  EXPECT_TRUE(PageSaysTrue(page, listFrame + QStringLiteral(".contentWindow.scrollY == 45"), 30000));

  // The chart link of the same row opens the transit chart of the event's moment.
  page->RunScript(QStringLiteral("%1.querySelector('a[href=\"openchart%2\"]').click();").arg(frame).arg(row));
  ASSERT_TRUE(QTest::qWaitFor([&] { return windows.Count() == 3; }, 60000));
  ASSERT_TRUE(windows.IsFormChart(2));
  const TEphem& moment = windows.ChartWinAt(2)->Event->Chart;
  EXPECT_EQ(int(moment.Kind), 106);
  // The chart stands at the event's moment (UT) and shows the moving body at its degree.
  EXPECT_NEAR(moment.Date.Jjulien(), event.ExactJD, 1.0 / 1440);
  double arc = std::fmod(std::fabs(moment.Points[event.Body1].Longitude - event.Lon1), 360.0);
  if (arc > 180) arc = 360 - arc;
  EXPECT_LT(arc, 0.01);

  RemoveMainWindowServices();
  window.reset();
}

// Two transit lists of two charts, each in its tab: a new search in the second leaves the
// first's list page, so that the first, back from a reading, shows its own rows again.
class AspectarianTwoLists : public TStartedWindowTest {
 protected:
  // The transit list of the chart shown, opened from its menu item, searched over three
  // days from its page; its window index.
  int OpenAndSearch() {
    auto* item = window->findChild<QAction*>(QStringLiteral("TransitsListedaspects1"));
    EXPECT_NE(item, nullptr);
    if (!item || !QTest::qWaitFor([&] { return item->isEnabled(); }, 60000)) return -1;
    item->trigger();
    const int index = window->Windows().GetCurrentIndex();
    auto* list = static_cast<TTransitsWindows*>(window->Windows().Record(index).Object);
    if (!list || window->Windows().Record(index).KindName != QLatin1String("Aspectarian")) return -1;
    TBrowserPage* page = window->CurrentBrowser()->Page();
    if (!PageSaysTrue(page, QStringLiteral("document.readyState === 'complete' && "
                                           "!!document.getElementById('startbutton')")))
      return -1;
    page->RunScript(QStringLiteral("document.getElementById('start').value = '2024-03-01';"
                                   "document.getElementById('end').value = '2024-03-04';"
                                   "document.getElementById('startbutton').click();"));
    if (!QTest::qWaitFor([&] { return list->ListReady == 1; }, 300000)) return -1;
    return index;
  }
  // The number of rows the list frame of the current tab shows once it is loaded.
  bool FrameShowsRows(int rows) {
    return PageSaysTrue(window->CurrentBrowser()->Page(),
                        QStringLiteral("(function(){var d=%1;return !!d && d.readyState=='complete' && "
                                       "d.querySelectorAll('tbody tr').length == %2;})()")
                            .arg(frame)
                            .arg(rows),
                        60000);
  }
  const QString frame = QStringLiteral("document.getElementById('listframe').contentDocument");
};

TEST_F(AspectarianTwoLists, ANewSearchInOneListLeavesTheOtherListsPage) {
  Vars.showDlgOptionsTransits = false;
  TThemesList& windows = window->Windows();
  OpenAnne();
  const int first = OpenAndSearch();
  ASSERT_GE(first, 0);
  auto* firstList = static_cast<TTransitsWindows*>(windows.Record(first).Object);
  ASSERT_GT(firstList->List().Count(), 0);
  const QString firstPage = firstList->ListFile;

  // Another chart (a day later), and its list searched in turn.
  TEphem other;
  other.Names[D_nom] = QStringLiteral("Bruno");
  other.Kind = 107;
  other.Date.SetCity(ToCity(Vars.VillePredefine));
  other.Date.SetJjulien(kAnneJd + 1);
  other.Date.SetTrueJulDay(kAnneJd + 1);
  const QString file = dir.filePath(QStringLiteral("Bruno.astro"));
  ASSERT_TRUE(SaveChartFile(file, other, false));
  ASSERT_TRUE(window->OpenChartFile(file));
  const int second = OpenAndSearch();
  ASSERT_GE(second, 0);
  ASSERT_NE(second, first);
  auto* secondList = static_cast<TTransitsWindows*>(windows.Record(second).Object);
  EXPECT_NE(secondList->ListFile, firstPage);
  EXPECT_TRUE(QFileInfo::exists(firstPage)) << "the second list's search kept the first list's page";

  // Back in the first list's tab: a reading, then back to the list.
  ASSERT_GE(window->ActivateDocTab(first), 0);
  ASSERT_EQ(windows.GetCurrentIndex(), first);
  ASSERT_TRUE(FrameShowsRows(firstList->List().Count()));
  TBrowserPage* page = window->CurrentBrowser()->Page();
  ASSERT_TRUE(PageSaysTrue(page, QStringLiteral("!!%1.querySelector('a[href^=\"openinterp\"]')").arg(frame)));
  page->RunScript(QStringLiteral("%1.querySelector('a[href^=\"openinterp\"]').click();").arg(frame));
  ASSERT_TRUE(PageSaysTrue(page, QStringLiteral("(function(){var d=%1;return !!d && d.readyState=='complete' && "
                                                "!!d.querySelector('a[href=\"returntolist\"]');})()")
                                     .arg(frame)));
  page->RunScript(frame + QStringLiteral(".querySelector('a[href=\"returntolist\"]').click();"));
  EXPECT_TRUE(FrameShowsRows(firstList->List().Count()));
  EXPECT_TRUE(PageSaysTrue(page, QStringLiteral("%1.location.href.indexOf('%2') >= 0")
                                     .arg(frame, QFileInfo(firstPage).fileName())));
}

}  // namespace
