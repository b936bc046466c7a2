// The interpretation-text editor as a user meets it, offscreen, on a copy of the program's
// database with a few texts of its own: the file list, the edition's tabs, the search and
// its results, the preview, and the writes into the user's texts.
#include "foundation/DataModule.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/UserTexts.h"
#include "platform/SqlDatabase.h"
#include "platform/gui/BrowserPage.h"
#include "texts/gui/ChangeText.h"

#include "../shared/hostile_names.h"
#include "../shared/page_policy_probe.h"
#include "../shared/random_markup.h"
#include "../shared/texts_db_copy.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr char16_t kBar = 0x00A6;

// "nœud" at the very start of a text, later in another; the English texts name the node.
const std::vector<TFixtureText> kTexts = {
    {"essai", 1, "", "", "", "Nœud nord au début du texte.", "Pour elle.", "North node first.", "For her.", "Premier", "First"},
    {"essai", 2, "", "", "", "Le texte parle plus loin du nœud sud.", "Rien.", "Nothing.", "Later the NODE.", "Second", "Second"},
    {"essai", 3, "", "", "", "Un texte </ b>gras</ b> fermé avec un blanc.", "Elle.", "Bold.", "Her.", "Troisième", "Third"},
    {"tiret", 7, "", "", "", "Un mot rare : ornithorynque.", "Elle.", "A rare word.", "Her.", "Tiret", "Dash"},
};

class TextEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(dir.isValid());
    ASSERT_FALSE(InstallTextsCopy(dir.path(), kTexts).isEmpty());
    // The list: a hidden file, a file offered with a "-" in its name, and one past line 30.
    const auto line = [](const char* display, const char* file, const char* flag, const char* role) {
      return QStringList{QString::fromUtf8(display), QString::fromUtf8(file), QString::fromUtf8(flag),
                         QString::fromUtf8(role)}
          .join(QChar(kBar));
    };
    QStringList lines = {line("Essais", "essai", "1", "Les essais"), line("Caché", "essai", "0", "Pas offert"),
                         QString(), line("Avec - tiret", "tiret", "1", "Le rôle du tiret")};
    while (lines.size() < 31) lines << line("Vide", "vide", "2", "");
    lines << line("Trop loin", "essai", "1", "Ligne 31");
    filesList = dir.filePath(QStringLiteral("FilesInterps.txt"));
    ASSERT_TRUE(SaveStrToFile(filesList, lines.join(u'\n')));
    previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  }
  void TearDown() override {
    InstallMessageBoxService(std::move(previous));
    InstallDataModule(nullptr);
    SetLanguage(LangFrench);
  }
  std::unique_ptr<TChangeText> Open() {
    auto editor = std::make_unique<TChangeText>(nullptr, filesList);
    editor->show();
    return editor;
  }
  static QStringList Rows(QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
  }
  static void Search(TChangeText& editor, const QString& text) {
    editor.Edit1->setText(text);
    QTest::mouseClick(editor.Button2, Qt::LeftButton);
  }
  QString Stored(const QString& column, const QString& file, int counter) {
    SqlQuery q(DataModule().Connection());
    EXPECT_TRUE(q.Prepare(QStringLiteral("SELECT %1 FROM Interpretations WHERE filename = ?1 AND compteur = ?2")
                              .arg(column)));
    q.Bind(1, file);
    q.Bind(2, counter);
    return q.Open() && !q.Eof() ? q.FieldText(0) : QString();
  }

  QTemporaryDir dir;
  QString filesList;
  std::unique_ptr<TMessageBoxService> previous;
};

