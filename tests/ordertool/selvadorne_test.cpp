// The order tool's window as the shop operator meets it, against a local HTTP server that
// serves a fixture order page: a batch of two orders (one with an encoded "&" in its name,
// one short of an item) gives one processed order with its chart, picture and document and
// one refusal naming the other; the mails of the batch reach a local SMTP sink; commands
// from another origin and a window without a shop address do nothing.
#include "ordertool/gui/Selvadorne.h"
#include "ordertool/gui/MailTemplateEditor.h"
#include "http_fixture.h"
#include "mail_fixture.h"
#include "ordertool_fixture.h"

#include "../shared/pdf_text.h"
#include "../shared/swetest_run.h"

#include "foundation/Folders.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/gui/BrowserPage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace ordertool_test;

namespace {

// The 31 items of an order as the shop page encodes them, keyed "<group>_<item>".
QString OrderQuery(const QString& group, const QString& orderNo, const QString& name, int items = 31) {
  QStringList v(31);
  v[0] = "1"; v[1] = name; v[2] = "0"; v[3] = "28"; v[4] = orderNo; v[5] = "client%40example.org";
  v[6] = "15"; v[7] = "5"; v[8] = "1985"; v[9] = "14"; v[10] = "30"; v[11] = "Paris"; v[12] = "33";
  v[13] = "1"; v[14] = "0"; v[15] = "Dupont"; v[16] = name; v[17] = "1+rue+Haute"; v[18] = "75001";
  v[19] = "0102030405"; v[20] = "France"; v[21] = "cadeau"; v[22] = "M"; v[24] = "Mug"; v[25] = "11111";
  v[26] = "Paris"; v[27] = "F"; v[29] = "1";
  QStringList items_;
  for (int i = 0; i < items; ++i) items_ << QStringLiteral("%1_%2=%3").arg(group).arg(i).arg(v[i]);
  return items_.join(u'&');
}

QByteArray OrderPage(const QString& computeLink, const QString& extra = QString()) {
  return QStringLiteral(
             "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Commandes</title></head><body>"
             "<a id='process' href='%1'>Traiter les thèmes</a> <a id='send' href='sendmail.php'>Envoyer</a> %2"
             "<script>function waitCursor(b) { document.body.dataset.wait = b; }"
             "function after_compute() { document.body.dataset.after = 1 + (+document.body.dataset.after || 0); }"
             "</script></body></html>")
      .arg(computeLink, extra)
      .toUtf8();
}

bool LoadedUrl(TSelvadorne& tool, const QString& prefix) {
  return QTest::qWaitFor([&] { return !tool.Browser()->Page()->IsLoading() &&
                                      tool.Browser()->url().toString().startsWith(prefix); }, 60000);
}

class OrderToolWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(StartProgram(false, false));
    kept = std::make_unique<TVariables>(Vars);
    boxes = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    secrets = InstallSecretBackend(std::make_unique<TMemorySecrets>());
    folder.Set("Gen", "web", shop.Base() + "/");
    folder.Set("Gen", "save", folder.Output());
  }
  void TearDown() override {
    InstallSecretBackend(std::move(secrets));
    InstallMessageBoxService(std::move(boxes));
    Vars = *kept;
  }
  TRecordingMessageBoxService& Boxes() { return *RecordingMessageBoxService(); }
  void Click(TSelvadorne& tool, const char* id) {
    tool.Browser()->Page()->RunScript(QStringLiteral("document.getElementById('%1').click();").arg(id));
  }

  TToolFolder folder;
  THttpFixture shop;
  std::unique_ptr<TVariables> kept;
  std::unique_ptr<TMessageBoxService> boxes;
  std::unique_ptr<TSecretBackend> secrets;
};

}  // namespace

