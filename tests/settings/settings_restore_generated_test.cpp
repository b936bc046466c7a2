// The restore of the backup the program writes of a fresh base folder (the build's settings
// files and databases, the user's texts and places made by the program's own statements),
// then of that backup changed in each way a backup folder can be: a schema entry more of
// each kind (table, column, index, trigger, view, a column or a table declared otherwise) in
// each database, a program database whose rows are not the program's, a page overwritten,
// each encoding the settings readers take and one they do not, a configuration cut at every
// line, a link, a pipe, a name holding a line break or a tab, a file past its size bound.
// Each is taken or refused as the program's reader would; a refused file is named with its
// reason and nothing of the user's is replaced. And a backup whose copy of one file fails
// lists only the copies made whole.
#include "settings_fixture.h"

#include "../shared/damaged_database.h"
#include "atlas/DataModule.h"
#include "foundation/IniFile.h"
#include "foundation/TextCodec.h"
#include "foundation/UserTexts.h"
#include "platform/SqlDatabase.h"
#include "platform/SqlSnapshot.h"
#include "settings/SettingsFileChecks.h"
#include "settings/SettingsRestore.h"

#include <QElapsedTimer>
#include <QStringEncoder>

#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Quoted(const QString& name) { return '"' + QString(name).replace('"', "\"\"") + '"'; }

// Every file under `folder`, by its path below it, with a hash of its bytes.
std::map<QString, QByteArray> Hashes(const QString& folder) {
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files[path.mid(folder.size())] = QCryptographicHash::hash(ReadFileBytes(path), QCryptographicHash::Sha1);
  }
  return files;
}

// Every file under `folder` with what any write or replacement changes: its inode, size
// and time of change to the nanosecond.
std::map<QString, QString> Stamps(const QString& folder) {
  std::map<QString, QString> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
    files[path.mid(folder.size())] = QString("%1 %2 %3.%4")
                                         .arg(qulonglong(st.st_ino))
                                         .arg(qlonglong(st.st_size))
                                         .arg(qlonglong(st.st_mtim.tv_sec))
                                         .arg(qlonglong(st.st_mtim.tv_nsec));
  }
  return files;
}

bool Exec(const QString& path, const QString& script) {
  SqlDatabase db;
  return db.Open(path, SqlDatabase::Mode::ReadWrite) && db.ExecScript(script);
}

// The first table of a database (by name) and its first column.
std::pair<QString, QString> FirstTableAndColumn(const QString& path) {
  SqlDatabase db;
  if (!db.Open(path, SqlDatabase::Mode::ReadOnly)) return {};
  SqlQuery t(db);
  if (!t.Prepare("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name LIMIT 1") ||
      !t.Open() || t.Eof())
    return {};
  const QString table = t.FieldText(0);
  SqlQuery c(db);
  if (!c.Prepare("SELECT name FROM pragma_table_info(?1) ORDER BY cid LIMIT 1") || !c.Bind(1, table) || !c.Open() ||
      c.Eof())
    return {};
  return {table, c.FieldText(0)};
}

// Rewrites the statement of table `table` in the schema, its rows left as they are.
bool RewriteTableStatement(const QString& path, const QString& table, const std::function<QString(QString)>& change) {
  SqlDatabase db;
  if (!db.Open(path, SqlDatabase::Mode::ReadWrite)) return false;
  SqlQuery read(db);
  if (!read.Prepare("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?1") || !read.Bind(1, table) ||
      !read.Open() || read.Eof())
    return false;
  const QString before = read.FieldText(0);
  read.Close();
  const QString after = change(before);
  if (after == before) return false;
  SqlQuery write(db);
  return db.ExecScript("PRAGMA writable_schema = ON;") &&
         write.Prepare("UPDATE sqlite_schema SET sql = ?1 WHERE type = 'table' AND name = ?2") && write.Bind(1, after) &&
         write.Bind(2, table) && write.Exec() && db.ExecScript("PRAGMA writable_schema = OFF;");
}

