#include "settings/SettingsRestore.h"

#include "foundation/DatabaseCheck.h"
#include "foundation/Folders.h"
#include "foundation/ResTexts.h"
#include "foundation/UserTexts.h"
#include "platform/FileReplace.h"
#include "platform/SaveFile.h"
#include "platform/SqlSnapshot.h"
#include "settings/SettingsFileChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The list of a staging folder: written last, whole, it marks the staging complete. Each
// line: "lang" or "data", a tab, a file name.
const char kStagedList[] = "staged.list";

QString Slash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

bool IsDatabaseName(const QString& name) { return name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive); }

// A name holding a line break, a tab or another control character: the staged list and the
// backup's list give one name a line, its kind before a tab.
bool HasControlCharacter(const QString& name) {
  return std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The name as a box can show it: each control character by its picture (a line break as ␊).
QString ShownName(const QString& name) {
  QString shown = name;
  for (QChar& c : shown) {
    if (c.category() != QChar::Other_Control) continue;
    const char16_t u = c.unicode();
    c = u < 0x20 ? QChar(char16_t(0x2400 + u)) : u == 0x7F ? QChar(char16_t(0x2421)) : QChar(char16_t(0xFFFD));
  }
  return shown;
}

// A plain file name: what a list line or a backup folder gives is never a path.
bool IsPlainName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/') &&
         !name.contains(u'\\') && !HasControlCharacter(name) && name != QLatin1String(kStagedList);
}

struct TStagedFile {
  bool database = false;
  QString name;
};

// The files of a staging folder's list; false when there is no whole list.
bool ReadStagedList(const QString& staging, std::vector<TStagedFile>& files) {
  QFile f(Slash(staging) + QLatin1String(kStagedList));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QString text = QString::fromUtf8(f.readAll());
  if (!text.endsWith(u'\n')) return false;
  for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
    const QString kind = line.section(u'\t', 0, 0);
    const QString name = line.section(u'\t', 1);
    if ((kind != QLatin1String("lang") && kind != QLatin1String("data")) || !IsPlainName(name)) return false;
    files.push_back({kind == QLatin1String("data"), name});
  }
  return true;
}

// Each staged file takes its place; one already moved (a run cut short) is passed over, a
// database is copied again (the copy replaces its content whole, so twice is once).
QStringList SwapStaged(const TRestoreTargets& t, const std::vector<TStagedFile>& files) {
  QStringList failed;
  const QString staging = Slash(t.StagingFolder);
  for (const TStagedFile& f : files) {
    const QString staged = staging + f.name;
    if (!QFileInfo::exists(staged)) continue;
    if (f.database) {
      if (CopyDatabaseContent(staged, Slash(t.DataFolder) + f.name)) QFile::remove(staged);
      else failed << f.name;
    } else {
      if (!RenameOver(staged, Slash(t.LanguageFolder) + f.name)) failed << f.name;
    }
  }
  return failed;
}

void RemoveStaging(const QString& staging) {
  // The list first: a staging folder without list is only ever removed.
  QFile::remove(Slash(staging) + QLatin1String(kStagedList));
  QDir(staging).removeRecursively();
}

// What staging one file of the backup gave.
struct TStaging {
  enum { Staged, AlreadyThere, Refused, Failed } Result = Staged;
  TRefusal Refusal;
};

TStaging Refused(const QString& reason) { return {TStaging::Refused, reason}; }

QString DamagedText(const QString& sqliteError) {
  TDatabaseCheck damaged;
  damaged.What = TDatabaseCheck::Problem::Damaged;
  damaged.Detail = sqliteError;
  return DatabaseCheckText(damaged);
}

