// The order tool's window as the shop operator meets it, against a local HTTP server that
// serves a fixture order page: a batch of two orders (one with an encoded "&" in its name,
// one short of an item) gives one processed order with its chart, picture and document and
// one refusal naming the other; the mails of the batch reach a local SMTP sink; commands
// from another origin and a window without a shop address do nothing. Hostile values in
// every field of an order reach no box as markup and the server as no command; a page of
// 10,000 orders leaves the window answering and can be cancelled; a print that ends after
// its batch changes nothing of the next one.
#include "ordertool/gui/Selvadorne.h"
#include "ordertool/gui/MailTemplateEditor.h"
#include "http_fixture.h"
#include "mail_fixture.h"
#include "ordertool_fixture.h"

#include "../shared/box_probe.h"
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
#include <QTimer>
#include <QBuffer>
#include <QProgressBar>
#include <QPushButton>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QTcpServer>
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

// The 31 values of an order, each percent-encoded whole (as a page's encodeURIComponent
// does), keyed "item_<n>" over the whole list from `first`.
QString EncodedOrder(const QStringList& values, int first) {
  QStringList items;
  for (int i = 0; i < values.size(); ++i)
    items << QStringLiteral("item_%1=%2").arg(first + i).arg(QString::fromLatin1(QUrl::toPercentEncoding(values[i])));
  return items.join(u'&');
}

// A plain order (the mug, a document with the Ascendant) whose values the test then changes.
QStringList PlainOrder(const QString& orderNo) {
  QStringList v(31);
  v[0] = "1"; v[1] = "Jean"; v[2] = "0"; v[3] = "28"; v[4] = orderNo; v[5] = "client@example.org";
  v[6] = "15"; v[7] = "5"; v[8] = "1985"; v[9] = "14"; v[10] = "30"; v[11] = "Paris"; v[12] = "33";
  v[13] = "1"; v[14] = "0"; v[15] = "Dupont"; v[16] = "Jean"; v[17] = "1 rue Haute"; v[18] = "75001";
  v[19] = "0102030405"; v[20] = "France"; v[21] = "cadeau"; v[22] = "M"; v[23] = "x"; v[24] = "Mug";
  v[25] = "11111"; v[26] = "Paris"; v[27] = "F"; v[28] = ""; v[29] = "1"; v[30] = "0";
  return v;
}

// Every box the window shows, read back from its page; a question is answered yes.
class TBoxReader {
public:
  TBoxReader() : previous_(InstallMessageBoxService(std::make_unique<THtmlMessageBoxService>())) {
    TMessagesDlgok::SetPageLoadedHook([this](TMessagesDlgok* box) {
      TBrowserPage* page = box->Page();
      TBoxShown shown;
      shown.text = AskBoxPage(page, "document.querySelector('.message').textContent").toString();
      shown.injected = AskBoxPage(page, "document.querySelector('.message').querySelectorAll(" +
                                            JsStringLiteral(QString::fromLatin1(kInjectedElements)) + ").length")
                           .toInt();
      shown.pwned = AskBoxPage(page, "typeof top.pwned !== 'undefined'").toBool();
      shown.answer = AskBoxPage(page, "document.querySelector('a[href=yes_clicked]') ? 6 : 1").toInt();
      boxes.push_back(shown);
      page->RunScript(shown.answer == 6 ? QStringLiteral("window.location.href = 'yes_clicked'")
                                        : QStringLiteral("window.location.href = 'ok_clicked'"));
    });
  }
  ~TBoxReader() {
    TMessagesDlgok::SetPageLoadedHook(nullptr);
    InstallMessageBoxService(std::move(previous_));
  }
  std::vector<TBoxShown> boxes;

private:
  std::unique_ptr<TMessageBoxService> previous_;
};

