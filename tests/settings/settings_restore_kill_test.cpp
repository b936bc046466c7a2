// The restore of a settings backup killed at moments of its own run (SIGKILL to a child process
// that restores, then the start-up's settling run, as the next start runs it): every settings file
// and every database is whole and all of them are either those of before or those of the
// backup, never a mix. Before, a restore replaced the files one by one: kills left broken
// database copies and mixes of two backups.
#include "../shared/kill_moments.h"
#include "versioned_settings.h"
#include "settings/SettingsRestore.h"

#include "chart/OrbSets.h"
#include "foundation/UserTexts.h"
#include "platform/SqlDatabase.h"
#include "transits/TransitOptions.h"
#include "platform/SqlSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace restore_kill_test {

// Settings files of several patterns, large enough that a kill may fall inside a copy.
const QStringList kSettings = {"Defaut.cfgo2", "defaut.ocnf", "Orbes radicaux.orbv2", "transits.ini", "Global.GConf",
                               "choix.ptr"};
using namespace versioned_settings;

class SettingsRestoreKill : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    for (const char* sub : {"lang", "data", "backupA", "backupB"}) ASSERT_TRUE(QDir().mkpath(root.filePath(sub)));
    targets = {root.filePath("lang") + "/", root.filePath("data") + "/", root.filePath(".settings-restore") + "/"};
    for (char version : {'A', 'B'}) {
      const QString backup = root.filePath(QStringLiteral("backup%1/").arg(version));
      for (const QString& name : kSettings) ASSERT_TRUE(WriteBytes(backup + name, SettingsBytes(name, version)));
      for (const QString& name : kDatabases) ASSERT_TRUE(WriteDatabase(backup + name, version));
    }
  }
  // The user's files as backup A holds them.
  void ResetToA() {
    QDir(targets.StagingFolder).removeRecursively();
    for (const QString& name : kSettings) ASSERT_TRUE(WriteBytes(targets.LanguageFolder + name, SettingsBytes(name, 'A')));
    for (const QString& name : kDatabases)
      ASSERT_TRUE(CopyDatabaseContent(root.filePath("backupA/" + name), targets.DataFolder + name));
  }
  // 'A' or 'B' when every file is whole and of that one version, else '?'.
  char Version() {
    char seen = 0;
    auto see = [&](char v) {
      if (seen == 0) seen = v;
      if (v != seen) seen = '?';
    };
    for (const QString& name : kSettings) {
      const QByteArray bytes = ReadBytes(targets.LanguageFolder + name);
      see(bytes == SettingsBytes(name, 'A') ? 'A' : bytes == SettingsBytes(name, 'B') ? 'B' : '?');
    }
    for (const QString& name : kDatabases) see(DatabaseVersion(targets.DataFolder + name));
    return seen;
  }
  // In memory where the system offers it: a kill leaves the page cache as it is, so the disk
  // adds only the time of its flushes (about 0.1 s a restore), and the 200 kills then take
  // seconds instead of half a minute.
  static QString TempTemplate() {
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/myrel-restore-XXXXXX")
                                                              : QDir::tempPath() + QStringLiteral("/myrel-restore-XXXXXX");
  }
  QTemporaryDir root{TempTemplate()};
  TRestoreTargets targets;
};

TEST_F(SettingsRestoreKill, ARestoreTakesTheBackupWholeAndLeavesNoStaging) {
  ResetToA();
  ASSERT_EQ(Version(), 'A');
  const TRestoreOutcome outcome = RestoreSettingsFrom(root.filePath("backupB"), targets);
  EXPECT_TRUE(outcome.Failed.isEmpty()) << outcome.Failed.join(", ").toStdString();
  EXPECT_EQ(outcome.Restored.size(), kSettings.size() + kDatabases.size());
  EXPECT_EQ(Version(), 'B');
  EXPECT_FALSE(QFileInfo::exists(targets.StagingFolder));
  EXPECT_EQ(SettlePendingRestore(targets), TPendingRestore::None);
  // A backup file that is no database is refused, its database left as it was.
  ResetToA();
  ASSERT_TRUE(WriteBytes(root.filePath("backupB/userinterps.db"), "not a database"));
  const TRestoreOutcome broken = RestoreSettingsFrom(root.filePath("backupB"), targets);
  EXPECT_TRUE(broken.Failed.isEmpty()) << broken.Failed.join(", ").toStdString();
  ASSERT_EQ(broken.Refused.size(), 1u);
  EXPECT_EQ(broken.Refused[0].Name, "userinterps.db");
  EXPECT_EQ(DatabaseVersion(targets.DataFolder + "userinterps.db"), 'A');
  EXPECT_EQ(DatabaseVersion(targets.DataFolder + "usercities.db"), 'B');
}

