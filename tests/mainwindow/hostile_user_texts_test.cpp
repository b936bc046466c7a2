// The user's texts as data in the reading pages. Every text of the program rewritten, in
// the user's texts file, with markup that would run script or make elements (as a file
// written by another tool, or by an earlier build, holds it: it never went through the
// program's own writing); then each reading opened from the program as a user opens it (the
// natal portrait, the karma, love-life, transits, return and progressions readings) and
// read back from its window's browser: no script ran, none of those elements is there,
// the text itself is shown. And a reading document runs no script that its reading brings,
// even one the text filter never saw.
#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/UserTexts.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ThemesList.h"
#include "platform/SqlDatabase.h"
#include "platform/gui/BrowserPage.h"
#include "texts/gui/DocumentHtml.h"
#include "texts/gui/WinInterp.h"

#include "private_base.h"

#include "page_wait.h"
#include "when_modal.h"

#include <QDialog>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Each way of running script or making an element that a text could try, and the word the
// page must still show.
const char kHostile[] =
    "Zorglub "
    "<img src=\"zorglub-absent.png\" onerror=\"window.__hit=(window.__hit||0)+1\">"
    "<script>window.__hit=(window.__hit||0)+1;</script>"
    "<a class=\"zlink\" href=\"javascript:window.__hit=1\">lien</a>"
    "<b class=\"zbold\" onmouseover=\"window.__hit=1\" onclick=\"window.__hit=1\">gras</b>"
    "<iframe src=\"javascript:parent.__hit=1\"></iframe>"
    "<svg onload=\"window.__hit=1\"></svg>"
    "<a class=\"zlink\" href=\"{\">}\" onmouseover=\"window.__hit=1\" x=\"</a>";

// The elements a hostile text would make, and the handlers and script links it would set, in
// the reading (the page's own scripts, which carry no "__hit", are left aside); each as a
// piece of its markup.
const char kMade[] =
    "(function(){var made=[];document.querySelectorAll('#content *').forEach(function(e){"
    "var t=e.tagName.toLowerCase(),bad=(t=='script'&&e.textContent.indexOf('__hit')>=0)||t=='iframe'||t=='svg'||"
    "(t=='img'&&(e.getAttribute('src')||'').indexOf('zorglub')>=0);"
    "for(var i=0;i<e.attributes.length;i++){var a=e.attributes[i];"
    "if(/^on/i.test(a.name)||/javascript:/i.test(a.value))bad=true;}"
    "if(bad)made.push(e.outerHTML.slice(0,200));});return made.join(' | ');})()";

class HostileUserTexts : public ::testing::Test {
protected:
  void SetUp() override {
    InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    ASSERT_TRUE(InitDataPaths());
    WriteHostileTexts(UserDataFolder() + UserTextsFileName());
    StartOnTheChartOfTheMoment(window, false);
  }
  void TearDown() override {
    window.reset();
    InstallMessageBoxService(nullptr);
    SetLanguage(LangFrench);
  }
  // Every text of the program, rewritten in the user's texts file by hand.
  void WriteHostileTexts(const QString& path) {
    std::vector<std::pair<QString, int>> keys;
    {
      SqlDatabase shipped;
      ASSERT_TRUE(shipped.Open(DatabasePath(), SqlDatabase::Mode::ReadOnly));
      SqlQuery q(shipped);
      ASSERT_TRUE(q.Prepare("SELECT filename, compteur FROM Interpretations") && q.Open());
      for (; !q.Eof(); q.Next()) keys.emplace_back(q.FieldText(0), q.Field(1).toInt());
    }
    ASSERT_GT(keys.size(), 1000u);
    QFile::remove(path);
    SqlDatabase db;
    ASSERT_TRUE(db.Open(path, SqlDatabase::Mode::Create));
    ASSERT_TRUE(db.ExecScript(
        "CREATE TABLE UserTexts (filename TEXT NOT NULL COLLATE NOCASE, compteur INTEGER NOT NULL, "
        "TextM TEXT, TextF TEXT, TextME TEXT, TextFE TEXT, Comment TEXT, CommentE TEXT, "
        "PRIMARY KEY (filename, compteur));"));
    SqlTransaction transaction(db);
    for (const auto& [file, counter] : keys) {
      SqlQuery insert(db);
      ASSERT_TRUE(insert.Prepare("INSERT OR REPLACE INTO UserTexts VALUES (?1, ?2, ?3, ?3, ?3, ?3, ?3, ?3)"));
      insert.Bind(1, file);
      insert.Bind(2, counter);
      insert.Bind(3, QString::fromUtf8(kHostile));
      ASSERT_TRUE(insert.Exec()) << qPrintable(insert.LastError());
    }
    ASSERT_TRUE(transaction.Commit());
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  // The reading now shown: loaded, its pictures settled (a picture's error handler would
  // have run by then), then read back.
  void ExpectReadingHoldsTextButNoScript(const char* name) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(PageSays(Page(), "!!document.getElementById('content') && "
                                 "document.getElementById('content').innerText.indexOf('Zorglub') >= 0"))
        << qPrintable(PageText(Page(), "#content").left(600));
    EXPECT_TRUE(PageSays(Page(), "Array.prototype.every.call(document.images, function(i){return i.complete;})"));
    // Hovering and clicking what the texts made bold or linked.
    Page()->RunScriptAndWait(
        "document.querySelectorAll('#content .zbold, #content .zlink').forEach(function(e){"
        "e.dispatchEvent(new MouseEvent('mouseover', {bubbles:true}));"
        "if (e.tagName == 'B') e.click();}); true",
        30000);
    const auto hit = Page()->RunScriptAndWait("typeof window.__hit", 30000);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->toString().toStdString(), "undefined");
    const auto made = Page()->RunScriptAndWait(QString::fromUtf8(kMade), 30000);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->toString().toStdString(), "");
    const QString text = PageText(Page(), "#content");
    EXPECT_GE(text.count(QStringLiteral("Zorglub")), 2) << qPrintable(text.left(600));
  }
  // Opens the reading `kind` of the current chart tab in a new document tab.
  void OpenReading(int kind) {
    const int before = window->Windows().Count();
    OpenChartReading(kind);
    ASSERT_EQ(window->Windows().Count(), before + 1);
    ASSERT_NE(dynamic_cast<TDocumentHtml*>(window->Windows().GetCurrentRecord().Object), nullptr);
  }
  // Goes back to the chart tab `index`.
  void ShowChart(int index) {
    window->ActivateWindow(index);
    ASSERT_EQ(window->Windows().GetCurrentIndex(), index);
  }

  PrivateBase base;
  std::unique_ptr<TMyrel_Astro_2> window;
};

