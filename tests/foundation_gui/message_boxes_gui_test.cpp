#include "../mainwindow/when_modal.h"
#include "../shared/box_probe.h"

#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/TextCodec.h"
#include "foundation/gui/DlgHtmlMessages.h"
#include "foundation/gui/MessagesDlg.h"
#include "platform/gui/BrowserPage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <functional>

namespace {

// A script's answer; asked again when the browser lets a request go unanswered
// (seen on a heavily loaded machine right after a page load).
QString Ask(TBrowserPage* page, const QString& script) {
  for (int attempt = 0; attempt < 6; ++attempt)
    if (auto value = page->RunScriptAndWait(script, 10000)) return value->toString();
  return QString();
}

// The graphical boxes, answered through their pages by a hook that runs as soon
// as a box has loaded its page.
class HtmlBoxesTest : public ::testing::Test {
protected:
  void SetUp() override {
    previous = InstallMessageBoxService(std::make_unique<THtmlMessageBoxService>());
  }
  void TearDown() override {
    TMessagesDlgok::SetPageLoadedHook(nullptr);
    InstallMessageBoxService(std::move(previous));
    SetLanguage(LangFrench);
  }
  // Each box gets `script` run in its page once loaded; `seen` keeps what the
  // page showed (the message text and the default button's label).
  void AnswerWith(const QString& script) {
    TMessagesDlgok::SetPageLoadedHook([this, script](TMessagesDlgok* box) {
      TBrowserPage* page = box->Page();
      seenMessage = Ask(page, "document.querySelector('.message').textContent");
      seenButton = Ask(page, "var d = document.querySelector('.buttons a.default'); d ? d.textContent : ''");
      seenTitle = box->windowTitle();
      page->RunScript(script);
    });
  }
  std::unique_ptr<TMessageBoxService> previous;
  QString seenMessage, seenButton, seenTitle;
};

TEST_F(HtmlBoxesTest, ButtonsPressedInThePageGiveTheirResults) {
  struct Case {
    std::function<int()> show;
    const char* script;
    int expected;
    const char* title;
  };
  const Case cases[] = {
      {[] { return AskYesNo("Enregistrer le thème ?"); }, "document.querySelector('a[href=yes_clicked]').click()",
       mrYes, "Question"},
      {[] { return AskYesNo("Enregistrer le thème ?"); }, "document.querySelector('a[href=no_clicked]').click()",
       mrNo, "Question"},
      {[] { return ShowWarningBox("Date invalide"); }, "window.location.href = 'ok_clicked'", mrOk, "Attention"},
      {[] { return ShowInfoBox("Fichier enregistré"); },
       "document.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape'}))", mrCancel, "Information"},
      {[] { return ShowErrorBox("Erreur de calcul"); }, "document.querySelector('a.default').click()", mrOk,
       "Erreur"},
  };
  for (const Case& c : cases) {
    AnswerWith(c.script);
    EXPECT_EQ(c.show(), c.expected) << c.script;
    EXPECT_EQ(seenTitle, c.title);
  }
}

TEST_F(HtmlBoxesTest, TextIsShownAsWrittenAndTheEditionPicksItsTemplates) {
  AnswerWith("document.querySelector('a[href=no_clicked]').click()");
  // A chart name is data: the box escapes the message, which shows as written.
  EXPECT_EQ(AskYesNo("Supprimer Léa & Tom <1985>.astro ?\nDéfinitivement"), mrNo);
  EXPECT_EQ(seenMessage, "Supprimer Léa & Tom <1985>.astro ?Définitivement");
  EXPECT_EQ(seenButton, "Oui");

  SetLanguage(LangEnglish);
  EXPECT_EQ(AskYesNo("Save the chart?"), mrNo);
  EXPECT_EQ(seenButton, "Yes");
  AnswerWith("window.location.href = 'ok_clicked'");
  EXPECT_EQ(ShowErrorBox("Computation error"), mrOk);
  EXPECT_EQ(seenTitle, "Error");
}

TEST_F(HtmlBoxesTest, AnErrorBoxWithAFileShowsTheFile) {
  const QString name = "__tempfile__error_test.htm";
  ASSERT_TRUE(WriteTextFile(LangResPath(name), "<p>Le fichier <i>natal.astro</i> est illisible.</p>"));
  AnswerWith("window.location.href = 'ok_clicked'");
  EXPECT_EQ(ShowErrorBox("ignored", name), mrOk);
  EXPECT_EQ(seenMessage, "Le fichier natal.astro est illisible.");
  QFile::remove(LangResPath(name));
}

TEST_F(HtmlBoxesTest, TheTimedBoxClosesItself) {
  bool loaded = false;
  QString message;
  TMessagesDlgok::SetPageLoadedHook([&](TMessagesDlgok* box) {
    loaded = true;
    message = Ask(box->Page(), "document.querySelector('.message').textContent");
  });
  // Nobody clicks: the box loads its message, answers Cancel when its time is up (the
  // answer of its timer) and is gone.
  EXPECT_EQ(MessageBoxService().Show(TMessageKind::TimedInfo, TBoxMessage::Plain("Thème enregistré"), {}), mrCancel);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(message, "Thème enregistré");
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TMessagesDlgok*>(w), nullptr);
}

