// The import dialog as a user meets it, offscreen: no database found, a file that is not a
// Jet database, the check list and its two buttons, the question answered no or yes.
#include "foundation/DataModule.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/UserTexts.h"
#include "platform/MdbTables.h"
#include "texts/gui/ImportText.h"

#include "../shared/jet4_writer.h"
#include "../shared/modal_answer.h"
#include "../shared/texts_db_copy.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTimer>
#include <csignal>
#include <cerrno>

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
  // Lets the dialog's events run until its file is read or refused.
  static bool WaitRead(const TDlgImportText& d) { return QTest::qWaitFor([&] { return !d.Reading(); }, 60000); }
  QTemporaryDir dir;
  std::unique_ptr<TMessageBoxService> previous;
};

TEST_F(ImportTextDialogTest, WithoutADatabaseEverythingIsDisabledAndSaysSo) {
  const QString notJet = dir.filePath(QStringLiteral("myrel.mdb"));
  ASSERT_TRUE(SaveStrToFile(notJet, QStringLiteral("not a database at all")));
  for (const QString& path : {dir.filePath(QStringLiteral("missing.mdb")), notJet}) {
    TDlgImportText dialog(nullptr, path);
    ASSERT_TRUE(WaitRead(dialog));
    EXPECT_FALSE(dialog.Button1->isEnabled());
    EXPECT_FALSE(dialog.CheckListBox1->isEnabled());
    EXPECT_EQ(dialog.CheckListBox1->count(), 0);
    // A missing file as the earlier program said it; a file there that cannot be read, named.
    if (path == notJet) {
      EXPECT_EQ(dialog.Edit1->text(),
                QStringLiteral("Impossible d'importer ") + notJet + " : ce n'est pas une base de données Access");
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
  ASSERT_TRUE(WaitRead(dialog));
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
  ASSERT_TRUE(WaitRead(opened));
  EXPECT_FALSE(opened.Button1->isEnabled());
  EXPECT_EQ(opened.CheckListBox1->count(), 0);
  EXPECT_EQ(opened.Edit1->text(), QStringLiteral("Impossible d'importer %1 : il est abîmé : sa lecture s'est arrêtée dessus")
                                      .arg(QDir::toNativeSeparators(path)));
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

// A file whose reading does not end (a reader that sleeps ten minutes): chosen with
// "Parcourir…", it is read while the dialog's events go on (a timer of the test ticks
// through the reading), the dialog shows that it reads and offers to stop; "Arrêter la
// lecture" ends the reader at once and says so, and the dialog can browse again.
TEST_F(ImportTextDialogTest, WhileAFileIsReadTheDialogAnswersAndItsStopStopsTheReader) {
  const QString reader = dir.filePath(QStringLiteral("lecteur-bloque.sh"));
  {
    QFile script(reader);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho $$ > '%1/lecteur.pid'\nexec sleep 600\n").arg(dir.path()).toUtf8());
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  const QString path = dir.filePath(QStringLiteral("myrel.mdb"));
  ASSERT_TRUE(jet4::WriteDatabase(path, QStringLiteral("interpretations"), {{"filename", jet4::TColumnKind::Text}},
                                  {{"anciens"}}));
  qputenv("MYREL_JET_READER", reader.toLocal8Bit());
  SetMdbReadTimeLimit(60000);
  struct Restore {
    ~Restore() {
      SetMdbReadTimeLimit(30000);
      qunsetenv("MYREL_JET_READER");
    }
  } restore;

  TDlgImportText dialog(nullptr);
  dialog.show();
  QSignalSpy read(&dialog, &TDlgImportText::sourceRead);
  int ticksWhileReading = 0;
  bool shown = true;
  QElapsedTimer sinceStop;
  QTimer ticks;
  ticks.setInterval(10);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    if (!dialog.Reading()) return;
    ++ticksWhileReading;
    shown = shown && dialog.Animate1->isVisible() && dialog.StopButton->isVisible() &&
            dialog.StopButton->isEnabled() && !dialog.BrowseButton->isEnabled() && !dialog.Button1->isEnabled() &&
            dialog.Edit1->text() == QStringLiteral("Lecture de %1… 0 lignes lues").arg(path);
    if (ticksWhileReading == 20) {
      sinceStop.start();
      QTest::mouseClick(dialog.StopButton, Qt::LeftButton);
    }
  });
  ticks.start();
  AnswerModal<QFileDialog>([&](QFileDialog* files) { TypePathAndAccept(files, path); }, 1000);
  QTest::mouseClick(dialog.BrowseButton, Qt::LeftButton);
  ASSERT_TRUE(read.count() > 0 || read.wait(60000));
  ticks.stop();
  EXPECT_GE(ticksWhileReading, 20) << "the dialog's events stood still while it read";
  EXPECT_TRUE(shown);
  ASSERT_TRUE(sinceStop.isValid());
  // Killing the reader takes a moment; 10 s is far below its sleep.
  EXPECT_LT(sinceStop.elapsed(), 10000);
  EXPECT_FALSE(read.first().first().toBool());
  EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("Impossible d'importer %1 : sa lecture a été arrêtée").arg(path));
  EXPECT_FALSE(dialog.StopButton->isVisible());
  EXPECT_TRUE(dialog.BrowseButton->isEnabled());
  QFile pidFile(dir.filePath(QStringLiteral("lecteur.pid")));
  ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
  const pid_t pid = pid_t(pidFile.readAll().trimmed().toInt());
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(::kill(pid, SIGKILL) == -1 && errno == ESRCH) << "the reader was left running";
}

// A file whose page lists its row over and over (written by the suite's writer): the
// reading stops at the file's bound and the dialog refuses it by name, in the edition's
// words, importing nothing.
TEST_F(ImportTextDialogTest, AFileListingItsRowsOverAndOverIsRefusedByName) {
  const QString path = dir.filePath(QStringLiteral("repetee.mdb"));
  std::vector<jet4::TRow> rows;
  for (int n = 1; n <= 256; ++n) rows.push_back({QStringLiteral("anciens"), n, "", "", "", QString(1000, QChar(u'é')), ""});
  ASSERT_TRUE(jet4::WriteDatabase(
      path, QStringLiteral("interpretations"),
      {{"filename", jet4::TColumnKind::Text}, {"compteur", jet4::TColumnKind::Long}, {"I1", jet4::TColumnKind::Text},
       {"I2", jet4::TColumnKind::Text}, {"I3", jet4::TColumnKind::Text}, {"TextM", jet4::TColumnKind::Memo},
       {"TextF", jet4::TColumnKind::Memo}},
      rows, 400));
  const int megabytes = int((MdbReplyBound(QFileInfo(path).size()) + (1 << 20) - 1) >> 20);
  TDlgImportText dialog(nullptr, path);
  dialog.show();
  ASSERT_TRUE(WaitRead(dialog));
  EXPECT_EQ(dialog.Edit1->text(),
            QStringLiteral("Impossible d'importer %1 : il est abîmé : sa lecture donne plus de %2 Mo, plus qu'un "
                           "fichier de cette taille n'en peut tenir")
                .arg(path)
                .arg(megabytes));
  EXPECT_EQ(dialog.CheckListBox1->count(), 0);
  EXPECT_FALSE(dialog.Button1->isEnabled());
}

// Every reason a Jet file is refused for is a text of each edition, with what it names.
TEST_F(ImportTextDialogTest, EveryReasonIsWordedInEachEdition) {
  struct Case {
    TMdbFailure kind;
    const char* french;
    const char* english;
  };
  const Case cases[] = {
      {TMdbFailure::NoFile, "le fichier n'existe pas", "the file does not exist"},
      {TMdbFailure::NotJet, "ce n'est pas une base de données Access", "it is not an Access database"},
      {TMdbFailure::Catalogue, "son catalogue ne peut pas être lu", "its catalogue cannot be read"},
      {TMdbFailure::NoTable, "il n'a pas de table « textes »", "it has no table “textes”"},
      {TMdbFailure::Table, "la définition de sa table « textes » ne peut pas être lue",
       "the definition of its table “textes” cannot be read"},
      {TMdbFailure::Columns, "les colonnes de sa table « textes » ne peuvent pas être lues",
       "the columns of its table “textes” cannot be read"},
      {TMdbFailure::TooLarge, "il est abîmé : sa lecture donne plus de 3 Mo, plus qu'un fichier de cette taille n'en peut tenir",
       "it is damaged: reading it gives more than 3 MB, more than a file of its size can hold"},
      {TMdbFailure::ReaderMissing, "le lecteur de bases Access /opt/lecteur ne peut pas être lancé",
       "the Access database reader /opt/lecteur cannot be started"},
      {TMdbFailure::TimeLimit, "il est abîmé : sa lecture n'a pas fini en 30 s",
       "it is damaged: its reading did not end within 30 s"},
      {TMdbFailure::Broken, "il est abîmé : sa lecture s'est arrêtée dessus", "it is damaged: its reading stopped on it"},
      {TMdbFailure::RowShape, "il est abîmé : une ligne de sa table « textes » ne correspond pas à ses colonnes",
       "it is damaged: a row of its table “textes” does not match its columns"},
      {TMdbFailure::Stopped, "sa lecture a été arrêtée", "its reading was stopped"},
  };
  ASSERT_EQ(std::size(cases), size_t(TMdbFailure::Stopped));
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    const TMdbError error{c.kind, QStringLiteral("/x/myrel.mdb"), QStringLiteral("textes"), QStringLiteral("/opt/lecteur"),
                          30, (qint64(5) << 19)};
    SetLanguage(LangFrench);
    EXPECT_EQ(MdbErrorText(error), QString::fromUtf8(c.french));
    SetLanguage(LangEnglish);
    EXPECT_EQ(MdbErrorText(error), QString::fromUtf8(c.english));
  }
  SetLanguage(LangFrench);
}

}  // namespace
