#pragma once
// Replacing a file's contents whole: the bytes go to a temporary file beside it, which
// takes the file's place only once complete and on disk. A write cut short (the program
// killed, a full disk) leaves the file as it was and, at worst, its temporary: the file's
// own name followed by kReplaceTempSuffix, a name no file of the user carries. The next
// write of the same file removes that leftover first.

#include <QByteArray>
#include <QString>

inline constexpr const char* kReplaceTempSuffix = ".~saving";

// The temporary of the writes of `path`.
QString ReplaceTempPath(const QString& path);

// Removes the temporary that an earlier write of `path` left behind; true when there was one.
bool RemoveReplaceLeftover(const QString& path);

// Writes `bytes` as the whole new content of `path` (a symbolic link is followed), keeping
// the permissions of the file it replaces. False, with the system's reason in `error`, when
// the temporary cannot be written or cannot take the file's place; the file is then as it
// was, and no temporary stays.
bool ReplaceFileContents(const QString& path, const QByteArray& bytes, QString* error = nullptr);
