#pragma once
// Replacing a file's contents whole: the bytes go to a temporary file beside it, which
// takes the file's place only once complete and on disk. A write cut short (the program
// killed, a full disk) leaves the file as it was and, at worst, its temporary.
//
// Each writer has a temporary of its own: the file's name, kReplaceTempSuffix, then the
// writer's process number and a random part ("chart.astro.~saving.4711.9f3a07c2"), so that
// two programs saving one file at once never write into, remove or publish each other's
// half-written bytes; the file then holds one whole version or the other. A temporary is
// held locked by its writer while it is written. A later write of the same file removes
// the temporaries whose writers are gone (their process ended and their lock released);
// those of a writer still at work stay.

#include <QByteArray>
#include <QFile>
#include <QString>

inline constexpr const char* kReplaceTempSuffix = ".~saving";

// The file a write of `path` goes to: the target of a symbolic link, else the path itself.
QString WrittenPath(const QString& path);

// Puts what was written to `file` on the disk (flushed, then synced), so that a machine that
// stops after the temporary took the file's place finds the whole file.
bool SyncToDisk(QFile& file);

// Moves the temporary `from` into the place of `to` in one step; false, with the system's
// reason in `reason`, when it cannot.
bool RenameOver(const QString& from, const QString& to, QString* reason = nullptr);

// A new temporary for one write of `path` (a symbolic link followed): a name no other
// writer uses.
QString NewReplaceTempPath(const QString& path);

// Whether `fileName` (a name, no folder) is the name of a temporary of a write of the file
// named `targetName`; with an empty `targetName`, of a write of any file.
bool IsReplaceTempName(const QString& fileName, const QString& targetName = QString());

// Removes the temporaries that earlier writes of `path` left behind and whose writers are
// gone; the number removed.
int RemoveReplaceLeftovers(const QString& path);

// Marks an open temporary as its writer's for as long as it stays open (a lock that the
// system releases when the writer ends). False when the lock cannot be taken.
bool HoldReplaceTemp(QFile& temp);

// Writes `bytes` as the whole new content of `path` (a symbolic link is followed), keeping
// the permissions of the file it replaces. False, with the system's reason in `error`, when
// the temporary cannot be written or cannot take the file's place; the file is then as it
// was, and no temporary of this write stays.
bool ReplaceFileContents(const QString& path, const QByteArray& bytes, QString* error = nullptr);
