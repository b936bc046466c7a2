// The user's own interpretation texts: kept in a database of their own, laid over the
// shipped texts for every reader, kept when the program's database is built anew, and
// taken away by "restore".
#include "analysis/Analyse.h"
#include "chart/AstroEvent.h"
#include "foundation/DataModule.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/UserTexts.h"
#include "platform/SqlDatabase.h"
#include "texts/InterpBase.h"
#include "texts/InterpPersonnalite.h"
#include "texts/TextServices.h"

#include "../shared/damaged_database.h"
#include "../shared/test_charts.h"
#include "../shared/test_pages.h"
#include "../shared/texts_db_copy.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class UserTextsTest : public TPlacidusDatabaseTest {
protected:
  TPageFilesLock pages;
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    copy = InstallTextsCopy(dir.path(), {});
    ASSERT_FALSE(copy.isEmpty());
    ASSERT_EQ(DataModule().UserTextsPath(), dir.filePath(UserTextsFileName()));
    InstallChartAnalysis();
    InstallTextServices();
    InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    SetLanguage(LangFrench);
    NewFileToSendName();
    chart = std::make_unique<TAstroEvent>();
    chart->Chart.Names[D_nom] = QStringLiteral("Isabelle Martin");
    chart->Chart.Sex = 1;
    ComputeParisChart2000(*chart);
  }
  void TearDown() override {
    InstallMessageBoxService(nullptr);
    InstallDataModule(nullptr);
    SetLanguage(LangFrench);
    TPlacidusDatabaseTest::TearDown();
  }
  void Reopen() {
    InstallDataModule(nullptr);
    auto module = std::make_unique<TDataModuleBase>();
    ASSERT_TRUE(module->OpenDatabase(copy));
    ASSERT_EQ(module->UserTextsPath(), dir.filePath(UserTextsFileName()));
    InstallDataModule(std::move(module));
  }
  // The next start, whatever the user's texts file holds.
  void Reopen2() {
    InstallDataModule(nullptr);
    auto module = std::make_unique<TDataModuleBase>();
    ASSERT_TRUE(module->OpenDatabase(copy));
    InstallDataModule(std::move(module));
  }
  SqlDatabase& Db() { return DataModule().Connection(); }
  int CounterOf(const QString& source, const QString& i1) {
    SqlQuery q(Db());
    EXPECT_TRUE(q.Prepare(QStringLiteral("SELECT compteur FROM main.Interpretations WHERE filename = ?1 AND I1 = ?2")));
    q.Bind(1, source);
    q.Bind(2, i1);
    EXPECT_TRUE(q.Open() && !q.Eof());
    return q.Field(0).toInt();
  }
  QString PortraitPage() {
    TAnalyse analyse;
    analyse.Event = chart.get();
    analyse.Build();
    QString path;
    {
      TInterpPersonnaliteTropique writer(*chart, false, QString());
      path = writer.OutputPath;
    }
    return ReadTextFile(path).value_or(QString());
  }

  QTemporaryDir dir;
  QString copy;
  std::unique_ptr<TAstroEvent> chart;
};

// The portrait's introduction rewritten for a woman: the next page shows it, a database
// built anew from the sources by the build's own compiler still shows it, and "restore"
// brings back the shipped wording.
TEST_F(UserTextsTest, EditShownByTheNextPortraitKeptAcrossARebuildAndRestored) {
  const QString source = QStringLiteral("divers");
  const int counter = CounterOf(source, QStringLiteral("Intro"));
  const QString shipped = ShippedText(Db(), source, counter).value(QStringLiteral("TextF")).toString();
  ASSERT_FALSE(shipped.isEmpty());
  const QString mine = QStringLiteral("Mon introduction pour %s, reecrite par l'astrologue.");
  const QString shown = QStringLiteral("Mon introduction pour Isabelle, reecrite par l");
  EXPECT_FALSE(PortraitPage().contains(shown));

  QString error;
  ASSERT_TRUE(WriteUserText(Db(), source, counter, {{QStringLiteral("TextF"), mine}}, &error)) << qPrintable(error);
  EXPECT_TRUE(PortraitPage().contains(shown));

  // The program's database built anew, as the build target builds it, in place of the old one.
  InstallDataModule(nullptr);
  QProcess build;
  build.start(QStringLiteral(MYREL_DBBUILD),
              {QStringLiteral("--source"), QStringLiteral(MYREL_DB_SOURCES), QStringLiteral("--out"), copy});
  ASSERT_TRUE(build.waitForFinished(600000));
  ASSERT_EQ(build.exitCode(), 0) << build.readAllStandardError().constData();
  Reopen();
  EXPECT_TRUE(PortraitPage().contains(shown));
  EXPECT_EQ(ShippedText(Db(), source, counter).value(QStringLiteral("TextF")).toString(), shipped);

  ASSERT_TRUE(RestoreShippedText(Db(), source, counter, &error)) << qPrintable(error);
  EXPECT_FALSE(HasUserText(Db(), source, counter));
  EXPECT_FALSE(PortraitPage().contains(shown));
  EXPECT_EQ(QueryInterpretationText(source, QStringLiteral("Intro"), {}, {}, -1, 0, QString(), false).trimmed(),
            shipped.trimmed());
}

