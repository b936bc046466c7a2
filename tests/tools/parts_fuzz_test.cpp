// The Arabic-part formula files on their corpus (tests/tools/data/fuzz_parts) and mutations
// of it (a fixed seed, a bounded number of rounds; MYREL_FUZZ_ROUNDS runs longer): every part
// computed is a longitude of the circle, every line that cannot be computed says why, and no
// file ends the program.
#include "chart/AstroEvent.h"
#include "tools/ArabicParts.h"

#include "../shared/fuzz_mutator.h"
#include "../shared/test_charts.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace parts_fuzz_test {

class PartsFuzz : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    ComputeParisChart2000(chart);
    ASSERT_TRUE(dir.isValid());
  }
  void Check(const QByteArray& bytes, int round) {
    const QString file = dir.filePath(QStringLiteral("fuzz_partsD.cnf"));
    {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(bytes);
    }
    const TCalcParts parts(chart, file, true);
    EXPECT_LE(parts.Parts.size(), size_t(TCalcParts::kMaxParts));
    for (const Tpart& p : parts.Parts) {
      if (!p.IsValid()) {
        EXPECT_FALSE(parts.Ok()) << round;
        continue;
      }
      EXPECT_TRUE(std::isfinite(p.Longitude) && p.Longitude >= 0.0 && p.Longitude < 360.0)
          << round << " " << p.Formula.toStdString() << " -> " << p.Longitude;
      for (double v : p.Values) EXPECT_TRUE(std::isfinite(v)) << round << " " << p.Formula.toStdString();
    }
  }
  TAstroEvent chart;
  QTemporaryDir dir;
};

TEST_F(PartsFuzz, TheCorpusAndItsMutationsGiveLongitudesOrReasons) {
  const std::vector<QByteArray> corpus = CorpusFiles(QStringLiteral(MYREL_TEST_DATA_DIR "/fuzz_parts"));
  ASSERT_GE(corpus.size(), 2u);
  for (const QByteArray& file : corpus) Check(file, -1);
  TFuzzMutator mutator(1509);
  for (int round = 0; round < FuzzRounds(300); ++round)
    Check(mutator.Mutate(corpus[size_t(mutator.Below(int(corpus.size())))]), round);
}

}  // namespace parts_fuzz_test