class FreshBaseRestore : public TSettingsFolderTest {
protected:
  void SetUp() override {
    TSettingsFolderTest::SetUp();
    if (HasFatalFailure()) return;
    const QString build = QString::fromLocal8Bit(keptBase_);
    // Every settings file of the build's language folder, and the global settings the program writes.
    for (const QFileInfo& fi : QDir(build + "/Ressources/FR/").entryInfoList(SettingsFilePatterns(), QDir::Files))
      if (!QFileInfo::exists(Lang(fi.fileName()))) { ASSERT_TRUE(QFile::copy(fi.absoluteFilePath(), Lang(fi.fileName()))); }
    ASSERT_TRUE(SaveGlobalIni());
    targets = ProgramRestoreTargets();
    ASSERT_EQ(targets.DataFolder, targets.InstalledDataFolder);  // a base folder the program writes in
    for (const char* db : {"myrel.db", "atlas.db"})
      ASSERT_TRUE(QFile::copy(build + "/astro_datas/" + db, targets.DataFolder + db)) << db;
    // The user's texts, one text rewritten, through the program's own writer.
    {
      SqlDatabase texts;
      ASSERT_TRUE(texts.Open(targets.DataFolder + "myrel.db", SqlDatabase::Mode::ReadWrite));
      const QString path = targets.DataFolder + UserTextsFileName();
      QString error;
      ASSERT_TRUE(AttachUserTexts(texts, path, CheckUserTextsDatabase(path), &error)) << error.toStdString();
      SqlQuery first(texts);
      ASSERT_TRUE(first.Prepare("SELECT filename, compteur FROM main.Interpretations ORDER BY rowid LIMIT 1") &&
                  first.Open() && !first.Eof());
      const QString file = first.FieldText(0);
      const int counter = first.Field(1).toInt();
      first.Close();
      ASSERT_TRUE(WriteUserText(texts, file, counter, {{"TextF", "Mon texte à moi."}}, &error)) << error.toStdString();
      DetachUserTexts(texts);
    }
    // The user's places, made by the atlas's own statements.
    {
      SqlDatabase places;
      ASSERT_TRUE(places.Open(":memory:", SqlDatabase::Mode::Create));
      ASSERT_TRUE(places.ExecScript(QString("ATTACH DATABASE '%1' AS %2;")
                                        .arg(targets.DataFolder + UserCitiesFileName(), UserCitiesSchemaName())));
      ASSERT_TRUE(places.ExecScript(UserCitiesSchemaScript() +
                                    "INSERT INTO usr.UserCities (tablename, NumPays, NameCity, indx) "
                                    "VALUES ('FRA', 1, 'Mon village', 900001);"));
    }
    backup = dir_.path() + "/sauvegarde/";
    ASSERT_EQ(BackupSettingsTo(backup, targets), QStringList());
    backupNames = QString::fromUtf8(ReadFileBytes(backup + kBackupManifest)).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(backupNames.size(), 20);
  }

  // The user's files, the language and data folders, as any change would show.
  std::map<QString, QString> UsersFiles() const {
    auto files = Stamps(targets.LanguageFolder);
    for (const auto& [name, stamp] : Stamps(targets.DataFolder)) files["data/" + name] = stamp;
    return files;
  }

  // A backup folder of its own holding the backup's copy of `name` (or nothing more).
  QString CaseFolder(const QString& name = QString()) {
    const QString folder = dir_.path() + QString("/case-%1/").arg(++cases);
    EXPECT_TRUE(QDir().mkpath(folder));
    if (!name.isEmpty()) { EXPECT_TRUE(QFile::copy(backup + name, folder + name)) << name.toStdString(); }
    return folder;
  }

