// The scans for chart files: names the drive scan does not enter, hidden files, links that
// would loop, duplicates, and the folder names the splash is told.
#include "chartfiles/DiskScan.h"

#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

void Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// A splash that keeps what it is told.
class TRecordingSplash : public TScanSplash {
public:
  explicit TRecordingSplash(QStringList* told) {
    id_ = RegisterMessageWindow([told](const TMessage& m) {
      if (m.id == WM_SCANFOLDERNAME) *told << m.l.toString();
      return qint64(0);
    });
  }
  ~TRecordingSplash() override { UnregisterMessageWindow(id_); }
  TWindowId Window() const override { return id_; }
  void Hide() override {}

private:
  TWindowId id_;
};

class DiskScanTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    root = dir.path();
    for (const char* f : {"a.astro", "Sub/b.astro", "Sub/Deep/c.ASTRO", "Sub/Deep/d.astro", "Windows/w.astro",
                          "x/PROGRAM FILES/p.astro", "Program Files (x86)/q.astro", "{21EC2020-3AEA}/r.astro",
                          ".config/s.astro", "Sub/.hidden.astro", "Sub/notes.txt"})
      Touch(root + "/" + QString::fromLatin1(f));
    // A link back to the root: followed, it would never end.
    ASSERT_TRUE(QFile::link(root, root + "/Sub/loop"));
    InstallScanSplashFactory([this] { return std::make_unique<TRecordingSplash>(&told); });
  }
  void TearDown() override { InstallScanSplashFactory({}); }

  QStringList Relative(const QStringList& paths) const {
    QStringList out;
    for (const QString& p : paths) out << QDir(root).relativeFilePath(p);
    return out;
  }

  QTemporaryDir dir;
  QString root;
  QStringList told;
};

TEST_F(DiskScanTest, DriveScanSkipsSystemNamesBracesAndDotFolders) {
  for (const char* extension : {"astro", ".astro"}) {
    QStringList found;
    ScanDrivesForFiles(found, QString::fromLatin1(extension), root);
    // The start first, then each folder after its own sub-folders.
    EXPECT_EQ(Relative(found), (QStringList{"a.astro", "Program Files (x86)/q.astro", "Sub/Deep/c.ASTRO",
                                            "Sub/Deep/d.astro", "Sub/b.astro"}))
        << extension;
  }
  EXPECT_TRUE(told.contains(root + "/Sub/Deep"));
  EXPECT_LT(told.indexOf(root + "/Sub/Deep"), told.indexOf(root + "/Sub"));
}

TEST_F(DiskScanTest, FolderScanEntersEveryFolderAndListsAFileOnce) {
  QStringList found{root + "/a.astro"};
  ScanFolderForFiles(found, root, "astro");
  EXPECT_EQ(Relative(found), (QStringList{"a.astro", ".config/s.astro", "Program Files (x86)/q.astro",
                                          "Sub/Deep/c.ASTRO", "Sub/Deep/d.astro", "Sub/b.astro", "Windows/w.astro",
                                          "x/PROGRAM FILES/p.astro", "{21EC2020-3AEA}/r.astro"}));
  QStringList none;
  ScanFolderForFiles(none, root + "/absent", "astro");
  EXPECT_TRUE(none.isEmpty());
}

}  // namespace
