// The interpretation-text editor in the real window, both editions: opened from its menu
// item, a text of the natal portrait rewritten and committed, and the portrait opened next
// shows the new wording; the import and about items of the menus act.
#include "anne_window.h"
#include "when_modal.h"

#include "foundation/DataModule.h"
#include "foundation/UserTexts.h"
#include "platform/SqlDatabase.h"
#include "texts/gui/AboutBox.h"
#include "texts/gui/ChangeText.h"
#include "texts/gui/ImportText.h"

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Runs the text editor and two smaller dialogs from the real window's menu actions, once per
// edition. The fixture points the database module at a user-texts file in its own temporary
// directory and puts the earlier path back afterwards. A test arms the handler of a modal dialog
// before it triggers the menu item; the handler works the dialog, and the test then checks the
// result.
class TextEditorWindow : public TStartedWindowTest, public ::testing::WithParamInterface<bool> {
protected:
  // A fatal failure in the base SetUp returns only from that function, hence the explicit check
  // before the database is touched.
  void SetUp() override {
    english = GetParam();
    TStartedWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // The user's texts of this test only, so that no other test reads the edit.
    ASSERT_TRUE(userDir.isValid());
    kept = DataModule().UserTextsPath();
    ASSERT_TRUE(DataModule().UseUserTexts(userDir.filePath(UserTextsFileName())))
        << qPrintable(DataModule().Connection().LastError());
  }
  void TearDown() override {
    // kept is still empty when SetUp stopped early, and then there is no path to restore. The
    // switch back comes while userDir still exists, since members are destroyed after TearDown.
    if (!kept.isEmpty()) DataModule().UseUserTexts(kept);
    TStartedWindowTest::TearDown();
  }
  QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
  QTemporaryDir userDir;
  QString kept;
};

TEST_P(TextEditorWindow, TextRewrittenInTheEditorIsReadByTheNextPortrait) {
  ASSERT_NO_FATAL_FAILURE(OpenAnne(QStringLiteral("Anne Durand")));
  SqlQuery q(DataModule().Connection());
  ASSERT_TRUE(q.Prepare(QStringLiteral("SELECT compteur FROM main.Interpretations WHERE filename = 'divers' AND I1 = 'Intro'")));
  ASSERT_TRUE(q.Open() && !q.Eof());
  const int intro = q.Field(0).toInt();
  q.Close();
  const QString mine = english ? QStringLiteral("Rewritten opening for %s by the astrologer.")
                               : QStringLiteral("Ouverture reecrite pour %s par l'astrologue.");
  // %s becomes the first name, so Anne Durand reads as Anne. The French text stops before the
  // apostrophe because it goes into a single-quoted script string below, which an apostrophe would
  // end.
  const QString shown = english ? QStringLiteral("Rewritten opening for Anne by the astrologer.")
                                : QStringLiteral("Ouverture reecrite pour Anne par l");
  // An ASSERT inside the handler leaves only the handler, so this flag, set near its end, tells
  // the test that the edit went through.
  bool edited = false;
  WhenModal<TChangeText>([&](TChangeText* editor) {
    int row = -1;
    for (size_t i = 0; i < editor->Files().size(); ++i)
      if (editor->Files()[i].File == QLatin1String("divers")) row = int(i);
    ASSERT_GE(row, 0);
    QListWidget* files = editor->ListBox1;
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(row)).center());
    // The bound on the position keeps a missing record from looping for ever; the next assertion
    // tells whether the wanted one was reached.
    while (editor->CurrentText() && editor->CurrentText()->Counter != intro &&
           editor->RecordPosition() < editor->RecordCount() - 1)
      QTest::mouseClick(editor->NavNext, Qt::LeftButton);
    ASSERT_EQ(editor->CurrentText()->Counter, intro);
    // Both variants of the edition: whatever the subject's sex, the portrait shows it.
    for (int tab : english ? std::vector<int>{2, 3} : std::vector<int>{0, 1}) {
      QTabBar* bar = editor->PageControl1->tabBar();
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
      QPlainTextEdit* memo = editor->Memo(tab);
      // The selection makes the typed text replace the old wording.
      memo->selectAll();
      QTest::keyClicks(memo, mine);
    }
    QTest::mouseClick(editor->BitBtn1, Qt::LeftButton);
    edited = !editor->Modified();
    QTest::mouseClick(editor->Button1, Qt::LeftButton);
  });
  QAction* item = Item("Modifiertextes1");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  ASSERT_TRUE(edited);
  EXPECT_TRUE(HasUserText(DataModule().Connection(), QStringLiteral("divers"), intro));

  Item("Interprtationtexte1")->trigger();
  // The chart is the first window and the portrait the second.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 2; }, 60000));
  EXPECT_TRUE(PageSays(window->CurrentBrowser()->Page(),
                       QStringLiteral("document.body.innerText.indexOf('%1') >= 0").arg(shown)));
}

TEST_P(TextEditorWindow, AboutAndImportItemsOpenTheirDialogs) {
  // The flags make the test fail when a dialog does not open and its handler is not run.
  bool aboutShown = false, importShown = false;
  WhenModal<TAboutBox>([&](TAboutBox* about) {
    aboutShown = true;
    about->close();
  });
  Item("Apropos1")->trigger();
  EXPECT_TRUE(aboutShown);
  WhenModal<TDlgImportText>([&](TDlgImportText* dialog) {
    importShown = true;
    dialog->close();
  });
  Item("Importerlestextesdelaversionprcdente1")->trigger();
  EXPECT_TRUE(importShown);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, TextEditorWindow, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "English" : "French"; });

}  // namespace