// A database of the backup: the user's own staged through SQLite and checked there; one the
// program ships taken only as the very copy the program has, which then needs no copy and
// is never laid over the program's.
TStaging StageDatabase(const QString& from, const QString& name, const TRestoreTargets& t) {
  const TPlainFileRead look = LookAtPlainFile(from, kMaxDatabaseFileBytes);
  if (look != TPlainFileRead::Ok) return Refused(PlainFileRefusal(look, kMaxDatabaseFileBytes));
  // SQLite would copy an empty file as an empty database.
  if (QFileInfo(from).size() == 0) {
    TDatabaseCheck empty;
    empty.What = TDatabaseCheck::Problem::Empty;
    return Refused(DatabaseCheckText(empty));
  }
  if (!DeclaredDatabaseShape(name)) {
    const TRefusal refusal = DatabaseRefusal(from, name, t.InstalledDataFolder);
    return refusal ? Refused(*refusal) : TStaging{TStaging::AlreadyThere, {}};
  }
  const QString staged = Slash(t.StagingFolder) + name;
  QString error;
  if (!CopyDatabaseContent(from, staged, &error)) return Refused(DamagedText(error));
  if (const TRefusal refusal = DatabaseRefusal(staged, name, t.InstalledDataFolder)) return Refused(*refusal);
  // The user's texts bring only the markup a text may carry.
  if (name == UserTextsFileName() && !FilterUserTextsFile(staged, &error)) return Refused(DamagedText(error));
  return {};
}

// A settings file of the backup: its size looked at before a byte is read, then read once,
// whole, into the staging, and checked there by its reader.
TStaging StageSettingsFile(const QString& from, const QString& name, const TRestoreTargets& t) {
  QByteArray bytes;
  const TPlainFileRead read = ReadPlainFile(from, kMaxSettingsFileBytes, bytes);
  if (read != TPlainFileRead::Ok) return Refused(PlainFileRefusal(read, kMaxSettingsFileBytes));
  const QString staged = Slash(t.StagingFolder) + name;
  TSaveFile copy(staged);
  if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit()) return {TStaging::Failed, {}};
  if (const TRefusal refusal = SettingsFileRefusal(staged, name)) return Refused(*refusal);
  return {};
}

}  // namespace

const QStringList& SettingsFilePatterns() {
  static const QStringList patterns{"*.orb",   "*.conf",  "*.cfg",    "*.cfgo2",  "*.degree", "*.dgc",  "*.carte",
                                    "*.GConf", "*.ocnf",  "*.filter", "*.orbv2",  "*.ptr",    "*.pvt",  "*.ini"};
  return patterns;
}

TRestoreTargets ProgramRestoreTargets() {
  return {LanguageFolder(), UserDataFolder(), DataPaths().UserBaseFolder + QStringLiteral(".settings-restore/"),
          DataFolder()};
}

TPendingRestore SettlePendingRestore(const TRestoreTargets& t) {
  if (t.StagingFolder.isEmpty() || !QFileInfo(t.StagingFolder).isDir()) return TPendingRestore::None;
  std::vector<TStagedFile> files;
  if (!ReadStagedList(t.StagingFolder, files)) {
    RemoveStaging(t.StagingFolder);
    return TPendingRestore::Undone;
  }
  // A file that cannot take its place now stays staged, with the list, for the next start.
  if (!SwapStaged(t, files).isEmpty()) return TPendingRestore::Finished;
  RemoveStaging(t.StagingFolder);
  return TPendingRestore::Finished;
}

