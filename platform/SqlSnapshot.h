#pragma once
// A consistent copy of a SQLite database taken through SQLite's online backup, so that
// a database another connection holds open is read, and written, under SQLite's own
// locks: never a copy of the bytes of a file being written, never a file replaced under
// an open connection. And the checks a database file from elsewhere passes before the
// program takes it in its place: whole by SQLite's own check, of the schema the program's
// own copy has, holding the same data.
#include <QByteArray>
#include <QList>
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

// The schema of a database as SQLite keeps it, what the program compares a database from
// elsewhere with: every entry (table, index, trigger, view) with the statement that makes it,
// each table's columns as declared, and the text encoding. SQLite's own bookkeeping tables
// (sqlite_sequence, sqlite_stat1 to 4) are left out; names are in lower case.
struct TSchemaEntry {
  QString Type;   // "table", "index", "trigger" or "view"
  QString Name;
  QString Table;  // the table it belongs to
  QString Sql;    // its statement, each run of blanks one space; empty for an index SQLite makes itself
  bool operator==(const TSchemaEntry&) const = default;
};
struct TColumnShape {
  QString Name;
  QString Type;  // as declared
  bool NotNull = false;
  QString Default;  // the default's expression, empty when none
  int PrimaryKey = 0;  // its place in the primary key, 0 when outside it
  int Hidden = 0;      // 0 a plain column, else hidden or generated
  bool operator==(const TColumnShape&) const = default;
};
struct TDatabaseShape {
  QString Encoding;
  QMap<QString, QList<TColumnShape>> Tables;  // by name, columns in their order
  QMap<QString, TSchemaEntry> Entries;        // every entry by its type and name ("trigger t1")
  bool isEmpty() const { return Entries.isEmpty(); }
};
// Read only. Nothing, with the reason, when the file cannot be read as a database.
std::optional<TDatabaseShape> ReadDatabaseShape(const QString& path, QString* error = nullptr);
// The schema that `script` makes in a fresh database attached as `schemaName` ("main": the
// database itself): the shape of the files the program makes with that script.
std::optional<TDatabaseShape> ReadScriptShape(const QString& script, const QString& schemaName = QStringLiteral("main"),
                                              QString* error = nullptr);

// How a database's shape differs from the shape it must have, the first difference in this
// order: the encoding, a table or column the reference has and the file lacks, a table or
// column the reference does not have, a column declared otherwise, an index, trigger or
// view the reference does not have, one it has and the file lacks, an entry whose
// statement differs (a constraint, a collation, a trigger's body).
struct TShapeMismatch {
  enum class Kind {
    None,
    Encoding,
    MissingTable,
    MissingColumn,
    ForeignTable,
    ExtraColumn,
    OtherColumn,
    ExtraIndex,
    ExtraTrigger,
    ExtraView,
    MissingEntry,
    OtherEntry
  } What = Kind::None;
  QString Table;
  QString Column;
  QString Name;  // the index, trigger, view or entry; the file's encoding for Encoding
};
TShapeMismatch CompareDatabaseShape(const TDatabaseShape& file, const TDatabaseShape& reference);

// A digest of everything a database holds: its schema entries and every row of every table,
// value by value with its type. Two databases with the same digest hold the same data;
// nothing, with the reason, when the file cannot be read whole.
std::optional<QByteArray> DatabaseContentDigest(const QString& path, QString* error = nullptr);
