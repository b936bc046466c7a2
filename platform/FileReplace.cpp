#include "platform/FileReplace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#ifdef Q_OS_WIN
#include <io.h>
#include <filesystem>
#include <system_error>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// "<digits>.<8 hex digits>": the writer's process number and its random part.
const QRegularExpression& WriterTail() {
  static const QRegularExpression tail(QStringLiteral("^([0-9]{1,10})\\.[0-9a-f]{8}$"));
  return tail;
}

// The process number of the writer of a temporary; 0 when the name is no temporary's.
qint64 WriterOf(const QString& fileName) {
  const QString marker = QString::fromLatin1(kReplaceTempSuffix) + u'.';
  const qsizetype at = fileName.lastIndexOf(marker);
  if (at <= 0) return 0;
  const QRegularExpressionMatch m = WriterTail().match(fileName.mid(at + marker.size()));
  return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

#ifndef Q_OS_WIN
// Whether the writer of a temporary has gone: its process has ended and nobody holds the
// temporary's lock. The lock is taken while the file is removed, so that a writer cannot
// be at work on it meanwhile.
bool RemoveIfWriterGone(const QString& temp, qint64 writer) {
  if (writer == qint64(::getpid())) return false;
  if (::kill(pid_t(writer), 0) == 0 || errno == EPERM) return false;
  const QByteArray name = QFile::encodeName(temp);
  const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool removed = false;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
    removed = ::unlink(name.constData()) == 0;
  ::close(fd);
  return removed;
}
#endif

}  // namespace

// The bytes written reach the disk before the temporary takes the file's place, so that a
// machine that stops then finds one whole file or the other.
bool SyncToDisk(QFile& file) {
  if (!file.flush()) return false;
#ifdef Q_OS_WIN
  return _commit(file.handle()) == 0;
#else
  return ::fsync(file.handle()) == 0;
#endif
}

// The file written: the target of a symbolic link, else the path itself.
QString WrittenPath(const QString& path) {
  const QFileInfo info(path);
  return info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
}

// Moves the temporary into the file's place in one step.
bool RenameOver(const QString& from, const QString& to, QString* reason) {
#ifdef Q_OS_WIN
  std::error_code code;
  std::filesystem::rename(std::filesystem::path(from.toStdWString()), std::filesystem::path(to.toStdWString()), code);
  if (code && reason) *reason = QString::fromStdString(code.message());
  return !code;
#else
  if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
  if (reason) *reason = QString::fromLocal8Bit(std::strerror(errno));
  return false;
#endif
}

QString NewReplaceTempPath(const QString& path) {
  return WrittenPath(path) + QString::fromLatin1(kReplaceTempSuffix) +
         QStringLiteral(".%1.%2")
             .arg(QCoreApplication::applicationPid())
             .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
}

bool IsReplaceTempName(const QString& fileName, const QString& targetName) {
  if (WriterOf(fileName) == 0) return false;
  if (targetName.isEmpty()) return true;
  const QString marker = targetName + QString::fromLatin1(kReplaceTempSuffix) + u'.';
  return fileName.startsWith(marker) && WriterTail().match(fileName.mid(marker.size())).hasMatch();
}

int RemoveReplaceLeftovers(const QString& path) {
  const QFileInfo target(WrittenPath(path));
  const QDir folder = target.absoluteDir();
  const QString name = target.fileName();
  int removed = 0;
  const QStringList candidates =
      folder.entryList({QStringLiteral("*") + QString::fromLatin1(kReplaceTempSuffix) + QStringLiteral(".*")},
                       QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& candidate : candidates) {
    if (!IsReplaceTempName(candidate, name)) continue;
#ifdef Q_OS_WIN
    // A file its writer holds open cannot be removed there.
    if (QFile::remove(folder.filePath(candidate))) ++removed;
#else
    if (RemoveIfWriterGone(folder.filePath(candidate), WriterOf(candidate))) ++removed;
#endif
  }
  return removed;
}

bool HoldReplaceTemp(QFile& temp) {
#ifdef Q_OS_WIN
  return temp.isOpen();
#else
  return temp.isOpen() && ::flock(temp.handle(), LOCK_EX | LOCK_NB) == 0;
#endif
}

bool ReplaceFileContents(const QString& path, const QByteArray& bytes, QString* error) {
  const QString target = WrittenPath(path);
  RemoveReplaceLeftovers(path);
  const QString tempPath = NewReplaceTempPath(path);
  QFile temp(tempPath);
  auto fail = [&](const QString& reason) {
    if (error) *error = reason;
    temp.close();
    QFile::remove(tempPath);
    return false;
  };
  // NewOnly: a name taken by anything else is never written through.
  if (!temp.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    if (error) *error = temp.errorString();
    return false;
  }
  // Without a lock (a file system that has none) the process number alone keeps the
  // temporary from other programs' clean-up while this one lives.
  HoldReplaceTemp(temp);
  if (temp.write(bytes) != bytes.size() || !SyncToDisk(temp)) return fail(temp.errorString());
  const QFileInfo existing(target);
  temp.setPermissions(existing.exists() ? existing.permissions()
                                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                              QFile::ReadGroup | QFile::ReadOther);
  // The temporary replaces an existing file in one step, while its lock is still held
  // (a file open there cannot be renamed on Windows).
#ifdef Q_OS_WIN
  temp.close();
#endif
  QString reason;
  if (!RenameOver(tempPath, target, &reason)) return fail(reason);
  temp.close();
  return true;
}
