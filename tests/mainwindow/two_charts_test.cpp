// Two charts in the main window, as a user meets them offscreen: each tab's page
// shows its own wheel, the tab row holds both buttons with the current one active,
// the row's close button closes that window alone and removes only its own temporary
// files, and quitting offers to save every new chart, even after a Cancel.
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"
#include "private_base.h"

#include "page_wait.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The temporary files of the language folder, by name.
QSet<QString> TempFiles() {
  QSet<QString> names;
  for (const QString& n : QDir(LanguageFolder()).entryList({QStringLiteral("__tempfile*")}, QDir::Files))
    names.insert(n);
  return names;
}

// The page of the current tab shows its window's wheel picture, complete and not empty.
void ExpectWheelShown(TMyrel_Astro_2& window, int index) {
  T_chartWin_* chart = window.Windows().ChartWinAt(index);
  ASSERT_NE(chart, nullptr);
  EXPECT_GT(QImage(chart->ChartImageFile).width(), 0) << index;
  TBrowserPage* page = window.CurrentBrowser()->Page();
  EXPECT_EQ(QFileInfo(page->url().toLocalFile()).canonicalFilePath(), QFileInfo(chart->PageFile).canonicalFilePath());
  EXPECT_TRUE(PageSays(page, QStringLiteral("(function(){var i=document.getElementById('imgChart0');"
                                            "return !!i && i.complete && i.naturalWidth > 0 && "
                                            "decodeURIComponent(i.src).indexOf(%1) >= 0;})()")
                                 .arg(QStringLiteral("'") + QFileInfo(chart->ChartImageFile).fileName() +
                                      QStringLiteral("'"))))
      << index;
}

TEST(MainWindowTwoCharts, TabRowClosesOneWindowAndQuittingAsksForEachNewChart) {
  PrivateBase base;
  ASSERT_TRUE(InitDataPaths());
  ASSERT_TRUE(StartProgram(false, false));
  Vars.ouvrirthmjour = true;
  auto window = std::make_unique<TMyrel_Astro_2>(QStringList{});
  InstallMainWindowServices(*window);
  QSignalSpy started(window.get(), &TMyrel_Astro_2::startupFinished);
  QSignalSpy shown(window.get(), &TMyrel_Astro_2::chartPageShown);
  ASSERT_TRUE(started.wait(30000));
  TThemesList& windows = window->Windows();
  ASSERT_EQ(windows.Count(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() >= 1; }, 60000));
  ExpectWheelShown(*window, 0);
  const QSet<QString> firstFiles = TempFiles();

  // A second chart: a tab of its own, its own wheel, and two buttons in the row.
  shown.clear();
  ASSERT_TRUE(window->OpenChartOfNow());
  ASSERT_EQ(windows.Count(), 2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() >= 1; }, 60000));
  EXPECT_EQ(window->TabCount(), 2);
  ExpectWheelShown(*window, 1);
  TBrowserPage* page = window->CurrentBrowser()->Page();
  ASSERT_TRUE(PageSays(page, QStringLiteral("!!document.getElementById('t1')")));
  EXPECT_TRUE(PageSays(page, QStringLiteral("document.querySelectorAll('span[id^=t]').length === 2 && "
                                            "document.querySelectorAll('span.tabactive[id^=t]').length === 1 && "
                                            "document.getElementById('t1').classList.contains('tabactive')")));
  const QSet<QString> secondFiles = TempFiles() - firstFiles;
  EXPECT_FALSE(secondFiles.isEmpty());

  // A third chart, shown: three buttons in its page's row.
  shown.clear();
  ASSERT_TRUE(window->OpenChartOfNow());
  ASSERT_EQ(windows.Count(), 3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() >= 1; }, 60000));
  const QSet<QString> thirdFiles = TempFiles() - firstFiles - secondFiles;
  page = window->CurrentBrowser()->Page();
  ASSERT_TRUE(PageSays(page, QStringLiteral("document.querySelectorAll('span[id^=t]').length === 3")));

  // The second button's close, clicked in the third chart's page: that window alone closes.
  // The click is sent once: sent again, its command would close the window that is second
  // by then.
  const TWindowId firstId = windows.Record(0).Id, thirdId = windows.Record(2).Id;
  page->RunScript(QStringLiteral("document.getElementById('t1').parentNode.querySelector('.closebtntab img').click();"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return windows.Count() < 3; }, 60000));
  QTest::qWait(1500);
  ASSERT_EQ(windows.Count(), 2);
  EXPECT_EQ(windows.Record(0).Id, firstId);
  EXPECT_EQ(windows.Record(1).Id, thirdId);
  EXPECT_EQ(window->TabCount(), 2);
  const QSet<QString> left = TempFiles();
  for (const QString& f : secondFiles) EXPECT_FALSE(left.contains(f)) << f.toStdString();
  for (const QString& f : firstFiles + thirdFiles) EXPECT_TRUE(left.contains(f)) << f.toStdString();
  EXPECT_TRUE(QFileInfo::exists(LangResPath(QStringLiteral("mainlogo.html"))));

  // Quitting with two new charts the user changed: Cancel to the first question
  // keeps that one open and the program running, the second is still asked about.
  for (int i = 0; i < 2; ++i) windows.ChartWinAt(i)->Event->Chart.Modified = true;
  const TWindowId lastId = windows.Record(1).Id;
  auto recording = std::make_unique<TRecordingMessageBoxService>();
  recording->questionAnswers = {mrCancel, mrNo};
  TRecordingMessageBoxService* boxes = recording.get();
  auto previous = InstallMessageBoxService(std::move(recording));
  EXPECT_FALSE(window->close());
  EXPECT_EQ(boxes->requests.size(), 2u);
  ASSERT_EQ(windows.Count(), 1);
  EXPECT_EQ(windows.Record(0).Id, lastId);  // the cancelled one stays
  EXPECT_TRUE(window->isVisible());
  InstallMessageBoxService(std::move(previous));

  RemoveMainWindowServices();
  window.reset();
}

}  // namespace
