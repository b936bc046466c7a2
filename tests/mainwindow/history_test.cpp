// The history of opened charts, the chart files of the command line and the sweeps
// of temporary files at start and exit.
#include "foundation/AppSettings.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/ResTexts.h"
#include "mainwindow/OpenChartsHistory.h"
#include "mainwindow/TempFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(OpenChartsFile, EncodingsRepeatsAndTheExamplesFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString examples = GetResTextNum(2562);
  const QString lines = QStringLiteral("  /home/zoé/Thèmes/Alice.astro \r\n/home/zoé/THÈMES/alice.astro\r\n\r\n"
                                       "%exemples%Einstein.astro\r\n");
  const QStringList expected = {QStringLiteral("/home/zoé/Thèmes/Alice.astro"), examples + QStringLiteral("/Einstein.astro")};
  // UTF-16 with a byte-order mark, our UTF-8, and Windows-1252.
  QByteArray utf16("\xFF\xFE", 2);
  for (QChar c : lines) {
    utf16.append(char(c.unicode() & 0xFF));
    utf16.append(char(c.unicode() >> 8));
  }
  const QByteArray cp1252 = QStringEncoder(QStringEncoder::Latin1).encode(lines);
  for (const QByteArray& bytes : {utf16, lines.toUtf8(), cp1252}) {
    const QString path = dir.filePath(QStringLiteral("opencharts.cfg"));
    WriteBytes(path, bytes);
    EXPECT_EQ(ReadOpenChartsFile(path), expected);
  }
  // Written in UTF-8, read back whole, case kept.
  const QString path = dir.filePath(QStringLiteral("written.cfg"));
  ASSERT_TRUE(WriteOpenChartsFile(path, expected));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  EXPECT_EQ(ReadOpenChartsFile(path), expected);
  EXPECT_TRUE(ReadOpenChartsFile(dir.filePath(QStringLiteral("missing.cfg"))).isEmpty());
}

TEST(OpenChartsFile, HistoryKeepsOneEntryPerFileAndIsPrunedAtExit) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList files;
  for (int i = 0; i < 25; ++i) {
    files << dir.filePath(QStringLiteral("Chart%1.astro").arg(i));
    SaveStrToFile(files.last(), QStringLiteral("[CHART]"));
  }
  HistoryList().clear();
  for (const QString& f : files) PutFirstInHistory(f);
  EXPECT_EQ(HistoryList().first(), files.last());
  // Opening a file again moves it to the front by exchange; its case stays.
  PutFirstInHistory(files.at(3));
  EXPECT_EQ(HistoryList().first(), files.at(3));
  EXPECT_EQ(HistoryList().count(files.at(3)), 1);
  EXPECT_EQ(HistoryList().size(), 25);
  // The chart of the moment and a vanished file go at exit; the list is cut to 18.
  HistoryList().insert(2, ChartOfTheMomentEntry());
  QFile::remove(files.at(20));
  PruneHistory(18);
  EXPECT_EQ(HistoryList().size(), 18);
  EXPECT_FALSE(HistoryList().contains(ChartOfTheMomentEntry()));
  EXPECT_FALSE(HistoryList().contains(files.at(20)));
  HistoryList().clear();
}

TEST(CommandLineCharts, OnePathWithBlanksOrSeveralEachFollowedBySemicolon) {
  struct Case {
    QStringList arguments;
    QStringList expected;
  };
  const Case cases[] = {
      {{}, {}},
      {{QStringLiteral("/home/a b/Mon thème.astro")}, {QStringLiteral("/home/a b/Mon thème.astro")}},
      {{QStringLiteral("/home/a"), QStringLiteral("b/Mon"), QStringLiteral("thème.astro")},
       {QStringLiteral("/home/a b/Mon thème.astro")}},
      {{QStringLiteral("/x/a.astro;"), QStringLiteral("/x/b.astro;")},
       {QStringLiteral("/x/a.astro"), QStringLiteral("/x/b.astro")}},
      {{QStringLiteral("/x/a.astro;/x/b.astro")}, {QStringLiteral("/x/a.astro")}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCommandLineCharts(c.arguments), c.expected) << c.arguments.join('|').toStdString();
}

// The sweeps delete only what the program made in its language folders: a user's
// file of the same pattern in the chart folder or the data folder stays.
TEST(TemporaryFileSweeps, OnlyTheProgramsFilesGo) {
  QTemporaryDir base, charts;
  ASSERT_TRUE(base.isValid() && charts.isValid());
  const QByteArray previousBase = qgetenv("MYREL_BASE_DIR");
  qputenv("MYREL_BASE_DIR", base.path().toUtf8());
  for (const char* sub : {"astro_datas", "Ressources/FR", "Ressources/EN"}) QDir(base.path()).mkpath(QLatin1String(sub));
  ResetDataPaths();
  ASSERT_TRUE(InitDataPaths());
  const QString fr = ResourcesFolder() + QStringLiteral("FR/"), en = ResourcesFolder() + QStringLiteral("EN/");
  auto make = [](const QString& path, int ageDays = 0) {
    SaveStrToFile(path, QStringLiteral("x"));
    if (ageDays) {
      QFile f(path);
      f.open(QIODevice::ReadWrite);
      f.setFileTime(QDateTime::currentDateTime().addDays(-ageDays), QFileDevice::FileModificationTime);
    }
    return path;
  };
  const QString userSend = make(charts.filePath(QStringLiteral("x-filetosend.htm")));
  const QString dataSend = make(DataFolder() + QStringLiteral("x-charttosend.png"));
  const QString sendFr = make(fr + QStringLiteral("00012filetosend.htm"));
  const QString sendEn = make(en + QStringLiteral("charttosend.png"));
  const QString oldPage = make(fr + QStringLiteral("__tempfile__old.html"), 70);
  const QString newPage = make(fr + QStringLiteral("__tempfile__new.html"));
  const QString aspects = make(en + QStringLiteral("__tempfile__TabAspects3.htm"));
  const QString resource = make(fr + QStringLiteral("mainlogo.html"), 400);
  const QString map = make(fr + QStringLiteral("__tempfile__key.json"));
  const QString ownJson = make(fr + QStringLiteral("settings.json"));
  AppSettings().PathDocuments = charts.path();

  const QStringList gone = DeleteTemporaryFiles();
  for (const QString& f : {sendFr, sendEn, oldPage, aspects}) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
  for (const QString& f : {userSend, dataSend, newPage, resource, map, ownJson})
    EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
  EXPECT_EQ(gone.size(), 4);
  // At exit the remaining temporary pages and the program's maps go; a JSON file that
  // is not one of them stays.
  SweepTempFiles();
  EXPECT_FALSE(QFile::exists(newPage));
  EXPECT_FALSE(QFile::exists(map));
  EXPECT_TRUE(QFile::exists(ownJson));
  EXPECT_TRUE(QFile::exists(userSend));
  EXPECT_TRUE(QFile::exists(resource));
  EXPECT_TRUE(IsProgramTemporaryFile(fr + QStringLiteral("__tempfile__a.png")));
  EXPECT_FALSE(IsProgramTemporaryFile(charts.filePath(QStringLiteral("__tempfile__a.png"))));
  qputenv("MYREL_BASE_DIR", previousBase);
  ResetDataPaths();
  AppSettings().PathDocuments.clear();
}

}  // namespace
