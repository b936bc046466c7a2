// The information window: a page of the temp folder shown from the language folder
// with the toolbar at its top and its frame closed, and the links the page sends.
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/TextCodec.h"
#include "foundation/FileUtils.h"
#include "foundation/PagePrintMailService.h"
#include "foundation/gui/BrowserScripts.h"
#include "platform/gui/BrowserPage.h"
#include "texts/InfoWindowPage.h"
#include "texts/gui/DlgHtmlInfos.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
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

// A page of the system temp folder as the pages give it to the window: the tool bar's
// place and a body; its path, empty when it cannot be written.
QString InfoSourcePage(const QTemporaryDir& temp, const QString& name, const QString& body) {
  const QString path = temp.filePath(name);
  const bool saved = SaveStrToFile(path, QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><!--tools-->"
                                                        "<div class=\"divbody\">") +
                                             body + QStringLiteral("</body></html>"));
  return saved ? path : QString();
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
    const QString source =
        InfoSourcePage(temp, QStringLiteral("infowin_test_page.htm"), QStringLiteral("<h2 id=\"t\">Titre</h2>"));
    ASSERT_FALSE(source.isEmpty());
    TDlgHtmlInfos dialog(nullptr, QStringLiteral("Essai"), source);
    const QString shown = dialog.PagePath();
    EXPECT_EQ(shown, LangResPath(QStringLiteral("infowin_test_page.htm")));
    const QString page = ReadTextFile(shown).value_or(QString());
    EXPECT_TRUE(page.contains(QStringLiteral("__print__")));  // the toolbar
    EXPECT_TRUE(page.contains(QStringLiteral("<div class=\"infowindow\">")));
    EXPECT_FALSE(page.contains(QStringLiteral("divbody")));
    dialog.show();
    ASSERT_TRUE(dialog.Browser()->Page()->WaitLoaded(60000));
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

// What the window asks of the printing library.
class RecordingPrintMail : public TPagePrintMailService {
public:
  void PrintPageFile(QWidget*, const QString& pageFile, const QString&, const QString&, const QString&) override {
    printed << pageFile;
  }
  void MailPageFile(const QString& pageFile, const QString& subject, const QString&) override {
    mailed << pageFile;
    mailedText = ReadTextFile(pageFile).value_or(QString());
    subjects << subject;
  }
  QStringList printed, mailed, subjects;
  QString mailedText;
};

// The tool bar's mail button sends a copy of the page shown, under the window's
// caption; the print command with "historyback" prints, then closes the window.
TEST_F(InfoWindowTest, ToolBarMailsACopyAndPrintThenCloses) {
  RecordingPrintMail service;
  InstallPagePrintMailService(&service);
  // The program's pages are those of its own folders, as the main window declares them.
  InstallProgramPageFolders();
  SetLanguage(LangEnglish);
  QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/infowin_XXXXXX"));
  const QString source = InfoSourcePage(temp, QStringLiteral("infowin_mail_page.htm"), QStringLiteral("<h2>Sirius</h2>"));
  ASSERT_FALSE(source.isEmpty());
  TDlgHtmlInfos dialog(nullptr, QStringLiteral("Sirius & co"), source);
  dialog.show();
  ASSERT_TRUE(dialog.Browser()->Page()->WaitLoaded(60000));
  dialog.Browser()->Page()->RunScriptAndWait(QStringLiteral("document.querySelector('a[href=\"__mail__\"]').click(); true"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !service.mailed.isEmpty(); }, 60000));
  EXPECT_NE(service.mailed.first(), dialog.PagePath());  // a copy: the page shown keeps its links
  EXPECT_TRUE(service.mailedText.contains(QStringLiteral("<h2>Sirius</h2>")));
  EXPECT_EQ(service.subjects.first(), QStringLiteral("Sirius & co"));
  EXPECT_TRUE(dialog.isVisible());

  EXPECT_TRUE(dialog.HandleNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("__print__historyback")))));
  EXPECT_EQ(service.printed, QStringList{dialog.PagePath()});
  EXPECT_FALSE(dialog.isVisible());
  InstallPagePrintMailService(nullptr);
  TBrowserPage::SetDefaultProgramFolders(nullptr);
  QFile::remove(dialog.PagePath());
  QFile::remove(service.mailed.first());
}

}  // namespace