  // Restores `folder`, which holds one file the program must refuse: it is named with
  // `reason` and nothing of the user's changes.
  void ExpectRefused(const QString& folder, const QString& name, const QString& reason) {
    SCOPED_TRACE(name.toStdString());
    const auto before = UsersFiles();
    const TRestoreOutcome outcome = RestoreSettingsFrom(folder, targets);
    EXPECT_EQ(outcome.Restored, QStringList());
    EXPECT_EQ(outcome.Failed, QStringList());
    ASSERT_EQ(outcome.Refused.size(), 1u);
    EXPECT_EQ(outcome.Refused[0].Name.toStdString(), name.toStdString());
    EXPECT_EQ(outcome.Refused[0].Reason.toStdString(), reason.toStdString());
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(UsersFiles(), before);
    EXPECT_FALSE(QFileInfo::exists(targets.StagingFolder));
    QDir(folder).removeRecursively();
  }

  // Restores `folder`, which holds the settings file `name` the program must take: it stands
  // in the language folder with the very bytes of the backup.
  void ExpectTaken(const QString& folder, const QString& name) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray bytes = ReadFileBytes(folder + name);
    const TRestoreOutcome outcome = RestoreSettingsFrom(folder, targets);
    EXPECT_EQ(outcome.Restored, QStringList{name});
    for (const TRestoreRefusal& r : outcome.Refused) ADD_FAILURE() << r.Name.toStdString() << ": " << r.Reason.toStdString();
    EXPECT_EQ(outcome.Failed, QStringList());
    EXPECT_EQ(ReadFileBytes(targets.LanguageFolder + name), bytes);
    QDir(folder).removeRecursively();
  }

  TRestoreTargets targets;
  QString backup;
  QStringList backupNames;
  int cases = 0;
};

TEST_F(FreshBaseRestore, TheProgramsOwnBackupIsRestoredWhole) {
  auto digests = [&] {
    std::map<QString, QByteArray> d;
    for (const QString& name : QDir(targets.DataFolder).entryList({"*.db"}, QDir::Files))
      d[name] = DatabaseContentDigest(targets.DataFolder + name).value_or("<unreadable>");
    return d;
  };
  const auto languageBefore = Hashes(targets.LanguageFolder);
  const auto databasesBefore = digests();
  ASSERT_EQ(databasesBefore.size(), 4u);
  QElapsedTimer timer;
  timer.start();
  const TRestoreOutcome outcome = RestoreSettingsFrom(backup, targets);
  RecordProperty("restore_ms", int(timer.elapsed()));
  for (const TRestoreRefusal& r : outcome.Refused) ADD_FAILURE() << r.Name.toStdString() << ": " << r.Reason.toStdString();
  EXPECT_EQ(outcome.Failed, QStringList());
  QStringList restored = outcome.Restored, listed = backupNames;
  restored.sort();
  listed.sort();
  EXPECT_EQ(restored, listed);
  EXPECT_EQ(Hashes(targets.LanguageFolder), languageBefore);
  EXPECT_EQ(digests(), databasesBefore);
  EXPECT_FALSE(QFileInfo::exists(targets.StagingFolder));
}

