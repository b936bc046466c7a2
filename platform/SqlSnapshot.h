#pragma once
// A consistent copy of a SQLite database taken through SQLite's online backup, so that
// a database another connection holds open is read, and written, under SQLite's own
// locks: never a copy of the bytes of a file being written, never a file replaced under
// an open connection.
#include <QString>

// Copies the content of database `from` into database `to` (created when missing; its
// former content replaced whole). False, with the reason in `error`, when either cannot be
// opened, `from` is no database, or the copy could not finish (`to` keeps its content).
bool CopyDatabaseContent(const QString& from, const QString& to, QString* error = nullptr);
