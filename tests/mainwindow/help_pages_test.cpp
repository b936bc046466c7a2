// Help as the astrologer meets it, in both editions: the help menu's contents item
// opens the contents page whatever window is in front, F1 on a chart opens the page
// of the chart tab, and help pages read with a margin from the tab's edge.
#include "foundation/Folders.h"
#include "foundation/ScriptBridge.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "platform/WindowMessages.h"

#include "anne_window.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class HelpPagesTest : public TAnneWindowTest {
protected:
  void SetUp() override {}
  void Start(bool inEnglish) {
    english = inEnglish;
    TAnneWindowTest::SetUp();
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  // Waits for a new tab showing the help page whose heading is `heading`.
  bool HelpTabShows(int tabsBefore, const char* heading) {
    if (!QTest::qWaitFor([&] { return window->TabCount() == tabsBefore + 1; }, 60000)) return false;
    return PageSays(Page(), QStringLiteral("!!document.querySelector('h2') && document.querySelector('h2').innerText === %1")
                                .arg(JsStringLiteral(QString::fromUtf8(heading))));
  }
};

TEST_F(HelpPagesTest, ContentsItemAndHelpKeyOpenTheirPages) {
  struct Edition {
    bool english;
    const char* contentsFile;
    const char* contentsHeading;
    const char* chartTabHeading;
  };
  const Edition editions[] = {{false, "sommaire.htm", "Sommaire de l'aide", "L'onglet du thème"},
                              {true, "contents.htm", "Help contents", "The chart tab"}};
  for (const Edition& e : editions) {
    SCOPED_TRACE(e.english ? "English" : "French");
    Start(e.english);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(window->Windows().IsFormChart(-1));

    // The contents item, with Anne's chart in front: the contents, not the chart tab's page.
    QAction* contents = window->findChild<QAction*>(QStringLiteral("Sommaire1"));
    ASSERT_NE(contents, nullptr);
    int tabs = window->TabCount();
    contents->trigger();
    ASSERT_TRUE(HelpTabShows(tabs, e.contentsHeading));
    EXPECT_EQ(QFileInfo(window->LastHelpPage()).fileName(), QLatin1String(e.contentsFile));
    // The text stands away from the tab's left edge.
    EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.querySelector('h2').getBoundingClientRect().left >= 12 && "
                                                "document.querySelector('p, ul').getBoundingClientRect().left >= 12")));
    // Every entry of the contents names a page of the help folder.
    const auto links = Page()->RunScriptAndWait(
        QStringLiteral("Array.from(document.querySelectorAll('a')).map(function(a){return a.href;})"));
    ASSERT_TRUE(links.has_value());
    const QStringList hrefs = links->toStringList();
    EXPECT_GE(hrefs.size(), 4);
    for (const QString& href : hrefs) EXPECT_TRUE(QFileInfo::exists(QUrl(href).toLocalFile())) << href.toStdString();

    // F1 with the chart in front: the page of the chart tab, in a tab of its own that
    // comes to the front (the contents tab opened before stays behind).
    window->ActivateDocTab(0);
    ASSERT_TRUE(window->Windows().IsFormChart(-1));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    tabs = window->TabCount();
    // The key pressed in the chart's page, where the user's focus is.
    QWidget* chartView = window->CurrentBrowser();
    QWidget* target = chartView->focusProxy() ? chartView->focusProxy() : chartView;
    target->setFocus();
    QTest::keyClick(target, Qt::Key_F1);
    ASSERT_TRUE(HelpTabShows(tabs, e.chartTabHeading));
    EXPECT_TRUE(PageSays(Page(), QStringLiteral("document.querySelector('p').getBoundingClientRect().left >= 12")));
    TearDown();
  }
}

}  // namespace
