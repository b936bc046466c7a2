// The import dialog as a user meets it, offscreen: no database found, a file that is not a
// Jet database, the check list and its two buttons, the question answered no or yes.
#include "foundation/DataModule.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/UserTexts.h"
#include "texts/gui/ImportText.h"

#include "../shared/jet4_writer.h"
#include "../shared/texts_db_copy.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ImportTextDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(dir.isValid());
    SetLanguage(LangFrench);
    ASSERT_FALSE(InstallTextsCopy(dir.path(), {{"anciens", 1, "Soleil", "", "", "livré", "", "shipped"},
                                               {"autres", 1, "Lune", "", "", "livré", "", "shipped"}})
                     .isEmpty());
    previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  }
  void TearDown() override {
    InstallMessageBoxService(std::move(previous));
    InstallDataModule(nullptr);
  }
  static QStringList Checked(const TDlgImportText& d) { return d.TickedFiles(); }
  QTemporaryDir dir;
  std::unique_ptr<TMessageBoxService> previous;
};

TEST_F(ImportTextDialogTest, WithoutADatabaseEverythingIsDisabledAndSaysSo) {
  const QString notJet = dir.filePath(QStringLiteral("myrel.mdb"));
  ASSERT_TRUE(SaveStrToFile(notJet, QStringLiteral("not a database at all")));
  for (const QString& path : {dir.filePath(QStringLiteral("missing.mdb")), notJet}) {
    TDlgImportText dialog(nullptr, path);
    EXPECT_FALSE(dialog.Button1->isEnabled());
    EXPECT_FALSE(dialog.CheckListBox1->isEnabled());
    EXPECT_EQ(dialog.CheckListBox1->count(), 0);
    // A missing file as the earlier program said it; a file there that cannot be read, named.
    if (path == notJet) {
      EXPECT_TRUE(dialog.Edit1->text().startsWith(QStringLiteral("Impossible d'importer ") + notJet + " : "))
          << dialog.Edit1->text().toStdString();
    } else {
      EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("Impossible d'importer. Fichier non trouvé ou inexistant"));
    }
    EXPECT_TRUE(dialog.BrowseButton->isEnabled());
  }
}

TEST_F(ImportTextDialogTest, TicksAndTheQuestion) {
  TDlgImportText dialog(nullptr, dir.filePath(QStringLiteral("missing.mdb")));
  dialog.ShowRows(QStringLiteral("/media/usb/datamyrel/ADO/myrel.mdb"),
                  {{"anciens", 1, "Soleil", "", "", "Mon soleil", "Mon soleil à elle"},
                   {"autres ", 1, "Lune", "", "", "Ma lune", ""},
                   {"anciens", 2, "Pluton", "", "", "x", ""}});
  dialog.show();
  EXPECT_TRUE(dialog.Button1->isEnabled());
  ASSERT_EQ(dialog.CheckListBox1->count(), 2);
  QTest::mouseClick(dialog.Button3, Qt::LeftButton);
  EXPECT_EQ(Checked(dialog), (QStringList{"anciens", "autres"}));
  QTest::mouseClick(dialog.Button4, Qt::LeftButton);
  EXPECT_TRUE(Checked(dialog).isEmpty());
  dialog.CheckListBox1->item(0)->setCheckState(Qt::Checked);

  // "No": neither the report nor the texts change.
  dialog.Memo1->setPlainText(QStringLiteral("earlier report"));
  RecordingMessageBoxService()->questionAnswer = mrNo;
  QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  ASSERT_EQ(RecordingMessageBoxService()->requests.size(), 1u);
  EXPECT_EQ(RecordingMessageBoxService()->requests[0].message,
            QStringLiteral("Attention, les textes actuels sélectionnés seront remplacés. Continuer ?"));
  EXPECT_EQ(dialog.Memo1->toPlainText(), QStringLiteral("earlier report"));
  EXPECT_FALSE(HasUserText(DataModule().Connection(), QStringLiteral("anciens"), 1));

  // "Yes": the ticked file only.
  RecordingMessageBoxService()->questionAnswer = mrYes;
  QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  EXPECT_EQ(dialog.Memo1->toPlainText(), QStringLiteral("Pas trouvé anciens Pluton \n"
                                                        "1 enregistrements importés à partir de \"anciens\""));
  EXPECT_TRUE(HasUserText(DataModule().Connection(), QStringLiteral("anciens"), 1));
  EXPECT_FALSE(HasUserText(DataModule().Connection(), QStringLiteral("autres"), 1));
}

