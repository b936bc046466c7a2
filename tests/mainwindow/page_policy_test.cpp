// The policy of the pages that show a text, read back from the real window: the chart
// page with its information panel, the reading documents of both kinds, the pages of the
// panel shown alone. Each carries it and is held to it (a script or a handler put in by
// hand does not run); texts made hostile, the user's (through the markup filter) or the
// program's own (that no filter sees: a texts database brought from elsewhere), run no
// script and load nothing from the network through the panel's point and dominant pages;
// and the program's own pages, every kind of the panel among them, run under the policy
// with nothing of theirs refused.
#include "chart/AstroEvent.h"
#include "foundation/DataModule.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/MessageBoxes.h"
#include "foundation/UserTexts.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ThemesList.h"
#include "platform/SqlDatabase.h"
#include "platform/gui/BrowserPage.h"
#include "texts/PointInterpPage.h"
#include "texts/gui/DocumentHtml.h"
#include "texts/gui/PointReadings.h"
#include "texts/gui/WinInterp.h"

#include "private_base.h"

#include "page_wait.h"

#include "../shared/page_policy_probe.h"

#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// A text that would run script, make elements and load from the network, at a server of
// the test's own that counts who comes.
QString HostileText(quint16 port) {
  return QStringLiteral(
             "Zorglub <img class=\"zimg\" src=\"http://127.0.0.1:%1/a.png\" onerror=\"window.__hit=1\">"
             "<span class=\"zspan\" style=\"display:inline-block;width:9px;height:9px;"
             "background-image:url(http://127.0.0.1:%1/b.png)\">s</span>"
             "<link rel=\"stylesheet\" href=\"http://127.0.0.1:%1/c.css\">"
             "<script>window.__hit=1;</script><svg onload=\"window.__hit=1\"></svg>"
             "<b class=\"zbold\" onmouseover=\"window.__hit=1\" onclick=\"window.__hit=1\">gras</b>"
             "<a class=\"zlink\" href=\"javascript:window.__hit=1\">lien</a> Zorglub")
      .arg(port);
}

// The real window on the chart of the moment, read as a birth chart, in a base folder of
// the test's own.
class TNatalWindowTest : public ::testing::Test {
protected:
  void Start() {
    InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    // The texts are those of this test's base folder, whatever a test before it opened.
    InstallDataModule(nullptr);
    StartOnTheChartOfTheMoment(window, false);
    ASSERT_TRUE(window);
    window->Windows().GetChartEvent(0)->SetChartKind(107);
  }
  void TearDown() override {
    window.reset();
    InstallDataModule(nullptr);
    InstallMessageBoxService(nullptr);
  }
  PrivateBase base;
  std::unique_ptr<TMyrel_Astro_2> window;
};

class PagePolicyWindow : public TNatalWindowTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    shipped = GetParam();
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      ++visits;
      while (QTcpSocket* s = server.nextPendingConnection()) s->close();
    });
    ASSERT_TRUE(InitDataPaths());
    ASSERT_NO_FATAL_FAILURE(WriteHostileTexts());
    ASSERT_NO_FATAL_FAILURE(Start());
  }
  // Every text of the program made hostile: rewritten by the user (in the user's texts
  // file, as a file of another tool holds them), or in the program's own database.
  void WriteHostileTexts() {
    const QString text = HostileText(server.serverPort());
    if (shipped) {
      SqlDatabase db;
      ASSERT_TRUE(db.Open(DatabasePath(), SqlDatabase::Mode::ReadWrite));
      SqlQuery q(db);
      ASSERT_TRUE(q.Prepare("UPDATE Interpretations SET TextM = ?1, TextF = ?1, TextME = ?1, TextFE = ?1"));
      q.Bind(1, text);
      ASSERT_TRUE(q.Exec()) << qPrintable(q.LastError());
      return;
    }
    const QString path = UserDataFolder() + UserTextsFileName();
    QFile::remove(path);
    SqlDatabase db;
    ASSERT_TRUE(db.Open(path, SqlDatabase::Mode::Create));
    ASSERT_TRUE(db.ExecScript(QStringLiteral("ATTACH DATABASE '%1' AS shipped;").arg(DatabasePath())));
    ASSERT_TRUE(db.ExecScript(
        "CREATE TABLE UserTexts (filename TEXT NOT NULL COLLATE NOCASE, compteur INTEGER NOT NULL, "
        "TextM TEXT, TextF TEXT, TextME TEXT, TextFE TEXT, Comment TEXT, CommentE TEXT, "
        "PRIMARY KEY (filename, compteur));"));
    SqlQuery q(db);
    ASSERT_TRUE(q.Prepare("INSERT OR REPLACE INTO UserTexts SELECT filename, compteur, ?1, ?1, ?1, ?1, NULL, NULL "
                          "FROM shipped.Interpretations"));
    q.Bind(1, text);
    ASSERT_TRUE(q.Exec()) << qPrintable(q.LastError());
    q.Close();
    ASSERT_TRUE(db.ExecScript("DETACH DATABASE shipped;"));
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }

  bool shipped = false;
  QTcpServer server;
  int visits = 0;
};

