#pragma once
// The restore of a settings backup, as one step: every file of the backup is first copied
// into a staging folder beside the user's files (databases through SQLite's backup, so that a
// copy is a whole database or nothing), a list of them written last; only then do they take
// their places, settings files each by one rename, databases by SQLite's backup into the
// open databases. A restore cut short (the program killed, the machine stopped) is finished
// at the next start when its list was written, and forgotten when it was not: the user finds
// the settings of before or those of the backup, never a mix, never a broken file. A file
// of the backup that the program could not use is refused before anything is swapped, and
// the user's own file stays: a settings file its reader refuses or that lacks what every
// file of its kind holds, one larger than any settings file, a link, a name holding a line
// break or a tab, a database damaged, empty, or of another schema than the program gives it
// (a table, column, index, trigger or view more or other), and a database the program ships
// that is not the program's own copy row for row (such a one, the same as the program's,
// needs no copy and is counted restored).
#include <QString>
#include <QStringList>
#include <vector>

// The patterns of the settings files of the language folder that a backup holds, in order.
const QStringList& SettingsFilePatterns();
// The databases' pattern (the user's data folder).
inline constexpr const char* kSettingsDatabasePattern = "*.db";

struct TRestoreTargets {
  QString LanguageFolder;  // settings files go there
  QString DataFolder;      // databases go there
  QString StagingFolder;   // beside them, on the same file system
  // The program's own databases: a backup's database other than the user's own is taken
  // only when it is the same as the program's copy there (empty: none is taken).
  QString InstalledDataFolder;
};
// The program's own folders: the language folder, the user's data folder, the staging
// folder ".settings-restore" of the user's base folder, and the installation's data folder.
TRestoreTargets ProgramRestoreTargets();

struct TRestoreRefusal {
  QString Name;
  QString Reason;  // in the edition's language
};
struct TRestoreOutcome {
  QStringList Restored;  // file names that took their places
  QStringList Failed;    // file names that could not be read or copied (their old file stays)
  std::vector<TRestoreRefusal> Refused;  // files the program could not use (their old file stays)
};
// Restores the settings files and databases of `backupFolder` into the targets. A pending
// restore left by an earlier run is settled first.
TRestoreOutcome RestoreSettingsFrom(const QString& backupFolder, const TRestoreTargets& targets);

// The list of what a backup holds, so that a restore can name what has gone.
inline constexpr const char* kBackupManifest = "myrel-backup.txt";

// Backs up into `folder` the settings files of `sources.LanguageFolder` and a snapshot of
// each database of `sources.DataFolder`. Each copy is written under a temporary name of its
// own and takes its name only once whole (a database copied through SQLite, then on disk);
// the list of the backup is written last and names only the copies made whole. A backup cut
// short leaves each file of the folder whole, of this backup or of the one before. The
// names of the files that could not be copied.
QStringList BackupSettingsTo(const QString& folder, const TRestoreTargets& sources);

enum class TPendingRestore { None, Finished, Undone };
// Settles what a restore cut short left in the staging folder: finishes it when its list was
// written, else removes the staging folder (nothing had been replaced yet).
TPendingRestore SettlePendingRestore(const TRestoreTargets& targets);