// Only what differs from the shipped text is kept; a text that comes back to the shipped
// wording leaves no user row; a text that does not exist is refused and nothing is written.
TEST_F(UserTextsTest, KeepsOnlyWhatDiffersFromTheShippedText) {
  const QString source = QStringLiteral("divers");
  const int counter = CounterOf(source, QStringLiteral("Intro"));
  const QVariantMap shipped = ShippedText(Db(), source, counter);
  QString error;
  ASSERT_TRUE(WriteUserText(Db(), source, counter,
                            {{QStringLiteral("TextME"), QStringLiteral("Mine")},
                             {QStringLiteral("CommentE"), QStringLiteral("my note")},
                             {QStringLiteral("TextM"), shipped.value(QStringLiteral("TextM"))}},
                            &error))
      << qPrintable(error);
  SqlQuery q(Db());
  ASSERT_TRUE(q.Prepare(QStringLiteral("SELECT TextM, TextME, CommentE FROM usertexts.UserTexts")));
  ASSERT_TRUE(q.Open() && !q.Eof());
  EXPECT_TRUE(q.FieldIsNull(0));
  EXPECT_EQ(q.FieldText(1), QStringLiteral("Mine"));
  EXPECT_EQ(q.FieldText(2), QStringLiteral("my note"));
  q.Close();
  // Read through the table's name, the user's wording, the other columns as shipped.
  ASSERT_TRUE(q.Prepare(QStringLiteral("SELECT TextME, TextM, I1 FROM Interpretations WHERE filename = 'DIVERS' AND "
                                       "compteur = ?1")));
  q.Bind(1, counter);
  ASSERT_TRUE(q.Open() && !q.Eof());
  EXPECT_EQ(q.FieldText(0), QStringLiteral("Mine"));
  EXPECT_EQ(q.FieldText(1), shipped.value(QStringLiteral("TextM")).toString());
  EXPECT_EQ(q.FieldText(2), QStringLiteral("Intro"));
  q.Close();
  // A later write of one column keeps the others; writing them back as shipped drops the row.
  ASSERT_TRUE(WriteUserText(Db(), source, counter, {{QStringLiteral("TextME"), shipped.value("TextME")}}, &error));
  EXPECT_TRUE(HasUserText(Db(), source, counter));
  ASSERT_TRUE(WriteUserText(Db(), source, counter, {{QStringLiteral("CommentE"), shipped.value("CommentE")}}, &error));
  EXPECT_FALSE(HasUserText(Db(), source, counter));

  EXPECT_FALSE(WriteUserText(Db(), source, 99999, {{QStringLiteral("TextM"), QStringLiteral("x")}}, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(HasUserText(Db(), source, 99999));
}


// The user's texts file found unusable at start (cut, zeroed, a page overwritten where the
// schema still reads, empty, of another shape, another program's database): it is neither laid over the texts nor written, the pages show
// the shipped texts, one question names it; "no" leaves it where it is, untouched; "yes"
// puts it aside under another name, its bytes untouched, and starts a fresh one. Before, a
// damaged file was dropped or attached in silence (the portrait lost most of its text) and a
// foreign database was written into.
TEST_F(UserTextsTest, AnUnusableTextsFileIsSaidOnceKeptAsItIsAndPutAsideOnlyWhenTheUserAgrees) {
  const QString path = dir.filePath(UserTextsFileName());
  const QString source = QStringLiteral("divers");
  const int counter = CounterOf(source, QStringLiteral("Intro"));
  QString error;
  ASSERT_TRUE(WriteUserText(Db(), source, counter, {{QStringLiteral("TextF"), QStringLiteral("Mon texte personnel.")}},
                            &error))
      << qPrintable(error);
  // Texts enough that the file spans many pages.
  std::vector<std::pair<QString, int>> keys;
  {
    SqlQuery q(Db());
    ASSERT_TRUE(q.Prepare(QStringLiteral("SELECT filename, compteur FROM main.Interpretations WHERE filename <> 'divers' "
                                         "ORDER BY rowid LIMIT 300")) &&
                q.Open());
    for (; !q.Eof(); q.Next()) keys.emplace_back(q.FieldText(0), q.Field(1).toInt());
  }
  ASSERT_EQ(keys.size(), 300u);
  for (size_t n = 0; n < keys.size(); ++n)
    ASSERT_TRUE(WriteUserText(Db(), keys[n].first, keys[n].second,
                              {{QStringLiteral("TextM"), QString(400, QChar(u'a' + int(n % 26)))}}, &error))
        << qPrintable(error);
  const QString portraitWithMine = PortraitPage();
  ASSERT_TRUE(portraitWithMine.contains(QStringLiteral("Mon texte personnel.")));
  InstallDataModule(nullptr);
  QFile sound(path);
  ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
  const QByteArray soundBytes = sound.readAll();
  sound.close();
  ASSERT_GT(soundBytes.size(), 8192);

  auto makeDatabase = [](const QString& script) {
    QTemporaryDir other;
    const QString file = other.filePath("x.db");
    {
      SqlDatabase db;
      EXPECT_TRUE(db.Open(file, SqlDatabase::Mode::Create) && db.ExecScript(script));
    }
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  };
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"cut in half", soundBytes.left(soundBytes.size() / 2)},
      // The schema reads; a table page or an index page does not.
      {"a table page overwritten", damaged_database::WithPageOverwritten(soundBytes, damaged_database::TPage::TableLeaf)},
      {"an index page overwritten", damaged_database::WithPageOverwritten(soundBytes, damaged_database::TPage::IndexLeaf)},
      {"zeroed", QByteArray(soundBytes.size(), '\0')},
      {"empty", QByteArray()},
      {"another shape", makeDatabase("CREATE TABLE UserTexts (filename TEXT, compteur INTEGER, Texte TEXT);")},
      {"another program's", makeDatabase("CREATE TABLE Photos (nom TEXT, image BLOB);"
                                         "INSERT INTO Photos VALUES ('chat', x'00');")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallDataModule(nullptr);
    for (const QString& name : QDir(dir.path()).entryList({UserTextsFileName() + "*"}, QDir::Files))
      QFile::remove(dir.filePath(name));
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.bytes);
    }
    auto fileBytes = [&](const QString& file) {
      QFile f(file);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    auto module = std::make_unique<TDataModuleBase>();
    ASSERT_TRUE(module->OpenDatabase(copy));
    EXPECT_TRUE(module->UserTextsPath().isEmpty());
    ASSERT_TRUE(module->UserTextsProblem().has_value());
    EXPECT_EQ(module->UserTextsProblem()->Path, path);
    if (QByteArray(c.name).contains("overwritten"))
      { EXPECT_EQ(module->UserTextsProblem()->Check.What, TDatabaseCheck::Problem::Damaged); }
    InstallDataModule(std::move(module));
    // The pages show the shipped texts; the file is as it was.
    const QString portrait = PortraitPage();
    EXPECT_FALSE(portrait.contains(QStringLiteral("Mon texte personnel.")));
    EXPECT_GT(portrait.size(), portraitWithMine.size() / 2);
    EXPECT_FALSE(WriteUserText(Db(), source, counter, {{QStringLiteral("TextF"), QStringLiteral("x")}}));
    // Nor can it be laid over the texts by another road.
    EXPECT_FALSE(AttachUserTexts(Db(), path, CheckUserTextsDatabase(path)));
    EXPECT_EQ(fileBytes(path), c.bytes);

    // One question naming the file; "no" changes nothing, and it is not asked again.
    RecordingMessageBoxService()->requests.clear();
    RecordingMessageBoxService()->questionAnswer = mrNo;
    EXPECT_TRUE(OfferFreshUserTexts());
    EXPECT_FALSE(OfferFreshUserTexts());
    ASSERT_EQ(RecordingMessageBoxService()->requests.size(), 1u);
    EXPECT_TRUE(RecordingMessageBoxService()->requests[0].message.contains(QDir::toNativeSeparators(path)))
        << qPrintable(RecordingMessageBoxService()->requests[0].message);
    EXPECT_EQ(fileBytes(path), c.bytes);
    EXPECT_EQ(QDir(dir.path()).entryList({UserTextsFileName() + "*"}, QDir::Files), QStringList{UserTextsFileName()});

    // At the next start, "yes": the file aside, untouched; a fresh one in use.
    Reopen2();
    RecordingMessageBoxService()->requests.clear();
    RecordingMessageBoxService()->questionAnswer = mrYes;
    EXPECT_TRUE(OfferFreshUserTexts());
    EXPECT_EQ(RecordingMessageBoxService()->requests.size(), 1u);
    const QStringList aside = QDir(dir.path()).entryList({UserTextsFileName() + ".unusable-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(fileBytes(dir.filePath(aside[0])), c.bytes);
    EXPECT_EQ(DataModule().UserTextsPath(), path);
    EXPECT_TRUE(WriteUserText(Db(), source, counter, {{QStringLiteral("TextF"), QStringLiteral("Nouveau texte.")}},
                              &error))
        << qPrintable(error);
    EXPECT_TRUE(PortraitPage().contains(QStringLiteral("Nouveau texte.")));
  }
}

}  // namespace
