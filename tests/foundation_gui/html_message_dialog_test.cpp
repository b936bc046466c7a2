// The richer question box: which template a text takes and how its parts fill it, the
// answers its links give, the room its page asks for, and the box as a user meets it
// (its page read back, an answer clicked, the window closed).
#include "../mainwindow/private_base.h"
#include "../mainwindow/when_modal.h"

#include "foundation/Folders.h"
#include "foundation/MessageBoxes.h"
#include "foundation/TextCodec.h"
#include "foundation/gui/DlgHtmlMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const QString kBar(QChar(0x00A6));

// Each box writes "Alert.htm" into the language folder: a folder of the test's own, so
// that the boxes of tests running side by side never meet.
class HtmlMessageBox : public ::testing::Test {
protected:
  PrivateBase base;
};

TEST(HtmlMessageDialog, TextsTakeTheirTemplateAndFillItsPlaceholders) {
  const QString page = QStringLiteral("<html><BODY class=\"q\"><h1><text></h1><a><Text1></a><a><text2></a><a><TEXT3></a>");
  struct Case {
    QString text;
    const char* templateName;
    QStringList parts;  // <text>, <text1>, <text2>, <text3>
  };
  const Case cases[] = {
      {QStringLiteral("Enregistrer ?"), "BaseAlert.htm", {QStringLiteral("Enregistrer ?")}},
      {QStringLiteral("Titre") + kBar + QStringLiteral("Oui"), "Base_Alert_Vista.htm",
       {QStringLiteral("Titre"), QString(), QString(), QStringLiteral("Oui")}},
      {QStringLiteral("T") + kBar + "A" + kBar + "B" + kBar + "C" + kBar + "D", "Base_Alert_Vista.htm",
       {QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") + kBar + "D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(TDlgHtml::TemplateFor(c.text, TDlgHtml::kQuestion), QLatin1String(c.templateName));
    EXPECT_EQ(TDlgHtml::SplitParts(c.text), c.parts);
    const QString built = TDlgHtml::BuildPage(page, c.text);
    // The attributes land inside the body tag, after its blank.
    EXPECT_TRUE(built.startsWith(QStringLiteral("<html><BODY  scroll=\"no\" style=\"overflow: hidden\" class=\"q\">")))
        << built.toStdString();
    if (c.parts.size() == 1) {
      EXPECT_TRUE(built.endsWith(QStringLiteral("<h1>Enregistrer ?</h1><a><Text1></a><a><text2></a><a><TEXT3></a>")));
    } else {
      EXPECT_TRUE(built.endsWith(QStringLiteral("<h1>%1</h1><a>%2</a><a>%3</a><a>%4</a>")
                                     .arg(c.parts[0], c.parts[1], c.parts[2], c.parts[3])))
          << built.toStdString();
    }
  }
  EXPECT_EQ(TDlgHtml::TemplateFor(QStringLiteral("Attention"), TDlgHtml::kWarning), QStringLiteral("BaseAlertWarning.htm"));
}

TEST(HtmlMessageDialog, LinkFileNamesGiveTheAnswers) {
  const struct {
    const char* name;
    int answer;
  } cases[] = {{"no.htm", mrNo},  {"yes_ok.htm", mrOk},    {"cancel", mrCancel}, {"YES.HTM", mrYes},
               {"Alert.htm", 0},   {"ok.htm", mrOk},        {"nothing_cancel.htm", mrNo}};
  for (const auto& c : cases)
    EXPECT_EQ(TDlgHtml::AnswerOf(QUrl::fromLocalFile(LanguageFolder() + QLatin1String(c.name)).toString()), c.answer)
        << c.name;
}

// The room the page asks for: client width W + 14, height H + 14 once H + 10 is over 100,
// centred on the main window; numbers that are not numbers change nothing.
TEST_F(HtmlMessageBox, SizeReportsSetTheClientSize) {
  TDlgHtml dialog(nullptr, QStringLiteral("Question"), QStringLiteral("Essai"));
  const QRect host(100, 50, 1000, 800);
  dialog.SetHostRect(host);
  const int designedHeight = dialog.height();
  const struct {
    const char* report;
    QSize size;
  } cases[] = {{"scroll_80\u00a7300", QSize(314, designedHeight)},
               {"scroll_200\u00a7300", QSize(314, 214)},
               {"scroll_x\u00a7400", QSize(314, 214)},
               {"scroll_150\u00a740 0", QSize(314, 214)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    EXPECT_TRUE(dialog.BeforeNavigate(QUrl::fromLocalFile(LanguageFolder() + QString::fromUtf8(c.report))));
    EXPECT_EQ(dialog.size(), c.size);
    EXPECT_EQ(dialog.pos(), QPoint(100 + (1000 - c.size.width()) / 2, 50 + (800 - c.size.height()) / 2));
    EXPECT_EQ(dialog.ModalResult, 0);
  }
  // The dialog's own page proceeds.
  EXPECT_FALSE(dialog.BeforeNavigate(QUrl::fromLocalFile(LangResPath(QStringLiteral("Alert.htm")))));
}

TEST_F(HtmlMessageBox, APageAskingForAWindowGetsNone) {
  TDlgHtml dialog(nullptr, QStringLiteral("Question"), QStringLiteral("Essai"));
  ASSERT_TRUE(dialog.WaitLoaded());
  TBrowserPage* page = dialog.EmbeddedWB1->Page();
  ASSERT_TRUE(page->RunScriptAndWait(QStringLiteral("window.opened = window.open('yes.htm'); true")).has_value());
  // The browser hands the page a window object, which the refusal closes at once.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const auto closed = page->RunScriptAndWait(QStringLiteral("!window.opened || window.opened.closed"), 2000);
        return closed && closed->toBool();
      },
      60000));
  EXPECT_EQ(dialog.ModalResult, 0);
}

