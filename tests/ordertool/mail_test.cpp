// The order mails against a local SMTP sink (aiosmtpd) with STARTTLS: the reply with the
// PDF, the picture mail with the JPEG to the address of its template, the notice to the
// shop; refused logins, a server without STARTTLS and a missing keyring fail by name; an
// address or a header text from an order adds no command and no recipient; a server that
// does not answer is given up after the mail's time, or at once when cancelled.
#include "ordertool/OrderMails.h"
#include "mail_fixture.h"
#include "ordertool_fixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <thread>

using namespace ordertool_test;

namespace {

class OrderMails : public ::testing::Test {
protected:
  void SetUp() override { previous = InstallSecretBackend(std::make_unique<TMemorySecrets>()); }
  void TearDown() override { InstallSecretBackend(std::move(previous)); }

  // The settings of the sink, the password kept in the test keyring.
  TOrderToolSettings Settings(const TSmtpSink& sink) {
    folder.Set("Mail", "host", "127.0.0.1");
    folder.Set("Mail", "port", QString::number(sink.port));
    folder.Set("Mail", "user", "shop");
    folder.Set("Mail", "shop", "boutique@example.org");
    folder.Set("Mail", "name", "Boutique Devedizuvur");
    folder.Set("Mail", "cafile", sink.Cert());
    const TOrderToolSettings s = ReadOrderToolSettings(folder.Tool());
    StoreSecret("test", MailSecretService(), "shop@127.0.0.1", "s3cret");
    return s;
  }
  // An order whose PDF and picture exist in the output folder.
  TCommande Order() {
    TCommande o;
    o.OrderNo = "A12";
    o.FirstName = "Jean";
    o.LastName = "Dupont";
    o.Email = "client@example.org";
    o.PdfFile = folder.Output() + "a12_jean_dupont.pdf";
    for (const char* name : {"a12_jean_dupont.pdf", "a12_jean_dupont.jpg"}) {
      QFile f(folder.Output() + name);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("%PDF-1.4 test");
    }
    return o;
  }
  std::unique_ptr<TSecretBackend> previous;
  TToolFolder folder;
};

QStringList Keys(const std::vector<TOrderNote>& notes) {
  QStringList keys;
  for (const TOrderNote& n : notes) keys << n.key;
  return keys;
}

}  // namespace

TEST_F(OrderMails, TheThreeMailsReachTheServerOverStartTls) {
  TSmtpSink sink("starttls");
  const TOrderToolSettings s = Settings(sink);
  QString reply;  // no template chosen: the tool folder's default
  const auto notes = SendOrderMails(s, MailAccountOf(s), Order(), folder.Output(), true, reply);
  EXPECT_EQ(Keys(notes), QStringList({"ordt_replysent", "ordt_jpgsent", "ordt_noticesent"}));
  EXPECT_EQ(reply, folder.Tool() + "Reponse_mail_drovenique.txt");
  const QList<QByteArray> mails = sink.Messages();
  ASSERT_EQ(mails.size(), 3);
  EXPECT_TRUE(mails[0].startsWith("X-Rcpt: client@example.org"));
  EXPECT_TRUE(mails[0].contains("Content-Type: application/pdf; name=\"a12_jean_dupont.pdf\""));
  EXPECT_TRUE(mails[0].contains("Content-ID: <application/pdf>"));
  EXPECT_TRUE(mails[1].startsWith("X-Rcpt: atelier@example.org"));
  EXPECT_TRUE(mails[1].contains("Content-Type: application/jpg"));
  EXPECT_TRUE(mails[1].contains("Subject: Image JPG A12"));
  EXPECT_TRUE(mails[2].startsWith("X-Rcpt: boutique@example.org"));
  EXPECT_TRUE(mails[2].contains("Q29tbWFuZGUgOiBBMTIN"));
}

TEST_F(OrderMails, RefusedLoginAndMissingStartTlsFailEveryMailOfTheOrder) {
  for (const char* mode : {"denyauth", "plain"}) {
    TSmtpSink sink(mode);
    const TOrderToolSettings s = Settings(sink);
    QString reply;
    const auto notes = SendOrderMails(s, MailAccountOf(s), Order(), folder.Output(), true, reply);
    EXPECT_EQ(Keys(notes), QStringList({"ordt_mailfailed", "ordt_mailfailed", "ordt_mailfailed"})) << mode;
    for (const TOrderNote& n : notes) EXPECT_TRUE(n.failure);
    EXPECT_TRUE(sink.Messages().isEmpty()) << mode;
  }
}