TEST_F(FreshBaseRestore, EachSchemaEntryMoreOrOtherInEachDatabaseIsRefusedByName) {
  struct TKind {
    const char* what;
    // The change, and the reason it is refused with, for the first table `t` and its first column `c`.
    std::function<bool(const QString& path, const QString& t, const QString& c)> change;
    std::function<QString(const QString& t, const QString& c)> reason;
  };
  const std::vector<TKind> kinds = {
      {"a table", [](auto& p, auto&, auto&) { return Exec(p, "CREATE TABLE extra_table (x);"); },
       [](auto&, auto&) { return FormatResText("dbchk_foreign", "extra_table"); }},
      {"a column", [](auto& p, auto& t, auto&) { return Exec(p, "ALTER TABLE " + Quoted(t) + " ADD COLUMN extra_column TEXT;"); },
       [](auto& t, auto&) { return FormatResText("dbchk_extracolumn", "extra_column", t.toLower()); }},
      {"an index", [](auto& p, auto& t, auto& c) { return Exec(p, "CREATE INDEX extra_index ON " + Quoted(t) + "(" + Quoted(c) + ");"); },
       [](auto&, auto&) { return FormatResText("dbchk_extraindex", "extra_index"); }},
      {"a trigger",
       [](auto& p, auto& t, auto&) {
         return Exec(p, "CREATE TRIGGER extra_trigger AFTER INSERT ON " + Quoted(t) + " BEGIN DELETE FROM " + Quoted(t) + "; END;");
       },
       [](auto&, auto&) { return FormatResText("dbchk_extratrigger", "extra_trigger"); }},
      {"a view", [](auto& p, auto& t, auto&) { return Exec(p, "CREATE VIEW extra_view AS SELECT * FROM " + Quoted(t) + ";"); },
       [](auto&, auto&) { return FormatResText("dbchk_extraview", "extra_view"); }},
      {"a column declared otherwise",
       [](auto& p, auto& t, auto& c) {
         return RewriteTableStatement(p, t, [&](QString sql) {
           // The first column's declared type made another.
           const qsizetype at = sql.indexOf(c, sql.indexOf('('), Qt::CaseInsensitive);
           const qsizetype type = sql.indexOf(QRegularExpression("(INTEGER|TEXT|REAL|BLOB)", QRegularExpression::CaseInsensitiveOption), at);
           const QString now = sql.mid(type).section(QRegularExpression("[^A-Za-z]"), 0, 0);
           return sql.replace(type, now.size(), now.compare("BLOB", Qt::CaseInsensitive) ? "BLOB" : "TEXT");
         });
       },
       [](auto& t, auto& c) { return FormatResText("dbchk_othercolumn", c.toLower(), t.toLower()); }},
      {"a table declared with a constraint more",
       [](auto& p, auto& t, auto&) {
         return RewriteTableStatement(p, t, [](QString sql) { return sql.insert(sql.lastIndexOf(')'), ", CHECK (1)"); });
       },
       [](auto& t, auto&) { return FormatResText("dbchk_otherentry", t.toLower()); }},
  };
  int tried = 0;
  for (const QString& name : {UserTextsFileName(), UserCitiesFileName(), QString("myrel.db"), QString("atlas.db")})
    for (const TKind& kind : kinds) {
      SCOPED_TRACE(name.toStdString() + ": " + kind.what);
      const QString folder = CaseFolder(name);
      const auto [table, column] = FirstTableAndColumn(folder + name);
      ASSERT_FALSE(table.isEmpty() || column.isEmpty());
      ASSERT_TRUE(kind.change(folder + name, table, column));
      ExpectRefused(folder, name, kind.reason(table, column));
      ++tried;
    }
  EXPECT_EQ(tried, 28);
  // The user's databases written in UTF-16: their schema as declared, their encoding not the
  // program's (such a file cannot even be attached to the program's databases).
  for (const QString& name : {UserTextsFileName(), UserCitiesFileName()}) {
    SCOPED_TRACE(name.toStdString() + " in UTF-16");
    const QString folder = CaseFolder();
    {
      SqlDatabase db;
      ASSERT_TRUE(db.Open(":memory:", SqlDatabase::Mode::Create));
      ASSERT_TRUE(db.ExecScript("PRAGMA encoding = 'UTF-16le';"));
      const QString schema = name == UserTextsFileName() ? QString("main") : UserCitiesSchemaName();
      ASSERT_TRUE(db.ExecScript(QString("ATTACH DATABASE '%1' AS %2;").arg(folder + name, schema == "main" ? "x" : schema)));
      ASSERT_TRUE(db.ExecScript(name == UserTextsFileName() ? "CREATE TABLE x.UserTexts (filename TEXT NOT NULL COLLATE NOCASE, "
                                                              "compteur INTEGER NOT NULL, TextM TEXT, TextF TEXT, TextME TEXT, "
                                                              "TextFE TEXT, Comment TEXT, CommentE TEXT, PRIMARY KEY (filename, compteur));"
                                                            : UserCitiesSchemaScript()));
    }
    ExpectRefused(folder, name, FormatResText("dbchk_encoding", "UTF-16le"));
  }
}

