// The update check as the user meets it: a local server answers the versions file
// (never the internet), and the boxes the check shows are read back. An address that
// is empty or not https asks nothing of the network.
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "mainwindow/UpdateCheck.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// Answers every request with one fixed HTTP response and counts the connections.
class VersionsServer : public QObject {
public:
  explicit VersionsServer(QByteArray status = "200 OK") : status_(std::move(status)) {
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connections;
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          request_ += socket->readAll();
          if (!request_.contains("\r\n\r\n")) return;
          socket->write("HTTP/1.1 " + status_ + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
          socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  QUrl Url(const char* scheme = "http") const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/versions.txt").arg(QLatin1String(scheme)).arg(server_.serverPort()));
  }
  QByteArray body;
  int connections = 0;

private:
  QTcpServer server_;
  QByteArray status_;
  QByteArray request_;
};

// Stands for the user's browser: the pages the check asks it to open.
class BrowserStandIn : public QObject {
  Q_OBJECT
public:
  QList<QUrl> opened;
public slots:
  void open(const QUrl& url) { opened.append(url); }
};

class UpdateCheckTest : public ::testing::Test {
protected:
  void SetUp() override {
    previous_ = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    SetLanguage(LangFrench);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser_, "open");
    check_.LocalProgram = QStringLiteral("2.0.1");
    check_.LocalDatabase = QStringLiteral("2025.2");
    check_.Online = [] { return true; };
  }
  void TearDown() override {
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    InstallMessageBoxService(std::move(previous_));
  }
  static std::vector<TRecordingMessageBoxService::Request>& Boxes() { return RecordingMessageBoxService()->requests; }
  // Runs the check on `url` as given and waits for its end.
  TUpdateCheck::TOutcome AskAndWait(const QUrl& url, bool asked) {
    QSignalSpy spy(&check_, &TUpdateCheck::finished);
    check_.AskAddress(url, settings_, asked);
    if (spy.isEmpty()) { EXPECT_TRUE(spy.wait(20000)); }
    return spy.isEmpty() ? TUpdateCheck::TOutcome(-1) : spy.takeFirst().at(0).value<TUpdateCheck::TOutcome>();
  }
  TUpdateCheck::TOutcome RunAndWait(bool asked) {
    QSignalSpy spy(&check_, &TUpdateCheck::finished);
    check_.Run(settings_, asked);
    if (spy.isEmpty()) { EXPECT_TRUE(spy.wait(20000)); }
    return spy.isEmpty() ? TUpdateCheck::TOutcome(-1) : spy.takeFirst().at(0).value<TUpdateCheck::TOutcome>();
  }

  TUpdateCheck check_;
  TUpdateSettings settings_{QString(), QStringLiteral("https://example.org/telecharger"), QString()};
  BrowserStandIn browser_;
  std::unique_ptr<TMessageBoxService> previous_;
};