// Pictures of a scheme of the test that a local page may load, each held until released:
// a page that shows one finishes loading (and prints) only then.
const char* kHeldScheme = "heldtest";
const bool kHeldSchemeRegistered = [] {
  // Before the application exists, as the browser engine wants its schemes.
  QWebEngineUrlScheme scheme(kHeldScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
  QWebEngineUrlScheme::registerScheme(scheme);
  return true;
}();

class THeldPictures : public QWebEngineUrlSchemeHandler {
public:
  THeldPictures() { QWebEngineProfile::defaultProfile()->installUrlSchemeHandler(kHeldScheme, this); }
  ~THeldPictures() override { QWebEngineProfile::defaultProfile()->removeUrlSchemeHandler(this); }
  void requestStarted(QWebEngineUrlRequestJob* job) override {
    const QString name = job->requestUrl().path();
    asked << name;
    jobs.push_back({name, QPointer<QWebEngineUrlRequestJob>(job)});
  }
  void Release(const QString& name) {
    for (auto& [n, job] : jobs)
      if (n == name && job) {
        auto* body = new QBuffer(job);
        body->setData(QByteArray("GIF89a"));
        job->reply("image/gif", body);
        job = nullptr;
      }
  }
  QStringList asked;
  std::vector<std::pair<QString, QPointer<QWebEngineUrlRequestJob>>> jobs;
};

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
  // The documents' base page: the order's reference as its title, then `text`, then a
  // picture named by the reference that the test holds: the document loads, and prints,
  // when the test releases it.
  bool WriteHeldDocumentBase(const QByteArray& text = {}) {
    QFile base(folder.Tool() + "interp_base.html");
    if (!base.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return base.write(QByteArray("<html><head><meta charset='utf-8'></head><body><h1><?></h1>") + text + "<img src='" +
                      kHeldScheme + ":<?>'>\r\n") > 0;
  }
  void UseMailSink(const TSmtpSink& sink) {
    folder.Set("Mail", "host", "127.0.0.1");
    folder.Set("Mail", "port", QString::number(sink.port));
    folder.Set("Mail", "user", "shop");
    folder.Set("Mail", "shop", "boutique@example.org");
    folder.Set("Mail", "cafile", sink.Cert());
    StoreSecret("test", MailSecretService(), "shop@127.0.0.1", "s3cret");
  }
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

// The order page as the shop sends it with hostile values in every field of its orders:
// markup and scripts in names, references, places and notes; line breaks and commands in the
// e-mail. The reports are read back from the real boxes: every value shows as typed and
// nothing of it is an element or runs. The mails add no command and no recipient at the
// server (STARTTLS and a login required): the order whose address carries a command is
// refused by its reference and nothing is sent for it.
TEST_F(OrderToolWindow, HostileOrderValuesReachNoBoxAsMarkupAndTheServerAsNoCommand) {
  TSmtpSink sink("starttls");
  UseMailSink(sink);
  const std::vector<QString>& hostile = HostileNames();
  QStringList orders;
  int item = 0;
  // Order 1: an address that would add a recipient inside the session.
  QStringList v = PlainOrder(hostile[2]);
  v[5] = "client@example.org>\r\nRCPT TO:<evil@example.net";
  orders << EncodedOrder(v, item);
  item += 31;
  // Order 2: every text field hostile, the birth place a real one; made and mailed.
  v = PlainOrder(hostile[0]);
  for (int i : {1, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27})
    v[i] = hostile[size_t(i) % hostile.size()];
  v[4] = hostile[0];
  orders << EncodedOrder(v, item);
  item += 31;
  // Order 3: a birth place from outside that the atlas does not know: named in the report.
  v = PlainOrder("C3");
  v[11] = hostile[1];
  orders << EncodedOrder(v, item);
  item += 31;
  // Order 4: markup in a number item: refused, the value named.
  v = PlainOrder("D4");
  v[8] = hostile[5];
  orders << EncodedOrder(v, item);
  shop.pages["/fr/processcharts.php"] = OrderPage("compute.php?" + orders.join(u'&'));

  TBoxReader reader;
  QPointer<TSelvadorne> tool = new TSelvadorne(folder.Tool());
  tool->show();
  ASSERT_TRUE(LoadedUrl(*tool, shop.Base() + "/fr/processcharts.php"));
  QSignalSpy done(tool.data(), &TSelvadorne::batchFinished);
  Click(*tool, "process");
  ASSERT_TRUE(done.wait(120000));
  const QString report = done.at(0).at(0).toStringList().join(u'\n');
  ASSERT_EQ(tool->Orders().size(), 2u) << report.toStdString();
  EXPECT_EQ(tool->Orders()[0].OrderNo, hostile[0]);
  EXPECT_FALSE(tool->Orders()[0].PdfFile.isEmpty()) << report.toStdString();
  ASSERT_EQ(reader.boxes.size(), 1u);
  const TBoxShown& batchBox = reader.boxes[0];
  for (const QString& shown : {hostile[2], hostile[0], hostile[1], hostile[5]})
    EXPECT_TRUE(batchBox.text.contains(QString(shown).remove(u'\n'))) << shown.toStdString();
  EXPECT_EQ(batchBox.injected, 0);
  EXPECT_FALSE(batchBox.pwned);
  EXPECT_EQ(batchBox.answer, mrOk);

  QSignalSpy mailed(tool.data(), &TSelvadorne::mailsFinished);
  Click(*tool, "send");
  ASSERT_TRUE(mailed.wait(120000));
  ASSERT_EQ(reader.boxes.size(), 3u);  // the question, then the report
  EXPECT_EQ(reader.boxes[1].answer, mrYes);
  for (const TBoxShown& box : reader.boxes) {
    EXPECT_EQ(box.injected, 0) << box.text.toStdString();
    EXPECT_FALSE(box.pwned) << box.text.toStdString();
  }
  EXPECT_TRUE(reader.boxes[2].text.contains(hostile[0])) << reader.boxes[2].text.toStdString();
  const QList<QByteArray> mails = sink.Messages();
  EXPECT_EQ(mails.size(), 3);
  EXPECT_EQ(sink.Commands("RCPT"), QStringList({"RCPT TO:<client@example.org>", "RCPT TO:<atelier@example.org>",
                                                "RCPT TO:<boutique@example.org>"}))
      << sink.Commands().join(" | ").toStdString();
  for (const QString& c : sink.Commands()) EXPECT_FALSE(c.contains("evil")) << c.toStdString();
  tool->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return tool.isNull(); }, 60000));
}