TEST_F(FreshBaseRestore, AProgramDatabaseWhoseRowsAreNotTheProgramsIsRefused) {
  // A script in fifty interpretation texts; a country renamed.
  const struct {
    const char* name;
    const char* change;
  } cases[] = {
      {"myrel.db",
       "UPDATE Interpretations SET TextM = '<script>alert(1)</script>' || TextM "
       "WHERE rowid IN (SELECT rowid FROM Interpretations ORDER BY rowid LIMIT 50);"},
      {"atlas.db", "UPDATE countries SET NameCountry = 'Ailleurs' WHERE rowid = (SELECT min(rowid) FROM countries);"},
  };
  for (const auto& c : cases) {
    const QString folder = CaseFolder(c.name);
    ASSERT_TRUE(Exec(folder + c.name, c.change));
    ExpectRefused(folder, c.name, GetResText("dbchk_content"));
  }
}

TEST_F(FreshBaseRestore, ADatabaseWithAPageOverwrittenIsRefusedAsDamaged) {
  using damaged_database::TPage;
  const struct {
    QString name;
    TPage page;
  } cases[] = {{UserTextsFileName(), TPage::TableLeaf},  {UserTextsFileName(), TPage::IndexLeaf},
               {UserCitiesFileName(), TPage::TableLeaf}, {UserCitiesFileName(), TPage::IndexLeaf},
               {"myrel.db", TPage::IndexLeaf}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString() + (c.page == TPage::IndexLeaf ? " index page" : " table page"));
    const QString folder = CaseFolder(c.name);
    ASSERT_GT(damaged_database::OverwritePage(folder + c.name, c.page), 1);
    // The schema still reads: only the pages say the file is damaged.
    ASSERT_TRUE(ReadDatabaseShape(folder + c.name).has_value());
    ExpectRefused(folder, c.name, GetResText("dbchk_damaged"));
  }
}