TEST(FilesInterps, ListsOfferedLinesUpToLineThirty) {
  QStringList lines;
  for (int i = 0; i < 34; ++i) lines << QStringLiteral("Nom %1¦f%1¦%2¦Rôle %1").arg(i).arg(i % 3 == 0 ? "1" : "0");
  lines[4] = QString();  // an empty line still counts
  lines[6] = QStringLiteral("Sans rôle¦f6¦1");
  lines[9] = QStringLiteral("Un blanc¦f9¦1 ¦x");  // "1 " is not "1"
  const std::vector<TTextFileEntry> files = ParseFilesInterps(lines.join(QStringLiteral("\r\n")));
  QStringList shown;
  for (const TTextFileEntry& f : files) shown << f.Display + u'|' + f.File + u'|' + f.Role;
  EXPECT_EQ(shown, (QStringList{"Nom 0|f0|Rôle 0", "Nom 3|f3|Rôle 3", "Sans rôle|f6|", "Nom 12|f12|Rôle 12",
                                "Nom 15|f15|Rôle 15", "Nom 18|f18|Rôle 18", "Nom 21|f21|Rôle 21",
                                "Nom 24|f24|Rôle 24", "Nom 27|f27|Rôle 27", "Nom 30|f30|Rôle 30"}));
}

TEST(SearchResultRows, ReadBackFromTheirRightEnd) {
  ASSERT_TRUE(InitDataPaths());
  struct Case {
    const char* display;
    int counter;
    const char* code;
  };
  for (const Case& c : {Case{"Essais", 1, "MF"}, Case{"Avec - tiret", 7, "EF"}, Case{"a-b-c", 120, "FF"},
                        Case{"", 3, "EM"}}) {
    const QString row = SearchResultRow(QString::fromUtf8(c.display), c.counter, QLatin1String(c.code));
    TSearchResultRef ref;
    ASSERT_TRUE(ParseSearchResultRow(row, ref)) << qPrintable(row);
    EXPECT_EQ(ref.Display, QString::fromUtf8(c.display));
    EXPECT_EQ(ref.Counter, c.counter);
    EXPECT_EQ(ref.Code, QLatin1String(c.code));
  }
  TSearchResultRef ref;
  EXPECT_FALSE(ParseSearchResultRow(QStringLiteral("Essais - x - MF"), ref));
}

TEST_F(TextEditorTest, FrenchEditionListsOfferedFilesAndFindsTheWordAtTheStartAndLater) {
  SetLanguage(LangFrench);
  auto editor = Open();
  EXPECT_EQ(Rows(editor->ListBox1), (QStringList{"Essais", "Avec - tiret"}));
  EXPECT_EQ(editor->Label6->text(), QStringLiteral("Les essais"));
  EXPECT_EQ(editor->RecordCount(), 3);
  EXPECT_TRUE(editor->PageControl1->isTabVisible(0) && editor->PageControl1->isTabVisible(1));
  EXPECT_FALSE(editor->PageControl1->isTabVisible(2) || editor->PageControl1->isTabVisible(3));
  EXPECT_TRUE(editor->DBMemo3->isVisible());
  EXPECT_FALSE(editor->DBMemo6->isVisible());
  EXPECT_EQ(editor->DBMemo1->toPlainText(), kTexts[0].TextM);

  Search(*editor, QStringLiteral("NOEUD"));
  // The shipped corpus may hold the word too: the fixture's rows are looked for among the results.
  const QStringList rows = Rows(editor->ListBox2);
  EXPECT_TRUE(rows.contains(SearchResultRow(QStringLiteral("Essais"), 1, QStringLiteral("MF")))) << qPrintable(rows.join('\n'));
  EXPECT_TRUE(rows.contains(SearchResultRow(QStringLiteral("Essais"), 2, QStringLiteral("MF"))));
  for (const QString& r : rows) EXPECT_FALSE(r.endsWith(QStringLiteral("EM")) || r.endsWith(QStringLiteral("EF")));
}

