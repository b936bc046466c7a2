// The information window: a page of the temp folder shown from the language folder
// with the toolbar at its top and its frame closed, and the links the page sends.
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/TextCodec.h"
#include "foundation/FileUtils.h"
#include "platform/gui/BrowserPage.h"
#include "texts/InfoWindowPage.h"
#include "texts/gui/DlgHtmlInfos.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(InfoWindowPage, RewritingClosesTheToolbarFrame) {
  struct Case {
    const char* page;
    const char* rewritten;
  };
  const Case cases[] = {
      // The page ends "</html></body>": the frame closes before "</html>".
      {"<body><!--tools--><p>x</p></html></body>", "<body>[T]<p>x</p></div></html></body>"},
      // The page ends "</body></html>": "</body>" becomes "</div></html></body>", two html ends.
      {"<body><!--TOOLS--><p>x</p></body></html>", "<body>[T]<p>x</p></div></html></body></html>"},
      // The page's own frame goes; the toolbar is not searched again.
      {"<body><!--tools--><div class=\"DIVBODY\"><p>x</p></BODY>", "<body>[T]<p>x</p></div></html></body>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RewriteInfoPage(QString::fromUtf8(c.page), QStringLiteral("[T]")), QString::fromUtf8(c.rewritten))
        << c.page;
}

TEST(InfoWindowPage, LinksNameStarsMansionsAndCharts) {
  struct Case {
    const char* url;
    const char* star;
  };
  const Case cases[] = {{"file:///r/msg stars Antarès", "Antarès"},
                        {"file:///r/star Sirius", "Sirius"},
                        {"file:///r/msg%20stars%20Spica", "Spica"},
                        {"file:///r/Star.htm", ""},
                        {"file:///r/page2.htm", ""}};
  for (const Case& c : cases) EXPECT_EQ(StarNameOfInfoLink(QString::fromUtf8(c.url)), QString::fromUtf8(c.star)) << c.url;
  EXPECT_EQ(MansionKeyOfInfoLink(QStringLiteral("file:///r/linkdemeures_12$x")), QStringLiteral("12"));
  EXPECT_EQ(ChartPathOfInfoLink(QStringLiteral("openlink:/home/a%20b/c.astro ")), QStringLiteral("/home/a b/c.astro"));
}

class InfoWindowTest : public TPlacidusDatabaseTest {
protected:
  TPageFilesLock pages;
  void TearDown() override {
    SetLanguage(LangFrench);
    TPlacidusDatabaseTest::TearDown();
  }
};

TEST_F(InfoWindowTest, ShowsATempPageFromTheLanguageFolderAndObeysItsLinks) {
  for (int language : {LangFrench, LangEnglish}) {
    SetLanguage(language);
    QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/infowin_XXXXXX"));
    const QString source = temp.filePath(QStringLiteral("infowin_test_page.htm"));
    ASSERT_TRUE(SaveStrToFile(source, QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><!--tools-->"
                                                     "<div class=\"divbody\"><h2 id=\"t\">Titre</h2></body></html>")));
    TDlgHtmlInfos dialog(nullptr, QStringLiteral("Essai"), source);
    const QString shown = dialog.PagePath();
    EXPECT_EQ(shown, LangResPath(QStringLiteral("infowin_test_page.htm")));
    const QString page = ReadTextFile(shown).value_or(QString());
    EXPECT_TRUE(page.contains(QStringLiteral("__print__")));  // the toolbar
    EXPECT_TRUE(page.contains(QStringLiteral("<div class=\"infowindow\">")));
    EXPECT_FALSE(page.contains(QStringLiteral("divbody")));
    dialog.show();
    ASSERT_TRUE(dialog.Browser()->Page()->WaitLoaded());
    const auto title = dialog.Browser()->Page()->RunScriptAndWait(QStringLiteral("document.getElementById('t').textContent"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->toString(), QStringLiteral("Titre"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Essai"));
    // An "openlink:" to no file keeps the window open; "historyback" closes it.
    EXPECT_TRUE(dialog.HandleNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("openlink:/no/such.astro")))));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.HandleNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("page2.htm")))));
    EXPECT_TRUE(dialog.HandleNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("historyback")))));
    EXPECT_FALSE(dialog.isVisible());
    QFile::remove(shown);
  }
}

}  // namespace
