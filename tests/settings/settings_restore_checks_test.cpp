// A restore from a backup folder whose files the program cannot use: an empty texts
// database, the user's texts of another shape, an atlas of another kind, a configuration
// cut to 19 bytes, orb sets and a transit selection their readers refuse, a text settings
// file that is not text. Nothing of them replaces the user's files; each is named with its
// reason, in the edition's words; a sound file of the same folder is still restored.
// Before, all were "restored" and the next start showed empty boxes and raw menu names.
#include "settings/SettingsRestore.h"

#include "chart/OrbSets.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/UserTexts.h"
#include "platform/SqlDatabase.h"
#include "transits/TransitOptions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace restore_checks_test {

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The first value a query gives, the database closed again.
QString FirstValue(const QString& path, const QString& sql) {
  SqlDatabase db;
  if (!db.Open(path, SqlDatabase::Mode::ReadOnly)) return "<no database>";
  SqlQuery q(db);
  if (!q.Prepare(sql) || !q.Open() || q.Eof()) return "<no row>";
  return q.FieldText(0);
}

bool MakeDatabase(const QString& path, const QString& script) {
  SqlDatabase db;
  return db.Open(path, SqlDatabase::Mode::Create) && db.ExecScript(script);
}

const char kTexts[] =
    "CREATE TABLE ressources (Indx TEXT, FR TEXT, EN TEXT);"
    "CREATE TABLE Interpretations (filename TEXT, compteur INTEGER, TextM TEXT, TextF TEXT, TextME TEXT, TextFE TEXT,"
    " Comment TEXT, CommentE TEXT);"
    "INSERT INTO ressources VALUES ('_1', 'Soleil', 'Sun');";
const char kAtlas[] =
    "CREATE TABLE Pays (IndexCountry INTEGER, Name TEXT);"
    "CREATE TABLE ZoneIndex (ZoneKey TEXT, fstable TEXT);"
    "INSERT INTO Pays VALUES (1, 'France');";
const char kUserTexts[] =
    "CREATE TABLE UserTexts (filename TEXT NOT NULL COLLATE NOCASE, compteur INTEGER NOT NULL, TextM TEXT, TextF TEXT,"
    " TextME TEXT, TextFE TEXT, Comment TEXT, CommentE TEXT, PRIMARY KEY (filename, compteur));"
    "INSERT INTO UserTexts (filename, compteur, TextM) VALUES ('maisons', 3, 'Mon texte');";

QByteArray OrbSet(int16_t orb) {
  QByteArray b(TOrbes::kOrbSetBytes, '\0');
  for (int i = 0; i < TOrbes::kOrbSetBytes / 2; ++i) std::memcpy(b.data() + 2 * i, &orb, 2);
  return b;
}

// Every file of the folder with a hash of its bytes.
std::map<QString, QByteArray> Snapshot(const QString& folder) {
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
      files[path.mid(folder.size())] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
  }
  return files;
}