TRestoreOutcome RestoreSettingsFrom(const QString& backupFolder, const TRestoreTargets& t) {
  TRestoreOutcome out;
  SettlePendingRestore(t);
  const QString staging = Slash(t.StagingFolder);
  QDir(staging).removeRecursively();
  if (!QDir().mkpath(staging)) {
    out.Failed << QDir::toNativeSeparators(t.StagingFolder);
    return out;
  }
  // 1. Every file of the backup staged whole (a database as a database) and checked there:
  // only what the program can use is listed. Links, pipes and folders are entries too: a
  // link is refused, never followed, whatever it leads to.
  const QDir source(backupFolder);
  QStringList patterns = SettingsFilePatterns();
  patterns << QLatin1String(kSettingsDatabasePattern);
  std::vector<TStagedFile> staged;
  QStringList seen, alreadyThere;
  for (const QString& pattern : patterns)
    for (const QString& name :
         source.entryList({pattern}, QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
      if (seen.contains(name)) continue;
      seen << name;
      const QString from = source.filePath(name);
      const QFileInfo entry(from);
      if (entry.isDir() && !entry.isSymLink()) continue;  // a folder is no file of a backup
      if (HasControlCharacter(name)) {
        out.Refused.push_back({ShownName(name), GetResText(QStringLiteral("prm_r_name"))});
        continue;
      }
      if (!IsPlainName(name)) continue;
      const bool database = IsDatabaseName(name);
      const TStaging result = database ? StageDatabase(from, name, t) : StageSettingsFile(from, name, t);
      switch (result.Result) {
        case TStaging::Staged: staged.push_back({database, name}); break;
        case TStaging::AlreadyThere: alreadyThere << name; break;
        case TStaging::Failed: out.Failed << name; break;
        case TStaging::Refused:
          QFile::remove(staging + name);
          out.Refused.push_back({name, result.Refusal.value_or(QString())});
          break;
      }
    }
  // 2. The list, whole: from here on the restore is finished even if this run is cut short.
  QByteArray list;
  for (const TStagedFile& f : staged) list += (f.database ? "data\t" : "lang\t") + f.name.toUtf8() + '\n';
  TSaveFile listFile(staging + QLatin1String(kStagedList));
  if (!listFile.open(QIODevice::WriteOnly) || listFile.write(list) != list.size() || !listFile.commit()) {
    RemoveStaging(t.StagingFolder);
    for (const TStagedFile& f : staged) out.Failed << f.name;
    out.Restored << alreadyThere;
    return out;
  }
  // 3. The files take their places.
  const QStringList failed = SwapStaged(t, staged);
  for (const TStagedFile& f : staged)
    if (!failed.contains(f.name)) out.Restored << f.name;
  out.Restored << alreadyThere;
  out.Failed << failed;
  if (failed.isEmpty()) RemoveStaging(t.StagingFolder);
  return out;
}

namespace {

// A snapshot of database `from` made whole under `to`: written under a temporary of its own
// (no journal: the temporary is thrown away when the copy fails), on disk, then renamed.
bool BackupDatabase(const QString& from, const QString& to) {
  RemoveReplaceLeftovers(to);
  const QString temp = NewReplaceTempPath(to);
  bool ok = CopyDatabaseContent(from, temp, nullptr, TCopyTarget::Fresh);
  if (ok) {
    QFile written(temp);
    ok = written.open(QIODevice::ReadWrite) && written.size() > 0 && SyncToDisk(written);
    written.close();
  }
  ok = ok && RenameOver(temp, to);
  if (!ok) QFile::remove(temp);
  return ok;
}

}  // namespace

QStringList BackupSettingsTo(const QString& folder, const TRestoreTargets& sources) {
  const QString target = Slash(folder);
  if (!QDir().mkpath(target)) return {QDir::toNativeSeparators(folder)};
  QStringList failed, written;
  const QDir lang(sources.LanguageFolder);
  for (const QString& pattern : SettingsFilePatterns())
    for (const QString& name : lang.entryList({pattern}, QDir::Files, QDir::Name)) {
      if (written.contains(name) || failed.contains(ShownName(name))) continue;
      // The list gives one name a line: a name that breaks a line cannot be listed.
      if (HasControlCharacter(name)) failed << ShownName(name);
      else if (CopyFileWhole(lang.filePath(name), target + name)) written << name;
      else failed << name;
    }
  const QDir data(sources.DataFolder);
  for (const QString& name : data.entryList({QLatin1String(kSettingsDatabasePattern)}, QDir::Files, QDir::Name)) {
    // A snapshot through SQLite: the program may hold the database open meanwhile.
    if (HasControlCharacter(name)) failed << ShownName(name);
    else if (BackupDatabase(data.filePath(name), target + name)) written << name;
    else failed << name;
  }
  // Last, and only the copies made whole.
  TSaveFile manifest(target + QLatin1String(kBackupManifest));
  const QByteArray list = written.join(u'\n').toUtf8();
  if (!manifest.open(QIODevice::WriteOnly) || manifest.write(list) != list.size() || !manifest.commit())
    failed << QLatin1String(kBackupManifest);
  return failed;
}
