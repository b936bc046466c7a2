#include <functional>
#include "platform/gui/BrowserPage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Waits on a signal spy without sleeping: the event loop runs until the signal
// came or the (generous) limit passed.
bool WaitFor(QSignalSpy& spy, int count = 1, int limitMs = 15000) {
  QTimer limit;
  limit.setSingleShot(true);
  limit.start(limitMs);
  while (spy.count() < count && limit.isActive()) spy.wait(limitMs);
  return spy.count() >= count;
}

class BrowserPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(elsewhere.isValid());
    page.SetProgramFolders({dir.path()});
    page.SetCommandHandler([this](const QUrl& url) {
      commands << url.toString();
      return url.toString().contains("_clicked") || url.toString().contains("openlink:");
    });
  }
  QString Write(const QString& name, const QString& html, const QTemporaryDir* in = nullptr) {
    QFile f((in ? *in : dir).filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(html.toUtf8());
    return f.fileName();
  }
  bool Load(const QString& path) {
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.LoadFile(path);
    return WaitFor(loaded);
  }
  QTemporaryDir dir;        // the program's folder
  QTemporaryDir elsewhere;  // any other folder of the disk
  TBrowserPage page;
  QStringList commands;
};

const char* kPage = R"(<html><head><script>var marker = 41;</script></head><body>
<a id="ok" href="ok_clicked">OK</a> <a id="no" href="no_clicked">No</a>
<a id="other" href="other.htm">other</a></body></html>)";

TEST_F(BrowserPageTest, CommandsReachTheHandlerAndThePageStays) {
  const QString path = Write("page.htm", kPage);
  Write("other.htm", "<html><body>other</body></html>");
  ASSERT_TRUE(Load(path));
  EXPECT_TRUE(commands.isEmpty());  // our own load is not a command

  struct Case {
    const char* script;
    const char* expected;
  };
  const Case cases[] = {
      {"document.getElementById('ok').click()", "ok_clicked"},
      {"window.location.href = 'no_clicked'", "no_clicked"},
      {"window.location.href = './openlink:/home/me/charts/a b.astro'", "openlink:"},
  };
  for (const Case& c : cases) {
    QSignalSpy command(&page, &TBrowserPage::commandReceived);
    page.RunScript(c.script);
    ASSERT_TRUE(WaitFor(command)) << c.script;
    EXPECT_TRUE(commands.last().contains(c.expected)) << commands.last().toStdString();
    // The page was not replaced: its script state is still there.
    EXPECT_EQ(page.RunScriptAndWait("marker + 1", 30000).value_or(QVariant()).toInt(), 42);
    EXPECT_EQ(page.url(), QUrl::fromLocalFile(path));
  }

  // A local address that the handler does not take is an ordinary link.
  QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
  page.RunScript("document.getElementById('other').click()");
  ASSERT_TRUE(WaitFor(loaded));
  EXPECT_EQ(page.url(), QUrl::fromLocalFile(dir.filePath("other.htm")));
  EXPECT_TRUE(commands.last().endsWith("other.htm"));
}

TEST_F(BrowserPageTest, ScriptsAnswerTheirValueOrNothingWhenTheyThrow) {
  ASSERT_TRUE(Load(Write("page.htm", kPage)));
  EXPECT_EQ(page.RunScriptAndWait("function twice(x) { return 2 * x; } twice(marker)", 30000)->toInt(), 82);
  // Declared at global scope: later scripts see the function.
  EXPECT_EQ(page.RunScriptAndWait("twice(5)", 30000)->toInt(), 10);
  EXPECT_EQ(page.RunScriptAndWait("'quote \" and \\\\ backslash'")->toString(), "quote \" and \\ backslash");
  EXPECT_FALSE(page.RunScriptAndWait("nosuchfunction()").has_value());
  EXPECT_FALSE(page.RunScriptAndWait("throw new Error('x')").has_value());
  EXPECT_FALSE(page.RunScriptAndWait("").has_value());
  EXPECT_TRUE(page.RunScriptAndWait("undefined").has_value());
}

