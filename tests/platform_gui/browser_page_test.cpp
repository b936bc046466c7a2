#include "platform/gui/BrowserPage.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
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
    page.SetCommandHandler([this](const QUrl& url) {
      commands << url.toString();
      return url.toString().contains("_clicked") || url.toString().contains("openlink:");
    });
  }
  QString Write(const QString& name, const QString& html) {
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(html.toUtf8());
    return f.fileName();
  }
  bool Load(const QString& path) {
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.LoadFile(path);
    return WaitFor(loaded);
  }
  QTemporaryDir dir;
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

}  // namespace
