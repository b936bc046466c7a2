// The chart's file readers on mutated files (a fixed seed, a bounded number of
// rounds): orb sets and orb configurations, the table of rulers by degree and
// the star catalogue are read whole or refused, and a refused one leaves the
// table in use. MYREL_FUZZ_ROUNDS runs them longer.
#include "../shared/fuzz_mutator.h"

#include "chart/ChartPaths.h"
#include "chart/DegreeDignities.h"
#include "chart/FixedStars.h"
#include "chart/OrbSets.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

int Rounds(int fallback) {
  const int asked = qEnvironmentVariableIntValue("MYREL_FUZZ_ROUNDS");
  return asked > 0 ? asked : fallback;
}

QByteArray ReadWholeFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A language folder of its own, the generated orb files copied in, boxes recorded.
class ChartParsersFuzz : public ::testing::Test {
protected:
  void SetUp() override {
    generated_ = qEnvironmentVariable("MYREL_BASE_DIR");
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir().mkpath(dir_.path() + "/Ressources/FR"));
    for (const QFileInfo& fi : QDir(generated_ + "/Ressources/FR").entryInfoList({"*.orbv2", "*.ocnf"}, QDir::Files))
      ASSERT_TRUE(QFile::copy(fi.absoluteFilePath(), dir_.path() + "/Ressources/FR/" + fi.fileName()));
    qputenv("MYREL_BASE_DIR", dir_.path().toLocal8Bit());
    ResetDataPaths();
    SetLanguage(LangFrench);
    previous_ = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  }
  void TearDown() override {
    InstallMessageBoxService(std::move(previous_));
    qputenv("MYREL_BASE_DIR", generated_.toLocal8Bit());
    ResetDataPaths();
  }
  QString generated_;
  QTemporaryDir dir_;
  std::unique_ptr<TMessageBoxService> previous_;
};

TEST_F(ChartParsersFuzz, OrbSetsAndConfigurationsAreReadOrRefused) {
  TOrbes orbs;
  orbs.LoadConfig("Vaskor");
  ASSERT_TRUE(orbs.LoadOrbSet(0));
  const QByteArray setSeed = ReadWholeFile(LanguageFolderFile(orbs.SlotName(0)));
  const QByteArray configSeed = ReadWholeFile(LanguageFolderFile("Vaskor.ocnf"));
  TFuzzMutator mutator(1504);
  for (int round = 0; round < Rounds(150); ++round) {
    WriteAll(LanguageFolderFile("Essai.orbv2"), mutator.Mutate(setSeed));
    orbs.SetSlotName(7, "Essai.orbv2");
    std::vector<int16_t> before(&orbs.Table[0][0][0], &orbs.Table[0][0][0] + TOrbes::kOrbSetBytes / 2);
    if (orbs.LoadOrbSet(7)) {
      for (int a = 0; a < TOrbes::kPointCount; ++a)
        for (int t = 0; t < TOrbes::kRowCount; ++t)
          for (int b = 0; b < TOrbes::kPointCount; ++b) ASSERT_GE(orbs.Cell(a, t, b), 0);
      orbs.LoadOrbSet(0);
    } else {
      EXPECT_TRUE(std::equal(before.begin(), before.end(), &orbs.Table[0][0][0]));
    }

    WriteAll(LanguageFolderFile("Essai.ocnf"), mutator.Mutate(configSeed));
    orbs.LoadConfig("Essai");
    for (int s = 0; s < TOrbes::kSlotCount; ++s) EXPECT_LT(orbs.SlotName(s).size(), TOrbes::kSlotNameSize);
    orbs.SelectForKind(107, true);
    orbs.LoadConfig("Vaskor");
  }
}