TEST_P(PagePolicyWindow, HostileTextsInThePanelRunNoScriptAndLoadNothingRemote) {
  TBrowserPage* page = Page();
  ASSERT_TRUE(CarriesThePolicy(page));
  ASSERT_TRUE(page->RunScriptAndWait(QString::fromLatin1(kRecordRefusals), 30000).has_value());
  struct Reading {
    const char* name;
    int point, kind;
  };
  // The Sun's page, then the dominants: the sign of the Ascendant's ruler, the house, the
  // element, the planet that signs the Ascendant.
  for (const Reading& r : {Reading{"point", 0, 0}, Reading{"ruler's sign", 0, 2}, Reading{"house", 0, 3},
                           Reading{"element", 0, 4}, Reading{"key planet", 0, 5}}) {
    SCOPED_TRACE(r.name);
    ASSERT_TRUE(page->RunScriptAndWait("document.getElementById('contenuInfos').innerHTML='';true", 30000));
    ASSERT_TRUE(ShowChartPointReading(r.point, r.kind));
    ASSERT_TRUE(PageSays(page, "document.getElementById('contenuInfos').innerText.indexOf('Zorglub')>=0"))
        << PageText(page, "#contenuInfos").left(400).toStdString();
    page->RunScriptAndWait(
        "document.querySelectorAll('#contenuInfos .zbold, #contenuInfos .zlink').forEach(function(e){"
        "e.dispatchEvent(new MouseEvent('mouseover',{bubbles:true}));e.click();});true",
        30000);
    if (shipped) {
      // The elements are there (no filter saw the text): the policy refused each load.
      EXPECT_TRUE(PageSays(page, "['/a.png','/b.png','/c.css'].every(function(f){return window.__refused.some("
                                 "function(v){return v.indexOf('127.0.0.1')>=0&&v.indexOf(f)>=0;});})"))
          << Refused(page).toStdString();
    } else {
      // Filtered: none of the text's elements but the plain span, nothing that names the server.
      const auto made = page->RunScriptAndWait(
          "(function(){var c=document.getElementById('contenuInfos');return (c.querySelectorAll("
          "'img.zimg,svg,[onmouseover],[onclick],[onerror]').length+Array.prototype.filter.call("
          "c.querySelectorAll('script'),function(s){return s.textContent.indexOf('__hit')>=0;}).length)+'/'+"
          "(c.innerHTML.indexOf('127.0.0.1')>=0);})()",
          30000);
      ASSERT_TRUE(made.has_value());
      EXPECT_EQ(made->toString().toStdString(), "0/false");
    }
    const auto hit = page->RunScriptAndWait("typeof window.__hit", 30000);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->toString().toStdString(), "undefined");
  }
  EXPECT_EQ(visits, 0);
  for (const auto& request : RecordingMessageBoxService()->requests) ADD_FAILURE() << request.message.toStdString();
}

// The reading documents (a copy of the reading template, and the base template with the
// reading put in by its script) and the chart page carry the policy and are held to it; the
// pages the panel shows carry it in their own head for where they are shown alone.
TEST_P(PagePolicyWindow, EveryPageThatShowsATextCarriesThePolicy) {
  EXPECT_TRUE(CarriesThePolicy(Page())) << "chart page";
  TAstroEvent* chart = window->Windows().GetChartEvent(0);
  const QString pointPage = BuildPointInterpPage(*chart, 0, false, true);
  ASSERT_FALSE(pointPage.isEmpty());
  EXPECT_TRUE(LoadFileToStr(pointPage).contains(QStringLiteral("<HEAD><meta http-equiv=\"Content-Security-Policy\"")));

  // The natal portrait in a document made from a copy of the reading template.
  const int before = window->Windows().Count();
  OpenChartReading(100);
  ASSERT_EQ(window->Windows().Count(), before + 1);
  ASSERT_TRUE(PageSays(Page(), "!!document.getElementById('content') && "
                               "document.getElementById('content').innerText.indexOf('Zorglub')>=0"));
  EXPECT_TRUE(CarriesThePolicy(Page())) << "reading document";
  const auto hit = Page()->RunScriptAndWait("typeof window.__hit", 30000);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->toString().toStdString(), "undefined");

  // The same reading page of the language folder, in the base template.
  const auto* reading = dynamic_cast<TDocumentHtml*>(window->Windows().GetCurrentRecord().Object);
  ASSERT_NE(reading, nullptr);
  const QString path = LangResPath(reading->ContentPage);
  window->ActivateWindow(0);
  ASSERT_NE(OpenInterpretationWindow(QStringLiteral("Lecture"), path, QString()), nullptr);
  ASSERT_TRUE(PageSays(Page(), "!!document.getElementById('content') && "
                               "document.getElementById('content').innerText.indexOf('Zorglub')>=0"));
  EXPECT_TRUE(CarriesThePolicy(Page())) << "base template document";
  EXPECT_EQ(visits, 0);
}