TEST_F(OrderMails, WithoutKeyringOrPdfOrTemplateTheOrderSaysWhatIsMissing) {
  TSmtpSink sink("starttls");
  TOrderToolSettings s = Settings(sink);
  QString reply;
  // No keyring answers: nothing is sent, the password is named missing.
  auto kept = InstallSecretBackend(std::make_unique<TMemorySecrets>(false));
  EXPECT_EQ(Keys(SendOrderMails(s, MailAccountOf(s), Order(), folder.Output(), true, reply)),
            QStringList({"ordt_nokeyring"}));
  InstallSecretBackend(std::move(kept));
  // The PDF gone: no mail at all for the order.
  TCommande order = Order();
  QFile::remove(order.PdfFile);
  EXPECT_EQ(Keys(SendOrderMails(s, MailAccountOf(s), order, folder.Output(), true, reply)),
            QStringList({"ordt_pdfmissing"}));
  // The picture template gone: that mail fails by name, the others go.
  order = Order();
  QFile::remove(folder.Tool() + "sendJpgMsg.txt");
  const auto notes = SendOrderMails(s, MailAccountOf(s), order, folder.Output(), true, reply);
  EXPECT_EQ(Keys(notes), QStringList({"ordt_replysent", "ordt_templatemissing", "ordt_noticesent"}));
  EXPECT_EQ(notes[1].detail, QStringLiteral("sendJpgMsg.txt"));
  EXPECT_EQ(sink.Messages().size(), 2);
}

