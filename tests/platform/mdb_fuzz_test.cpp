// The reader of the previous version's databases on damaged files: the table definition
// page spoiled where the column list and the values are described, and random mutations of
// a whole file (a fixed seed, a bounded number of rounds; MYREL_FUZZ_ROUNDS runs longer).
// Every file is read or refused with a reason; none ends the program.
#include "platform/MdbTables.h"

#include "../shared/fuzz_mutator.h"
#include "../shared/jet4_writer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace mdb_fuzz_test {

constexpr int kPage = 4096;
constexpr int kUserTableDefinition = 4 * kPage;  // page 4 (see jet4_writer.h)

class MdbFuzz : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const std::vector<jet4::TColumn> columns = {{"filename", jet4::TColumnKind::Text},
                                                {"compteur", jet4::TColumnKind::Long},
                                                {"TextM", jet4::TColumnKind::Memo}};
    std::vector<jet4::TRow> rows;
    for (int n = 1; n <= 6; ++n)
      rows.push_back({QStringLiteral("ligne %1").arg(n), n, QString(300 * n, QChar(u'é'))});
    const QString seedPath = dir.filePath("seed.mdb");
    ASSERT_TRUE(jet4::WriteDatabase(seedPath, QStringLiteral("interpretations"), columns, rows));
    QFile f(seedPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    seed = f.readAll();
    ASSERT_GT(seed.size(), kUserTableDefinition + kPage);
  }
  // Reads the bytes as a database file; true when a table came back.
  bool Read(const QByteArray& bytes, TMdbError* error) {
    const QString path = dir.filePath("damaged.mdb");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    MdbTableNames(path);
    return ReadMdbTable(path, QStringLiteral("interpretations"), error).has_value();
  }
  QTemporaryDir dir;
  QByteArray seed;
};

void Put16(QByteArray& b, int at, int v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char((v >> 8) & 0xFF);
}

TEST_F(MdbFuzz, SpoiledColumnDescriptionsAreRefusedOrReadNeverFatal) {
  TMdbError error;
  ASSERT_TRUE(Read(seed, &error)) << int(error.Kind);
  struct Case {
    const char* name;
    int at;  // offset in the table definition page
    int value;
  };
  // Offsets of the Jet 4 table definition (mdbtools' format constants for Jet 4).
  const Case cases[] = {
      {"column count far beyond the page", 45, 0x7FFF},
      {"column count of the row layout", 41, 0x7FFF},
      {"variable column count", 43, 0x7FFF},
      {"index count", 51, 0x7FFF},
      {"first column's name length", 63 + 3 * 25, 0x7FFF},
      {"first column's type", 63, 0xFF},
      {"next definition page", 4, 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray bytes = seed;
    Put16(bytes, kUserTableDefinition + c.at, c.value);
    if (c.value > 0xFFFF) Put16(bytes, kUserTableDefinition + c.at + 2, c.value >> 16);
    error = {};
    if (!Read(bytes, &error)) {
      EXPECT_NE(error.Kind, TMdbFailure::None);
    }
  }
  // The file cut inside the table definition and inside the rows.
  for (int cut : {kUserTableDefinition + 70, kUserTableDefinition + kPage + 100}) {
    error = {};
    if (!Read(seed.left(cut), &error)) {
      EXPECT_NE(error.Kind, TMdbFailure::None);
    }
  }
}

TEST_F(MdbFuzz, MutatedFilesAreReadOrRefused) {
  TFuzzMutator mutator(1507);
  int refused = 0;
  for (int round = 0; round < FuzzRounds(300); ++round) {
    // Mostly the user table's pages, where a damaged export goes wrong; sometimes anywhere.
    QByteArray bytes = seed;
    if (round % 4 == 0) {
      bytes = mutator.Mutate(seed);
    } else {
      const int page = 4 + mutator.Below(int(seed.size() / kPage) - 4);
      QByteArray spoiled = mutator.Mutate(seed.mid(page * kPage, kPage));
      spoiled = spoiled.leftJustified(kPage, '\0', true);
      bytes.replace(page * kPage, kPage, spoiled);
    }
    TMdbError error;
    if (!Read(bytes, &error)) {
      ++refused;
      EXPECT_NE(error.Kind, TMdbFailure::None) << round;
      EXPECT_EQ(error.Path, dir.filePath("damaged.mdb")) << round;
    }
  }
  SUCCEED() << refused << " refused";
}

}  // namespace mdb_fuzz_test
