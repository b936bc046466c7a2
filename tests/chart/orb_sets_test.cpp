#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "../shared/kill_moments.h"
#include "chart/ChartPaths.h"
#include "chart/OrbSets.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"

namespace {

// A language folder of its own for each test, seeded with the generated files.
class OrbFolder : public ::testing::Test {
 protected:
  void SetUp() override
  {
    SetLanguage(LangFrench);
    savedBase_ = qgetenv("MYREL_BASE_DIR");
    generated_ = QString::fromLocal8Bit(savedBase_) + "/Ressources/";
    ASSERT_TRUE(dir_.isValid());
    qputenv("MYREL_BASE_DIR", dir_.path().toLocal8Bit());
    ResetDataPaths();
    // The texts, so that messages name what they are about.
    QDir().mkpath(dir_.path() + "/astro_datas");
    QFile::copy(QString::fromLocal8Bit(savedBase_) + "/astro_datas/myrel.db", dir_.path() + "/astro_datas/myrel.db");
    for (const char *lang : {"FR", "EN"}) {
      QDir().mkpath(dir_.path() + "/Ressources/" + lang);
      for (const QFileInfo &fi : QDir(generated_ + lang).entryInfoList(QDir::Files))
        QFile::copy(fi.absoluteFilePath(), dir_.path() + "/Ressources/" + lang + "/" + fi.fileName());
    }
    SetLanguage(LangFrench);
  }
  void TearDown() override
  {
    qputenv("MYREL_BASE_DIR", savedBase_);
    ResetDataPaths();
    SetLanguage(LangFrench);
  }
  QString Lang(const QString &name) const { return LanguageFolderFile(name); }