INSTANTIATE_TEST_SUITE_P(UserAndShippedTexts, PagePolicyWindow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Shipped") : std::string("User");
                         });

// The elements of the page that would ask the policy for an inline script: a handler, a
// script link.
const char kInlineScripts[] =
    "(function(){var bad=[];document.querySelectorAll('*').forEach(function(e){"
    "for(var i=0;i<e.attributes.length;i++){var a=e.attributes[i];"
    "if(/^on/i.test(a.name)||/^\\s*javascript:/i.test(a.value))bad.push(e.tagName+' '+a.name+'='+a.value.slice(0,80));}});"
    "return bad.join(' | ');})()";

class OwnPagesUnderPolicy : public TNatalWindowTest {
protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start()); }
};

// Every kind of the panel, the point and dominant pages and the menu of the calculations,
// shown in the chart page as the program shows them: none holds an inline handler or a
// script link, and the policy refuses nothing of the program's own while they load and the
// mouse goes over them.
TEST_F(OwnPagesUnderPolicy, EveryPanelPageRunsWithNothingOfTheProgramsRefused) {
  TBrowserPage* page = window->CurrentBrowser()->Page();
  ASSERT_TRUE(CarriesThePolicy(page));
  ASSERT_TRUE(page->RunScriptAndWait(QString::fromLatin1(kRecordRefusals), 30000).has_value());
  const auto check = [&](const QString& what) {
    SCOPED_TRACE(what.toStdString());
    ASSERT_TRUE(PageSays(page, "document.getElementById('contenuInfos').innerHTML.length>0"));
    page->RunScriptAndWait(
        "document.querySelectorAll('#contenuInfos *').forEach(function(e){"
        "e.dispatchEvent(new MouseEvent('mouseover',{bubbles:true,relatedTarget:document.body}));"
        "e.dispatchEvent(new MouseEvent('mouseout',{bubbles:true,relatedTarget:document.body}));});true",
        30000);
    const auto inline_ = page->RunScriptAndWait(QString::fromLatin1(kInlineScripts), 30000);
    ASSERT_TRUE(inline_.has_value());
    EXPECT_EQ(inline_->toString().toStdString(), "");
    EXPECT_EQ(Refused(page).toStdString(), "");
  };
  for (int kind : {57, 0, 1, 3, 5, 12, 16, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 36, 37, 41, 60, 61, 63, 66, 71}) {
    page->RunScriptAndWait("document.getElementById('contenuInfos').innerHTML='';true", 30000);
    window->ShowInfoPanel(kind);
    check(QStringLiteral("kind %1").arg(kind));
  }
  for (int kind : {0, 2, 3, 4, 5, 6}) {
    page->RunScriptAndWait("document.getElementById('contenuInfos').innerHTML='';true", 30000);
    ASSERT_TRUE(ShowChartPointReading(0, kind));
    check(QStringLiteral("reading %1").arg(kind));
  }
  // The calculations' menu of the tool bar.
  ASSERT_TRUE(page->RunScriptAndWait("document.getElementById('btn103').click();true", 30000));
  ASSERT_TRUE(PageSays(page, "!!document.querySelector('#popupmenu [data-command]')"));
  const auto inline_ = page->RunScriptAndWait(QString::fromLatin1(kInlineScripts), 30000);
  ASSERT_TRUE(inline_.has_value());
  EXPECT_EQ(inline_->toString().toStdString(), "");
  EXPECT_EQ(Refused(page).toStdString(), "");
  for (const auto& request : RecordingMessageBoxService()->requests) ADD_FAILURE() << request.message.toStdString();
}

}  // namespace