class SettingsRestoreChecks : public ::testing::Test {
protected:
  void SetUp() override {
    SetLanguage(LangFrench);
    ASSERT_TRUE(root.isValid());
    for (const char* sub : {"lang", "data", "installed", "backup"}) ASSERT_TRUE(QDir().mkpath(root.filePath(sub)));
    targets = {root.filePath("lang") + "/", root.filePath("data") + "/", root.filePath(".settings-restore") + "/",
               root.filePath("installed") + "/"};
    // The user's own files, sound.
    const QString lang = targets.LanguageFolder, data = targets.DataFolder;
    ASSERT_TRUE(WriteBytes(lang + "Defaut.cfgo2", "LectureHoras=2\r\nLectureD3=1\r\n"));
    ASSERT_TRUE(WriteBytes(lang + "Orbes radicaux.orbv2", OrbSet(60)));
    ASSERT_TRUE(WriteBytes(lang + "defaut.ocnf", QByteArray(TOrbes::kConfigBytes, '\0')));
    ASSERT_TRUE(WriteBytes(lang + "defaut.ptr", QByteArray(TTransitSettings::kPtrSize, '\1')));
    ASSERT_TRUE(WriteBytes(lang + "PositionsCode.ini", "[Codes]\r\nSoleil=1\r\n"));
    ASSERT_TRUE(MakeDatabase(data + "myrel.db", kTexts));
    ASSERT_TRUE(MakeDatabase(data + "atlas.db", kAtlas));
    ASSERT_TRUE(MakeDatabase(data + "userinterps.db", kUserTexts));
    ASSERT_TRUE(MakeDatabase(targets.InstalledDataFolder + "myrel.db", kTexts));
    ASSERT_TRUE(MakeDatabase(targets.InstalledDataFolder + "atlas.db", kAtlas));

    // The hostile backup.
    const QString backup = root.filePath("backup/");
    ASSERT_TRUE(WriteBytes(backup + "myrel.db", QByteArray()));
    ASSERT_TRUE(MakeDatabase(backup + "userinterps.db",
                             "CREATE TABLE UserTexts (filename TEXT, compteur INTEGER, Texte TEXT);"
                             "INSERT INTO UserTexts VALUES ('maisons', 3, 'x');"));
    ASSERT_TRUE(MakeDatabase(backup + "atlas.db", "CREATE TABLE Photos (nom TEXT, image BLOB);"));
    ASSERT_TRUE(WriteBytes(backup + "Defaut.cfgo2", "LectureHoras=2\r\nXY="));
    ASSERT_TRUE(WriteBytes(backup + "Orbes radicaux.orbv2", OrbSet(60).left(1000)));
    ASSERT_TRUE(WriteBytes(backup + "Orbes transits.orbv2", OrbSet(181 * 60)));
    ASSERT_TRUE(WriteBytes(backup + "defaut.ocnf", QByteArray(TOrbes::kConfigBytes, 'x')));
    ASSERT_TRUE(WriteBytes(backup + "defaut.ptr", QByteArray(100, '\1')));
    ASSERT_TRUE(WriteBytes(backup + "PositionsCode.ini", QByteArray("\x7f" "ELF\0\0\1", 7)));
  }
  QTemporaryDir root;
  TRestoreTargets targets;
};

TEST_F(SettingsRestoreChecks, NothingTheProgramCannotUseReplacesTheUsersFilesAndEachIsNamed) {
  ASSERT_EQ(QByteArray("LectureHoras=2\r\nXY=").size(), 19);
  const auto langBefore = Snapshot(targets.LanguageFolder);
  const auto dataBefore = Snapshot(targets.DataFolder);
  const TRestoreOutcome outcome = RestoreSettingsFrom(root.filePath("backup"), targets);
  EXPECT_TRUE(outcome.Restored.isEmpty()) << outcome.Restored.join(", ").toStdString();
  EXPECT_TRUE(outcome.Failed.isEmpty()) << outcome.Failed.join(", ").toStdString();
  std::map<QString, QString> refused;
  for (const TRestoreRefusal& r : outcome.Refused) refused[r.Name] = r.Reason;
  const std::map<QString, QString> expected = {
      {"myrel.db", GetResText("dbchk_empty")},
      {"userinterps.db", FormatResText("dbchk_nocolumn", "textm", "usertexts")},
      {"atlas.db", FormatResText("dbchk_notable", "pays")},
      {"Defaut.cfgo2", GetResText("cfgr_truncated")},
      {"Orbes radicaux.orbv2", GetResText("prm_r_size")},
      {"Orbes transits.orbv2", GetResText("prm_r_value")},
      {"defaut.ocnf", GetResText("prm_r_value")},
      {"defaut.ptr", GetResText("prm_r_size")},
      {"PositionsCode.ini", GetResText("prm_r_nottext")},
  };
  for (const auto& [name, reason] : expected) {
    ASSERT_TRUE(refused.count(name)) << name.toStdString();
    EXPECT_EQ(refused[name].toStdString(), reason.toStdString()) << name.toStdString();
    EXPECT_FALSE(reason.trimmed().isEmpty()) << name.toStdString();
  }
  EXPECT_EQ(refused.size(), expected.size());
  // The user's files as they were; nothing of the restore left beside them.
  EXPECT_EQ(Snapshot(targets.LanguageFolder), langBefore);
  EXPECT_EQ(Snapshot(targets.DataFolder), dataBefore);
  EXPECT_FALSE(QFileInfo::exists(targets.StagingFolder));
  // The English edition says each reason in its own words, none the French edition's.
  SetLanguage(LangEnglish);
  const TRestoreOutcome english = RestoreSettingsFrom(root.filePath("backup"), targets);
  SetLanguage(LangFrench);
  ASSERT_EQ(english.Refused.size(), expected.size());
  for (const TRestoreRefusal& r : english.Refused) {
    EXPECT_FALSE(r.Reason.isEmpty()) << r.Name.toStdString();
    EXPECT_NE(r.Reason.toStdString(), refused[r.Name].toStdString()) << r.Name.toStdString();
  }
}