TEST_F(OrderToolWindow, ABatchMakesChartPictureAndDocumentReportsARefusalAndMailsReachTheServer) {
  TSmtpSink sink("starttls");
  folder.Set("Mail", "host", "127.0.0.1");
  folder.Set("Mail", "port", QString::number(sink.port));
  folder.Set("Mail", "user", "shop");
  folder.Set("Mail", "shop", "boutique@example.org");
  folder.Set("Mail", "cafile", sink.Cert());
  StoreSecret("test", MailSecretService(), "shop@127.0.0.1", "s3cret");
  const QString query = OrderQuery("1", "A12", "Jean%26Marie") + "&" + OrderQuery("2", "A13", "Marie", 30);
  shop.pages["/fr/processcharts.php"] = OrderPage("compute.php?" + query);
  // A sidereal configuration and the stars' risings, both put back after the batch.
  Vars.Opts[0] = true;
  Vars.CalcStarsRisingCulminating = true;

  QPointer<TSelvadorne> tool = new TSelvadorne(folder.Tool());
  tool->show();
  ASSERT_TRUE(LoadedUrl(*tool, shop.Base() + "/fr/processcharts.php"));
  EXPECT_EQ(shop.requests, QStringList({"/fr/processcharts.php"}));
  QSignalSpy done(tool.data(), &TSelvadorne::batchFinished);
  Click(*tool, "process");
  ASSERT_TRUE(done.wait(60000));
  const QStringList report = done.at(0).at(0).toStringList();
  const QString text = report.join(u'\n');
  // The command was the program's, not a request to the server.
  EXPECT_EQ(shop.requests.size(), 1);
  EXPECT_TRUE(Vars.Opts[0]);
  EXPECT_TRUE(Vars.CalcStarsRisingCulminating);
  ASSERT_EQ(tool->Orders().size(), 1u);
  const TCommande& order = tool->Orders()[0];
  EXPECT_EQ(order.ChartName, QStringLiteral("Jean&Marie"));
  EXPECT_TRUE(report[0].contains("A13") && report[0].contains("30/31")) << text.toStdString();
  EXPECT_TRUE(text.contains(GetResText("ordt_chart"))) << text.toStdString();
  const QString base = folder.Output() + "a12_jeanmarie_dupont";
  EXPECT_TRUE(text.contains(QDir::toNativeSeparators(base + ".jpg"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QDir::toNativeSeparators(base + ".pdf"))) << text.toStdString();
  EXPECT_EQ(Boxes().requests.back().message, text);

  // The picture: each square in the colour of its point's sign, the signs taken from
  // swetest 2.10.03 for 15 May 1985 12:30 UT (14:30 summer time in Paris); the Sun in
  // Taurus as every almanac has it.
  const QList<double> lon = SwetestNumbers({"-b15.5.1985", "-ut12:30", "-p0123456", "-fl"});
  ASSERT_EQ(lon.size(), 7);
  EXPECT_EQ(int(lon[0] / 30) + 1, 2);
  const QImage picture(base + ".jpg");
  ASSERT_FALSE(picture.isNull());
  const int mugPoints[20] = {4, 5, 3, 2, 6, 0, 0, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 5, 5, 6};
  for (int fill = 0; fill < 20; ++fill) {
    const QColor want = ExampleSignColour(int(lon[mugPoints[fill]] / 30) + 1);
    EXPECT_TRUE(NearColour(picture.pixelColor(SquareCentre(fill)), want)) << "fill " << fill;
  }
  // The document: the name, the sign segments' titles (Sun in Taurus), the title.
  const QString pdf = PdfText(base + ".pdf");
  EXPECT_TRUE(pdf.contains("Jean&Marie")) << pdf.toStdString();
  EXPECT_TRUE(pdf.contains(QStringLiteral("Le Soleil en Taureau"))) << pdf.toStdString();
  EXPECT_TRUE(pdf.contains(QStringLiteral("L'Ascendant en"))) << pdf.toStdString();
  EXPECT_TRUE(pdf.contains(QStringLiteral("Devedizuvur n'est pas un hasard"))) << pdf.toStdString();
  // The sign pictures the document refers to were copied beside it.
  EXPECT_TRUE(QFile::exists(folder.Output() + "images/s12.png"));

  // The mails of the batch.
  QSignalSpy mailed(tool.data(), &TSelvadorne::mailsFinished);
  Click(*tool, "send");
  ASSERT_TRUE(mailed.wait(60000));
  const QString mailReport = mailed.at(0).at(0).toStringList().join(u'\n');
  EXPECT_TRUE(mailReport.contains(FormatResText("ordt_replysent", "client@example.org"))) << mailReport.toStdString();
  const QList<QByteArray> mails = sink.Messages();
  ASSERT_EQ(mails.size(), 3);
  EXPECT_TRUE(mails[0].contains("application/pdf"));
  EXPECT_TRUE(mails[1].contains("application/jpg"));
  tool->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return tool.isNull(); }, 60000));
}