TEST_F(TextEditorTest, EnglishEditionShowsAndSearchesOnlyTheEnglishTexts) {
  SetLanguage(LangEnglish);
  auto editor = Open();
  EXPECT_FALSE(editor->PageControl1->isTabVisible(0) || editor->PageControl1->isTabVisible(1));
  EXPECT_TRUE(editor->PageControl1->isTabVisible(2) && editor->PageControl1->isTabVisible(3));
  EXPECT_EQ(editor->PageControl1->currentIndex(), 2);
  EXPECT_FALSE(editor->DBMemo3->isVisible() || editor->Label1->isVisible());
  EXPECT_TRUE(editor->DBMemo6->isVisible() && editor->Label2->isVisible());
  EXPECT_EQ(editor->BitBtn1->text(), QStringLiteral("Commit"));

  Search(*editor, QStringLiteral("ornithorynque"));  // only in a French text
  EXPECT_EQ(editor->ListBox2->count(), 0);
  Search(*editor, QStringLiteral("later the node"));
  EXPECT_EQ(Rows(editor->ListBox2), QStringList{SearchResultRow(QStringLiteral("Essais"), 2, QStringLiteral("EF"))});
}

TEST_F(TextEditorTest, ResultOfAFileWhoseNameHoldsADashSelectsItAndMarksTheWord) {
  SetLanguage(LangFrench);
  auto editor = Open();
  Search(*editor, QStringLiteral("ornithorynque"));
  ASSERT_EQ(editor->ListBox2->count(), 1);
  QListWidget* results = editor->ListBox2;
  QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, results->visualItemRect(results->item(0)).center());
  EXPECT_EQ(editor->ListBox1->currentItem()->text(), QStringLiteral("Avec - tiret"));
  ASSERT_NE(editor->CurrentText(), nullptr);
  EXPECT_EQ(editor->CurrentText()->Counter, 7);
  EXPECT_EQ(editor->PageControl1->currentIndex(), 0);
  EXPECT_EQ(editor->Label6->text(), QStringLiteral("Le rôle du tiret"));
  // The word is marked in the preview.
  TBrowserPage* page = editor->EmbeddedWB1->Page();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const std::optional<QVariant> marked = page->RunScriptAndWait(
            QStringLiteral("(function(){var m=document.querySelectorAll('span.found');"
                           "return m.length + ':' + (m.length ? m[0].textContent : '');})()"),
            2000);
        return marked && marked->toString() == QStringLiteral("1:ornithorynque");
      },
      60000));
}

TEST_F(TextEditorTest, ClickedMemoLosesTheBlankOfItsClosingTagsAndCtrlSWritesIt) {
  SetLanguage(LangFrench);
  auto editor = Open();
  ASSERT_TRUE(editor->MoveTo(2));
  QPlainTextEdit* memo = editor->DBMemo1;
  QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("Un texte </b>gras</b> fermé avec un blanc."));
  EXPECT_TRUE(editor->Modified());
  // The preview shows the text as written.
  const QString page = LoadFileToStr(editor->LastPreviewPage());
  EXPECT_TRUE(page.contains(QStringLiteral("</b>gras</b> fermé avec un blanc.\r\n</div></div></body></html>")));

  QTest::keyClicks(memo, QStringLiteral(" Ajout."));
  QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(editor->Modified());
  EXPECT_TRUE(Stored(QStringLiteral("TextM"), QStringLiteral("essai"), 3).contains(QStringLiteral("Ajout.")));
  EXPECT_TRUE(HasUserText(DataModule().Connection(), QStringLiteral("essai"), 3));

  // The original text comes back: the user's row goes, the shipped wording is read again.
  QTest::mouseClick(editor->RestoreButton, Qt::LeftButton);
  EXPECT_FALSE(HasUserText(DataModule().Connection(), QStringLiteral("essai"), 3));
  EXPECT_EQ(Stored(QStringLiteral("TextM"), QStringLiteral("essai"), 3), kTexts[2].TextM);
  EXPECT_EQ(editor->CurrentText()->Values.value(QStringLiteral("TextM")).toString(), kTexts[2].TextM);

  // A text that would run script is previewed as a page takes it: its words, none of its script.
  memo->setPlainText(QStringLiteral("Mot <img src=x onerror=alert(1)><script>alert(2)</script><b onclick=alert(3)>gras</b>"));
  editor->ShowPreview(memo);
  const QString hostile = LoadFileToStr(editor->LastPreviewPage());
  EXPECT_TRUE(hostile.contains(QStringLiteral("Mot <b>gras</b>\r\n</div></div></body></html>"))) << qPrintable(hostile.right(200));
  EXPECT_FALSE(hostile.contains(QStringLiteral("alert")));
  editor->Cancel();
}