// A tiny web server on the loopback: every request gets the same page.
class LoopbackServer : public QObject {
public:
  explicit LoopbackServer(QByteArray body) : m_body(std::move(body)) {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = m_server.nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          if (!s->readAll().contains("\r\n\r\n")) return;
          s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                   QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
          s->disconnectFromHost();
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
    m_server.listen(QHostAddress::LocalHost);
  }
  QUrl Url(const QString& path) const {
    return QUrl(QString("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(path));
  }

private:
  QTcpServer m_server;
  QByteArray m_body;
};

TEST_F(BrowserPageTest, PagesFromTheWebCannotCommand) {
  LoopbackServer server(R"(<html><body><a id="ok" href="ok_clicked">OK</a></body></html>)");
  QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
  page.load(server.Url("page.htm"));
  ASSERT_TRUE(WaitFor(loaded));
  EXPECT_FALSE(page.ShowsOwnPage());

  // A relative command link of a web page is a web address: followed as a link.
  page.RunScript("document.getElementById('ok').click()");
  ASSERT_TRUE(WaitFor(loaded, 2));
  EXPECT_EQ(page.url(), server.Url("ok_clicked"));

  // A web page that aims at a local address does not reach the handler either;
  // the web address after it proves the first navigation was dealt with.
  const QUrl local = QUrl::fromLocalFile(dir.filePath("ok_clicked"));
  page.RunScript("window.location.href = " + QString("'%1'").arg(local.toString()) +
                 "; setTimeout(function(){ window.location.href = 'after.htm'; }, 50);");
  ASSERT_TRUE(WaitFor(loaded, 3));
  EXPECT_EQ(page.url(), server.Url("after.htm"));
  EXPECT_TRUE(commands.isEmpty()) << commands.join(' ').toStdString();

  // The same markup shown with a web base address is not ours either.
  QSignalSpy loaded2(&page, &QWebEnginePage::loadFinished);
  page.LoadHtml(R"(<html><body><a id="ok" href="ok_clicked">OK</a></body></html>)", server.Url(""));
  ASSERT_TRUE(WaitFor(loaded2));
  page.RunScript("window.location.href = '" + local.toString() + "'; document.getElementById('ok').click()");
  ASSERT_TRUE(WaitFor(loaded2, 2));
  EXPECT_TRUE(commands.isEmpty()) << commands.join(' ').toStdString();
}

TEST_F(BrowserPageTest, OnlyThePagesOfTheProgramsFoldersAreItsOwn) {
  struct Case {
    QString path;
    bool own;
  };
  const Case cases[] = {
      {dir.filePath("page.htm"), true},
      {dir.filePath("sub/deeper/page.htm"), true},
      {dir.filePath("ok_clicked"), true},
      {dir.filePath("../" + QFileInfo(elsewhere.path()).fileName() + "/page.htm"), false},
      {dir.path() + "-sibling/page.htm", false},  // a folder whose name only begins like ours
      {elsewhere.filePath("page.htm"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(page.IsOwnUrl(QUrl::fromLocalFile(c.path)), c.own) << c.path.toStdString();
  EXPECT_FALSE(page.IsOwnUrl(QUrl("http://127.0.0.1/page.htm")));
  // A link of the file system inside our folder that leads elsewhere is judged by where it leads...
  ASSERT_TRUE(QFile::link(elsewhere.path(), dir.filePath("link")));
  EXPECT_TRUE(page.IsOwnUrl(QUrl::fromLocalFile(dir.filePath("link/page.htm"))));
  // ...and one outside that leads into our folder counts as ours.
  ASSERT_TRUE(QFile::link(dir.path(), elsewhere.filePath("back")));
  Write("real.htm", "x");
  EXPECT_TRUE(page.IsOwnUrl(QUrl::fromLocalFile(elsewhere.filePath("back/real.htm"))));

  // Without folders nothing is ours.
  TBrowserPage bare;
  EXPECT_FALSE(bare.IsOwnUrl(QUrl::fromLocalFile(dir.filePath("page.htm"))));
  TBrowserPage::SetDefaultProgramFolders([this] { return QStringList{dir.path()}; });
  EXPECT_TRUE(bare.IsOwnUrl(QUrl::fromLocalFile(dir.filePath("page.htm"))));
  TBrowserPage::SetDefaultProgramFolders(nullptr);
}

// An HTML file of another folder, opened through a link or loaded on purpose,
// is as foreign as a web page: it navigates to command addresses as it loads,
// beside itself and into the program's folder, and nothing is commanded.
TEST_F(BrowserPageTest, AFileOutsideTheProgramsFoldersCannotCommand) {
  const QString own = QUrl::fromLocalFile(dir.filePath("ok_clicked")).toString();
  const QString foreign =
      Write("evil.htm", "<html><body onload=\"location.href='" + own + "'\">evil</body></html>", &elsewhere);
  const QString linked = Write("linked.htm", "<html><body><a id='go' href='yes_clicked'>go</a></body></html>", &elsewhere);
  Write("page.htm", "<html><body><a id='away' href='" + QUrl::fromLocalFile(linked).toString() +
                        "'>away</a></body></html>");
  QSignalSpy refused(&page, &TBrowserPage::foreignNavigation);
  page.LoadFile(foreign);
  ASSERT_TRUE(WaitFor(refused));
  EXPECT_EQ(refused.at(0).at(0).toUrl().toString(), own);
  // The file went on to the (missing) address as an ordinary link.
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.url().toString() == own && !page.IsLoading(); }, 60000));
  EXPECT_TRUE(commands.isEmpty()) << commands.join(' ').toStdString();

  // Reached by a link from one of our pages: the link itself is asked about (not
  // a command), then the file is as foreign as before.
  ASSERT_TRUE(Load(dir.filePath("page.htm")));
  QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
  page.RunScript("document.getElementById('away').click()");
  ASSERT_TRUE(WaitFor(loaded));
  EXPECT_FALSE(page.ShowsOwnPage());
  page.RunScript("document.getElementById('go').click()");
  ASSERT_TRUE(WaitFor(refused, 2));
  ASSERT_EQ(commands.size(), 1);
  EXPECT_TRUE(commands[0].endsWith("linked.htm"));
}

// A frame commands only inside one of our pages and only when it is ours: a
// frame of a local file from elsewhere is not loaded at all (local pages can
// script the page around them), ours commands as the page does.
TEST_F(BrowserPageTest, OnlyTheProgramsOwnFramesCommand) {
  const QString ownCommand = QUrl::fromLocalFile(dir.filePath("yes_clicked")).toString();
  const QString foreignFrame =
      Write("frame.htm",
            "<html><body><script>try { parent.location.href = '" + ownCommand +
                "'; } catch (e) {} location.href = '" + QUrl::fromLocalFile(dir.filePath("no_clicked")).toString() +
                "';</script></body></html>",
            &elsewhere);
  Write("own_frame.htm", "<html><body><script>location.href = 'ok_clicked';</script></body></html>");
  // The page's own load handler says when the frames had their chance.
  Write("framed.htm", "<html><body onload=\"location.href='end_clicked'\"><iframe src='" +
                          QUrl::fromLocalFile(foreignFrame).toString() + "'></iframe></body></html>");
  Write("framed_own.htm",
        "<html><body onload=\"location.href='end_clicked'\"><iframe src='own_frame.htm'></iframe></body></html>");

  QSignalSpy command(&page, &TBrowserPage::commandReceived);
  QSignalSpy refused(&page, &TBrowserPage::foreignNavigation);
  ASSERT_TRUE(Load(dir.filePath("framed.htm")));
  ASSERT_TRUE(WaitFor(command));
  EXPECT_EQ(commands, QStringList{QUrl::fromLocalFile(dir.filePath("end_clicked")).toString()});
  ASSERT_GE(refused.count(), 1);
  EXPECT_EQ(refused.at(0).at(0).toUrl(), QUrl::fromLocalFile(foreignFrame));

  commands.clear();
  ASSERT_TRUE(Load(dir.filePath("framed_own.htm")));
  ASSERT_TRUE(WaitFor(command, 3));
  EXPECT_TRUE(commands.contains(QUrl::fromLocalFile(dir.filePath("ok_clicked")).toString()))
      << commands.join(' ').toStdString();

  // A foreign page holding one of our pages in a frame gets no command through it.
  commands.clear();
  const QString holder = Write("holder.htm",
                               "<html><body><iframe src='" + QUrl::fromLocalFile(dir.filePath("own_frame.htm")).toString() +
                                   "'></iframe></body></html>",
                               &elsewhere);
  QSignalSpy refused2(&page, &TBrowserPage::foreignNavigation);
  ASSERT_TRUE(Load(holder));
  ASSERT_TRUE(WaitFor(refused2));
  EXPECT_TRUE(commands.isEmpty()) << commands.join(' ').toStdString();
}

// The page a program asks for is the page it gets and waits for: a command the page
// going away sends as the load begins (a click, a panel switch) cancels the load in the
// engine and is then refused; the old page stayed on and took the new page's scripts.
TEST_F(BrowserPageTest, ACommandSentAsTheNextPageLoadsNeitherStopsItNorEndsTheWait) {
  const QString first = Write("page.htm", kPage);
  const QString next = Write("next.htm", "<html><head><script>var which = 'next';</script></head><body>next</body></html>");
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(Load(first));
    page.LoadFile(next);
    page.RunScript("window.location.href = 'ok_clicked'");
    ASSERT_TRUE(page.WaitLoaded(30000));
    EXPECT_EQ(page.url().toLocalFile().toStdString(), next.toStdString());
    // Sent at once, as the main window sends a page its state.
    page.RunScript("which = which + '+state'");
    EXPECT_EQ(page.RunScriptAndWait("which", 30000).value_or(QVariant()).toString(), "next+state");
  }
}

// A page asked while the tab's first page is still loading (a chart opened as the program
// starts): the engine folded the two loads, told the first one's end, and the wait ended
// before the page asked for was there; the scripts that give it its state went to the
// page going away (the chart's information panel stayed empty). A document given whole goes
// the same way as a page asked by its address.
TEST_F(BrowserPageTest, APageAskedWhileAnotherLoadsIsThePageWaitedFor) {
  // The first page is shown and still loading: a script of its body holds its parser for a
  // while.
  const QString first = Write("first.htm", "<html><head><script>var which = 'first';</script></head><body>first "
                                           "<script>var t = Date.now(); while (Date.now() - t < 1500) {}</script>"
                                           "</body></html>");
  const QString next = Write("next.htm", "<html><head><script>var which = 'next';</script></head><body>next</body></html>");
  const struct {
    const char* how;
    std::function<void()> ask;
    QString which;
  } cases[] = {
      {"by its address", [&] { page.LoadFile(next); }, "next"},
      {"given whole",
       [&] {
         page.LoadHtml("<html><head><script>var which = 'whole';</script></head><body>whole</body></html>",
                       QUrl::fromLocalFile(dir.path() + "/"));
       },
       "whole"},
  };
  for (const auto& c : cases) {
    for (int round = 0; round < 4; ++round) {
      SCOPED_TRACE(std::string(c.how) + " " + std::to_string(round));
      QSignalSpy blank(&page, &QWebEnginePage::loadFinished);
      page.load(QUrl("about:blank"));
      ASSERT_TRUE(WaitFor(blank));
      QSignalSpy shown(&page, &QWebEnginePage::urlChanged);
      QSignalSpy ended(&page, &QWebEnginePage::loadFinished);
      page.LoadFile(first);
      ASSERT_TRUE(WaitFor(shown));
      ASSERT_EQ(ended.count(), 0);
      // The first page is there and its load has not ended: the next is asked now.
      c.ask();
      ASSERT_TRUE(page.WaitLoaded(30000));
      if (c.which == "next") { EXPECT_EQ(page.url().toLocalFile().toStdString(), next.toStdString()); }
      page.RunScript("which = which + '+state'");
      EXPECT_EQ(page.RunScriptAndWait("which", 30000).value_or(QVariant()).toString(), c.which + "+state");
    }
  }
}

// A missing page ends the wait with its failure, not after the time limit.
TEST_F(BrowserPageTest, AMissingPageEndsTheWait) {
  page.LoadFile(dir.filePath("none.htm"));
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(page.WaitLoaded(60000));
  EXPECT_LT(clock.elapsed(), 50000);
  EXPECT_FALSE(page.IsLoading());
}

}  // namespace