TEST_F(ImportTextDialogTest, ThePreviousVersionsDatabaseIsReadAndItsTickedFileImported) {
  // A Jet 4 file as the previous version left it: padded keys, one row without a match.
  const QString path = dir.filePath(QStringLiteral("myrel.mdb"));
  ASSERT_TRUE(jet4::WriteDatabase(
      path, QStringLiteral("interpretations"),
      {{"filename", jet4::TColumnKind::Text}, {"compteur", jet4::TColumnKind::Long}, {"I1", jet4::TColumnKind::Text},
       {"I2", jet4::TColumnKind::Text}, {"I3", jet4::TColumnKind::Text}, {"TextM", jet4::TColumnKind::Memo},
       {"TextF", jet4::TColumnKind::Memo}},
      {{"anciens ", 7, "Soleil ", "", "", "Mon soleil d'avant", "Son soleil d'avant"},
       {"autres", 1, "Lune", QVariant(), QVariant(), "Ma lune d'avant", QVariant()},
       {"anciens", 8, "Pluton", "", "", "x", ""}}));
  TDlgImportText dialog(nullptr, path);
  dialog.show();
  EXPECT_EQ(dialog.Edit1->text(), path);
  ASSERT_EQ(dialog.CheckListBox1->count(), 2);
  EXPECT_TRUE(dialog.Button1->isEnabled());
  QTest::mouseClick(dialog.Button4, Qt::LeftButton);
  dialog.CheckListBox1->item(0)->setCheckState(Qt::Checked);
  ASSERT_EQ(Checked(dialog), QStringList{QStringLiteral("anciens")});
  RecordingMessageBoxService()->questionAnswer = mrYes;
  QTest::mouseClick(dialog.Button1, Qt::LeftButton);
  EXPECT_EQ(dialog.Memo1->toPlainText(), QStringLiteral("Pas trouvé anciens Pluton \n"
                                                        "1 enregistrements importés à partir de \"anciens\""));
  SqlDatabase& db = DataModule().Connection();
  EXPECT_TRUE(HasUserText(db, QStringLiteral("anciens"), 1));
  EXPECT_FALSE(HasUserText(db, QStringLiteral("autres"), 1));
  SqlQuery q(db);
  ASSERT_TRUE(q.Prepare(QStringLiteral("SELECT TextM, TextF FROM Interpretations WHERE filename = 'anciens' AND compteur = 1")));
  ASSERT_TRUE(q.Open() && !q.Eof());
  EXPECT_EQ(q.FieldText(0), QStringLiteral("Mon soleil d'avant"));
  EXPECT_EQ(q.FieldText(1), QStringLiteral("Son soleil d'avant"));
}


// The previous version's database damaged where libmdb crashes (its table's usage map
// pointing to no row): the dialog opened on it says which file it cannot read, imports
// nothing, and the program goes on. Without a file given, the dialog opens nothing, even
// with that file where it would be found; it is looked for when the user asks.
TEST_F(ImportTextDialogTest, ADamagedDatabaseIsRefusedWithItsNameAndNothingIsOpenedUnasked) {
  const QString home = dir.filePath(QStringLiteral("maison"));
  ASSERT_TRUE(QDir().mkpath(home + "/datamyrel/ADO"));
  const QString path = home + "/datamyrel/ADO/myrel.mdb";
  ASSERT_TRUE(jet4::WriteDatabase(path, QStringLiteral("interpretations"),
                                  {{"filename", jet4::TColumnKind::Text}, {"compteur", jet4::TColumnKind::Long},
                                   {"TextM", jet4::TColumnKind::Memo}},
                                  {{"anciens", 1, "Mon soleil"}}));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // The table's usage map: page 1, row 200 (there are four).
    jet4::detail::Put32(bytes, 4 * 4096 + 55, (1u << 8) | 200u);
    ASSERT_TRUE(f.seek(0));
    f.write(bytes);
  }
  TDlgImportText opened(nullptr, path);
  EXPECT_FALSE(opened.Button1->isEnabled());
  EXPECT_EQ(opened.CheckListBox1->count(), 0);
  EXPECT_TRUE(opened.Edit1->text().contains(QDir::toNativeSeparators(path))) << qPrintable(opened.Edit1->text());
  EXPECT_FALSE(HasUserText(DataModule().Connection(), QStringLiteral("anciens"), 1));

  const QByteArray keptHome = qgetenv("HOME");
  qputenv("HOME", home.toLocal8Bit());
  ASSERT_EQ(FindPreviousVersionDatabase(), path);
  TDlgImportText unasked(nullptr);
  qputenv("HOME", keptHome);
  EXPECT_EQ(unasked.Edit1->text(), QStringLiteral("Choisissez la base de données de la version précédente avec « Parcourir… »"));
  EXPECT_EQ(unasked.CheckListBox1->count(), 0);
  EXPECT_FALSE(unasked.Button1->isEnabled());
  EXPECT_TRUE(unasked.BrowseButton->isEnabled());
}

}  // namespace