// On a machine too busy to load the page within the box's time, the message is still
// put on screen before the box closes itself.
TEST_F(HtmlBoxesTest, ATimedBoxSlowerToLoadThanItsTimeStillShowsItsMessage) {
  bool loaded = false;
  TMessagesDlgok::SetPageLoadedHook([&](TMessagesDlgok*) { loaded = true; });
  TMessagesDlgok box;
  box.Timer1()->start(1);
  box.ShowPage("messagesTimer.htm", "Lent");
  EXPECT_EQ(box.Run(), mrCancel);
  EXPECT_TRUE(loaded);
}

TEST_F(HtmlBoxesTest, TheBoxTakesTheSizeThePageReports) {
  TMessagesDlgok box;
  QSignalSpy loaded(box.Page(), &QWebEnginePage::loadFinished);
  box.ShowPage("messagesok.htm", "Taille");
  ASSERT_TRUE(loaded.count() > 0 || loaded.wait(60000));
  QSignalSpy command(box.Page(), &TBrowserPage::commandReceived);
  box.Page()->RunScript("window.location.href = 'scroll_120\u00a7300'");
  ASSERT_TRUE(command.wait(60000));
  EXPECT_EQ(box.height(), 138);
  EXPECT_EQ(box.width(), 318);
  box.Page()->RunScript("window.location.href = 'scroll_1500\u00a7440'");  // taller than 999
  ASSERT_TRUE(command.wait(60000));
  EXPECT_EQ(box.height(), 1518);
}

