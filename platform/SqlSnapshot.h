#pragma once
// A consistent copy of a SQLite database taken through SQLite's online backup, so that
// a database another connection holds open is read, and written, under SQLite's own
// locks: never a copy of the bytes of a file being written, never a file replaced under
// an open connection. And the checks a database file from elsewhere passes before the
// program takes it in its place: whole by SQLite's own check, and holding the tables the
// program reads.
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// What `to` is: a database others may use (its content replaced under a journal, as a
// transaction), or a fresh file of the caller's alone that is thrown away when the copy
// fails (written without a journal).
enum class TCopyTarget { Shared, Fresh };
// Copies the content of database `from` into database `to` (created when missing; its
// former content replaced whole). False, with the reason in `error`, when either cannot be
// opened, `from` is no database, or the copy could not finish (`to` keeps its content).
bool CopyDatabaseContent(const QString& from, const QString& to, QString* error = nullptr,
                         TCopyTarget kind = TCopyTarget::Shared);

// Whether the file, opened read only, is a database that SQLite's integrity check finds
// whole; false with SQLite's reason otherwise.
bool CheckDatabaseIntegrity(const QString& path, QString* error = nullptr);

// The tables of a database file, read only: each table's name in lower case with its
// columns' names in lower case, SQLite's own tables left out. Nothing, with the reason,
// when the file cannot be read as a database.
using TDatabaseShape = QMap<QString, QStringList>;
std::optional<TDatabaseShape> ReadDatabaseShape(const QString& path, QString* error = nullptr);

// How a database's shape falls short of the shape it must have: the first table the
// reference has and the file lacks, or a column of it, or a table the reference does not
// know (a file of another kind).
struct TShapeMismatch {
  enum class Kind { None, MissingTable, MissingColumn, ForeignTable } What = Kind::None;
  QString Table;
  QString Column;
};
TShapeMismatch CompareDatabaseShape(const TDatabaseShape& file, const TDatabaseShape& reference);