// The preview is one of the program's pages: it carries the policy and is held to it, so
// that a text no filter saw (a shipped one) would run nothing in it either. (The marks of a
// search, which the editor puts in, show under it: ResultOfAFileWhoseNameHolds...)
TEST_F(TextEditorTest, ThePreviewCarriesThePolicy) {
  SetLanguage(LangFrench);
  auto editor = Open();
  TBrowserPage* page = editor->EmbeddedWB1->Page();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const auto shown = page->RunScriptAndWait(QStringLiteral("!!document.querySelector('.text')"), 2000);
        return shown && shown->toBool();
      },
      60000));
  EXPECT_TRUE(CarriesThePolicy(page));
  EXPECT_TRUE(LoadFileToStr(editor->LastPreviewPage()).contains(QStringLiteral("<meta http-equiv=\"Content-Security-Policy\"")));
}

TEST_F(TextEditorTest, LeavingATextWritesItAndAFailedWriteKeepsTheEditInTheEditor) {
  SetLanguage(LangFrench);
  auto editor = Open();
  editor->DBMemo2->setPlainText(QStringLiteral("Nouveau texte pour elle."));
  QTest::mouseClick(editor->NavNext, Qt::LeftButton);
  EXPECT_EQ(editor->CurrentText()->Counter, 2);
  EXPECT_EQ(Stored(QStringLiteral("TextF"), QStringLiteral("essai"), 1), QStringLiteral("Nouveau texte pour elle."));

  // The user's database refuses the next write.
  ASSERT_TRUE(DataModule().Connection().ExecScript(QStringLiteral(
      "CREATE TRIGGER usertexts.refuse BEFORE INSERT ON UserTexts BEGIN SELECT RAISE(ABORT, 'disk full'); END;")));
  editor->DBMemo1->setPlainText(QStringLiteral("Texte perdu ?"));
  QTest::mouseClick(editor->NavNext, Qt::LeftButton);
  EXPECT_EQ(editor->CurrentText()->Counter, 2);
  EXPECT_TRUE(editor->Modified());
  EXPECT_EQ(editor->DBMemo1->toPlainText(), QStringLiteral("Texte perdu ?"));
  const auto& boxes = RecordingMessageBoxService()->requests;
  ASSERT_FALSE(boxes.empty());
  EXPECT_TRUE(boxes.back().message.contains(QStringLiteral("disk full"))) << qPrintable(boxes.back().message);
  EXPECT_EQ(Stored(QStringLiteral("TextM"), QStringLiteral("essai"), 2), kTexts[1].TextM);
  editor->Cancel();
}

TEST_F(TextEditorTest, ClosingRemovesOnlyThePreviewPagesOfThatEditor) {
  SetLanguage(LangFrench);
  auto first = Open();
  auto second = Open();
  const QStringList mine = first->PreviewPages(), others = second->PreviewPages();
  ASSERT_FALSE(mine.isEmpty());
  ASSERT_FALSE(others.isEmpty());
  for (const QString& page : mine + others) EXPECT_TRUE(QFile::exists(page)) << qPrintable(page);
  first.reset();
  for (const QString& page : mine) EXPECT_FALSE(QFile::exists(page)) << qPrintable(page);
  for (const QString& page : others) EXPECT_TRUE(QFile::exists(page)) << qPrintable(page);
}

