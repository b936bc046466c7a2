#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#ifdef Q_OS_WIN
#include <io.h>
#include <filesystem>
#include <system_error>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#endif

namespace {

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

}  // namespace

QString ReplaceTempPath(const QString& path) { return WrittenPath(path) + QString::fromLatin1(kReplaceTempSuffix); }

bool RemoveReplaceLeftover(const QString& path) {
  const QString temp = ReplaceTempPath(path);
  return QFileInfo(temp).isFile() && QFile::remove(temp);
}

bool ReplaceFileContents(const QString& path, const QByteArray& bytes, QString* error) {
  const QString target = WrittenPath(path);
  const QString tempPath = ReplaceTempPath(path);
  RemoveReplaceLeftover(path);
  QFile temp(tempPath);
  auto fail = [&](const QString& reason) {
    if (error) *error = reason;
    temp.close();
    QFile::remove(tempPath);
    return false;
  };
  // NewOnly: a temporary that could not be removed is never written through.
  if (!temp.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    if (error) *error = temp.errorString();
    return false;
  }
  if (temp.write(bytes) != bytes.size() || !SyncToDisk(temp)) return fail(temp.errorString());
  const QFileInfo existing(target);
  temp.setPermissions(existing.exists() ? existing.permissions()
                                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                              QFile::ReadGroup | QFile::ReadOther);
  temp.close();
  // The temporary replaces an existing file in one step.
#ifdef Q_OS_WIN
  std::error_code code;
  std::filesystem::rename(std::filesystem::path(tempPath.toStdWString()), std::filesystem::path(target.toStdWString()),
                          code);
  if (code) return fail(QString::fromStdString(code.message()));
#else
  if (::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(target).constData()) != 0)
    return fail(QString::fromLocal8Bit(std::strerror(errno)));
#endif
  return true;
}