// A page that sends 10,000 orders: the window goes on answering while they are made (the
// page runs a script, the bar moves), and the cancel button ends the batch, the orders not
// made named as cancelled. The report box shows its start and names the file that holds it
// whole; nothing of the hostile values among the orders is markup in it.
TEST_F(OrderToolWindow, TenThousandOrdersLeaveTheWindowAnsweringAndCanBeCancelled) {
  const std::vector<QString>& hostile = HostileNames();
  // The page makes its own list, as the shop's page does from its rows.
  QString names = "[";
  for (const QString& h : hostile) names += JsStringLiteral(h) + ",";
  names += "]";
  const QByteArray page =
      QStringLiteral(
          "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Commandes</title></head><body>"
          "<a id='process' href='#'>Traiter les thèmes</a>"
          "<script>var hostile = %1; var items = [];"
          "for (var n = 0; n < 10000; ++n) {"
          "  var h = n %% 100 == 7 ? hostile[n %% hostile.length] : '';"
          "  var v = ['1', h || 'N' + n, '0', '255', h || 'R' + n, '', '15', '5', '1985', '14', '30', 'Paris', '33',"
          "           '1', '0', h || 'D', 'J', h, '', '', '', h, '', '', '', '', '', '', '', '0', '0'];"
          "  for (var i = 0; i < 31; ++i) items.push('a=' + encodeURIComponent(v[i]));"
          "}"
          "document.getElementById('process').href = 'compute.php?' + items.join('&');"
          "function waitCursor(b) {} function after_compute() {}</script></body></html>")
          .arg(names)
          .replace(QLatin1String("%%"), QLatin1String("%"))
          .toUtf8();
  shop.pages["/fr/processcharts.php"] = page;
  TBoxReader reader;
  QPointer<TSelvadorne> tool = new TSelvadorne(folder.Tool());
  tool->show();
  ASSERT_TRUE(LoadedUrl(*tool, shop.Base() + "/fr/processcharts.php"));
  QSignalSpy done(tool.data(), &TSelvadorne::batchFinished);
  auto* bar = tool->findChild<QProgressBar*>("ProgressBar1");
  auto* cancel = tool->findChild<QPushButton*>("CancelButton");
  ASSERT_TRUE(bar && cancel);
  Click(*tool, "process");
  ASSERT_TRUE(QTest::qWaitFor([&] { return tool->IsProcessing() && bar->value() >= 20; }, 120000));
  EXPECT_EQ(tool->Orders().size(), 10000u);
  EXPECT_EQ(bar->maximum(), 10000);
  EXPECT_TRUE(bar->isVisible());
  // The window answers: its page runs a script, and the batch goes on meanwhile.
  const int seen = bar->value();
  const auto title = tool->Browser()->Page()->RunScriptAndWait("document.title", 30000);
  ASSERT_TRUE(title.has_value());
  EXPECT_EQ(title->toString(), QStringLiteral("Commandes"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() > seen + 5; }, 60000));
  ASSERT_TRUE(tool->IsProcessing());
  QTest::mouseClick(cancel, Qt::LeftButton);
  ASSERT_TRUE(done.wait(120000));
  EXPECT_FALSE(tool->IsProcessing());
  EXPECT_FALSE(bar->isVisible());
  const QStringList report = done.at(0).at(0).toStringList();
  const int cancelled = int(report.count(QStringLiteral("  ") + GetResText("ordt_cancelled")));
  EXPECT_GT(cancelled, 0);
  EXPECT_LT(cancelled, 10000 - seen);
  // The box shows the start of the report and names the file that keeps it whole.
  ASSERT_EQ(reader.boxes.size(), 1u);
  const TBoxShown& box = reader.boxes[0];
  EXPECT_EQ(box.injected, 0);
  EXPECT_FALSE(box.pwned);
  const QStringList files = QDir(folder.Output()).entryList({"rapport-*.txt"}, QDir::Files);
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(box.text.contains(files[0])) << box.text.right(300).toStdString();
  QFile whole(folder.Output() + files[0]);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(whole.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), report);
  delete tool;
}