TEST_F(OrderToolWindow, CommandsFromAnotherOriginAreOrdinaryLinks) {
  THttpFixture other;
  const QString query = OrderQuery("1", "A12", "Jean");
  shop.pages["/fr/processcharts.php"] = OrderPage("compute.php?" + query);
  other.pages["/page.html"] =
      OrderPage("compute.php?" + query, "<a id='shopcompute' href='" + shop.Base() + "/fr/compute.php?" + query + "'>x</a>");
  QPointer<TSelvadorne> tool = new TSelvadorne(folder.Tool());
  tool->show();
  ASSERT_TRUE(LoadedUrl(*tool, shop.Base()));
  QSignalSpy done(tool.data(), &TSelvadorne::batchFinished);
  tool->Browser()->load(QUrl(other.Base() + "/page.html"));
  ASSERT_TRUE(LoadedUrl(*tool, other.Base() + "/page.html"));
  // Its own compute.php goes to its own server as a plain request.
  Click(*tool, "process");
  ASSERT_TRUE(QTest::qWaitFor([&] { return other.requests.size() == 2; }, 60000));
  EXPECT_TRUE(other.requests.last().startsWith("/compute.php?1_0=1"));
  // The shop's compute.php asked from that page is no command either.
  ASSERT_TRUE(LoadedUrl(*tool, other.Base()));
  tool->Browser()->load(QUrl(other.Base() + "/page.html"));
  ASSERT_TRUE(LoadedUrl(*tool, other.Base() + "/page.html"));
  Click(*tool, "shopcompute");
  ASSERT_TRUE(QTest::qWaitFor([&] { return shop.requests.size() == 2; }, 60000));
  EXPECT_TRUE(shop.requests.last().startsWith("/fr/compute.php?"));
  EXPECT_TRUE(tool->Orders().empty());
  EXPECT_FALSE(tool->IsProcessing());
  EXPECT_EQ(done.count(), 0);
  delete tool;
}

TEST_F(OrderToolWindow, WithoutAShopAddressTheWindowSaysSoAndAsksNothing) {
  folder.Set("Gen", "web", "");
  TSelvadorne tool(folder.Tool());
  tool.show();
  EXPECT_TRUE(tool.ShowsNotice());
  EXPECT_TRUE(tool.findChild<QLabel*>("Notice")->text().contains("devedizuvur.ini"));
  EXPECT_TRUE(tool.Browser()->url().isEmpty());
  EXPECT_FALSE(tool.Browser()->Page()->IsLoading());
  QCoreApplication::processEvents();
  EXPECT_TRUE(shop.requests.isEmpty());
}

TEST_F(OrderToolWindow, TheTemplateEditorOpensSavesAndKeepsThePasswordInTheKeyring) {
  folder.Set("Mail", "host", "smtp.example.org");
  folder.Set("Mail", "user", "shop");
  const TOrderToolSettings s = ReadOrderToolSettings(folder.Tool());
  TFormMailDevedizuvur editor(s, folder.Tool() + "absent.txt");
  EXPECT_EQ(editor.CurrentPath(), folder.Tool() + "Reponse_mail_drovenique.txt");
  EXPECT_TRUE(editor.Memo()->toPlainText().startsWith("Bonjour"));
  editor.Memo()->setPlainText(QStringLiteral("Merci, voici le document."));
  const QString saved = folder.Tool() + "autre";
  editor.Button3Click(saved);
  EXPECT_EQ(editor.CurrentPath(), saved + ".txt");
  editor.Button1Click(folder.Tool() + "sendJpgMsg.txt");
  EXPECT_TRUE(editor.Memo()->toPlainText().startsWith("atelier@example.org"));
  editor.Button1Click(saved + ".txt");
  EXPECT_EQ(editor.Memo()->toPlainText(), QStringLiteral("Merci, voici le document."));
  editor.PasswordClick("s3cret");
  EXPECT_EQ(LookupSecret(MailSecretService(), "shop@smtp.example.org").secret, QStringLiteral("s3cret"));
  QFile ini(folder.Tool() + "devedizuvur.ini");
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_FALSE(ini.readAll().contains("s3cret"));
}