// Every box routine, in its plain form and in its markup form (the hostile values as the
// template's arguments), shown for real with the table of hostile values: each value shows
// as typed, none makes an element or runs, and the box answers only what it is told.
TEST_F(HtmlBoxesTest, EveryBoxShowsTheHostileValuesAsText) {
  QString all;
  for (const QString& name : HostileNames()) all += name + u'\n';
  const QString markup = QStringLiteral("<p class=\"values\">%1</p>");
  struct Case {
    const char* routine;
    std::function<int()> show;
    int answer;  // what the box gives back once the probe answered it
  };
  const Case cases[] = {
      {"AskYesNo", [&] { return AskYesNo(all); }, mrNo},
      {"AskYesNo markup", [&] { return AskYesNo(BoxHtml(markup, all)); }, mrNo},
      {"AskYesNoCancel", [&] { return AskYesNoCancel(all); }, mrNo},
      {"AskYesNoCancel markup", [&] { return AskYesNoCancel(BoxHtml(markup, all)); }, mrNo},
      {"ShowWarningBox", [&] { return ShowWarningBox(all); }, mrOk},
      {"ShowWarningBox markup", [&] { return ShowWarningBox(BoxHtml(markup, all)); }, mrOk},
      {"ShowWarningBox2", [&] { ShowWarningBox2(all); return int(mrOk); }, mrOk},
      {"ShowWarningBox2 markup", [&] { ShowWarningBox2(BoxHtml(markup, all)); return int(mrOk); }, mrOk},
      {"ShowInfoBox", [&] { return ShowInfoBox(all); }, mrOk},
      {"ShowInfoBox markup", [&] { return ShowInfoBox(BoxHtml(markup, all)); }, mrOk},
      {"ShowTimedInfoBox", [&] { ShowTimedInfoBox(all); return int(mrOk); }, mrOk},
      {"ShowTimedInfoBox markup", [&] { ShowTimedInfoBox(BoxHtml(markup, all)); return int(mrOk); }, mrOk},
      {"ShowErrorBox", [&] { return ShowErrorBox(all); }, mrOk},
      {"ShowErrorBox markup", [&] { return ShowErrorBox(BoxHtml(markup, all)); }, mrOk},
  };
  for (const Case& c : cases) {
    TRealBoxProbe probe;
    EXPECT_EQ(c.show(), c.answer) << c.routine;
    ASSERT_EQ(probe.boxes, 1) << c.routine;
    for (const QString& name : HostileNames())
      EXPECT_TRUE(probe.last.text.contains(name)) << c.routine << ": " << name.toStdString();
    EXPECT_EQ(probe.last.injected, 0) << c.routine;
    EXPECT_FALSE(probe.last.pwned) << c.routine;
  }
  // The richer question page, in both forms.
  for (bool asMarkup : {false, true}) {
    QString text;
    int injected = -1;
    bool pwned = true;
    WhenModal<TDlgHtml>([&](TDlgHtml* dlg) {
      ASSERT_TRUE(dlg->WaitLoaded());
      TBrowserPage* page = dlg->EmbeddedWB1->Page();
      text = AskBoxPage(page, "document.getElementById('text').textContent").toString();
      injected = AskBoxPage(page, "document.getElementById('text').querySelectorAll(" +
                                      JsStringLiteral(QString::fromLatin1(kInjectedElements)) + ").length")
                     .toInt();
      pwned = AskBoxPage(page, "typeof top.pwned !== 'undefined'").toBool();
      page->RunScript(QStringLiteral("document.getElementById('no').click()"));
    });
    const int answer = asMarkup ? ShowHtmlMessage(QStringLiteral("Question"), BoxHtml(markup, all))
                                : ShowHtmlMessage(QStringLiteral("Question"), all);
    EXPECT_EQ(answer, mrNo) << asMarkup;
    for (const QString& name : HostileNames()) EXPECT_TRUE(text.contains(name)) << name.toStdString();
    EXPECT_EQ(injected, 0);
    EXPECT_FALSE(pwned);
  }
}

// Even a value that reached the page raw runs nothing there: the page runs only the scripts
// it brought (a refresh is no script; only the escaping keeps that one out).
TEST_F(HtmlBoxesTest, AValueThatGotIntoTheBoxPageRawRunsNothing) {
  for (const QString& name : HostileNames()) {
    if (name.contains(QLatin1String("http-equiv"))) continue;
    bool pwned = true;
    TMessagesDlgok::SetPageLoadedHook([&](TMessagesDlgok* box) {
      pwned = AskBoxPage(box->Page(), "typeof top.pwned !== 'undefined'").toBool();
      box->Page()->RunScript(QStringLiteral("window.location.href = 'ok_clicked'"));
    });
    TMessagesDlgok box;
    box.ShowPage(QStringLiteral("messagesok.htm"), name);
    EXPECT_EQ(box.Run(), mrOk) << name.toStdString();  // not the "yes" its script would give
    EXPECT_FALSE(pwned) << name.toStdString();
  }
}

TEST(HtmlBoxDiscussions, WithoutAnAddressTheLinkSaysSoAndOpensNothing) {
  auto previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  TMessagesDlgok::SetDiscussionsUrl(QString());
  TMessagesDlgok box;
  QSignalSpy loaded(box.Page(), &QWebEnginePage::loadFinished);
  box.ShowPage("messagesok.htm", "Forum");
  ASSERT_TRUE(loaded.count() > 0 || loaded.wait(60000));
  QSignalSpy command(box.Page(), &TBrowserPage::commandReceived);
  box.Page()->RunScript("window.location.href = 'discussions.php'");
  ASSERT_TRUE(command.wait(60000));
  auto* rec = RecordingMessageBoxService();
  ASSERT_NE(rec, nullptr);
  ASSERT_EQ(rec->requests.size(), 1u);
  EXPECT_EQ(rec->requests[0].kind, TMessageKind::TimedInfo);
  EXPECT_FALSE(rec->requests[0].message.isEmpty());
  InstallMessageBoxService(std::move(previous));
}

