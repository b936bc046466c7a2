// The reader of ".locate" lists on its corpus (tests/analysis/data/fuzz_locate) and on
// mutations of it (a fixed seed, a bounded number of rounds; MYREL_FUZZ_ROUNDS runs longer):
// a file is read or refused with a reason, and what is read is written again and reads back
// the same, row for row and cell for cell.
#include "analysis/FindCitiesPage.h"

#include "../shared/fuzz_mutator.h"

#include <gtest/gtest.h>

namespace locate_fuzz_test {

bool SameRows(const std::vector<TAList>& a, const std::vector<TAList>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].Score != b[i].Score || a[i].CountryNumber != b[i].CountryNumber || a[i].CityIndex != b[i].CityIndex ||
        a[i].Country != b[i].Country || a[i].City != b[i].City)
      return false;
  return true;
}

// One input: refused with a reason, or read and round-tripped.
void Check(const QByteArray& input, int round) {
  QString why;
  const auto rows = ReadLocateFile(input, &why);
  if (!rows) {
    EXPECT_FALSE(why.isEmpty()) << round;
    return;
  }
  const auto again = ReadLocateFile(LocateFileBytes(*rows, QStringLiteral("%1 <x>")), &why);
  ASSERT_TRUE(again) << round << " " << why.toStdString();
  EXPECT_TRUE(SameRows(*rows, *again)) << round;
}

TEST(LocateFuzz, TheCorpusAndItsMutationsAreReadOrRefused) {
  const std::vector<QByteArray> corpus = CorpusFiles(QStringLiteral(MYREL_TEST_DATA_DIR "/fuzz_locate"));
  ASSERT_GE(corpus.size(), 3u);
  for (size_t i = 0; i < corpus.size(); ++i) {
    ASSERT_TRUE(ReadLocateFile(corpus[i])) << "corpus file " << i;
    Check(corpus[i], -1);
  }
  TFuzzMutator mutator(1508);
  for (int round = 0; round < FuzzRounds(400); ++round)
    Check(mutator.Mutate(corpus[size_t(mutator.Below(int(corpus.size())))]), round);
}

}  // namespace locate_fuzz_test