TEST_F(HostileUserTexts, EveryReadingShowsTheTextsAndRunsNoneOfTheirScript) {
  TThemesList& list = window->Windows();
  list.GetChartEvent(0)->SetChartKind(107);
  struct NatalReading {
    const char* name;
    int kind;
  };
  for (const NatalReading& r : {NatalReading{"natal portrait", 100}, NatalReading{"karma", 3010},
                                NatalReading{"love life", 3020}}) {
    ShowChart(0);
    OpenReading(r.kind);
    ExpectReadingHoldsTextButNoScript(r.name);
  }
  struct DerivedReading {
    const char* name;
    int chartKind;
  };
  for (const DerivedReading& r : {DerivedReading{"transits", 105}, DerivedReading{"solar return", 156},
                                  DerivedReading{"secondary progressions", 153}}) {
    ShowChart(0);
    WhenModal<QDialog>([](QDialog* dlg) { dlg->accept(); });
    ASSERT_TRUE(window->OpenEventChart(r.chartKind)) << r.name;
    OpenReading(100);
    ExpectReadingHoldsTextButNoScript(r.name);
  }
  for (const auto& request : RecordingMessageBoxService()->requests) ADD_FAILURE() << request.message.toStdString();
}

// A reading whose text got past every filter: the document's policy still runs none of it.
TEST_F(HostileUserTexts, AReadingDocumentRunsNoScriptItsReadingBrings) {
  const QString content = LangResPath(QStringLiteral("zz_lecture_brute.htm"));
  ASSERT_TRUE(SaveStrToFile(content, QStringLiteral("<h2>Lecture</h2><p id=\"para\">Zorglub</p>"
                                                    "<script>window.__hit=1;</script>"
                                                    "<img src=\"zorglub-absent.png\" onerror=\"window.__hit=2\">"
                                                    "<b id=\"zb\" onclick=\"window.__hit=3\">gras</b>")));
  TDocumentHtml* doc = TDocumentHtml::CreateFromCopy(window->Windows().GetChartEvent(0), QStringLiteral("Lecture"),
                                                     LangResPath(QStringLiteral("baseInterp.htm")), content,
                                                     QStringLiteral("Lecture"), 31, 0);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(PageSays(Page(), "!!document.getElementById('para')"));
  EXPECT_TRUE(PageSays(Page(), "Array.prototype.every.call(document.images, function(i){return i.complete;})"));
  Page()->RunScriptAndWait("document.getElementById('zb').click(); true", 30000);
  const auto hit = Page()->RunScriptAndWait("typeof window.__hit", 30000);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->toString().toStdString(), "undefined");
  // The document's own script did run: it loaded the reading and titled the page.
  EXPECT_EQ(PageText(Page(), "#para"), QStringLiteral("Zorglub"));
}

}  // namespace
