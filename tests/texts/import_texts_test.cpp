// The import of the previous version's texts on a copy of the program's database with keyed
// texts of its own: rows matched on their file name and non-empty keys (on the counter when
// they have none), reported when not found, each file in one transaction, older glyph-font
// letters made the program's glyphs.
#include "foundation/BodyGlyphs.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/UserTexts.h"
#include "platform/SqlDatabase.h"
#include "texts/ImportTexts.h"

#include "../shared/texts_db_copy.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the import of older texts against a temporary copy of the database whose rows are known in
// advance. Each test hands a list of old rows to ImportOldTextFile, which handles one file name
// per call, returns the number imported or -1, and adds its messages to a report. The tests then
// read the texts back through the fixture's Text and compare them with the starting values, so
// that a row changed by mistake shows as well as one left unchanged.
TFixtureText Target(const char* file, int counter, const char* i1, const char* i2, const char* i3) {
  // The starting texts are markers: a row the import has not touched still reads "livré" in TextM
  // and "shipped" in TextME.
  return {QString::fromUtf8(file), counter, QString::fromUtf8(i1), QString::fromUtf8(i2), QString::fromUtf8(i3),
          QStringLiteral("livré"), QString(), QStringLiteral("shipped")};
}
// The keys cover a full set, a gap in the middle, a missing last key and none at all. Two rows
// without keys are needed to show that the counter tells them apart, and the apostrophe tests a
// file name that would end a quoted SQL string.
const std::vector<TFixtureText> kTargets = {
    Target("anciens", 1, "Soleil", "Bélier", "I"), Target("anciens", 2, "Soleil", "", "II"),
    Target("anciens", 3, "Lune", "Taureau", ""),   Target("anciens", 4, "", "", ""),
    Target("anciens", 5, "", "", ""),              Target("l'autre", 1, "Mars", "", ""),
    Target("l'autre", 2, "Vénus", "", ""),
};

class ImportTextsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(dir.isValid());
    SetLanguage(LangFrench);
    ASSERT_FALSE(InstallTextsCopy(dir.path(), kTargets).isEmpty());
  }
  // Runs before the fixture's members are destroyed, so the data module is taken out while the
  // files in dir still exist.
  void TearDown() override { InstallDataModule(nullptr); }
  SqlDatabase& Db() { return DataModule().Connection(); }
  QString Text(const QString& file, int counter, const QString& column = QStringLiteral("TextM")) {
    SqlQuery q(Db());
    // A column name cannot be a bound parameter, so it is put into the statement itself; the file
    // name and counter are bound, which lets "l'autre" through unescaped.
    EXPECT_TRUE(q.Prepare(
        QStringLiteral("SELECT %1 FROM Interpretations WHERE filename = ?1 AND compteur = ?2").arg(column)));
    q.Bind(1, file);
    q.Bind(2, counter);
    return q.Open() && !q.Eof() ? q.FieldText(0) : QStringLiteral("<none>");
  }
  QTemporaryDir dir;
};

// Counters 90 and 91 match no target, so those rows can be found only by their keys. The rows for
// 5 and 4 stand in reverse order, so matching by position would swap their texts.
TEST_F(ImportTextsTest, RowsFindTheirTextByFileNameAndKeys) {
  // Source values as the previous version stored them: padded, in a wide fixed-length field.
  const std::vector<TOldTextRow> rows = {
      {"anciens ", 90, "Soleil ", "", "II", " Soleil sans signe ", " Elle, sans signe "},  // I2 empty
      {"anciens", 91, "Lune", "Taureau", "", "Lune en Taureau", ""},                        // I3 empty
      {"anciens", 92, "Pluton", "", "", "Personne", "Personne"},                            // no such text
      {"anciens", 5, "", "", "", "Cinquième par son numéro", "Elle, cinquième"},            // no key at all
      {"anciens", 4, "", "", "", "Quatrième par son numéro", "Elle, quatrième"},
      {"l'autre", 1, "Mars", "", "", "Mars, fichier à apostrophe", ""},
  };
  // "anciens " and "anciens" count as one file once the padding is removed.
  EXPECT_EQ(OldTextFiles(rows), (QStringList{"anciens", "l'autre"}));

  QStringList report;
  // Five rows belong to this file and the one for Pluton has no target, which leaves 4. Its
  // message ends in a space because the second key is empty.
  EXPECT_EQ(ImportOldTextFile(Db(), rows, QStringLiteral("anciens"), report), 4);
  EXPECT_EQ(report, (QStringList{QStringLiteral("Pas trouvé anciens Pluton "),
                                 QStringLiteral("4 enregistrements importés à partir de \"anciens\"")}));
  EXPECT_EQ(Text("anciens", 2), QStringLiteral("Soleil sans signe"));
  EXPECT_EQ(Text("anciens", 2, QStringLiteral("TextF")), QStringLiteral("Elle, sans signe"));
  EXPECT_EQ(Text("anciens", 3), QStringLiteral("Lune en Taureau"));
  EXPECT_EQ(Text("anciens", 4), QStringLiteral("Quatrième par son numéro"));
  EXPECT_EQ(Text("anciens", 5), QStringLiteral("Cinquième par son numéro"));
  // Texts 1 and 2 share the key Soleil; "II" in the old row picks the second, so the first must
  // stay as it was.
  EXPECT_EQ(Text("anciens", 1), QStringLiteral("livré"));
  // The English texts are not the import's.
  EXPECT_EQ(Text("anciens", 2, QStringLiteral("TextME")), QStringLiteral("shipped"));

  report.clear();
  EXPECT_EQ(ImportOldTextFile(Db(), rows, QStringLiteral("l'autre"), report), 1);
  EXPECT_EQ(report.last(), QStringLiteral("1 enregistrements importés à partir de \"l'autre\""));
  EXPECT_EQ(Text("l'autre", 1), QStringLiteral("Mars, fichier à apostrophe"));
}