// What a restore cut short leaves is read as it was written or not at all: a list without
// its last line break was cut while it was written (nothing was replaced yet), and a line
// naming a path is no file of the staging; either way the staging goes and nothing moves.
TEST_F(SettingsRestoreKill, AStagedListCutShortOrNamingAPathIsForgotten) {
  // A language folder deeper than the staging folder, so that a path read from the list
  // would lead a file somewhere it can be seen.
  TRestoreTargets deep = targets;
  deep.LanguageFolder = root.filePath("a/b/lang") + "/";
  ASSERT_TRUE(QDir().mkpath(deep.LanguageFolder));
  ASSERT_TRUE(WriteBytes(deep.LanguageFolder + "transits.ini", "avant"));
  ASSERT_TRUE(WriteBytes(root.filePath("victim.ini"), "ailleurs"));
  const struct {
    const char* what;
    QByteArray list;
  } cases[] = {
      {"cut in its last line", "lang\ttransits.ini\nlang\tdef"},
      {"cut after a name", "lang\ttransits.ini"},
      {"a line naming a path", "lang\ttransits.ini\nlang\t../victim.ini\n"},
      {"a line naming a path with backslashes", "lang\ttransits.ini\nlang\t..\\victim.ini\n"},
      {"a line naming the list", "lang\ttransits.ini\nlang\tstaged.list\n"},
      {"a line of another kind", "lang\ttransits.ini\nhome\tvictim.ini\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(QDir().mkpath(deep.StagingFolder));
    ASSERT_TRUE(WriteBytes(deep.StagingFolder + "transits.ini", "après"));
    ASSERT_TRUE(WriteBytes(deep.StagingFolder + "def", "après"));
    ASSERT_TRUE(WriteBytes(deep.StagingFolder + "staged.list", c.list));
    EXPECT_EQ(SettlePendingRestore(deep), TPendingRestore::Undone);
    EXPECT_FALSE(QFileInfo::exists(deep.StagingFolder));
    EXPECT_EQ(ReadBytes(deep.LanguageFolder + "transits.ini"), QByteArray("avant"));
    EXPECT_EQ(ReadBytes(root.filePath("victim.ini")), QByteArray("ailleurs"));
    EXPECT_EQ(QDir(deep.LanguageFolder).entryList(QDir::Files), QStringList{"transits.ini"});
    EXPECT_FALSE(QFileInfo::exists(root.filePath("a/b/victim.ini")));
  }
  // The same list whole is taken.
  ASSERT_TRUE(QDir().mkpath(deep.StagingFolder));
  ASSERT_TRUE(WriteBytes(deep.StagingFolder + "transits.ini", "après"));
  ASSERT_TRUE(WriteBytes(deep.StagingFolder + "staged.list", "lang\ttransits.ini\n"));
  EXPECT_EQ(SettlePendingRestore(deep), TPendingRestore::Finished);
  EXPECT_EQ(ReadBytes(deep.LanguageFolder + "transits.ini"), QByteArray("après"));
  EXPECT_FALSE(QFileInfo::exists(deep.StagingFolder));
}

// A file that cannot take its place (a folder stands there) is named as failed, and its
// staged copy stays, with the list, until a later start can put it in place: removing the
// staging would lose the backup's file while the others are already restored.
TEST_F(SettingsRestoreKill, AFileThatCannotTakeItsPlaceStaysStagedForTheNextStart) {
  ResetToA();
  ASSERT_TRUE(QFile::remove(targets.LanguageFolder + "transits.ini"));
  ASSERT_TRUE(QDir().mkpath(targets.LanguageFolder + "transits.ini/x"));
  const TRestoreOutcome outcome = RestoreSettingsFrom(root.filePath("backupB"), targets);
  EXPECT_EQ(outcome.Failed, QStringList{"transits.ini"});
  EXPECT_EQ(outcome.Restored.size(), kSettings.size() + kDatabases.size() - 1);
  EXPECT_EQ(ReadBytes(targets.StagingFolder + "transits.ini"), SettingsBytes("transits.ini", 'B'));
  EXPECT_TRUE(QFileInfo::exists(targets.StagingFolder + "staged.list"));
  // A start while the folder is still there keeps it staged.
  EXPECT_EQ(SettlePendingRestore(targets), TPendingRestore::Finished);
  EXPECT_EQ(ReadBytes(targets.StagingFolder + "transits.ini"), SettingsBytes("transits.ini", 'B'));
  // Once the way is free, the next start puts it in place and the staging goes.
  ASSERT_TRUE(QDir(targets.LanguageFolder + "transits.ini").removeRecursively());
  EXPECT_EQ(SettlePendingRestore(targets), TPendingRestore::Finished);
  EXPECT_EQ(Version(), 'B');
  EXPECT_FALSE(QFileInfo::exists(targets.StagingFolder));
}

TEST_F(SettingsRestoreKill, KillsAtRandomMomentsLeaveTheSettingsOfBeforeOrOfTheBackup) {
  // The writer restores backup B, then backup A, and so on, from the files of A (version 0:
  // A, 1: B); each kill is followed by the next start's settling run.
  kill_moments::TKilledWriter writer([&](int n) {
    RestoreSettingsFrom(root.filePath(n % 2 ? "backupA" : "backupB"), targets);
  });
  writer.SetPrepare([&] { ResetToA(); });
  // Each kill forks this test program (its copy-on-write costs tens of milliseconds) and falls
  // within the child's first or second restore: 100 kills keep the test within seconds.
  // MYREL_KILL_ATTEMPTS runs more (200 and 1000 pass as well).
  int finishedAtStart = 0;
  const kill_moments::TKillTally tally = kill_moments::KillAndCheck(
      writer, kill_moments::KillAttempts(100), [](int n) { return n < 0 || n % 2 == 1 ? 0 : 1; },
      [&] {
        // The next start.
        if (SettlePendingRestore(targets) == TPendingRestore::Finished) ++finishedAtStart;
        EXPECT_FALSE(QFileInfo::exists(targets.StagingFolder));
        // Nothing of the restore stays among the user's settings files.
        EXPECT_EQ(QDir(targets.LanguageFolder).entryList(QDir::Files | QDir::Hidden).size(), kSettings.size());
        const char version = Version();
        return version == 'A' ? 0 : version == 'B' ? 1 : -1;
      });
  RecordProperty("before", tally.before);
  RecordProperty("after", tally.replaced);
  RecordProperty("finished_at_start", finishedAtStart);
  RecordProperty("restore_us", int(writer.FirstWriteUs()));
}

}  // namespace restore_kill_test
