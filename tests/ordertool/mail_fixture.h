#pragma once
// A local SMTP sink for the mail tests: Debian's aiosmtpd run by the system's python3 on a
// free port of 127.0.0.1, with a certificate made by openssl for the test; the messages it
// accepts land as files in a folder of the test, and the command lines it read in a log.
#include "platform/SecretStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace ordertool_test {

// The keyring of the tests: a map, or no keyring at all.
class TMemorySecrets : public TSecretBackend {
public:
  explicit TMemorySecrets(bool answers = true) : answers_(answers) {}
  TSecretResult Lookup(const QString& service, const QString& account) override {
    if (!answers_) return {false, {}, QStringLiteral("no keyring")};
    const auto it = kept.find(service + u'|' + account);
    return {true, it == kept.end() ? QString() : it->second, {}};
  }
  TSecretResult Store(const QString&, const QString& service, const QString& account, const QString& secret) override {
    if (!answers_) return {false, {}, QStringLiteral("no keyring")};
    kept[service + u'|' + account] = secret;
    return {true, {}, {}};
  }
  std::map<QString, QString> kept;

private:
  bool answers_;
};

class TSmtpSink {
public:
  // mode: "starttls", "denyauth" or "plain".
  explicit TSmtpSink(const QString& mode) {
    EXPECT_TRUE(dir.isValid());
    QProcess ssl;
    ssl.start(QStringLiteral("openssl"),
              {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
               "subjectAltName=IP:127.0.0.1", "-keyout", Key(), "-out", Cert()});
    EXPECT_TRUE(ssl.waitForFinished(60000));
    EXPECT_EQ(ssl.exitCode(), 0) << ssl.readAllStandardError().toStdString();
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    port = probe.serverPort();
    probe.close();
    QDir().mkpath(Inbox());
    sink.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sink.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(MYREL_TEST_DATA_DIR "/smtp_sink.py"),
                                                    QString::number(port), mode, Cert(), Key(), Inbox()});
    EXPECT_TRUE(sink.waitForStarted(10000));
    EXPECT_TRUE(sink.waitForReadyRead(30000));
    EXPECT_TRUE(sink.readAll().startsWith("READY"));
  }
  ~TSmtpSink() {
    sink.closeWriteChannel();
    if (!sink.waitForFinished(10000)) sink.kill();
  }
  QString Cert() const { return dir.filePath(QStringLiteral("cert.pem")); }
  QString Key() const { return dir.filePath(QStringLiteral("key.pem")); }
  QString Inbox() const { return dir.filePath(QStringLiteral("inbox")); }
  // The messages received, in order.
  QList<QByteArray> Messages() const {
    QList<QByteArray> out;
    for (int n = 1;; ++n) {
      QFile f(QDir(Inbox()).filePath(QStringLiteral("%1.eml").arg(n)));
      if (!f.open(QIODevice::ReadOnly)) break;
      out << f.readAll();
    }
    return out;
  }
  // Every command line the server read, in order (the login's data left out).
  QStringList Commands() const {
    QFile f(QDir(Inbox()).filePath(QStringLiteral("commands.log")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }
  // The command lines that begin with `verb` ("RCPT", "MAIL"...).
  QStringList Commands(const QString& verb) const {
    QStringList out;
    for (const QString& c : Commands())
      if (c.startsWith(verb, Qt::CaseInsensitive)) out << c;
    return out;
  }
  QTemporaryDir dir;
  QProcess sink;
  quint16 port = 0;
};

}  // namespace ordertool_test
