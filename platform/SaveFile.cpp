#include "platform/SaveFile.h"

#include "platform/FileReplace.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

TPlainFileRead LookAtPlainFile(const QString& path, qint64 maxBytes) {
  const QFileInfo info(path);
  if (info.isSymLink()) return TPlainFileRead::Link;
  if (!info.exists()) return TPlainFileRead::Unreadable;
  if (!info.isFile()) return TPlainFileRead::NotPlain;
  if (info.size() > maxBytes) return TPlainFileRead::TooLarge;
  return TPlainFileRead::Ok;
}

TPlainFileRead ReadPlainFile(const QString& path, qint64 maxBytes, QByteArray& bytes) {
  bytes.clear();
#ifdef Q_OS_UNIX
  // The file opened is the one looked at: no link followed, no wait on a pipe, its size
  // taken from the open file before a byte is read.
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == ELOOP ? TPlainFileRead::Link : TPlainFileRead::Unreadable;
  struct stat st {};
  TPlainFileRead result = TPlainFileRead::Ok;
  if (::fstat(fd, &st) != 0) result = TPlainFileRead::Unreadable;
  else if (!S_ISREG(st.st_mode)) result = TPlainFileRead::NotPlain;
  else if (st.st_size > maxBytes) result = TPlainFileRead::TooLarge;
  if (result == TPlainFileRead::Ok) {
    // At most one byte more than allowed: a file that grows meanwhile is still caught.
    bytes.resize(qsizetype(st.st_size) + 1);
    qsizetype got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = TPlainFileRead::Unreadable;
        break;
      }
      if (n == 0) break;
      got += n;
      if (got > maxBytes) {
        result = TPlainFileRead::TooLarge;
        break;
      }
      if (got == bytes.size()) bytes.resize(qMin<qint64>(maxBytes + 1, bytes.size() * 2 + 1));
    }
    bytes.resize(got);
  }
  ::close(fd);
  if (result != TPlainFileRead::Ok) bytes.clear();
  return result;
#else
  const TPlainFileRead look = LookAtPlainFile(path, maxBytes);
  if (look != TPlainFileRead::Ok) return look;
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return TPlainFileRead::Unreadable;
  bytes = in.read(maxBytes + 1);
  if (in.error() != QFileDevice::NoError) return TPlainFileRead::Unreadable;
  if (bytes.size() > maxBytes) {
    bytes.clear();
    return TPlainFileRead::TooLarge;
  }
  return TPlainFileRead::Ok;
#endif
}
