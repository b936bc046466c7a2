#include "platform/SaveFile.h"

#include "platform/FileReplace.h"

#include <QFileInfo>

TSaveFile::TSaveFile(const QString& path) : m_target(path) {}

TSaveFile::~TSaveFile() {
  if (!m_committed) Discard();
}

void TSaveFile::Discard() {
  if (isOpen()) QFile::close();
  if (!m_temp.isEmpty()) QFile::remove(m_temp);
  m_temp.clear();
}

bool TSaveFile::open(OpenMode mode) {
  if (isOpen() || m_target.isEmpty() || (mode & (ReadOnly | Append)) || !(mode & WriteOnly)) return false;
  m_cancelled = false;
  m_committed = false;
  // What saves of this file cut short left behind goes first (their writers gone).
  RemoveReplaceLeftovers(m_target);
  m_temp = NewReplaceTempPath(m_target);
  setFileName(m_temp);
  // NewOnly: a name taken by anything else is never written through.
  if (!QFile::open(mode | NewOnly)) {
    m_temp.clear();
    return false;
  }
  // Without a lock (a file system that has none) the process number in the name alone
  // keeps the temporary from other programs' clean-up while this one lives.
  HoldReplaceTemp(*this);
  return true;
}

void TSaveFile::cancelWriting() { m_cancelled = true; }

bool TSaveFile::commit() {
  if (!isOpen() || m_temp.isEmpty()) return false;
  bool ok = !m_cancelled && error() == NoError && SyncToDisk(*this);
  if (!ok) {
    Discard();
    return false;
  }
  const QString target = WrittenPath(m_target);
  const QFileInfo existing(target);
  setPermissions(existing.exists() ? existing.permissions()
                                   : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                         QFile::ReadGroup | QFile::ReadOther);
#ifdef Q_OS_WIN
  QFile::close();
  ok = RenameOver(m_temp, target);
#else
  // Renamed while still open and locked: no clean-up of another writer takes it meanwhile.
  ok = RenameOver(m_temp, target);
  QFile::close();
#endif
  if (!ok) {
    QFile::remove(m_temp);
    m_temp.clear();
    return false;
  }
  m_temp.clear();
  m_committed = true;
  return true;
}

bool CopyFileWhole(const QString& from, const QString& to) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = in.readAll();
  if (in.error() != QFileDevice::NoError) return false;
  TSaveFile out(to);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) return false;
  return out.commit();
}