// The text files of the fresh base in each encoding: the configuration and INI readers take
// UTF-8 with or without its mark, Windows-1252 and UTF-16 with its mark; the plain text files'
// reader takes the first three. A file the reader cannot take as text is refused.
TEST_F(FreshBaseRestore, EachEncodingIsTakenWhereTheReaderTakesIt) {
  enum class TReader { Configuration, Ini, Text };
  const struct {
    QString name;
    TReader reader;
  } files[] = {{"Defaut.cfgo2", TReader::Configuration},
               {QFileInfo(GlobalSettingsPath()).fileName(), TReader::Ini},
               {"PositionsCode.ini", TReader::Ini},
               {"defaut.filter", TReader::Text},
               {"hierarchie_significateurs.cfg", TReader::Text}};
  const auto utf16 = [](const QString& text, QStringConverter::Encoding e, const QByteArray& mark) {
    QStringEncoder encoder(e);
    return mark + QByteArray(encoder.encode(text));
  };
  int accented = 0;  // files whose Windows-1252 bytes are not their UTF-8 ones (the configuration, the filter)
  for (const auto& f : files) {
    SCOPED_TRACE(f.name.toStdString());
    ASSERT_TRUE(backupNames.contains(f.name));
    const QByteArray original = ReadFileBytes(backup + f.name);
    const QString text = QString::fromUtf8(original);
    ASSERT_EQ(text.toUtf8(), original);  // the program writes UTF-8
    QByteArray cp1252;
    for (QChar ch : text) {
      const std::optional<char> b = Windows1252Byte(ch);
      ASSERT_TRUE(b.has_value()) << "U+" << std::hex << int(ch.unicode());
      cp1252 += *b;
    }
    const bool wide = f.reader != TReader::Text;
    accented += cp1252 != original;
    const struct {
      const char* encoding;
      QByteArray bytes;
      bool taken;
    } encodings[] = {
        {"UTF-8", original, true},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + original, true},
        {"Windows-1252", cp1252, true},
        {"UTF-16 LE with its mark", utf16(text, QStringConverter::Utf16LE, "\xFF\xFE"), wide},
        {"UTF-16 BE with its mark", utf16(text, QStringConverter::Utf16BE, "\xFE\xFF"), wide},
        {"UTF-16 LE without a mark", utf16(text, QStringConverter::Utf16LE, ""), false},
    };
    for (const auto& e : encodings) {
      SCOPED_TRACE(e.encoding);
      const QString folder = CaseFolder();
      ASSERT_TRUE(WriteFileBytes(folder + f.name, e.bytes));
      if (!e.taken) {
        ExpectRefused(folder, f.name, GetResText("prm_r_nottext"));
        continue;
      }
      ExpectTaken(folder, f.name);
      // The reader finds in it what it finds in the program's own file.
      const QByteArray restored = ReadFileBytes(targets.LanguageFolder + f.name);
      if (f.reader == TReader::Configuration) {
        // One day for both readings: the planetary-period window follows the day read.
        const auto keptDay = ConfigurationEnvironment().currentJulDay;
        ConfigurationEnvironment().currentJulDay = [] { return 2461000.5; };
        TVariables a = Vars, b = Vars;
        int32_t ka = 0, kb = 0;
        ASSERT_TRUE(ParseConfigurationText(DecodeSettingsText(restored), a, &ka).ok);
        ASSERT_TRUE(ParseConfigurationText(DecodeSettingsText(original), b, &kb).ok);
        const QStringList mine = BuildConfigurationLines(a, ka), own = BuildConfigurationLines(b, kb);
        ASSERT_EQ(mine.size(), own.size());
        for (int i = 0; i < mine.size(); ++i) EXPECT_EQ(mine[i].toStdString(), own[i].toStdString());
        ConfigurationEnvironment().currentJulDay = keptDay;
      } else if (f.reader == TReader::Ini) {
        const TIniFile mine = TIniFile::OfBytes(restored), own = TIniFile::OfBytes(original);
        QString section;
        int keys = 0;
        for (const QString& line : text.split('\n')) {
          const QString t = line.trimmed();
          if (t.startsWith('[')) section = t.mid(1, t.indexOf(']') - 1);
          else if (t.indexOf('=') > 0) {
            const QString key = t.left(t.indexOf('='));
            EXPECT_EQ(mine.Value(section, key), own.Value(section, key)) << key.toStdString();
            ++keys;
          }
        }
        EXPECT_GT(keys, 5);
      } else {
        EXPECT_EQ(DecodeTextBytes(restored), DecodeTextBytes(original));
      }
    }
    // The program's own file back in place.
    ASSERT_TRUE(WriteFileBytes(targets.LanguageFolder + f.name, original));
  }
  EXPECT_GE(accented, 2);
}

TEST_F(FreshBaseRestore, AConfigurationLackingWhatEveryConfigurationHoldsIsRefused) {
  const QString name = "Defaut.cfgo2";
  const QByteArray original = ReadFileBytes(backup + name);
  const QStringList lines = QString::fromUtf8(original).split("\r\n", Qt::SkipEmptyParts);
  const QStringList& essential = KeysEveryConfigurationHolds();
  ASSERT_GT(essential.size(), 50);
  auto keyOf = [](const QString& line) { return line.section('=', 0, 0).toLower(); };
  auto bytesOf = [](const QStringList& kept) { return (kept.join("\r\n") + "\r\n").toUtf8(); };
  auto restoreOf = [&](const QByteArray& bytes, const QString& lacking) {
    const QString folder = CaseFolder();
    ASSERT_TRUE(WriteFileBytes(folder + name, bytes));
    if (lacking.isEmpty()) ExpectTaken(folder, name);
    else ExpectRefused(folder, name, FormatResText("prm_r_nokey", lacking));
  };
  // One key and a stray line: 19 bytes.
  ASSERT_EQ(QByteArray("LectureHoras=2\r\nX\r\n").size(), 19);
  restoreOf("LectureHoras=2\r\nX\r\n", essential.first());
  // Each key every configuration holds, missing alone.
  for (const QString& key : essential) {
    QStringList kept;
    for (const QString& line : lines)
      if (keyOf(line) != key.toLower()) kept << line;
    ASSERT_EQ(kept.size(), lines.size() - 1) << key.toStdString();
    restoreOf(bytesOf(kept), key);
  }
  // A file of an earlier version: every other key missing. Taken, as the reader takes it.
  QStringList earlier;
  for (const QString& line : lines)
    if (essential.contains(keyOf(line), Qt::CaseInsensitive)) earlier << line;
  ASSERT_LT(earlier.size(), lines.size());
  restoreOf(bytesOf(earlier), QString());
  // Cut after each line: refused as long as a key every configuration holds is still to come.
  for (int n = 1; n < lines.size(); ++n) {
    const QStringList kept = lines.mid(0, n);
    QString lacking;
    for (const QString& key : essential)
      if (lacking.isEmpty() && std::none_of(kept.begin(), kept.end(), [&](const QString& l) { return keyOf(l) == key.toLower(); }))
        lacking = key;
    restoreOf(bytesOf(kept), lacking);
  }
  // Cut inside its last line.
  const QString folder = CaseFolder();
  ASSERT_TRUE(WriteFileBytes(folder + name, original.left(original.size() - 5)));
  ExpectRefused(folder, name, GetResText("cfgr_truncated"));
}