// Version-1 orb sets (43 aspect rows) imported from anywhere: converted whole with every orb
// within 0..10,800 arc minutes under a name a slot keeps, or refused with nothing written.
// The corpus is made here: a set of small orbs, and one with every orb at its limit.
TEST_F(ChartParsersFuzz, VersionOneOrbSetsAreConvertedWholeOrRefused) {
  std::vector<int16_t> small(44 * 43 * 44, 0), full(44 * 43 * 44, 10800);
  for (size_t i = 0; i < small.size(); i += 7) small[i] = int16_t(i % 600);
  const std::vector<QByteArray> corpus = {
      QByteArray(reinterpret_cast<const char*>(small.data()), int(small.size() * 2)),
      QByteArray(reinterpret_cast<const char*>(full.data()), int(full.size() * 2))};
  QTemporaryDir elsewhere;
  const QString folder = QFileInfo(LanguageFolderFile("x")).absolutePath();
  TFuzzMutator mutator(1511);
  const QStringList names = {"Anciens.orb", QString::fromUtf8("Orbes de Noël ☉ pour les révolutions.orb"),
                             "a.b.c.orb", ".orb"};
  for (int round = -2; round < Rounds(60); ++round) {
    QByteArray bytes = round < 0 ? corpus[size_t(-round - 1)] : corpus[size_t(mutator.Below(2))];
    // Mostly a few cells changed in place, so that the size stays the layout's.
    if (round >= 0) {
      if (round % 3 == 0) {
        bytes = mutator.Mutate(bytes);
      } else {
        for (int k = 0; k < 1 + mutator.Below(4); ++k) {
          const int at = 2 * mutator.Below(int(bytes.size() / 2));
          bytes[at] = char(mutator.Below(256));
          bytes[at + 1] = char(mutator.Below(256));
        }
      }
    }
    const QString legacy = elsewhere.filePath(names[size_t(mutator.Below(int(names.size())))]);
    WriteAll(legacy, bytes);
    const QStringList before = QDir(folder).entryList({"*.orbv2"}, QDir::Files);
    QString out;
    const TOrbFileRead r = ConvertOrbFileToV2In(legacy, folder, out);
    const QStringList after = QDir(folder).entryList({"*.orbv2"}, QDir::Files);
    if (r != TOrbFileRead::Ok) {
      EXPECT_TRUE(out.isEmpty()) << round;
      EXPECT_EQ(after, before) << round;
      continue;
    }
    EXPECT_EQ(after.size(), before.size() + 1) << round;
    EXPECT_EQ(CheckOrbSetName(QFileInfo(out).fileName()), TOrbSetNameCheck::Ok) << out.toStdString();
    std::vector<int16_t> cells(TOrbes::kOrbSetBytes / 2);
    EXPECT_EQ(ReadOrbSetFile(out, cells.data()), TOrbFileRead::Ok) << round;
    QFile::remove(out);
  }
}

TEST_F(ChartParsersFuzz, RulersByDegreeAreReadOrTheTableKept) {
  const QByteArray seed = ReadWholeFile(qEnvironmentVariable("MYREL_SOURCE_DIR") + "/resources/FR/maitres.csv");
  ASSERT_FALSE(seed.isEmpty());
  const QString path = dir_.filePath("maitres.csv");
  WriteAll(path, seed);
  ASSERT_TRUE(LoadDegreeRulerTable(path));
  Vars.DignitiesMethod = 1;
  TFuzzMutator mutator(1505);
  for (int round = 0; round < Rounds(400); ++round) {
    WriteAll(path, mutator.Mutate(seed));
    const TDegreeRulerTable before = DegreeRulerTable();
    if (!LoadDegreeRulerTable(path)) { EXPECT_EQ(DegreeRulerTable(), before); }
    for (double x : {0.0, 29.99, 123.4, 359.999}) {
      const TDignities d = DignitiesOfDegree(x, round % 2 == 1);
      EXPECT_TRUE(d.Domicile >= 0 && d.Domicile < 44);
    }
  }
  Vars.DignitiesMethod = 0;
  ForgetDegreeRulerTable();
}

TEST_F(ChartParsersFuzz, StarCatalogueLinesAreReadAsFarAsTheyGo) {
  const QByteArray seed = ReadWholeFile(generated_ + "/astro_datas/fixstars.cat");
  ASSERT_FALSE(seed.isEmpty());
  TFuzzMutator mutator(1506);
  for (int round = 0; round < Rounds(400); ++round) {
    TLoadStars stars;
    stars.LoadLines(DecodeTextBytes(mutator.Mutate(seed)).split('\n'), std::vector<uint8_t>(170, 1));
    EXPECT_LE(stars.Count(), TLoadStars::MaxStars);
    for (const TFixedStars& s : stars.TTabStar) {
      (void)StarNameInLanguage(s.Name, LangFrench);
      (void)FoldStarName(s.Name);
    }
  }
}

}  // namespace