// A text comes back as it was written. Texts put into the editor's memos and comment as a
// user types or pastes them and saved (Ctrl+S, or by going to the next text), then read in
// a new editor: each shows as written, is saved again byte for byte, and an edit of it keeps
// every other character (non-breaking blanks, the line ends a text brought from elsewhere
// wrote as "\r\n"). The texts try the markup filter (random markup from a fixed seed, the
// names a user's machine holds) and hold the user's own signs ('Il a dit "oui" > non',
// 'title="Tom & Jerry"', "2 < 3"): none of them comes back filtered.
TEST(TextEditorRoundTrip, ATextComesBackAsItWasWritten) {
  ASSERT_TRUE(InitDataPaths());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  constexpr int kRows = 24;
  std::vector<TFixtureText> shipped;
  for (int i = 1; i <= kRows; ++i)
    shipped.push_back({QStringLiteral("aller"), i, {}, {}, {}, QStringLiteral("Texte %1").arg(i),
                       QStringLiteral("Texte f %1").arg(i), QStringLiteral("Text %1").arg(i),
                       QStringLiteral("Text f %1").arg(i), QStringLiteral("Note %1").arg(i), QStringLiteral("Note e %1").arg(i)});
  ASSERT_FALSE(InstallTextsCopy(dir.path(), shipped).isEmpty());
  const QString list = dir.filePath(QStringLiteral("FilesInterps.txt"));
  ASSERT_TRUE(SaveStrToFile(list, QStringLiteral("Aller\u00A6aller\u00A61\u00A6Aller et retour")));
  auto previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  SetLanguage(LangFrench);

  // What a memo holds: paragraphs, so its line ends are "\n"; the rest as it comes.
  const auto typed = [](QString t) { return t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n'); };
  std::vector<QString> texts = {QStringLiteral("Il a dit \"oui\" > non"),
                                QStringLiteral("<a title=\"Tom & Jerry\">Tom &amp; Jerry</a>"),
                                QStringLiteral("2 < 3 et 5 > 4, &lt;b&gt; n'est pas <b>gras</b>"),
                                QStringLiteral("Le\u00A0Soleil\u00A0: «\u00A0oui\u00A0»\nligne\u2028suite\t<p align=center>x</p>"),
                                QStringLiteral("<script>alert(1)</script><img src=x onerror=alert(2)> <a href=\"../../x\">l</a>")};
  for (const QString& name : HostileNames()) texts.push_back(typed(name));
  TRandomMarkup random(0x1065u);
  while (int(texts.size()) < 2 * kRows) texts.push_back(typed(random.TypedText(16)));
  // The comments, shorter than the 255 characters their box takes.
  std::vector<QString> comments = {QStringLiteral("Tom & Jerry, \"oui\" > non")};
  while (int(comments.size()) < kRows) comments.push_back(typed(random.TypedText(4)).left(255));
  // Row i: its masculine text, feminine text and comment.
  const auto text = [&](int row, int column) {
    return column == 2 ? comments[size_t(row)] : texts[size_t(2 * row + column)];
  };
  const auto stored = [](int counter, const char* column) {
    SqlQuery q(DataModule().Connection());
    EXPECT_TRUE(q.Prepare(QStringLiteral("SELECT %1 FROM usertexts.UserTexts WHERE filename = 'aller' AND compteur = ?1")
                              .arg(QLatin1String(column))));
    q.Bind(1, counter);
    return q.Open() && !q.Eof() ? q.FieldText(0) : QStringLiteral("<none>");
  };
  const auto memoText = [](QPlainTextEdit* memo) {
    return memo->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
  };

  {
    TChangeText editor(nullptr, list);
    editor.show();
    ASSERT_EQ(editor.RecordCount(), kRows);
    for (int row = 0; row < kRows; ++row) {
      ASSERT_TRUE(editor.MoveTo(row));
      editor.DBMemo1->setPlainText(text(row, 0));
      editor.DBMemo2->setPlainText(text(row, 1));
      editor.DBMemo3->setText(text(row, 2));
      QTest::keyClicks(editor.DBMemo3, QStringLiteral("!"));
      QTest::keyClick(editor.DBMemo3, Qt::Key_Backspace);
      if (row % 2) QTest::keyClick(editor.DBMemo1, Qt::Key_S, Qt::ControlModifier);  // else written on leaving
    }
    ASSERT_TRUE(editor.MoveTo(0));
    EXPECT_FALSE(editor.Modified());
  }
  for (int row = 0; row < kRows; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(stored(row + 1, "TextM").toStdString(), text(row, 0).toStdString());
    EXPECT_EQ(stored(row + 1, "TextF").toStdString(), text(row, 1).toStdString());
    EXPECT_EQ(stored(row + 1, "Comment").toStdString(), text(row, 2).toStdString());
  }
  // Texts written by another road (an import, another tool): with Windows line ends; with
  // line ends of every kind, which a memo shows as one; a comment longer than its box.
  const QString crlf = QStringLiteral("Premi\u00E8re ligne\r\n<b>gras</b> & \"cit\u00E9\"\r\n\r\nfin\u00A0!");
  const QString mixed = QStringLiteral("un\rdeux\r\ntrois\nquatre\u2029cinq");
  const QString longComment = QStringLiteral("Une note de plus de deux cent cinquante-cinq signes. ").repeated(6);
  QString error;
  ASSERT_TRUE(WriteUserText(DataModule().Connection(), QStringLiteral("aller"), kRows,
                            {{QStringLiteral("TextF"), crlf}, {QStringLiteral("TextM"), mixed},
                             {QStringLiteral("Comment"), longComment}},
                            &error))
      << error.toStdString();
  const auto written = [&](int row, int column) {
    if (row != kRows - 1) return text(row, column);
    return column == 0 ? mixed : column == 1 ? crlf : longComment;
  };

  {
    // Read back in a new editor, saved again as shown, then edited.
    TChangeText editor(nullptr, list);
    editor.show();
    for (int row = 0; row < kRows; ++row) {
      SCOPED_TRACE(row);
      ASSERT_TRUE(editor.MoveTo(row));
      // Shown as written, but for what a memo or a comment's box cannot hold.
      EXPECT_EQ(memoText(editor.DBMemo1).toStdString(), typed(written(row, 0)).replace(QChar::ParagraphSeparator, u'\n').toStdString());
      EXPECT_EQ(memoText(editor.DBMemo2).toStdString(), typed(written(row, 1)).toStdString());
      EXPECT_EQ(editor.DBMemo3->text().toStdString(), written(row, 2).left(255).toStdString());
      QTest::keyClicks(editor.DBMemo2, QStringLiteral("!"));
      QTest::keyClick(editor.DBMemo2, Qt::Key_Backspace);
      EXPECT_TRUE(editor.Modified());
      QTest::keyClick(editor.DBMemo2, Qt::Key_S, Qt::ControlModifier);
    }
    for (int row = 0; row < kRows; ++row) {
      SCOPED_TRACE(row);
      for (int column = 0; column < 3; ++column)
        EXPECT_EQ(stored(row + 1, column == 0 ? "TextM" : column == 1 ? "TextF" : "Comment").toStdString(),
                  written(row, column).toStdString());
    }
    // An edit at the end of the text brought from elsewhere: its line ends and its
    // non-breaking blank stay as they were written.
    ASSERT_TRUE(editor.MoveTo(kRows - 1));
    editor.DBMemo2->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor.DBMemo2, QStringLiteral(" Ajout."));
    QTest::keyClick(editor.DBMemo2, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(stored(kRows, "TextF").toStdString(), (crlf + QStringLiteral(" Ajout.")).toStdString());
    EXPECT_EQ(stored(kRows, "TextM").toStdString(), mixed.toStdString());
    EXPECT_EQ(stored(kRows, "Comment").toStdString(), longComment.toStdString());
  }
  for (const auto& request : RecordingMessageBoxService()->requests) ADD_FAILURE() << request.message.toStdString();
  InstallMessageBoxService(std::move(previous));
  InstallDataModule(nullptr);
}

}  // namespace
