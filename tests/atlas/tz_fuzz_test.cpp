// The zone-rule reader on mutated zone files (a fixed seed, a bounded number of
// rounds): it reads or refuses each one, and every zone it keeps gives offsets
// at any day. Run under UBSan by scripts/ubsan-zones.sh.
#include "../shared/fuzz_mutator.h"

#include "atlas/TZ.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray Seed() {
  QFile f(QStringLiteral(MYREL_TEST_DATA_DIR "/tz_seed.zi"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TzFuzz, MutatedZoneFilesAreReadOrRefused) {
  const QByteArray seed = Seed();
  ASSERT_FALSE(seed.isEmpty());
  const int rounds = qEnvironmentVariableIntValue("MYREL_FUZZ_ROUNDS") > 0 ? qEnvironmentVariableIntValue("MYREL_FUZZ_ROUNDS") : 400;
  TFuzzMutator mutator(15);
  int read = 0, refused = 0;
  for (int round = 0; round < rounds; ++round) {
    const QByteArray input = mutator.Mutate(seed);
    TTZ tz;
    TTZ::TFault fault;
    const int zones = tz.LoadTzText(QString::fromUtf8(input), &fault);
    if (zones == 0) {
      ++refused;
      continue;
    }
    ++read;
    EXPECT_EQ(fault.kind, TTZ::TFault::None);
    for (const QString& zone : tz.ZoneNames())
      for (double jd : {2305447.5, 2451545.0, 2488069.5})
        EXPECT_TRUE(tz.ZoneOffsetAtUt(zone, jd).has_value()) << zone.toStdString();
  }
  EXPECT_GT(read, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