TEST_F(FreshBaseRestore, AnIniFileLackingItsSectionIsRefused) {
  const QString global = QFileInfo(GlobalSettingsPath()).fileName();
  const QByteArray globalBytes = ReadFileBytes(backup + global);
  const QByteArray positions = ReadFileBytes(backup + "PositionsCode.ini");
  ASSERT_TRUE(globalBytes.startsWith("[Global]"));
  const struct {
    QString name;
    QByteArray bytes;
    QString reason;  // empty: taken
  } cases[] = {
      {global, QByteArray(globalBytes).replace("[Global]", "[Autre]"), FormatResText("prm_r_nosection", "Global")},
      {"PositionsCode.ini", QByteArray(positions).replace("[Pos]", "[Autre]"), FormatResText("prm_r_nosection", "Pos")},
      {"transits.ini", "Pas=1\r\nUnite=2\r\n", GetResText("prm_r_nosections")},
      {"transits.ini", "[Pas]\r\n; rien\r\n", GetResText("prm_r_nosections")},
      // The global settings cut to their first keys: the reader keeps what the others say.
      {global, globalBytes.left(globalBytes.indexOf("\r\n", globalBytes.indexOf("\r\n") + 2) + 2), QString()},
      {"transits.ini", "[Pas]\r\nPas=1\r\n", QString()},
  };
  for (const auto& c : cases) {
    const QString folder = CaseFolder();
    ASSERT_TRUE(WriteFileBytes(folder + c.name, c.bytes));
    if (c.reason.isEmpty()) ExpectTaken(folder, c.name);
    else ExpectRefused(folder, c.name, c.reason);
  }
}

