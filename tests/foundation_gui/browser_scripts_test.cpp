#include "foundation/ScriptBridge.h"
#include "foundation/gui/BrowserScripts.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A stand-in main window: one tab whose page runs what WM_RUNSCRIPT brings.
class BrowserScriptsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath("tab.htm"));
    f.open(QIODevice::WriteOnly);
    f.write("<html><head><script>var hits = 0; function hit(n) { hits += n; }</script></head>"
            "<body>tab</body></html>");
    f.close();
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.LoadFile(f.fileName());
    ASSERT_TRUE(loaded.wait(15000));
    main = RegisterMessageWindow([this](const TMessage& m) {
      if (m.id != WM_RUNSCRIPT) return qint64(0);
      ++runMessages;
      RunScriptMessage(&page, m.l.toString());
      return qint64(1);
    });
    SetMainMessageWindow(main);
  }
  void TearDown() override { UnregisterMessageWindow(main); }
  int Hits() { return page.RunScriptAndWait("hits", 30000).value_or(-1).toInt(); }

  QTemporaryDir dir;
  TBrowserPage page;
  TWindowId main = 0;
  int runMessages = 0;
};

TEST_F(BrowserScriptsTest, ScriptsReachTheCurrentTab) {
  RunScriptInMain("hit(2)");
  EXPECT_EQ(Hits(), 2);  // ran before the call returned
  RunScriptInMain("");
  EXPECT_EQ(runMessages, 1);  // an empty script sends nothing

  PostScriptToMain("hit(10)");
  PostScriptToMain("hit(100)");
  EXPECT_EQ(Hits(), 2);  // posted: not yet
  while (runMessages < 3) WaitOneMessage();
  EXPECT_EQ(Hits(), 112);

  // A failing script is retried once on the reloaded page, quietly.
  ExecBrowserScript(&page, "nosuchfunction()");
  EXPECT_EQ(Hits(), 0);  // the reload reset the page

  SetMainWindowClosing(true);
  RunScriptInMain("hit(1)");
  SetMainWindowClosing(false);
  EXPECT_EQ(Hits(), 0);
}

// A script sent while the tab is loading its next page is for that page: a frame page
// told to show its new contents before it has finished loading kept the old ones.
TEST_F(BrowserScriptsTest, AScriptSentWhileThePageLoadsRunsOnTheLoadedPage) {
  // A server that answers a second late, as a busy machine loads a page.
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  QObject::connect(&server, &QTcpServer::newConnection, [&server] {
    while (QTcpSocket* socket = server.nextPendingConnection()) {
      QTimer::singleShot(1000, socket, [socket] {
        const QByteArray body = "<html><head><script>var hits = 0; function hit(n) { hits += n; }</script></head>"
                                "<body>next</body></html>";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
      });
    }
  });
  page.load(QUrl(QStringLiteral("http://127.0.0.1:%1/next.htm").arg(server.serverPort())));
  RunScriptInMain("hit(5)");
  ASSERT_TRUE(page.WaitLoaded(15000));
  EXPECT_EQ(page.url().path(), QStringLiteral("/next.htm"));
  EXPECT_EQ(Hits(), 5);
}

}  // namespace