  QByteArray savedBase_;
  QString generated_;
  QTemporaryDir dir_;
};

QByteArray ReadAll(const QString &path)
{
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

bool IsSameOrbFile(const QString &a, const QString &b)
{
  return !a.isEmpty() && QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

int16_t CellOf(const QByteArray &data, int a, int row, int b, int rows = 61)
{
  int16_t v;
  std::memcpy(&v, data.constData() + 2 * ((a * rows + row) * 44 + b), 2);
  return v;
}

}  // namespace

TEST_F(OrbFolder, GeneratedSetsHaveTheFileLayoutAndSoundOrbs)
{
  const QByteArray classical = ReadAll(Lang("Orbes radicaux classiques.orbv2"));
  ASSERT_EQ(classical.size(), 236192);
  // Sun-Moon conjunction 10 degrees; Sun-Pluto trine the mean of 8 and 5; no septile to the nodes.
  EXPECT_EQ(CellOf(classical, 0, 1, 1), 600);
  EXPECT_EQ(CellOf(classical, 0, 5, 9), 390);
  EXPECT_EQ(CellOf(classical, 0, 6, 9), 390);
  EXPECT_EQ(CellOf(classical, 10, 15, 0), 0);
  EXPECT_EQ(CellOf(classical, 2, 1, 34), CellOf(classical, 34, 1, 2));
  for (int row = 51; row <= 60; ++row) EXPECT_EQ(CellOf(classical, 0, row, 1), 0);
  const QByteArray transits = ReadAll(Lang("Orbes transits selon Vaskor.orbv2"));
  EXPECT_EQ(CellOf(transits, 0, 1, 1), 120);
  // Horary orbs: the moieties of Sun (15) and Moon (12) add up to 13.5 degrees.
  EXPECT_EQ(CellOf(ReadAll(Lang("Tradition horaire.orbv2")), 0, 1, 1), 810);
}

TEST_F(OrbFolder, ConfigurationCoversEveryChartKindOnce)
{
  const QByteArray cfg = ReadAll(Lang("Vaskor.ocnf"));
  ASSERT_EQ(cfg.size(), 2142);
  const int kinds[] = {68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  91,  92,  93,
                       94,  95,  102, 105, 106, 107, 109, 110, 122, 124, 130, 131, 132, 133, 134, 135, 136, 137, 138,
                       139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 151, 152, 153, 154, 155, 156, 157, 158, 159,
                       160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 177, 178, 180, 182,
                       186, 187, 190, 192, 195, 196, 200, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 214};
  TOrbes orbs;
  orbs.LoadConfig("Vaskor");
  for (int k : kinds) {
    if (k == 173) continue;  // no kind of its own: served by the natal set through the slot-0 fallback
    int listed = 0;
    for (int s = 0; s < TOrbes::kSlotCount; ++s) listed += orbs.SlotListsKind(s, k);
    EXPECT_EQ(listed, 1) << "kind " << k;
  }
  EXPECT_EQ(orbs.SlotName(0), "Orbes radicaux selon Vaskor.orbv2");
  // Too long with its extension for the 40-character field: stored bare.
  EXPECT_EQ(orbs.SlotName(2), QString::fromUtf8("Orbes révolutions solaires et lunaires"));
  EXPECT_TRUE(orbs.SlotListsKind(0, 107));
  EXPECT_TRUE(orbs.SlotListsKind(2, 156));
  EXPECT_TRUE(orbs.SlotListsKind(3, 109));
  EXPECT_FALSE(orbs.SlotListsKind(5, 255));  // free slots list nothing
}

TEST_F(OrbFolder, SelectForKindFollowsTheSlotOrder)
{
  TOrbes orbs;
  orbs.LoadConfig("vaskor.ocnf");
  ASSERT_TRUE(orbs.LoadOrbSet(0));
  EXPECT_EQ(orbs.Cell(0, 1, 1), 600);
  orbs.SelectForKind(156, false);  // returns: the accented file name is found and read
  EXPECT_EQ(orbs.CurrentSlot, 2);
  EXPECT_EQ(orbs.Cell(0, 1, 1), 450);
  orbs.SelectForKind(106, false);
  EXPECT_EQ(orbs.CurrentSlot, 1);
  // 105 counts as 106 for the current-slot test: no reload.
  orbs.Table[0][1][1] = 7;
  orbs.SelectForKind(105, false);
  EXPECT_EQ(orbs.Cell(0, 1, 1), 7);
  orbs.SelectForKind(105, true);
  EXPECT_EQ(orbs.Cell(0, 1, 1), 120);
  // A kind no slot lists leaves the current set.
  orbs.SelectForKind(250, true);
  EXPECT_EQ(orbs.CurrentSlot, 1);
  // A missing horary set falls back to "Tradition horaire".
  QFile::remove(Lang("Orbes astrologie horaire.orbv2"));
  orbs.SelectForKind(109, true);
  EXPECT_EQ(orbs.CurrentSlot, 3);
  EXPECT_EQ(orbs.Cell(0, 1, 1), 810);
  // A configuration that does not exist falls back to vaskor.ocnf.
  TOrbes other;
  other.LoadConfig("nothing here");
  EXPECT_EQ(other.SlotName(1), "Orbes transits selon Vaskor.orbv2");
}

TEST_F(OrbFolder, LegacyFilesAreConverted)
{
  // Second layout: 43 rows per first point.
  std::vector<int16_t> legacy(44 * 43 * 44, 0);
  legacy[(3 * 43 + 5) * 44 + 7] = 321;
  legacy[(3 * 43 + 42) * 44 + 7] = 11;
  QFile f(Lang("x.orb"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(reinterpret_cast<const char *>(legacy.data()), legacy.size() * 2);
  f.close();
  QStringList names;
  for (int i = 0; i < 4; ++i) {
    QString out;
    ConvertOrbFileToV2(Lang("x.orb"), out);
    names << QFileInfo(out).fileName();
  }
  EXPECT_EQ(names, QStringList({"x.orbv2", "x1.orbv2", "x12.orbv2", "x123.orbv2"}));
  const QByteArray v2 = ReadAll(Lang("x.orbv2"));
  ASSERT_EQ(v2.size(), 236192);
  EXPECT_EQ(CellOf(v2, 3, 5, 7), 321);
  EXPECT_EQ(CellOf(v2, 3, 42, 7), 11);
  EXPECT_EQ(CellOf(v2, 3, 43, 7), 60);
  EXPECT_EQ(CellOf(v2, 3, 50, 7), 60);
  EXPECT_EQ(CellOf(v2, 3, 51, 7), 0);

  // Oldest layout: 40 points; old 12 feeds 12..14, old 21 feeds 23..25, old 22 is point 26.
  std::vector<int16_t> oldest(40 * 43 * 40, 0);
  oldest[(12 * 43 + 1) * 40 + 21] = 99;
  oldest[(22 * 43 + 2) * 40 + 0] = 55;
  QFile g(Lang("a.orb"));
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  g.write(reinterpret_cast<const char *>(oldest.data()), oldest.size() * 2);
  g.close();
  ConvertLegacyOrbFiles();
  EXPECT_EQ(QFileInfo(Lang("a.orb1")).size(), 137600);
  const QByteArray widened = ReadAll(Lang("a.orb"));
  ASSERT_EQ(widened.size(), 166496);
  for (int a : {12, 13, 14})
    for (int b : {23, 24, 25}) EXPECT_EQ(CellOf(widened, a, 1, b, 43), 99) << a << " " << b;
  EXPECT_EQ(CellOf(widened, 26, 2, 0, 43), 55);
  // The x.orb of the second layout (166496 bytes) is not touched by the oldest-layout pass.
  EXPECT_FALSE(QFileInfo::exists(Lang("x.orb1")));
}

// The import of an earlier version's set picked anywhere: the second layout (166496 bytes)
// as it is, the oldest (137600 bytes) widened as at start-up; any other size is refused and
// writes nothing.
TEST_F(OrbFolder, ImportTakesBothEarlierLayoutsAndRefusesOtherSizes)
{
  QTemporaryDir elsewhere;
  auto write = [&](const char *name, const std::vector<int16_t> &cells, qint64 bytes) {
    QFile f(elsewhere.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char *>(cells.data()), bytes);
    return f.fileName();
  };
  std::vector<int16_t> second(44 * 43 * 44, 0);
  second[(3 * 43 + 5) * 44 + 7] = 321;
  std::vector<int16_t> oldest(40 * 43 * 40, 0);
  oldest[(12 * 43 + 1) * 40 + 21] = 99;
  oldest[(22 * 43 + 2) * 40 + 0] = 55;
  struct Case {
    const char *name;
    const std::vector<int16_t> *cells;
    qint64 bytes;
    TOrbFileRead result;
  };
  const Case cases[] = {
      {"second.orb", &second, 166496, TOrbFileRead::Ok},
      {"oldest.orb", &oldest, 137600, TOrbFileRead::Ok},
      {"short.orb", &second, 166494, TOrbFileRead::WrongSize},
      {"between.orb", &second, 137602, TOrbFileRead::WrongSize},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QString out;
    EXPECT_EQ(ConvertOrbFileToV2In(write(c.name, *c.cells, c.bytes), Lang(""), out), c.result);
    EXPECT_EQ(out.isEmpty(), c.result != TOrbFileRead::Ok);
    EXPECT_EQ(QFileInfo::exists(Lang(QFileInfo(c.name).completeBaseName() + ".orbv2")),
              c.result == TOrbFileRead::Ok);
  }
  const QByteArray fromSecond = ReadAll(Lang("second.orbv2"));
  ASSERT_EQ(fromSecond.size(), 236192);
  EXPECT_EQ(CellOf(fromSecond, 3, 5, 7), 321);
  EXPECT_EQ(CellOf(fromSecond, 3, 43, 7), 60);
  const QByteArray fromOldest = ReadAll(Lang("oldest.orbv2"));
  ASSERT_EQ(fromOldest.size(), 236192);
  for (int a : {12, 13, 14})
    for (int b : {23, 24, 25}) EXPECT_EQ(CellOf(fromOldest, a, 1, b), 99) << a << " " << b;
  EXPECT_EQ(CellOf(fromOldest, 26, 2, 0), 55);
  EXPECT_EQ(CellOf(fromOldest, 26, 45, 0), 60);
  QString out;
  EXPECT_EQ(ConvertOrbFileToV2In(elsewhere.filePath("gone.orb"), Lang(""), out), TOrbFileRead::Unreadable);
}

TEST_F(OrbFolder, EnglishEditionTranslatesDefaultNames)
{
  SetLanguage(LangEnglish);
  QString out;
  TranslateOrbSetName("Orbes radicaux classiques.orbv2", out);
  EXPECT_EQ(out, "orbs radical classical");
  TranslateOrbSetName("my own set.orbv2", out);
  EXPECT_EQ(out, "my own set.orbv2");
  OrbSetFileName("orbs classical transits", out);  // not in the English-to-French list
  EXPECT_EQ(QFileInfo(out).fileName(), "orbs classical transits.orbv2");
  OrbSetFileName("orbs radical classical", out);
  EXPECT_EQ(out, "orbes radicaux classiques");
  // A configuration naming a French default set is rewritten in memory and on disk.
  QByteArray cfg(2142, '\0');
  std::memcpy(cfg.data(), "Orbes radicaux classiques.orbv2", 31);
  cfg[41] = char(107);
  QFile f(Lang("mine.ocnf"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(cfg);
  f.close();
  TOrbes orbs;
  orbs.LoadConfig("mine");
  EXPECT_EQ(orbs.SlotName(0), "orbs radical classical.orbv2");
  EXPECT_TRUE(ReadAll(Lang("mine.ocnf")).startsWith("orbs radical classical.orbv2"));
  ASSERT_TRUE(orbs.LoadOrbSet(0));
  EXPECT_EQ(orbs.Cell(0, 1, 1), 600);
}

// A configuration that is not there is not created by reading it, and leaves no slot of
// the configuration read before; one that is cut short or whose names run past their
// place is refused with its name, the configuration in use kept.
TEST_F(OrbFolder, MissingShortOrBrokenConfigurationsLeaveTheOneInUse)
{
  auto previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  TOrbes orbs;
  orbs.LoadConfig("Vaskor");
  ASSERT_NE(orbs.Slots[0][0], 0);
  uint8_t before[TOrbes::kSlotCount][TOrbes::kSlotSize];
  std::memcpy(before, orbs.Slots, sizeof before);
  for (const char *lang : {"FR", "EN"}) QFile::remove(dir_.path() + "/Ressources/" + lang + "/Vaskor.ocnf");
  orbs.LoadConfig("Nothing here");
  EXPECT_FALSE(QFileInfo::exists(dir_.path() + "/Ressources/FR/vaskor.ocnf"));
  EXPECT_FALSE(QFileInfo::exists(dir_.path() + "/Ressources/FR/Nothing here.ocnf"));
  EXPECT_NE(orbs.Slots[0][0], 0) << "a configuration that cannot be read changes nothing";

  QByteArray oneSlot(TOrbes::kSlotSize, '\0');
  std::memcpy(oneSlot.data(), "Orbes radicaux classiques", 25);
  oneSlot[TOrbes::kSlotNameSize] = char(107);
  QByteArray unterminated(TOrbes::kConfigBytes, '\0');
  std::memset(unterminated.data() + 3 * TOrbes::kSlotSize, 'x', TOrbes::kSlotNameSize);
  struct Case {
    const char *name;
    QByteArray bytes;
  };
  const Case cases[] = {{"Short", oneSlot}, {"Empty", QByteArray()}, {"Unterminated", unterminated}};
  for (const Case &c : cases) {
    QFile file(dir_.path() + "/Ressources/FR/" + c.name + ".ocnf");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    file.close();
    RecordingMessageBoxService()->requests.clear();
    orbs.LoadConfig(c.name);
    EXPECT_EQ(std::memcmp(before, orbs.Slots, sizeof before), 0) << c.name;
    ASSERT_EQ(RecordingMessageBoxService()->requests.size(), 1u) << c.name;
    EXPECT_TRUE(RecordingMessageBoxService()->requests[0].message.contains(QString(c.name) + ".ocnf"));
  }
  InstallMessageBoxService(std::move(previous));
}

// An orb set cut short, or with an orb below nothing or beyond half the circle, is
// refused with its file's name: the set in use stays, cell for cell.
TEST_F(OrbFolder, ShortOrOutOfRangeSetsAreRefused)
{
  auto previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  TOrbes orbs;
  orbs.LoadConfig("vaskor.ocnf");
  ASSERT_TRUE(orbs.LoadOrbSet(0));
  const int16_t shipped = orbs.Cell(0, 1, 1);
  const QByteArray good = ReadAll(Lang(orbs.SlotName(0)));
  QByteArray negative = good, huge = good;
  const int16_t below = -60, beyond = 181 * 60;
  std::memcpy(negative.data() + 2 * 777, &below, 2);
  std::memcpy(huge.data() + good.size() - 2, &beyond, 2);
  struct Case {
    const char *name;
    QByteArray bytes;
  };
  const Case cases[] = {{"Coupé", good.left(good.size() - 1)}, {"Négatif", negative}, {"Immense", huge}};
  for (const Case &c : cases) {
    const QString file = QString::fromUtf8(c.name) + ".orbv2";
    QFile f(Lang(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    f.close();
    orbs.SetSlotName(5, file);
    RecordingMessageBoxService()->requests.clear();
    EXPECT_FALSE(orbs.LoadOrbSet(5)) << c.name;
    EXPECT_EQ(orbs.CurrentSlot, 0);
    EXPECT_EQ(orbs.Cell(0, 1, 1), shipped);
    ASSERT_EQ(RecordingMessageBoxService()->requests.size(), 1u) << c.name;
    EXPECT_TRUE(RecordingMessageBoxService()->requests[0].message.contains(file)) << c.name;
  }
  InstallMessageBoxService(std::move(previous));
}

// A set is read again once its file has changed (the orb editor writes it in place of the
// old one), even when the size stays the same.
TEST_F(OrbFolder, AChangedSetFileIsReadAgain)
{
  TOrbes orbs;
  orbs.LoadConfig("vaskor.ocnf");
  ASSERT_TRUE(orbs.LoadOrbSet(0));
  ASSERT_EQ(orbs.Cell(0, 1, 1), 600);
  const QString path = Lang(orbs.SlotName(0));
  QByteArray data = ReadAll(path);
  const int16_t changed = 555;
  std::memcpy(data.data() + 2 * ((0 * 61 + 1) * 44 + 1), &changed, 2);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
  f.close();
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.setFileTime(QFileInfo(path).lastModified().addSecs(5), QFileDevice::FileModificationTime);
  f.close();
  ASSERT_TRUE(orbs.LoadOrbSet(0));
  EXPECT_EQ(orbs.Cell(0, 1, 1), 555);
}

// A set's name is kept in a slot of 40 bytes of the Western code page: a name the slot would
// keep cut or changed is refused where it is typed, since its slot would find no file.
TEST(OrbSetNames, ANameIsTakenOnlyWhenItsSlotKeepsItWhole)
{
  struct Case {
    QString typed;
    TOrbSetNameCheck expected;
  };
  const QString forty(40, u'a');
  const Case cases[] = {
      {"Nouveaux", TOrbSetNameCheck::Ok},
      {"Nouveaux.orbv2", TOrbSetNameCheck::Ok},
      {"  Révolutions à Noël ", TOrbSetNameCheck::Ok},
      {forty, TOrbSetNameCheck::Ok},  // kept bare, the readers put the extension back
      {forty + "a", TOrbSetNameCheck::TooLong},
      {"Orbes pour les revolutions solaires et lunaires", TOrbSetNameCheck::TooLong},
      {"M. Dupont", TOrbSetNameCheck::Ok},
      {QString(34, u'a') + ".b", TOrbSetNameCheck::TooLong},  // a dotted name needs its extension
      {QString(32, u'a') + ".b", TOrbSetNameCheck::Ok},
      {"Orbes ☉", TOrbSetNameCheck::NotLatin1},
      {"Nœuds", TOrbSetNameCheck::NotLatin1},
      {"../autre", TOrbSetNameCheck::Forbidden},
      {"a\\b", TOrbSetNameCheck::Forbidden},
      {"a\nb", TOrbSetNameCheck::Forbidden},
      {"   ", TOrbSetNameCheck::Empty},
      {".orbv2", TOrbSetNameCheck::Empty},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(CheckOrbSetName(c.typed), c.expected) << c.typed.toStdString();
    if (c.expected != TOrbSetNameCheck::Ok) continue;
    // What is taken reads back through a slot as the very file name.
    TOrbes orbs;
    orbs.SetSlotName(3, OrbSetFileNameFor(c.typed));
    EXPECT_EQ(QFileInfo(orbs.SlotName(3)).completeBaseName() + ".orbv2", OrbSetFileNameFor(c.typed))
        << c.typed.toStdString();
  }
}

// Slots written before names were checked kept 40 bytes of a longer name, or "?" for a letter
// beyond the code page: their sets are found again by the name as stored, unless two answer.
TEST_F(OrbFolder, SlotsOfNamesKeptCutFindTheirSets)
{
  const QByteArray set(TOrbes::kOrbSetBytes, '\0');
  const QString longName = "Orbes pour les revolutions solaires et lunaires.orbv2";
  const QString star = QString::fromUtf8("Orbes \u2609 soleil.orbv2");
  for (const QString &name : {longName, star}) {
    QFile f(Lang(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(set);
  }
  TOrbes orbs;
  orbs.SetSlotName(5, longName);
  EXPECT_EQ(orbs.SlotName(5), "Orbes pour les revolutions solaires et l");
  EXPECT_TRUE(IsSameOrbFile(OrbSetFileOfSlotName(orbs.SlotName(5)), Lang(longName)));
  orbs.SetSlotName(6, star);
  EXPECT_EQ(orbs.SlotName(6), "Orbes ? soleil.orbv2");
  EXPECT_TRUE(IsSameOrbFile(OrbSetFileOfSlotName(orbs.SlotName(6)), Lang(star)));
  std::memset(orbs.Table, 1, sizeof(orbs.Table));
  EXPECT_TRUE(orbs.LoadOrbSet(5));
  EXPECT_EQ(orbs.Table[0][0][0], 0);
  // A second set that the same cut name would stand for: neither is taken.
  const QString twin = "Orbes pour les revolutions solaires et lunes.orbv2";
  QFile g(Lang(twin));
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  g.write(set);
  g.close();
  EXPECT_EQ(OrbSetFileOfSlotName(orbs.SlotName(5)), QString());
  // A name stored whole is its own file, whatever else the folder holds.
  EXPECT_TRUE(IsSameOrbFile(OrbSetFileOfSlotName("Orbes radicaux selon Vaskor.orbv2"), Lang("Orbes radicaux selon Vaskor.orbv2")));
}

// A version-1 set: orbs checked (0 to 10,800 arc minutes) and named so that its slot keeps
// the name whole.
TEST_F(OrbFolder, VersionOneSetsAreCheckedAndNamedForTheirSlot)
{
  std::vector<int16_t> legacy(44 * 43 * 44, 0);
  legacy[(3 * 43 + 5) * 44 + 7] = 10800;
  QTemporaryDir elsewhere;
  auto write = [&](const QString &name, const std::vector<int16_t> &cells) {
    QFile f(elsewhere.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char *>(cells.data()), qint64(cells.size() * 2));
    return elsewhere.filePath(name);
  };
  const QString folder = QFileInfo(Lang("x")).absolutePath();
  for (int16_t bad : {int16_t(10801), int16_t(-1), int16_t(32767), int16_t(-32768)}) {
    std::vector<int16_t> cells = legacy;
    cells[(10 * 43 + 40) * 44 + 2] = bad;
    QString out;
    EXPECT_EQ(ConvertOrbFileToV2In(write("Mauvais.orb", cells), folder, out), TOrbFileRead::OutOfRange) << bad;
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Lang("Mauvais.orbv2")));
  }
  const QString longStem = "Orbes pour les revolutions solaires et lunaires de Noël ☉";
  QStringList names;
  for (int i = 0; i < 3; ++i) {
    QString out;
    ASSERT_EQ(ConvertOrbFileToV2In(write(longStem + ".orb", legacy), folder, out), TOrbFileRead::Ok);
    names << QFileInfo(out).fileName();
    EXPECT_EQ(CheckOrbSetName(names.last()), TOrbSetNameCheck::Ok) << names.last().toStdString();
    TOrbes orbs;
    orbs.SetSlotName(2, names.last());
    EXPECT_TRUE(IsSameOrbFile(OrbSetFileOfSlotName(orbs.SlotName(2)), out));
    EXPECT_EQ(CellOf(ReadAll(out), 3, 5, 7), 10800);
  }
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 3) << names.join(" | ").toStdString();
}

// An orb set saved over and over by a process killed at moments of its own save (as the orbs
// editor saves it): the file is always the set of before or the new one, whole, and reads.
TEST_F(OrbFolder, ASaveKilledAtAnyMomentLeavesTheOldSetOrTheNewWhole)
{
  std::vector<int16_t> sets[2];
  for (int v = 0; v < 2; ++v) {
    sets[v].resize(TOrbes::kOrbSetBytes / 2);
    for (size_t i = 0; i < sets[v].size(); ++i) sets[v][i] = int16_t((i * 7 + v * 311) % 10800);
  }
  const QString path = dir_.filePath("Orbes tuées.orbv2");
  const auto saved = [](int n) { return n < 0 || n % 2 == 1 ? 0 : 1; };
  kill_moments::TKilledWriter writer([&](int n) { WriteOrbSetFile(path, sets[saved(n)].data()); });
  writer.SetPrepare([&] { ASSERT_TRUE(WriteOrbSetFile(path, sets[0].data())); });
  writer.SetWatchedFolder(dir_.path());
  kill_moments::KillAndCheck(writer, kill_moments::KillAttempts(100), saved, [&] {
    std::vector<int16_t> read(TOrbes::kOrbSetBytes / 2);
    if (ReadOrbSetFile(path, read.data()) != TOrbFileRead::Ok) return -1;
    return read == sets[0] ? 0 : read == sets[1] ? 1 : -1;
  });
}
