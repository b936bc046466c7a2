// Reading the previous version's Jet 4 databases, on a small file the fixture writer makes:
// first checked with mdbtools' own commands (so that the fixture is a database another reader
// accepts), then read through the program's layer.
#include "platform/MdbTables.h"

#include "../shared/jet4_writer.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const std::vector<jet4::TColumn> kColumns = {
    {"filename", jet4::TColumnKind::Text}, {"compteur", jet4::TColumnKind::Long}, {"I1", jet4::TColumnKind::Text},
    {"I2", jet4::TColumnKind::Text},       {"I3", jet4::TColumnKind::Text},       {"TextM", jet4::TColumnKind::Memo},
    {"TextF", jet4::TColumnKind::Memo}};

// A memo of about 1,500 characters: a page holds two such rows at most, so the table spans pages.
QString LongText(int n) { return QStringLiteral("Texte %1 : ").arg(n) + QString(1500, QChar(u'é')); }

class MdbTablesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath(QStringLiteral("myrel.mdb"));
    std::vector<jet4::TRow> rows = {
        {"planetes", 1, "Soleil", "Bélier", "I", "Le Soleil en Bélier, maison I.", "Elle : Soleil en Bélier."},
        {"l'autre", 2, "Mars", QVariant(), "", "Mars « fort » — œuvre", QVariant()},
    };
    for (int n = 3; n <= 8; ++n) rows.push_back({"long", n, "", "", "", LongText(n), ""});
    ASSERT_TRUE(jet4::WriteDatabase(path, QStringLiteral("interpretations"), kColumns, rows));
  }
  // Runs one of mdbtools' commands when it is installed (scripts/setup.sh installs it).
  QString Run(const QString& tool, const QStringList& args) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) return QString();
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << qPrintable(QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  QTemporaryDir dir;
  QString path;
};

TEST_F(MdbTablesTest, TheFixtureIsADatabaseMdbtoolsReads) {
  if (QStandardPaths::findExecutable(QStringLiteral("mdb-tables")).isEmpty())
    GTEST_SKIP() << "mdbtools' commands are not installed (scripts/setup.sh installs them)";
  EXPECT_EQ(Run(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path}).trimmed(), QStringLiteral("interpretations"));
  const QStringList lines =
      Run(QStringLiteral("mdb-export"), {QStringLiteral("-Q"), QStringLiteral("-d"), QStringLiteral("|"), path,
                                         QStringLiteral("interpretations")})
          .split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 9);
  EXPECT_EQ(lines[0], QStringLiteral("filename|compteur|I1|I2|I3|TextM|TextF"));
  EXPECT_EQ(lines[1], QStringLiteral("planetes|1|Soleil|Bélier|I|Le Soleil en Bélier, maison I.|Elle : Soleil en Bélier."));
  EXPECT_EQ(lines[2], QStringLiteral("l'autre|2|Mars|||Mars « fort » — œuvre|"));
}

TEST_F(MdbTablesTest, TablesAndRowsReadBackWhole) {
  EXPECT_EQ(MdbTableNames(path), QStringList{QStringLiteral("interpretations")});
  QString error;
  const std::optional<TMdbTable> table = ReadMdbTable(path, QStringLiteral("Interpretations"), &error);
  ASSERT_TRUE(table) << qPrintable(error);
  EXPECT_EQ(table->Columns, (QStringList{"filename", "compteur", "I1", "I2", "I3", "TextM", "TextF"}));
  ASSERT_EQ(table->Rows.size(), 8u);
  EXPECT_EQ(table->Value(0, QStringLiteral("i2")), QStringLiteral("Bélier"));
  EXPECT_EQ(table->Value(0, QStringLiteral("TextF")), QStringLiteral("Elle : Soleil en Bélier."));
  EXPECT_EQ(table->Value(1, QStringLiteral("filename")), QStringLiteral("l'autre"));
  EXPECT_EQ(table->Value(1, QStringLiteral("I2")), QString());
  EXPECT_EQ(table->Value(1, QStringLiteral("TextM")), QStringLiteral("Mars « fort » — œuvre"));
  // Memos longer than a page's half, over several pages, come back whole and in order.
  for (int n = 3; n <= 8; ++n) {
    EXPECT_EQ(table->Value(size_t(n - 1), QStringLiteral("compteur")), QString::number(n));
    EXPECT_EQ(table->Value(size_t(n - 1), QStringLiteral("TextM")), LongText(n));
  }
}

TEST_F(MdbTablesTest, AMissingTableOrAForeignFileIsAnError) {
  QString error;
  EXPECT_FALSE(ReadMdbTable(path, QStringLiteral("textes"), &error));
  EXPECT_TRUE(error.contains(QStringLiteral("textes"))) << qPrintable(error);
  // The file cut after its catalogue: the table's pages are gone.
  QFile cut(path);
  ASSERT_TRUE(cut.resize(4 * 4096));
  EXPECT_FALSE(ReadMdbTable(path, QStringLiteral("interpretations"), &error));
}


// A usage map (the list of the pages a table owns) that points to no row of its page: libmdb
// walks it and crashes (as Debian's own mdb-export does on such files). The reading runs in
// the program's own reader, apart: the file is refused with its name, and this program
// goes on. The catalogue's map and the table's map, each spoiled.
TEST_F(MdbTablesTest, AUsageMapPointingNowhereIsRefusedAndTheProgramLives) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray seed = f.readAll();
  f.close();
  struct Case {
    const char* name;
    int definitionPage;  // 2 the catalogue's, 4 the table's (see jet4_writer.h)
  } cases[] = {{"catalogue", 2}, {"table", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray bytes = seed;
    // The map's row pointer: page 1 (where the maps are), row 200 (there are four).
    jet4::detail::Put32(bytes, c.definitionPage * 4096 + 55, (1u << 8) | 200u);
    const QString damaged = dir.filePath(QStringLiteral("abime-%1.mdb").arg(c.name));
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    QString error;
    EXPECT_FALSE(ReadMdbTable(damaged, QStringLiteral("interpretations"), &error));
    EXPECT_TRUE(error.contains(damaged)) << qPrintable(error);
    if (c.definitionPage == 2) EXPECT_TRUE(MdbTableNames(damaged).isEmpty());
  }
  // The sound file is still read.
  EXPECT_TRUE(ReadMdbTable(path, QStringLiteral("interpretations")));
}

// A reading that does not end is stopped at its time limit and its file refused.
TEST_F(MdbTablesTest, AReadingThatDoesNotEndIsStoppedAtItsTimeLimit) {
  const QString reader = dir.filePath(QStringLiteral("lecteur-bloque.sh"));
  QFile script(reader);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\nexec sleep 600\n");
  script.close();
  ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  qputenv("MYREL_JET_READER", reader.toLocal8Bit());
  SetMdbReadTimeLimit(300);
  QString error;
  const bool read = ReadMdbTable(path, QStringLiteral("interpretations"), &error).has_value();
  SetMdbReadTimeLimit(30000);
  qunsetenv("MYREL_JET_READER");
  EXPECT_FALSE(read);
  EXPECT_TRUE(error.contains(path)) << qPrintable(error);
}

}  // namespace