// Counters 1 and 2 do exist among the targets, so a result of 0 proves that a row with keys does
// not fall back on its counter when the keys fail.
TEST_F(ImportTextsTest, FileWithoutMatchesGivesOnlyNotFoundLinesAndZero) {
  const std::vector<TOldTextRow> rows = {{"anciens", 1, "Saturne", "Lion", "", "x", "y"},
                                         {"anciens", 2, "Uranus", "Vierge", "", "x", "y"}};
  QStringList report;
  EXPECT_EQ(ImportOldTextFile(Db(), rows, QStringLiteral("anciens"), report), 0);
  EXPECT_EQ(report, (QStringList{QStringLiteral("Pas trouvé anciens Saturne Lion"),
                                 QStringLiteral("Pas trouvé anciens Uranus Vierge"),
                                 QStringLiteral("0 enregistrements importés à partir de \"anciens\"")}));
}

TEST_F(ImportTextsTest, OlderGlyphFontLettersBecomeTheProgramsGlyphs) {
  const std::vector<TOldTextRow> rows = {
      {"anciens", 1, "Soleil", "Bélier", "I", "Le <font face=\"Myrel2AstroFont\">a</font> en Bélier", ""}};
  QStringList report;
  ASSERT_EQ(ImportOldTextFile(Db(), rows, QStringLiteral("anciens"), report), 1);
  const QString text = Text("anciens", 1);
  // The letter a in the old font stands for the Sun, point 0. The font name must go too, or the
  // new symbol would still be shown in that font.
  EXPECT_TRUE(text.contains(BodyGlyphText(0))) << qPrintable(text);
  EXPECT_FALSE(text.contains(QStringLiteral("AstroFont"))) << qPrintable(text);
}

TEST_F(ImportTextsTest, AFailedWriteLeavesTheFilesTextsAsTheyWereAndIsReported) {
  // The trigger refuses the second row after the first was accepted. ABORT undoes only the failing
  // statement in SQLite, so the first row disappears only if the import rolls its transaction
  // back.
  ASSERT_TRUE(Db().ExecScript(QStringLiteral("CREATE TRIGGER usertexts.refuse BEFORE INSERT ON UserTexts "
                                             "WHEN NEW.TextM = 'refusé' BEGIN SELECT RAISE(ABORT, 'disk full'); END;")));
  const std::vector<TOldTextRow> rows = {{"anciens", 1, "Soleil", "Bélier", "I", "accepté", ""},
                                         {"anciens", 3, "Lune", "Taureau", "", "refusé", ""}};
  QStringList report;
  // -1 marks a failed write and is distinct from 0, which means that nothing matched.
  EXPECT_EQ(ImportOldTextFile(Db(), rows, QStringLiteral("anciens"), report), -1);
  // Stops here on a wrong size, as the next lines index the list.
  ASSERT_EQ(report.size(), 1);
  EXPECT_TRUE(report[0].contains(QStringLiteral("\"anciens\""))) << qPrintable(report[0]);
  EXPECT_TRUE(report[0].contains(QStringLiteral("disk full"))) << qPrintable(report[0]);
  EXPECT_EQ(Text("anciens", 1), QStringLiteral("livré"));
  EXPECT_FALSE(HasUserText(Db(), QStringLiteral("anciens"), 1));
}

}  // namespace
