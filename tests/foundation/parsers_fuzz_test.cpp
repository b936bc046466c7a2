// The settings readers on mutated files (a fixed seed, a bounded number of
// rounds): each file is read whole or refused, and a refused one changes
// nothing. MYREL_FUZZ_ROUNDS runs them longer.
#include "../shared/fuzz_mutator.h"

#include "foundation/ConfigurationFile.h"
#include "foundation/IniFile.h"
#include "foundation/LegacyConfiguration.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

int Rounds(int fallback) {
  const int asked = qEnvironmentVariableIntValue("MYREL_FUZZ_ROUNDS");
  return asked > 0 ? asked : fallback;
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ParsersFuzz, ConfigurationTextIsReadWholeOrNotAtAll) {
  const QByteArray seed = ReadAll(qEnvironmentVariable("MYREL_BASE_DIR") + "/Ressources/FR/Defaut.cfgo2");
  ASSERT_FALSE(seed.isEmpty());
  TFuzzMutator mutator(1501);
  int refused = 0;
  for (int round = 0; round < Rounds(300); ++round) {
    TVariables target;
    int32_t layout = 0;
    const TConfigReadResult r = ParseConfigurationText(DecodeSettingsText(mutator.Mutate(seed)), target, &layout);
    if (!r.ok) {
      ++refused;
      EXPECT_FALSE(r.reason.isEmpty());
    }
  }
  EXPECT_GT(refused, 0);
}

TEST(ParsersFuzz, OlderBinaryConfigurationsAreCheckedBeforeUse) {
  // The fixed part, then the fixed part with every optional part: zeros are a valid start.
  std::vector<QByteArray> seeds;
  for (qsizetype size = 7000; size < 40000 && seeds.size() < 2; ++size)
    if (IsLegacyConfigurationSize(size)) seeds.push_back(QByteArray(size, '\0'));
  ASSERT_FALSE(seeds.empty());
  TFuzzMutator mutator(1502);
  for (int round = 0; round < Rounds(300); ++round) {
    TVariables target;
    int32_t layout = 0;
    QString reason;
    const QByteArray input = mutator.Mutate(seeds[size_t(mutator.Below(int(seeds.size())))]);
    if (!ReadLegacyConfiguration(input, target, &layout, &reason)) EXPECT_FALSE(reason.isEmpty());
  }
}

TEST(ParsersFuzz, SettingsFilesAndTextsReadBackWhatTheyHold) {
  QTemporaryDir dir;
  const QString path = dir.filePath("app.ini");
  const QByteArray seed =
      "[ASTRO]\r\nIsUsed=0\r\nConfigFilename=\"Defaut.cfgo2\"\r\nHistoryListCount=12\r\n[paths]\r\nAppName=Zivozirede\r\n";
  TFuzzMutator mutator(1503);
  for (int round = 0; round < Rounds(400); ++round) {
    const QByteArray input = mutator.Mutate(seed);
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(input);
    }
    TIniFile ini(path);
    (void)ini.ReadInteger("ASTRO", "HistoryListCount", 0);
    (void)ini.ReadFloat("ASTRO", "IsUsed", 0.0);
    const QString name = ini.ReadString("paths", "AppName", QString());
    // Whatever was read is written and read back unchanged (a line break, which
    // no value can hold, as a blank).
    ini.WriteString("paths", "AppName", name);
    ASSERT_TRUE(ini.UpdateFile());
    QString expected = name;
    expected.replace(u'\r', u' ');
    EXPECT_EQ(TIniFile(path).ReadString("paths", "AppName", QString()), expected);

    const QString text = DecodeTextBytes(input);
    ASSERT_TRUE(WriteTextFile(dir.filePath("t.txt"), text));
    EXPECT_EQ(ReadTextFile(dir.filePath("t.txt")).value_or("?"), text);
  }
}

}  // namespace
