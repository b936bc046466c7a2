// The settings readers on mutated files (a fixed seed, a bounded number of
// rounds): each file is read whole or refused, and a refused one changes
// nothing. MYREL_FUZZ_ROUNDS runs them longer.
#include "../shared/fuzz_mutator.h"

#include "foundation/ConfigurationFile.h"
#include "foundation/ConfigurationKeys.h"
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

// The corpus (tests/foundation/data/fuzz_config: texts over several lines, quotes, Windows
// paths) and its mutations: a configuration read is written and reads back to the very same
// lines, so that a save never changes what the next start reads.
TEST(ParsersFuzz, ConfigurationsReadAreWrittenBackToTheSameLines) {
  std::vector<QByteArray> corpus = CorpusFiles(QStringLiteral(MYREL_TEST_DATA_DIR "/fuzz_config"));
  ASSERT_GE(corpus.size(), 2u);
  corpus.push_back(ReadAll(qEnvironmentVariable("MYREL_BASE_DIR") + "/Ressources/FR/Defaut.cfgo2"));
  TFuzzMutator mutator(1510);
  const int rounds = FuzzRounds(200);
  for (int round = -int(corpus.size()); round < rounds; ++round) {
    const QByteArray input =
        round < 0 ? corpus[size_t(-round - 1)] : mutator.Mutate(corpus[size_t(mutator.Below(int(corpus.size())))]);
    TVariables first;
    int32_t layout = 0;
    if (!ParseConfigurationText(DecodeSettingsText(input), first, &layout).ok) {
      EXPECT_GE(round, 0) << "a corpus file is refused";
      continue;
    }
    const QStringList lines = BuildConfigurationLines(first, layout);
    TVariables second;
    int32_t layoutAgain = 0;
    const TConfigReadResult again = ParseConfigurationText(lines.join("\r\n") + "\r\n", second, &layoutAgain);
    ASSERT_TRUE(again.ok) << round << " " << again.key.toStdString() << " " << again.reason.toStdString();
    // Every text kept as read (an empty one is left out of the file and takes its default).
    for (const TConfigKey& key : ConfigurationKeys()) {
      if (key.form != TConfigForm::Text) continue;
      const QString& was = *std::get<QString*>(key.field(first));
      if (!was.isEmpty()) { EXPECT_EQ(*std::get<QString*>(key.field(second)), was) << round << " " << key.key; }
    }
    // From the first save on, what is saved reads back to the very same lines.
    const QStringList saved = BuildConfigurationLines(second, layoutAgain);
    TVariables third;
    int32_t layoutThird = 0;
    ASSERT_TRUE(ParseConfigurationText(saved.join("\r\n") + "\r\n", third, &layoutThird).ok) << round;
    EXPECT_EQ(BuildConfigurationLines(third, layoutThird), saved) << round;
  }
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
    if (!ReadLegacyConfiguration(input, target, &layout, &reason)) { EXPECT_FALSE(reason.isEmpty()); }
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