// A print that ends after its batch (the batch gave up waiting for it) changes nothing of
// the batch that runs then: that batch keeps its count, its orders and their documents,
// and the late document is not written.
TEST_F(OrderToolWindow, APrintEndingAfterItsBatchChangesNothingOfTheNextOne) {
  // The document's page waits for a picture the test holds: its print ends when told.
  ASSERT_TRUE(kHeldSchemeRegistered);
  THeldPictures held;
  ASSERT_TRUE(WriteHeldDocumentBase());
  QStringList first = PlainOrder("L1"), second = PlainOrder("L2");
  first[3] = second[3] = "255";  // documents only
  shop.pages["/fr/processcharts.php"] =
      OrderPage("compute.php?" + EncodedOrder(first, 0),
                "<a id='process2' href='compute.php?" + EncodedOrder(second, 0) + "'>Deux</a>");
  QPointer<TSelvadorne> tool = new TSelvadorne(folder.Tool());
  // Long enough for the steps below, short enough to wait for once.
  tool->SetPrintTimeout(10000);
  tool->show();
  ASSERT_TRUE(LoadedUrl(*tool, shop.Base() + "/fr/processcharts.php"));
  QSignalSpy done(tool.data(), &TSelvadorne::batchFinished);
  QSignalSpy printed(tool.data(), &TSelvadorne::documentPrinted);

  // Batch 1: its document does not come in time; the batch ends without it.
  Click(*tool, "process");
  ASSERT_TRUE(QTest::qWaitFor([&] { return held.asked.contains("L1"); }, 60000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() == 1; }, 60000));
  const QString late = folder.Output() + "l1_jean_dupont.pdf";
  EXPECT_TRUE(done.at(0).at(0).toStringList().join(u'\n').contains(FormatResText("ordt_pdffailed", late)));
  EXPECT_TRUE(tool->Orders()[0].PdfFile.isEmpty());

  // Batch 2 starts and waits for its own document; then batch 1's print ends.
  Click(*tool, "process2");
  ASSERT_TRUE(QTest::qWaitFor([&] { return held.asked.contains("L2"); }, 60000));
  ASSERT_TRUE(tool->IsProcessing());
  held.Release("L1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return printed.count() == 1; }, 60000));
  EXPECT_EQ(printed.at(0).at(0).toString(), late);
  EXPECT_FALSE(printed.at(0).at(1).toBool());
  EXPECT_FALSE(QFile::exists(late));
  // Batch 2 still waits for its document, its order keeps it.
  EXPECT_TRUE(tool->IsProcessing());
  EXPECT_EQ(done.count(), 1);
  ASSERT_EQ(tool->Orders().size(), 1u);
  const QString own = folder.Output() + "l2_jean_dupont.pdf";
  EXPECT_EQ(tool->Orders()[0].PdfFile, own);

  held.Release("L2");
  ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() == 2; }, 60000));
  const QString report = done.at(1).at(0).toStringList().join(u'\n');
  EXPECT_TRUE(report.contains(FormatResText("ordt_pdf", own))) << report.toStdString();
  EXPECT_EQ(tool->Orders()[0].PdfFile, own);
  EXPECT_TRUE(PdfText(own).contains("L2"));
  delete tool;
}

