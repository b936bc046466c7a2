#pragma once
// A small HTTP server on 127.0.0.1 for the order page tests: fixed pages by path, every
// request line kept.
#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace ordertool_test {

class THttpFixture : public QTcpServer {
public:
  THttpFixture() {
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] { Answer(s); });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
  QMap<QString, QByteArray> pages;  // by path
  QStringList requests;             // "path?query" of each request but the favicon

private:
  void Answer(QTcpSocket* s) {
    QByteArray& buffer = buffers_[s];
    buffer += s->readAll();
    if (!buffer.contains("\r\n\r\n")) return;
    const QList<QByteArray> first = buffer.left(buffer.indexOf("\r\n")).split(' ');
    buffers_.remove(s);
    const QString target = first.size() > 1 ? QString::fromLatin1(first[1]) : QString();
    const QString path = target.section(u'?', 0, 0);
    if (path != QLatin1String("/favicon.ico")) requests << target;  // the browser's own ask
    const bool found = pages.contains(path);
    const QByteArray body = found ? pages.value(path) : QByteArray("not here");
    s->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
             QByteArray("Content-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nContent-Length: ") +
             QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    s->disconnectFromHost();
  }
  QMap<QTcpSocket*, QByteArray> buffers_;
};

}  // namespace ordertool_test