TEST(OrderMailsKeyring, WithoutASessionBusTheKeyringAnswersNoAtOnce) {
  // As on a build machine: no session bus, no display. The real keyring layer is asked.
  const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS"), display = qgetenv("DISPLAY");
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  qunsetenv("DISPLAY");
  auto kept = InstallSecretBackend(nullptr);
  TToolFolder folder;
  folder.Set("Mail", "host", "smtp.example.org");
  folder.Set("Mail", "user", "shop");
  folder.Set("Mail", "shop", "boutique@example.org");
  const TMailAccountLookup account = MailAccountOf(ReadOrderToolSettings(folder.Tool()));
  EXPECT_EQ(account.missing, QStringLiteral("ordt_nokeyring"));
  EXPECT_TRUE(account.account.password.isEmpty());
  const TSecretResult stored = StoreSecret("test", MailSecretService(), "shop@smtp.example.org", "x");
  EXPECT_FALSE(stored.ok);
  EXPECT_FALSE(stored.error.isEmpty());
  InstallSecretBackend(std::move(kept));
  if (!bus.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
  if (!display.isEmpty()) qputenv("DISPLAY", display);
}

// RFC 5321's mailbox as the program sends to (a dot-string local part, a domain of labels or
// an IPv4 literal); the cases below are worked from the RFC's grammar by hand.
TEST(SmtpAddresses, OnlyPlainMailboxesGoIntoTheEnvelope) {
  struct Case {
    QString address;
    bool valid;
  };
  const Case cases[] = {
      {"client@example.org", true},
      {"a.b-c+d@sub.example.co.uk", true},
      {"o'neil@example.ie", true},
      {"x@[127.0.0.1]", true},
      {"shop@localhost", true},
      {QString(64, u'a') + "@example.org", true},
      {"", false},
      {"client", false},
      {"@example.org", false},
      {"client@", false},
      {"a b@example.org", false},
      {"client@example.org>\r\nRCPT TO:<evil@example.net", false},
      {"client@example.org\nBcc: evil@example.net", false},
      {"client@example.org\r", false},
      {"<client@example.org>", false},
      {"client@example.org,evil@example.net", false},
      {"a..b@example.org", false},
      {".a@example.org", false},
      {"a.@example.org", false},
      {"jos\u00e9@example.org", false},
      {"a@b@example.org", false},
      {"\"quoted\"@example.org", false},
      {"a(comment)@example.org", false},
      {"a@-example.org", false},
      {"a@example-.org", false},
      {"a@example..org", false},
      {"a@[300.1.1.1]", false},
      {"a@[127.0.0.1", false},
      {QString(65, u'a') + "@example.org", false},
      {QStringLiteral("a") + QChar(1) + "@example.org", false},
      {"a\t@example.org", false},
      // A line break in the local part would end the envelope's command there.
      {"client\r\nRSET\r\nx@example.org", false},
      {"client\rx@example.org", false},
      {"client\nx@example.org", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidMailbox(c.address), c.valid) << c.address.toStdString();
}

// A header text never starts a line of its own: line breaks go, a text that is not plain
// ASCII becomes encoded words of at most 75 characters, which read back as the text.
TEST(SmtpAddresses, HeaderTextsStayOnTheirLine) {
  const QString texts[] = {
      "Votre interprétation ´Devedizuvur´",
      "Image JPG A12\r\nBcc: evil@example.net",
      "Image JPG A12\nRCPT TO:<evil@example.net>",
      "</script><img src=x onerror=alert(1)>",
      QString(3000, u'\u00e9'),
      "=?UTF-8?B?ZXZpbA==?=",
  };
  for (const QString& text : texts) {
    const QByteArray header = EncodedHeaderText(text);
    EXPECT_FALSE(header.contains('\r') || header.contains('\n')) << text.toStdString();
    EXPECT_LE(header.size(), 900) << text.toStdString();
    if (!header.startsWith("=?")) {
      EXPECT_EQ(QString::fromLatin1(header), QString(text).replace(u'\r', u' ').replace(u'\n', u' '));
      continue;
    }
    QString decoded;
    for (const QByteArray& word : header.split(' ')) {
      ASSERT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?=")) << word.toStdString();
      EXPECT_LE(word.size(), 75);
      decoded += QString::fromUtf8(QByteArray::fromBase64(word.mid(10, word.size() - 12)));
    }
    const QString clean = QString(text).replace(u'\r', u' ').replace(u'\n', u' ');
    EXPECT_TRUE(clean.startsWith(decoded) && !decoded.isEmpty()) << text.left(40).toStdString();
  }
}

// An order's address that would add a recipient inside the logged-in, encrypted session
// reaches the server as nothing: no connection for that order; and a subject or a sender's
// name with line breaks goes out as one header, with one recipient.
TEST_F(OrderMails, AnAddressOrHeaderFromAnOrderAddsNoCommandAndNoRecipient) {
  TSmtpSink sink("starttls");
  TOrderToolSettings s = Settings(sink);
  QString reply;
  TCommande order = Order();
  // A line break in the domain or in the local part.
  for (const char* address : {"client\r\nRSET\r\nx@example.org", "client@example.org>\r\nRCPT TO:<evil@example.net"}) {
    order.Email = QString::fromLatin1(address);
    const auto refused = SendOrderMails(s, MailAccountOf(s), order, folder.Output(), true, reply);
    EXPECT_EQ(Keys(refused), QStringList({"ordt_badaddress"})) << address;
    EXPECT_TRUE(sink.Commands().isEmpty()) << sink.Commands().join(" | ").toStdString();
  }

  // The envelope itself refuses it too, before any connection.
  TSmtpMessage m;
  m.fromAddress = s.shopAddress;
  m.to = order.Email;
  m.subject = "x";
  const TSmtpResult direct = SendSmtpMail(MailAccountOf(s).account, m, 30);
  EXPECT_FALSE(direct.sent);
  EXPECT_TRUE(direct.error.contains("evil@example.net")) << direct.error.toStdString();
  EXPECT_TRUE(sink.Commands().isEmpty());

  // Names and subjects with line breaks: one header each, one recipient per mail.
  s.senderName = "Boutique\r\nRCPT TO:<evil@example.net>";
  s.titleInt = "Titre\r\nBcc: evil@example.net";
  order = Order();
  order.OrderNo = "A12\r\nRCPT TO:<evil@example.net>";  // the picture mail's subject
  order.FileBase = "a12_jean_dupont";
  const auto notes = SendOrderMails(s, MailAccountOf(s), order, folder.Output(), true, reply);
  EXPECT_EQ(Keys(notes), QStringList({"ordt_replysent", "ordt_jpgsent", "ordt_noticesent"}));
  const QStringList rcpt = sink.Commands("RCPT");
  EXPECT_EQ(rcpt, QStringList({"RCPT TO:<client@example.org>", "RCPT TO:<atelier@example.org>",
                               "RCPT TO:<boutique@example.org>"}))
      << sink.Commands().join(" | ").toStdString();
  for (const QString& c : sink.Commands()) EXPECT_FALSE(c.contains("evil")) << c.toStdString();
  // Each header line is one of the message's own fields: the hostile texts stay inside them.
  const QList<QByteArray> fields = {"X-Rcpt:", "Date:", "From:", "To:", "Subject:", "Message-ID:", "MIME-Version:",
                                    "Content-Type:"};
  for (const QByteArray& mail : sink.Messages()) {
    const QByteArray head = mail.left(mail.indexOf("\r\n\r\n"));
    for (const QByteArray& line : head.split('\n')) {
      bool known = false;
      for (const QByteArray& f : fields) known = known || line.startsWith(f);
      EXPECT_TRUE(known) << line.toStdString();
    }
  }
}

// A server that takes the connection and never answers: the mail is given up after its
// time; a cancel stops it at once.
TEST(OrderMailsTimeout, ASilentServerIsGivenUpAfterTheMailsTimeOrAtTheCancel) {
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  TSmtpAccount account;
  account.host = "127.0.0.1";
  account.port = silent.serverPort();
  TSmtpMessage m;
  m.fromAddress = "boutique@example.org";
  m.to = "client@example.org";
  m.subject = "x";

  TSmtpResult timedOut;
  std::thread first([&] { timedOut = SendSmtpMail(account, m, 2); });
  QSignalSpy connected(&silent, &QTcpServer::newConnection);
  const bool reached = connected.count() > 0 || connected.wait(30000);
  first.join();  // returns by itself once its two seconds are over
  ASSERT_TRUE(reached);
  EXPECT_FALSE(timedOut.sent);
  EXPECT_FALSE(timedOut.cancelled);
  EXPECT_FALSE(timedOut.error.isEmpty());

  std::atomic<bool> cancel{false};
  TSmtpResult stopped;
  std::thread second([&] { stopped = SendSmtpMail(account, m, 600, &cancel); });
  const bool reachedAgain = connected.wait(30000);
  cancel = true;
  second.join();
  ASSERT_TRUE(reachedAgain);
  EXPECT_FALSE(stopped.sent);
  EXPECT_TRUE(stopped.cancelled);
}