TEST_F(SettingsRestoreChecks, SoundFilesAreRestoredBesideRefusedOnes) {
  const QString backup = root.filePath("backup/");
  // A whole configuration and sound user texts; an atlas of the program's schema whose rows
  // are not the program's.
  QString lines = DefaultConfigurationLines(LangFrench).join("\r\n") + "\r\n";
  const QByteArray configuration = lines.replace("LectureHoras=2", "LectureHoras=1").toUtf8();
  ASSERT_TRUE(configuration.contains("LectureHoras=1"));
  ASSERT_TRUE(WriteBytes(backup + "Defaut.cfgo2", configuration));
  QFile::remove(backup + "userinterps.db");
  ASSERT_TRUE(MakeDatabase(backup + "userinterps.db", QString(kUserTexts).replace("Mon texte", "Texte restauré")));
  QFile::remove(backup + "atlas.db");
  ASSERT_TRUE(MakeDatabase(backup + "atlas.db", QString(kAtlas).replace("France", "Suisse")));
  const TRestoreOutcome outcome = RestoreSettingsFrom(backup, targets);
  EXPECT_EQ(outcome.Restored, (QStringList{"Defaut.cfgo2", "userinterps.db"}));
  std::map<QString, QString> refused;
  for (const TRestoreRefusal& r : outcome.Refused) refused[r.Name] = r.Reason;
  EXPECT_EQ(refused.size(), 7u);
  EXPECT_EQ(refused["atlas.db"].toStdString(), GetResText("dbchk_content").toStdString());
  EXPECT_EQ(FirstValue(targets.DataFolder + "userinterps.db", "SELECT TextM FROM UserTexts"), "Texte restauré");
  EXPECT_EQ(FirstValue(targets.DataFolder + "atlas.db", "SELECT Name FROM Pays"), "France");
  QFile cfg(targets.LanguageFolder + "Defaut.cfgo2");
  ASSERT_TRUE(cfg.open(QIODevice::ReadOnly));
  EXPECT_EQ(cfg.readAll(), configuration);
  // The program's own atlas, row for row, is taken, and needs no copy.
  QFile::remove(backup + "atlas.db");
  ASSERT_TRUE(MakeDatabase(backup + "atlas.db", kAtlas));
  ASSERT_TRUE(QFile::remove(targets.DataFolder + "atlas.db"));
  const TRestoreOutcome same = RestoreSettingsFrom(backup, targets);
  EXPECT_TRUE(same.Restored.contains("atlas.db")) << same.Restored.join(", ").toStdString();
  EXPECT_FALSE(QFileInfo::exists(targets.DataFolder + "atlas.db"));
  // A database the program has no copy of is not taken in.
  ASSERT_TRUE(MakeDatabase(backup + "autre.db", kAtlas));
  const TRestoreOutcome other = RestoreSettingsFrom(backup, targets);
  bool named = false;
  for (const TRestoreRefusal& r : other.Refused)
    if (r.Name == "autre.db") named = r.Reason == GetResText("prm_r_unknowndb");
  EXPECT_TRUE(named);
  EXPECT_FALSE(QFileInfo::exists(targets.DataFolder + "autre.db"));
}

}  // namespace restore_checks_test
