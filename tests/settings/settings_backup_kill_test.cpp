// A settings backup killed at moments of its own run (SIGKILL to a child that backs up, again
// and again, two sets of settings in turn into one folder): every database copy of the folder
// opens as a whole database of one set, every settings file is whole, and the backup's list
// names only copies that are there and whole. Before, a backup removed the previous copy of
// each database before SQLite wrote the new one and wrote its list last: most kills left an
// empty database copy or a list naming a missing one.
#include "../shared/kill_moments.h"
#include "versioned_settings.h"
#include "settings/SettingsRestore.h"

#include "foundation/UserTexts.h"
#include "platform/FileReplace.h"
#include "platform/SqlDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace backup_kill_test {

const QStringList kSettings = {"Defaut.cfgo2", "defaut.ocnf", "transits.ini", "Global.GConf"};
using namespace versioned_settings;

class SettingsBackupKill : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    for (char version : {'A', 'B'}) {
      TRestoreTargets& s = sources[version - 'A'];
      s.LanguageFolder = root.filePath(QStringLiteral("lang%1/").arg(version));
      s.DataFolder = root.filePath(QStringLiteral("data%1/").arg(version));
      ASSERT_TRUE(QDir().mkpath(s.LanguageFolder) && QDir().mkpath(s.DataFolder));
      for (const QString& name : kSettings) ASSERT_TRUE(WriteBytes(s.LanguageFolder + name, SettingsBytes(name, version)));
      for (const QString& name : kDatabases) ASSERT_TRUE(WriteDatabase(s.DataFolder + name, version));
    }
    backup = root.filePath("sauvegarde/");
  }
  // Every copy of the folder whole, and the list naming only whole copies; the reasons of
  // what is not.
  QStringList Faults() const {
    QStringList faults;
    const QDir folder(backup);
    for (const QString& name : kDatabases)
      if (folder.exists(name) && DatabaseVersion(backup + name) == '?') faults << name + " is not a whole database";
    for (const QString& name : kSettings)
      if (folder.exists(name)) {
        const QByteArray bytes = ReadBytes(backup + name);
        if (bytes != SettingsBytes(name, 'A') && bytes != SettingsBytes(name, 'B')) faults << name + " is cut";
      }
    if (folder.exists(QLatin1String(kBackupManifest)))
      for (const QString& name : QString::fromUtf8(ReadBytes(backup + kBackupManifest)).split(u'\n', Qt::SkipEmptyParts))
        if (!folder.exists(name)) faults << "the list names " + name + ", which is missing";
    // Nothing else than the copies, the list, and at most the temporaries of the killed writer.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
      if (!kDatabases.contains(name) && !kSettings.contains(name) && name != QLatin1String(kBackupManifest) &&
          !IsReplaceTempName(name))
        faults << name + " does not belong there";
    return faults;
  }
  QTemporaryDir root;
  TRestoreTargets sources[2];
  QString backup;
};

TEST_F(SettingsBackupKill, ABackupKilledAtAnyMomentLeavesOnlyWholeCopiesAndAListOfWholeCopies) {
  // The writer backs up set A, then set B, then A... into one folder, emptied before it starts.
  kill_moments::TKilledWriter writer([&](int n) { BackupSettingsTo(backup, sources[n % 2]); });
  writer.SetPrepare([&] { QDir(backup).removeRecursively(); });
  ASSERT_TRUE(writer.Calibrate());
  // 60 kills by default; MYREL_KILL_ATTEMPTS asks for more.
  const int kills = kill_moments::KillAttempts(60);
  int withList = 0, withoutList = 0;
  for (int k = 0; k < kills; ++k) {
    const std::optional<kill_moments::TKill> kill = writer.KillOnce(k);
    ASSERT_TRUE(kill) << "kill " << k << ": the backup did not run";
    const QStringList faults = Faults();
    ASSERT_TRUE(faults.isEmpty()) << "kill " << k << " after " << kill->whole << " whole backups and " << kill->delayUs
                                  << " us of a backup of about " << writer.FirstWriteUs()
                                  << " us: " << faults.join("; ").toStdString();
    (QFileInfo::exists(backup + kBackupManifest) ? withList : withoutList)++;
  }
  // The kills reach both sides of the list's writing.
  EXPECT_GT(withList, 0);
  EXPECT_GT(withoutList, 0);
  // The next backup over what a kill left: whole, its list naming every file, nothing else left.
  EXPECT_TRUE(BackupSettingsTo(backup, sources[1]).isEmpty());
  EXPECT_TRUE(Faults().isEmpty()) << Faults().join("; ").toStdString();
  QStringList all = kSettings + kDatabases;
  all << QLatin1String(kBackupManifest);
  all.sort();
  EXPECT_EQ(QDir(backup).entryList(QDir::Files | QDir::Hidden, QDir::Name), all);
  for (const QString& name : kDatabases) EXPECT_EQ(DatabaseVersion(backup + name), 'B') << name.toStdString();
}

}  // namespace backup_kill_test
