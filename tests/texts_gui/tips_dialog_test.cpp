// The tips dialog as the user meets it: the page it shows, read back from its
// browser, its buttons, and the choice it leaves to the command that asked it.
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "texts/gui/TipsDialog.h"
#include "platform/gui/BrowserPage.h"

#include "../shared/test_charts.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class TipsDialogTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    keptTip = CurrentTipNumber();
  }
  void TearDown() override {
    CurrentTipNumber() = keptTip;
    SetLanguage(LangFrench);
  }
  // The text of the page the dialog shows, once loaded.
  static QString ShownText(TDlgAstuces& dialog) {
    TBrowserPage* page = dialog.EmbeddedWB1->Page();
    if (page->IsLoading()) page->WaitLoaded(30000);
    return page->RunScriptAndWait(QStringLiteral("document.body.innerText"), 30000).value_or(QVariant()).toString();
  }
  static QString Plain(const QString& html) {
    QString text = html;
    return text.remove(QRegularExpression(QStringLiteral("<[^>]*>"))).trimmed();
  }
  int keptTip = 0;
};

TEST_F(TipsDialogTest, TipOfTheDayStepsThroughTheNumberedTips) {
  for (int edition : {LangFrench, LangEnglish}) {
    SetLanguage(edition);
    const int last = GetResText(QStringLiteral("getnumast")).toInt();
    ASSERT_GE(last, 19);
    // Every numbered tip and every explanatory tip has its text in the edition.
    for (int n = 0; n <= last; ++n) EXPECT_GT(GetResText(TipOfDayKey(n)).size(), 40) << n;
    for (const char* key : {"astu_zod", "astu_simpo", "astu_prec", "astu_hor", "astu_RSRL", "astu_synastry",
                            "astu_impor", "idmulti"})
      EXPECT_GT(GetResText(QLatin1String(key)).size(), 200) << key;
    CurrentTipNumber() = last;
    auto dialog = TDlgAstuces::CreateTipOfDay(nullptr, GetResText(TipOfDayKey(last)), false);
    EXPECT_EQ(dialog->windowTitle(),
              edition == LangEnglish ? QStringLiteral("If you knew that?") : QStringLiteral("Le saviez-vous ?"));
    EXPECT_TRUE(dialog->Button2->isHidden()) << "no Cancel";
    EXPECT_FALSE(dialog->Button3->isHidden());
    EXPECT_EQ(dialog->Button1->text(), edition == LangEnglish ? QStringLiteral("Continue") : QStringLiteral("Continuer"));
    EXPECT_TRUE(ShownText(*dialog).contains(dialog->windowTitle()));
    // Next after the last tip comes back to the first, then goes on.
    for (int expected : {0, 1}) {
      QSignalSpy loaded(dialog->EmbeddedWB1->Page(), &QWebEnginePage::loadFinished);
      dialog->Button3->click();
      ASSERT_TRUE(loaded.wait(30000));
      EXPECT_EQ(CurrentTipNumber(), expected);
      const QString tip = Plain(GetResText(TipOfDayKey(expected)));
      EXPECT_TRUE(ShownText(*dialog).contains(tip.left(40))) << qPrintable(tip);
    }
  }
}

TEST_F(TipsDialogTest, ExplanatoryTipShowsItsTextOnce) {
  SetLanguage(LangFrench);
  auto dialog = TDlgAstuces::Create(nullptr, QStringLiteral("astu_impor"), true);
  EXPECT_TRUE(dialog->Button3->isHidden());
  EXPECT_FALSE(dialog->Button2->isHidden());
  EXPECT_TRUE(dialog->CheckBox1->isChecked());
  EXPECT_EQ(dialog->CheckBox1->text(), QStringLiteral("Ne plus afficher ce commentaire"));
  const QString shown = ShownText(*dialog);
  EXPECT_TRUE(shown.contains(QStringLiteral("L'importation lit des thèmes"))) << qPrintable(shown);
  EXPECT_FALSE(shown.contains(QStringLiteral("<texte>")));
  // A tip key or a text already in paragraphs is not wrapped again; a plain text is.
  struct Case {
    QString text;
    QString expected;
  };
  const Case cases[] = {
      {QStringLiteral("astu_zod"), GetResText(QStringLiteral("astu_zod"))},
      {QStringLiteral("  <P>Un seul paragraphe.</P>"), QStringLiteral("  <P>Un seul paragraphe.</P>")},
      {QStringLiteral("Une phrase."), QStringLiteral("<p>Une phrase.</p>")},
  };
  for (const Case& c : cases) {
    dialog->ShowTip(c.text);
    const QString page = ReadTextFile(dialog->PagePath()).value_or(QString());
    EXPECT_EQ(page.count(c.expected), 1) << qPrintable(c.text);
    EXPECT_FALSE(page.contains(QStringLiteral("<p><p>"), Qt::CaseInsensitive));
  }
}

TEST_F(TipsDialogTest, CommandGoesOnOnlyAfterContinue) {
  SetLanguage(LangEnglish);
  struct Case {
    bool tick;
    const char* button;
    bool goesOn, showAgain;
  };
  const Case cases[] = {{false, "Button1", true, true}, {true, "Button1", true, false}, {true, "Button2", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    bool showAgain = true;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TDlgAstuces*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->CheckBox1->setChecked(c.tick);
      dialog->findChild<QPushButton*>(QLatin1String(c.button))->click();
    });
    EXPECT_EQ(ConfirmWithTip(nullptr, QStringLiteral("astu_impor"), showAgain), c.goesOn);
    EXPECT_EQ(showAgain, c.showAgain);
  }
  // A tip switched off is not shown: the command goes on at once.
  bool showAgain = false;
  EXPECT_TRUE(ConfirmWithTip(nullptr, QStringLiteral("astu_impor"), showAgain));
  EXPECT_FALSE(showAgain);
}

}  // namespace