// A link is refused whatever it leads to (a file outside, a database, nothing, a folder), a
// pipe is not waited on, a name breaking the staged list's lines is refused, and a file past
// its bound is refused before it is read.
TEST_F(FreshBaseRestore, LinksPipesNamesAndSizesAreLookedAtFirst) {
  const QString outside = dir_.path() + "/ailleurs/";
  ASSERT_TRUE(QDir().mkpath(outside + "dossier"));
  ASSERT_TRUE(QFile::copy(backup + "Defaut.cfgo2", outside + "Defaut.cfgo2"));
  ASSERT_TRUE(QFile::copy(backup + UserTextsFileName(), outside + UserTextsFileName()));
  const struct {
    const char* name;
    QString target;
  } links[] = {{"Defaut.cfgo2", outside + "Defaut.cfgo2"},
               {"userinterps.db", outside + UserTextsFileName()},
               {"absent.ini", outside + "absent.ini"},
               {"dossier.ini", outside + "dossier"}};
  for (const auto& l : links) {
    const QString folder = CaseFolder();
    ASSERT_TRUE(QFile::link(l.target, folder + l.name));
    ExpectRefused(folder, l.name, GetResText("prm_r_link"));
  }
  {
    const QString folder = CaseFolder();
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + "tube.ini").constData(), 0600), 0);
    ExpectRefused(folder, "tube.ini", GetResText("prm_r_notplain"));
  }
  for (const QString& name : {QString("a\nb.ini"), QString("a\tb.ini"), QString("a\rb.cfgo2")}) {
    const QString folder = CaseFolder();
    ASSERT_TRUE(QFile::copy(backup + "PositionsCode.ini", folder + name));
    QString shown = name;
    shown.replace('\n', QChar(0x240A)).replace('\t', QChar(0x2409)).replace('\r', QChar(0x240D));
    ExpectRefused(folder, shown, GetResText("prm_r_name"));
  }
  // A configuration of exactly the bound is read; a byte more and a file of a gigabyte (sparse:
  // no disk taken) are not.
  {
    // Lines without "=" pass the reader by.
    QByteArray bound = ReadFileBytes(backup + "Defaut.cfgo2");
    while (bound.size() + 144 <= kMaxSettingsFileBytes) bound += QByteArray(70, '-') + "\r\n";
    bound += QByteArray(kMaxSettingsFileBytes - bound.size() - 2, '-') + "\r\n";
    ASSERT_EQ(bound.size(), kMaxSettingsFileBytes);
    QString folder = CaseFolder();
    ASSERT_TRUE(WriteFileBytes(folder + "Defaut.cfgo2", bound));
    ExpectTaken(folder, "Defaut.cfgo2");
    folder = CaseFolder();
    ASSERT_TRUE(WriteFileBytes(folder + "Defaut.cfgo2", bound + "\n"));
    ExpectRefused(folder, "Defaut.cfgo2", FormatResText("prm_r_toolarge", QString::number(kMaxSettingsFileBytes)));
  }
  const struct {
    const char* name;
    qint64 size;
    qint64 bound;
  } large[] = {{"gros.ini", qint64(1) << 30, kMaxSettingsFileBytes},
               {"userinterps.db", kMaxDatabaseFileBytes + 1, kMaxDatabaseFileBytes},
               {"atlas.db", qint64(1) << 30, kMaxDatabaseFileBytes}};
  for (const auto& l : large) {
    const QString folder = CaseFolder();
    QFile f(folder + l.name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(l.size));
    f.close();
    ExpectRefused(folder, l.name, FormatResText("prm_r_toolarge", QString::number(l.bound)));
  }
  // Read through nowhere: the file outside is where it was, and not in the language folder.
  EXPECT_EQ(ReadFileBytes(outside + "Defaut.cfgo2"), ReadFileBytes(backup + "Defaut.cfgo2"));
}

// One copy of a backup fails, in ways no permission lifts (the tests run as root): a folder
// stands where the copy goes, a database of the user's data folder is no database. The
// backup names both, and its list names every other file and neither of them.
TEST_F(FreshBaseRestore, ABackupListsOnlyTheCopiesMadeWhole) {
  const QString folder = dir_.path() + "/sauvegarde2/";
  ASSERT_TRUE(QDir().mkpath(folder + "Defaut.cfgo2/dedans"));
  ASSERT_TRUE(WriteFileBytes(targets.DataFolder + "casse.db", QByteArray(8192, 'x')));
  const QStringList failed = BackupSettingsTo(folder, targets);
  EXPECT_EQ(failed, (QStringList{"Defaut.cfgo2", "casse.db"}));
  const QStringList listed = QString::fromUtf8(ReadFileBytes(folder + kBackupManifest)).split('\n', Qt::SkipEmptyParts);
  QStringList expected = backupNames;
  expected.removeAll("Defaut.cfgo2");
  QStringList sortedListed = listed;
  sortedListed.sort();
  expected.sort();
  EXPECT_EQ(sortedListed, expected);
  for (const QString& name : listed) EXPECT_TRUE(QFileInfo(folder + name).isFile()) << name.toStdString();
  EXPECT_TRUE(QFileInfo(folder + "Defaut.cfgo2").isDir());
  EXPECT_FALSE(QFileInfo::exists(folder + "casse.db"));
}

}  // namespace