TEST_F(UpdateCheckTest, AnswersOfTheServerAreAnnouncedOnlyWhenNewer) {
  struct Case {
    const char* name;
    QByteArray body;
    bool asked;
    TUpdateCheck::TOutcome outcome;
    std::vector<TMessageKind> boxes;
    bool pageOpened;  // the answers to questions are yes
  };
  const Case cases[] = {
      {"newer program", "2.0.2\r\n2025.2\r\n", false, TUpdateCheck::Announced, {TMessageKind::AskYesNo}, true},
      {"newer major", "3.0\n2025.2", false, TUpdateCheck::Announced, {TMessageKind::AskYesNo}, true},
      {"newer zone database", "2.0.1\n2025.10", false, TUpdateCheck::Announced, {TMessageKind::AskYesNo}, true},
      {"both newer, one page", "2.1\n2026.1", false, TUpdateCheck::Announced,
       {TMessageKind::AskYesNo, TMessageKind::AskYesNo}, true},
      {"same, automatic: silent", "2.0.1\n2025.2", false, TUpdateCheck::UpToDate, {}, false},
      {"same, asked: said", "2.0.1\n2025.2", true, TUpdateCheck::UpToDate, {TMessageKind::Info}, false},
      {"older published", "1.9.9\n2024.1", true, TUpdateCheck::UpToDate, {TMessageKind::Info}, false},
      {"an error page", "<html><body>Not here</body></html>", true, TUpdateCheck::Unreadable, {TMessageKind::Error},
       false},
      {"an error page, automatic", "<html>oops</html>\n2026.1", false, TUpdateCheck::Unreadable, {}, false},
      {"empty answer", "", true, TUpdateCheck::Unreadable, {TMessageKind::Error}, false},
      // A server that sends far more than a versions file is cut off, not read whole.
      {"oversized answer", QByteArray("9.9\n") + QByteArray(100000, '9'), true, TUpdateCheck::NetworkError,
       {TMessageKind::Error}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boxes().clear();
    browser_.opened.clear();
    check_.PublishedProgram.clear();
    VersionsServer server;
    server.body = c.body;
    EXPECT_EQ(AskAndWait(server.Url(), c.asked), c.outcome);
    EXPECT_EQ(server.connections, 1);
    std::vector<TMessageKind> kinds;
    for (const auto& box : Boxes()) kinds.push_back(box.kind);
    EXPECT_EQ(kinds, c.boxes);
    EXPECT_EQ(browser_.opened, c.pageOpened ? QList<QUrl>{QUrl("https://example.org/telecharger")} : QList<QUrl>{});
  }
}

TEST_F(UpdateCheckTest, AnnouncementNamesBothVersionsAndDownloadsNothingOnNo) {
  VersionsServer server;
  server.body = "2.0.2\n2025.2";
  settings_.ArticlesUrl = QStringLiteral("https://example.org/articles?a=1&b=2");
  RecordingMessageBoxService()->questionAnswer = mrNo;
  EXPECT_EQ(AskAndWait(server.Url(), false), TUpdateCheck::Announced);
  ASSERT_EQ(Boxes().size(), 1u);
  const QString& message = Boxes()[0].message;
  EXPECT_TRUE(message.contains("2.0.2") && message.contains("2.0.1")) << message.toStdString();
  EXPECT_TRUE(message.contains("href=\"https://example.org/articles?a=1&amp;b=2\"")) << message.toStdString();
  EXPECT_TRUE(browser_.opened.isEmpty());
  EXPECT_EQ(check_.PublishedProgram, "2.0.2");
  EXPECT_EQ(check_.PublishedDatabase, "2025.2");
}

TEST_F(UpdateCheckTest, NoDownloadPageSetIsSaidInsteadOfOpening) {
  VersionsServer server;
  server.body = "2.0.2\n2025.2";
  settings_.DownloadUrl = QStringLiteral("http://example.org/plain");  // never opened: not https
  EXPECT_EQ(AskAndWait(server.Url(), false), TUpdateCheck::Announced);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1].message, GetResText("updnopage"));
  EXPECT_TRUE(browser_.opened.isEmpty());
}

TEST_F(UpdateCheckTest, ServerErrorIsSaidWhenAsked) {
  VersionsServer server("404 Not Found");
  server.body = "2.0.2\n2025.2";  // the body of an error status is not read as versions
  EXPECT_EQ(AskAndWait(server.Url(), true), TUpdateCheck::NetworkError);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].kind, TMessageKind::Error);
  EXPECT_TRUE(browser_.opened.isEmpty());
}

TEST_F(UpdateCheckTest, AddressesOtherThanHttpsAskNothing) {
  VersionsServer server;
  server.body = "9.0\n2030.1";
  struct Case {
    QString address;
    bool asked;
    TUpdateCheck::TOutcome outcome;
    QString box;  // the message said, empty for none
  };
  const QString plain = server.Url().toString();
  const Case cases[] = {
      {QString(), true, TUpdateCheck::NoAddress, GetResText("updnoaddress")},
      {QString(), false, TUpdateCheck::NoAddress, QString()},
      {plain, true, TUpdateCheck::RefusedAddress, FormatResText("updhttps", plain)},
      {plain, false, TUpdateCheck::RefusedAddress, QString()},
      {"file:///etc/passwd", true, TUpdateCheck::RefusedAddress, FormatResText("updhttps", "file:///etc/passwd")},
      {"https://", true, TUpdateCheck::RefusedAddress, FormatResText("updhttps", "https://")},
      {"ftp://127.0.0.1/v.txt", false, TUpdateCheck::RefusedAddress, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address.toStdString());
    Boxes().clear();
    settings_.VersionsUrl = c.address;
    EXPECT_EQ(RunAndWait(c.asked), c.outcome);
    ASSERT_EQ(Boxes().size(), c.box.isEmpty() ? 0u : 1u);
    if (!c.box.isEmpty()) { EXPECT_EQ(Boxes()[0].message, c.box); }
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(server.connections, 0);
  EXPECT_TRUE(browser_.opened.isEmpty());
}

TEST_F(UpdateCheckTest, AutomaticCheckOfflineOrFromPageVersions) {
  // Offline: the automatic check does not try.
  settings_.VersionsUrl = QStringLiteral("https://127.0.0.1:1/versions.txt");
  check_.Online = [] { return false; };
  EXPECT_EQ(RunAndWait(false), TUpdateCheck::Offline);
  EXPECT_TRUE(Boxes().empty());
  // No address, but a page of the program announced a newer version: it is offered.
  settings_.VersionsUrl.clear();
  check_.PublishedProgram = QStringLiteral("2.0.5");
  check_.PublishedDatabase = QStringLiteral("2025.2");
  EXPECT_EQ(RunAndWait(false), TUpdateCheck::Announced);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(Boxes()[0].message.contains("2.0.5"));
}

}  // namespace

#include "update_check_test.moc"