// The window closed as a document's print begins: the page lives on until its print ends,
// then goes (destroyed in the middle of its print it brought the program down); nothing is
// written for the window that is gone.
TEST_F(OrderToolWindow, AWindowClosedAsADocumentPrintsLeavesItsPageToEndThePrint) {
  ASSERT_TRUE(kHeldSchemeRegistered);
  THeldPictures held;
  QByteArray text;
  for (int i = 0; i < 3000; ++i) text += "<p>Soleil en Lion, maison " + QByteArray::number(i % 12 + 1) + ".</p>";
  ASSERT_TRUE(WriteHeldDocumentBase(text));
  QStringList order = PlainOrder("L1");
  order[3] = "255";  // the document only
  shop.pages["/fr/processcharts.php"] = OrderPage("compute.php?" + EncodedOrder(order, 0));
  QPointer<TSelvadorne> tool = new TSelvadorne(folder.Tool());
  tool->show();
  ASSERT_TRUE(LoadedUrl(*tool, shop.Base() + "/fr/processcharts.php"));
  Click(*tool, "process");
  ASSERT_TRUE(QTest::qWaitFor([&] { return held.asked.contains("L1"); }, 60000));
  QPointer<QWebEnginePage> page = tool->findChild<QWebEnginePage*>(QStringLiteral("OrderDocumentPage"));
  ASSERT_FALSE(page.isNull());
  // Connected after the window's own handler, which asks for the print: the window is
  // closed just after the print has begun.
  QObject::connect(page.data(), &QWebEnginePage::loadFinished, tool.data(),
                   [&tool] { QTimer::singleShot(0, tool.data(), [&tool] { tool->close(); }); });
  held.Release("L1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return tool.isNull(); }, 60000));
  EXPECT_FALSE(page.isNull()) << "the page went with the window in the middle of its print";
  EXPECT_TRUE(QTest::qWaitFor([&] { return page.isNull(); }, 60000));
  EXPECT_FALSE(QFile::exists(folder.Output() + "l1_jean_dupont.pdf"));
}

// The mails go on a worker: with a server that takes the connection and never answers, the
// window goes on answering, shows where the sending is, and its cancel button stops it at
// once; the report names the mail cancelled.
TEST_F(OrderToolWindow, MailsToASilentServerLeaveTheWindowAnsweringAndCanBeCancelled) {
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  folder.Set("Mail", "host", "127.0.0.1");
  folder.Set("Mail", "port", QString::number(silent.serverPort()));
  folder.Set("Mail", "user", "shop");
  folder.Set("Mail", "shop", "boutique@example.org");
  folder.Set("Mail", "timeout", "600");
  StoreSecret("test", MailSecretService(), "shop@127.0.0.1", "s3cret");
  QStringList order = PlainOrder("M1");
  order[3] = "255";  // the document only
  shop.pages["/fr/processcharts.php"] = OrderPage("compute.php?" + EncodedOrder(order, 0));
  QPointer<TSelvadorne> tool = new TSelvadorne(folder.Tool());
  tool->show();
  ASSERT_TRUE(LoadedUrl(*tool, shop.Base() + "/fr/processcharts.php"));
  QSignalSpy done(tool.data(), &TSelvadorne::batchFinished);
  Click(*tool, "process");
  ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() == 1; }, 120000));
  ASSERT_FALSE(tool->Orders()[0].PdfFile.isEmpty());

  QSignalSpy mailed(tool.data(), &TSelvadorne::mailsFinished);
  QSignalSpy connected(&silent, &QTcpServer::newConnection);
  Click(*tool, "send");
  ASSERT_TRUE(connected.count() > 0 || connected.wait(60000));
  ASSERT_TRUE(tool->IsSending());
  auto* bar = tool->findChild<QProgressBar*>("ProgressBar1");
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->maximum(), 1);
  const auto title = tool->Browser()->Page()->RunScriptAndWait("document.title", 30000);
  ASSERT_TRUE(title.has_value());
  EXPECT_EQ(title->toString(), QStringLiteral("Commandes"));
  EXPECT_TRUE(tool->IsSending());
  QTest::mouseClick(tool->findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return mailed.count() == 1; }, 60000));
  EXPECT_FALSE(tool->IsSending());
  const QString report = mailed.at(0).at(0).toStringList().join(u'\n');
  EXPECT_TRUE(report.contains(FormatResText("ordt_mailcancelled", "client@example.org"))) << report.toStdString();
  delete tool;
}
