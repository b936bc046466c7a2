// The pages' own scripts, run in the browser: a file loaded into an element twice in a row
// shows the one asked last, whichever answers last.
#include "platform/gui/BrowserPage.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <map>

namespace {

QByteArray ProgramScript(const QString& name) {
  QFile f(qEnvironmentVariable("MYREL_BASE_DIR") + QStringLiteral("/Ressources/FR/js/") + name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A server of a few pages whose answers go out in the order the test says.
class TPageServer {
public:
  TPageServer() {
    server.listen(QHostAddress::LocalHost);
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server.nextPendingConnection())
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
          const QByteArray request = s->readAll();
          const QByteArray path = request.split(' ').value(1).split('?').value(0);
          asked[path] = s;
          if (!held.contains(path)) Answer(path);
        });
    });
  }
  void Answer(const QByteArray& path) {
    QTcpSocket* s = asked.at(path);
    const QByteArray body = pages.value(path);
    s->write("HTTP/1.1 200 OK\r\nContent-Type: " + QByteArray(path.endsWith(".js") ? "text/javascript" : "text/html; charset=utf-8") +
             "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nCache-Control: no-store\r\n\r\n" + body);
    s->flush();
  }
  QString Url(const char* path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path); }
  QTcpServer server;
  QMap<QByteArray, QByteArray> pages;
  QList<QByteArray> held;  // answered only when the test says
  std::map<QByteArray, QTcpSocket*> asked;
};

// The month stepped twice: the first month's file answers after the second's. Before, the
// element took each answer as it came and showed the first month.
TEST(PageScripts, OfTwoLoadsIntoAnElementTheLastAskedIsShown) {
  const QByteArray jquery = ProgramScript(QStringLiteral("jquery.min.js"));
  const QByteArray loader = ProgramScript(QStringLiteral("loadlatest.js"));
  ASSERT_FALSE(jquery.isEmpty());
  ASSERT_FALSE(loader.isEmpty());
  TPageServer web;
  web.pages["/page.htm"] = "<html><head><script src=\"jquery.min.js\"></script><script src=\"loadlatest.js\"></script>"
                           "</head><body><div id=\"book\"></div></body></html>";
  web.pages["/jquery.min.js"] = jquery;
  web.pages["/loadlatest.js"] = loader;
  web.pages["/january.htm"] = "<p>janvier</p>";
  web.pages["/february.htm"] = "<p>février</p>";
  web.held = {"/january.htm"};
  TBrowserPage page;
  QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
  page.load(QUrl(web.Url("/page.htm")));
  ASSERT_TRUE(loaded.wait(30000));
  ASSERT_EQ(page.RunScriptAndWait("typeof loadInto").value_or(QVariant()).toString(), "function");

  page.RunScript("loadInto('book', 'january.htm'); loadInto('book', 'february.htm');");
  // February answers first and is shown; then January's answer comes.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return page.RunScriptAndWait("document.getElementById('book').innerText").value_or(QVariant()) == "février"; },
      30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return web.asked.count("/january.htm") == 1; }, 30000));
  web.Answer("/january.htm");
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.RunScriptAndWait("$.active").value_or(QVariant(-1)).toInt() == 0; }, 30000));
  EXPECT_EQ(page.RunScriptAndWait("document.getElementById('book').innerText").value_or(QVariant()).toString().toStdString(),
            "février");
  EXPECT_EQ(
      page.RunScriptAndWait("document.getElementById('book').getAttribute('data-page')").value_or(QVariant()).toString().toStdString(),
      "february.htm");
}

}  // namespace
