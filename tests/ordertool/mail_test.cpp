// The order mails against a local SMTP sink (aiosmtpd) with STARTTLS: the reply with the
// PDF, the picture mail with the JPEG to the address of its template, the notice to the
// shop; refused logins, a server without STARTTLS and a missing keyring fail by name.
#include "ordertool/OrderMails.h"
#include "mail_fixture.h"
#include "ordertool_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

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