TEST(HtmlBoxPage, ScriptAndMessageGoIntoAnyTemplate) {
  const QString page =
      TMessagesDlgok::BuildPage("<HTML><HEAD><title>t</title></HEAD><BODY class=x><texte></BODY></HTML>",
                                "<b>déjà</b>");
  EXPECT_TRUE(page.contains("function WinHeigth()"));
  EXPECT_EQ(page.count("</head>", Qt::CaseInsensitive), 1);
  EXPECT_TRUE(page.contains("<body onLoad=\"WinHeigth();\"  class=x>"));
  EXPECT_TRUE(page.contains("<b>déjà</b></BODY>"));  // the program's own markup stays
  // The page's policy: scripts only with the page's nonce, which the size script carries.
  const QRegularExpression policy("<meta http-equiv=\"Content-Security-Policy\" content=\"[^\"]*script-src 'nonce-([A-Za-z0-9_-]+)'");
  const QRegularExpressionMatch m = policy.match(page);
  ASSERT_TRUE(m.hasMatch()) << page.toStdString();
  EXPECT_TRUE(page.contains("<script nonce=\"" + m.captured(1) + "\" language="));
  EXPECT_TRUE(page.contains("connect-src 'none'"));
  // A script in the message gets no nonce; each page has a nonce of its own.
  const QString withScript = TMessagesDlgok::BuildPage("<head></head><body><texte></body>", "<script>x()</script>");
  EXPECT_TRUE(withScript.contains("<script>x()</script>"));
  EXPECT_FALSE(policy.match(withScript).captured(1).isEmpty());
  EXPECT_NE(policy.match(withScript).captured(1), m.captured(1));

  // The message is the program's HTML: it goes in as it stands, its line breaks
  // as breaks; fields from outside come escaped by their callers.
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"ligne 1\r\nligne 2\nligne 3\rfin", "ligne 1<br>ligne 2<br>ligne 3<br>fin"},
      {"Voir <a href=\"x\">ici</a>", "Voir <a href=\"x\">ici</a>"},
      {"&eacute;t&eacute; &lt;b&gt;", "&eacute;t&eacute; &lt;b&gt;"},
  };
  for (const Case& c : cases) EXPECT_EQ(TMessagesDlgok::MessageMarkup(c.in), c.out) << c.in;
}

}  // namespace

namespace {

// An installed program at its first start: the installation's base folder is read
// only for it; the start makes the user's language folders, and a box whose folder has
// gone since (removed by the user) makes it again.
TEST(InstalledBoxPages, TheFirstBoxOfANewUserWritesItsPageInTheUsersFolderAndShowsIt) {
  const QString buildBase = qEnvironmentVariable("MYREL_BASE_DIR");
  ASSERT_FALSE(buildBase.isEmpty());
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString share = root.filePath("prefix/share/myrel2/Ressources/FR/");
  ASSERT_TRUE(QDir().mkpath(share));
  for (const char* name : {"messagesok.htm", "messages.css"})
    ASSERT_TRUE(QFile::copy(buildBase + "/Ressources/FR/" + name, share + name)) << name;
  QDir().mkpath(root.filePath("prefix/bin"));
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  qunsetenv("MYREL_BASE_DIR");
  qputenv("XDG_DATA_HOME", root.filePath("home-data").toUtf8());
  ResetDataPaths();
  ASSERT_TRUE(InitDataPathsFor(root.filePath("prefix/bin/myrelastro2")));
  const QString userFolder = root.filePath("home-data/myrel2/Ressources/FR/");
  EXPECT_TRUE(QFileInfo::exists(userFolder + "images"));
  ASSERT_TRUE(QDir(userFolder).removeRecursively());
  QString pagePath;
  bool shown = false;
  {
    TMessagesDlgok box;
    QSignalSpy loaded(box.Page(), &QWebEnginePage::loadFinished);
    shown = box.ShowPage("messagesok.htm", "Premier message", &pagePath);
    if (shown) {
      ASSERT_TRUE(loaded.count() > 0 || loaded.wait(60000));
      EXPECT_TRUE(Ask(box.Page(), "document.body.textContent").contains("Premier message"));
    }
  }
  EXPECT_TRUE(shown);
  EXPECT_TRUE(pagePath.startsWith(userFolder)) << pagePath.toStdString();
  EXPECT_TRUE(QFileInfo::exists(userFolder + "messages.css"));
  qputenv("MYREL_BASE_DIR", buildBase.toUtf8());
  if (oldData.isEmpty()) qunsetenv("XDG_DATA_HOME"); else qputenv("XDG_DATA_HOME", oldData);
  ResetDataPaths();
  InitDataPaths();
}

}  // namespace
