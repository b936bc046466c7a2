// The restore of a settings backup killed at random moments (SIGKILL to a child process that
// restores, then the start-up's settling run, as the next start runs it): every settings file
// and every database is whole and all of them are either those of before or those of the
// backup, never a mix. Before, a restore replaced the files one by one: kills left broken
// database copies and mixes of two backups.
#include "settings/SettingsRestore.h"

#include "chart/OrbSets.h"
#include "foundation/UserTexts.h"
#include "platform/SqlDatabase.h"
#include "transits/TransitOptions.h"
#include "platform/SqlSnapshot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace restore_kill_test {

// Settings files of several patterns, large enough that a kill may fall inside a copy.
const QStringList kSettings = {"Defaut.cfgo2", "defaut.ocnf", "Orbes radicaux.orbv2", "transits.ini", "Global.GConf",
                               "choix.ptr"};
const QStringList kDatabases = {"usercities.db", "userinterps.db"};

// Each file as its reader takes it (a restore refuses the others), the two versions told
// apart by their bytes.
QByteArray SettingsBytes(const QString& name, char version) {
  const QByteArray line = QByteArray(1, version) + "-" + name.toUtf8() + "\r\n";
  if (name.endsWith(".cfgo2")) return "LectureHoras=2\r\n" + line.repeated(1500);
  if (name.endsWith(".ocnf")) {
    QByteArray b(TOrbes::kConfigBytes, '\0');
    for (int slot = 0; slot < TOrbes::kSlotCount; ++slot) b.replace(slot * TOrbes::kSlotSize, 10, QByteArray(10, version));
    return b;
  }
  if (name.endsWith(".orbv2")) {
    QByteArray b(TOrbes::kOrbSetBytes, '\0');
    const int16_t orb = version == 'A' ? 60 : 120;
    for (int i = 0; i < TOrbes::kOrbSetBytes / 2; ++i) std::memcpy(b.data() + 2 * i, &orb, 2);
    return b;
  }
  if (name.endsWith(".ptr")) return QByteArray(TTransitSettings::kPtrSize, version);
  return line.repeated(1500);
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The version a database holds ('A', 'B'), '?' when it is not a whole database of either.
char DatabaseVersion(const QString& path) {
  SqlDatabase db;
  if (!db.Open(path, SqlDatabase::Mode::ReadOnly)) return '?';
  SqlQuery check(db);
  if (!check.Prepare("PRAGMA quick_check") || !check.Open() || check.Eof() || check.FieldText(0) != "ok") return '?';
  SqlQuery q(db);
  const QString table = QFileInfo(path).fileName() == UserTextsFileName() ? "SELECT min(TextM), max(TextM), count(*) FROM UserTexts"
                                                                          : "SELECT min(v), max(v), count(*) FROM t";
  if (!q.Prepare(table) || !q.Open() || q.Eof()) return '?';
  const QString v = q.FieldText(0);
  return (v == "A" || v == "B") && q.FieldText(1) == v && q.FieldText(2) == "1000" ? v.at(0).toLatin1() : '?';
}

// A child process that says when it begins to restore (on a pipe), then restores.
struct TChild {
  pid_t pid = -1;
  int output = -1;
};

TChild StartChild(const QString& backup, const TRestoreTargets& targets) {
  TChild child;
  int fds[2];
  if (pipe(fds) != 0) return child;
  child.pid = fork();
  if (child.pid == 0) {
    close(fds[0]);
    const char ready = 'r';
    if (write(fds[1], &ready, 1) != 1) _exit(3);
    RestoreSettingsFrom(backup, targets);
    _exit(0);
  }
  close(fds[1]);
  child.output = fds[0];
  return child;
}

// True once the child said it begins to restore.
bool WaitReady(const TChild& child) {
  char c = 0;
  return child.pid > 0 && read(child.output, &c, 1) == 1;
}

// The child's exit status once it has ended.
int Finish(TChild& child) {
  int status = 0;
  waitpid(child.pid, &status, 0);
  close(child.output);
  child = {};
  return status;
}

class SettingsRestoreKill : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    for (const char* sub : {"lang", "data", "backupA", "backupB"}) ASSERT_TRUE(QDir().mkpath(root.filePath(sub)));
    targets = {root.filePath("lang") + "/", root.filePath("data") + "/", root.filePath(".settings-restore") + "/"};
    for (char version : {'A', 'B'}) {
      const QString backup = root.filePath(QStringLiteral("backup%1/").arg(version));
      for (const QString& name : kSettings) ASSERT_TRUE(WriteBytes(backup + name, SettingsBytes(name, version)));
      for (const QString& name : kDatabases) {
        SqlDatabase db;
        ASSERT_TRUE(db.Open(backup + name, SqlDatabase::Mode::Create));
        // A thousand rows over some hundred pages, so that a copy takes a while; the user's
        // texts of their own shape (a restore takes no other).
        if (name == UserTextsFileName())
          ASSERT_TRUE(db.ExecScript(
              QStringLiteral("CREATE TABLE UserTexts (filename TEXT NOT NULL COLLATE NOCASE, compteur INTEGER NOT NULL, "
                             "TextM TEXT, TextF TEXT, TextME TEXT, TextFE TEXT, Comment TEXT, CommentE TEXT, "
                             "PRIMARY KEY (filename, compteur));"
                             "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000) "
                             "INSERT INTO UserTexts (filename, compteur, TextM, TextF) SELECT 'maisons', i, '%1', "
                             "hex(randomblob(100)) FROM c;")
                  .arg(version)));
        else
          ASSERT_TRUE(db.ExecScript(QStringLiteral("CREATE TABLE t(v TEXT, n INTEGER, pad TEXT);"
                                                   "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000) "
                                                   "INSERT INTO t SELECT '%1', 1000, hex(randomblob(100)) FROM c;")
                                        .arg(version)));
      }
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

TEST_F(SettingsRestoreKill, KillsAtRandomMomentsLeaveTheSettingsOfBeforeOrOfTheBackup) {
  const QString backup = root.filePath("backupB");
  // The child says it is ready, then restores; the time from then to its end, here (the least
  // of three runs; a child of this large test program restores more slowly than the program
  // itself, its pages being copied as it writes): the kills fall anywhere within it.
  qint64 restoreUs = 0;
  for (int run = 0; run < 3; ++run) {
    ResetToA();
    TChild child = StartChild(backup, targets);
    ASSERT_TRUE(WaitReady(child));
    QElapsedTimer clock;
    clock.start();
    const int status = Finish(child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const qint64 us = std::max<qint64>(1, clock.nsecsElapsed() / 1000);
    restoreUs = run == 0 ? us : std::min(restoreUs, us);
    ASSERT_EQ(Version(), 'B');
  }

  // Each kill forks this test program (its copy-on-write costs tens of milliseconds; a small
  // program of its own starts even more slowly, its libraries loaded each time) and waits a
  // random part of a restore: about 80 ms a kill here, so 100 kills keep the test within
  // seconds. MYREL_KILL_ROUNDS runs more (200 and 1000 pass as well).
  const int asked = qEnvironmentVariableIntValue("MYREL_KILL_ROUNDS");
  const int kills = asked > 0 ? asked : 100;
  QRandomGenerator random(8509);
  int before = 0, after = 0, finishedAtStart = 0;
  for (int k = 0; k < kills; ++k) {
    ResetToA();
    const qint64 delayUs = qint64(random.bounded(double(restoreUs)));
    TChild child = StartChild(backup, targets);
    ASSERT_TRUE(WaitReady(child)) << k;
    usleep(useconds_t(delayUs));
    kill(child.pid, SIGKILL);
    Finish(child);
    // The next start.
    if (SettlePendingRestore(targets) == TPendingRestore::Finished) ++finishedAtStart;
    const char version = Version();
    ASSERT_NE(version, '?') << "kill " << k << " after " << delayUs << " us of about " << restoreUs;
    (version == 'A' ? before : after)++;
    ASSERT_FALSE(QFileInfo::exists(targets.StagingFolder)) << k;
    // Nothing of the restore stays among the user's settings files.
    ASSERT_EQ(QDir(targets.LanguageFolder).entryList(QDir::Files | QDir::Hidden).size(), kSettings.size()) << k;
  }
  EXPECT_EQ(before + after, kills);
  // The random moments reach both sides of the swap.
  EXPECT_GT(before, 0);
  EXPECT_GT(after, 0);
  RecordProperty("before", before);
  RecordProperty("after", after);
  RecordProperty("finished_at_start", finishedAtStart);
  RecordProperty("restore_us", int(restoreUs));
}

}  // namespace restore_kill_test
