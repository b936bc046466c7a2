#pragma once
// A file written whole or not at all, used as QSaveFile is (open, write, commit; nothing
// changes before commit, cancelWriting or a destruction without commit drops the writing),
// but whose temporary bears the file's own name followed by kReplaceTempSuffix and the
// writer's own part (platform/FileReplace.h): two programs saving one file at once each
// write their own temporary, and the file is one whole version or the other. A save cut
// short by a kill or a stop leaves at worst its temporary, a name no file of the user
// carries: the next save of the same file removes it once its writer is gone, so that
// killed saves do not pile up beside the user's files. The bytes reach the disk before the
// temporary takes the file's place, keeping the permissions of the file it replaces.
#include <QFile>
#include <QString>

class TSaveFile : public QFile {
public:
  explicit TSaveFile(const QString& path);
  ~TSaveFile() override;
  TSaveFile(const TSaveFile&) = delete;
  TSaveFile& operator=(const TSaveFile&) = delete;

  // Write-only modes only (ReadOnly and Append are refused, as QSaveFile refuses them).
  bool open(OpenMode mode) override;
  // The temporary takes the file's place; false (the file as it was, no temporary left)
  // after a failed write, a cancelWriting, or when the rename fails.
  bool commit();
  void cancelWriting();
  // The file that commit replaces (fileName() names the temporary while it is written).
  QString TargetName() const { return m_target; }

private:
  void Discard();
  QString m_target;
  QString m_temp;
  bool m_cancelled = false;
  bool m_committed = false;
};

// Replaces `to` by a copy of `from`, whole or not at all (a failed read leaves `to` as it was).
bool CopyFileWhole(const QString& from, const QString& to);

// What reading a file from outside (a backup folder) found. Only a plain file is read: a
// symbolic link is not followed (it could bring in any file of the system), a pipe or a
// device is not opened (its reading could wait for ever), and a file larger than asked is
// not read at all.
enum class TPlainFileRead { Ok, Unreadable, Link, NotPlain, TooLarge };
// Reads the whole file at `path` into `bytes` when it is a plain file of at most `maxBytes`.
TPlainFileRead ReadPlainFile(const QString& path, qint64 maxBytes, QByteArray& bytes);
// The same look without reading: what ReadPlainFile would answer before it reads.
TPlainFileRead LookAtPlainFile(const QString& path, qint64 maxBytes);
