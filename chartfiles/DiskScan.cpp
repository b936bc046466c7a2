#include "chartfiles/DiskScan.h"

#include "foundation/ResTexts.h"
#include "platform/WindowMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <memory>

namespace {

TScanSplashFactory& SplashFactory() {
  static TScanSplashFactory factory;
  return factory;
}

bool SkippedOnDrives(const QString& name) {
  static const QSet<QString> names = {
      QStringLiteral("recycled"),       QStringLiteral("windows"),
      QStringLiteral("program files"),  QStringLiteral("temporary internet files"),
      QStringLiteral("windows.old"),    QStringLiteral("menu d\u00e9marrer"),
      QStringLiteral("windows live mail")};
  return name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('{')) || names.contains(name.toLower());
}

// Folders of the system itself, below the root of the root file system.
bool SystemFolder(const QString& path) {
  static const QSet<QString> folders = {
      QStringLiteral("/bin"),  QStringLiteral("/boot"),  QStringLiteral("/dev"),   QStringLiteral("/etc"),
      QStringLiteral("/lib"),  QStringLiteral("/lib32"), QStringLiteral("/lib64"), QStringLiteral("/libx32"),
      QStringLiteral("/proc"), QStringLiteral("/run"),   QStringLiteral("/sbin"),  QStringLiteral("/snap"),
      QStringLiteral("/sys"),  QStringLiteral("/usr"),   QStringLiteral("/var"),   QStringLiteral("/lost+found")};
  return folders.contains(path);
}

// File systems that are not a local disk: the kernel's own, memory and network ones.
bool LocalDisk(const QStorageInfo& v) {
  if (!v.isValid() || !v.isReady()) return false;
  const QByteArray type = v.fileSystemType().toLower();
  static const QSet<QByteArray> other = {"proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "ramfs", "cgroup", "cgroup2",
                                         "securityfs", "pstore", "debugfs", "tracefs", "configfs", "fusectl",
                                         "mqueue", "hugetlbfs", "autofs", "binfmt_misc", "bpf", "efivarfs",
                                         "overlay", "squashfs", "nfs", "nfs4", "cifs", "smb3", "smbfs", "9p",
                                         "fuse.sshfs", "sshfs", "davfs", "fuse.gvfsd-fuse", "fuse.portal", "nsfs"};
  return !other.contains(type);
}

class TScan {
public:
  explicit TScan(bool skipNames) : skipNames_(skipNames) {
    if (SplashFactory()) splash_ = SplashFactory()();
  }
  ~TScan() {
    if (splash_) splash_->Hide();
  }

  void Announce(const QString& text) {
    if (splash_) SendWindowMessage(splash_->Window(), WM_SCANFOLDERNAME, QVariant(), text);
  }

  // Folders below `path` (not links), each after its own sub-folders.
  void Walk(const QString& path) {
    QDir dir(path);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& e : entries) {
      if (e.isSymLink()) continue;
      const QString full = e.absoluteFilePath();
      if (skipNames_ && (SkippedOnDrives(e.fileName()) || SystemFolder(full) || otherRoots_.contains(full))) continue;
      Walk(full);
      folders_ << full;
      Announce(full);
    }
  }

  void AddFolder(const QString& path) { folders_ << path; }

  void Collect(QStringList& out, const QString& extension, bool once) {
    QSet<QString> seen;
    if (once) seen = QSet<QString>(out.begin(), out.end());
    const QStringList pattern{QStringLiteral("*.") + extension};
    for (const QString& folder : folders_) {
      const QFileInfoList files = QDir(folder).entryInfoList(pattern, QDir::Files, QDir::Name);
      for (const QFileInfo& f : files) {
        if (f.isHidden() || !f.isFile()) continue;
        const QString p = f.absoluteFilePath();
        if (once) {
          if (seen.contains(p)) continue;
          seen.insert(p);
        }
        out << p;
      }
    }
  }

  QSet<QString> otherRoots_;

private:
  bool skipNames_;
  QStringList folders_;
  std::unique_ptr<TScanSplash> splash_;
};

QString BareExtension(QString extension) {
  while (extension.startsWith(QLatin1Char('.'))) extension.remove(0, 1);
  return extension;
}

}  // namespace

void InstallScanSplashFactory(TScanSplashFactory factory) { SplashFactory() = std::move(factory); }

void ScanDrivesForFiles(QStringList& out, const QString& extension, const QString& folder) {
  const QString ext = BareExtension(extension);
  TScan scan(true);
  QStringList starts;
  if (!folder.isEmpty()) {
    starts << QDir(QDir::fromNativeSeparators(folder)).absolutePath();
  } else {
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
      if (LocalDisk(v)) starts << QDir(v.rootPath()).absolutePath();
    starts.removeDuplicates();
    // A volume mounted inside another is walked once, as its own start.
    scan.otherRoots_ = QSet<QString>(starts.begin(), starts.end());
  }
  for (const QString& start : starts) {
    const QDir d(start);
    if (!d.exists() || d.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) continue;
    scan.AddFolder(start);
    scan.Announce(start);
    scan.Walk(start);
  }
  scan.Collect(out, ext, false);
}

void ScanFolderForFiles(QStringList& out, const QString& folder, const QString& extension) {
  const QString ext = BareExtension(extension);
  TScan scan(false);
  const QString start = QDir(QDir::fromNativeSeparators(folder)).absolutePath();
  if (QFileInfo(start).isDir()) {
    scan.AddFolder(start);
    scan.Walk(start);
  }
  scan.Announce(GetResText(QStringLiteral("pwait")));
  scan.Collect(out, ext, true);
}