// Shown as the program shows it: the page written to "Alert.htm" with the heading and
// three answer blocks, the box taking the room its page asks for, a click answering.
TEST_F(HtmlMessageBox, TheUserReadsTheQuestionAndClicksAnAnswer) {
  const QString text = QStringLiteral("<p>Le thème « Anne » a changé.</p>") + kBar + QStringLiteral("Enregistrer") + kBar +
                       QStringLiteral("Fermer sans enregistrer") + kBar + QStringLiteral("Garder ouvert");
  const struct {
    const char* click;  // nothing: the window's close box
    int answer;
  } cases[] = {{"yes", mrYes}, {"no", mrNo}, {"cancel", mrCancel}, {nullptr, mrCancel}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.click ? c.click : "close box");
    QStringList blocks;
    QString heading;
    QSize size;
    WhenModal<TDlgHtml>([&](TDlgHtml* dlg) {
      ASSERT_TRUE(dlg->WaitLoaded());
      TBrowserPage* page = dlg->EmbeddedWB1->Page();
      // The size report has come once the box is as wide as its page's box.
      const auto boxWidth = page->RunScriptAndWait(QStringLiteral("document.getElementById('box').offsetWidth"));
      ASSERT_TRUE(boxWidth.has_value());
      EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->width() == boxWidth->toInt() + 14; }, 60000));
      size = dlg->size();
      heading = page->RunScriptAndWait(QStringLiteral("document.getElementById('heading').innerText"))->toString();
      blocks = page->RunScriptAndWait(QStringLiteral("Array.from(document.querySelectorAll('a.answer'), "
                                                     "function (a) { return a.id + ':' + a.innerText; })"))
                   ->toStringList();
      if (c.click)
        page->RunScript(QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(c.click)));
      else
        dlg->close();
    });
    EXPECT_EQ(RunHtmlMessage(QStringLiteral("Enregistrer le thème"), text), c.answer);
    EXPECT_EQ(heading.trimmed(), QStringLiteral("Le thème « Anne » a changé."));
    EXPECT_EQ(blocks, (QStringList{QStringLiteral("yes:Enregistrer"), QStringLiteral("no:Fermer sans enregistrer"),
                                   QStringLiteral("cancel:Garder ouvert")}));
    EXPECT_GT(size.height(), 100);
    EXPECT_TRUE(ReadTextFile(LangResPath(QStringLiteral("Alert.htm"))).value_or(QString()).contains(QStringLiteral("Garder ouvert")));
  }
}

}  // namespace
