#pragma once
// A small dataset layer over SQLite: a connection, queries whose values are
// always bound (never pasted into the statement), rows read by field name or
// position, a table opened by name with locate / insert / update, and
// transactions. Statement texts come from the program itself; only values come
// from outside.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SqlDatabase {
public:
  enum class Mode { ReadOnly, ReadWrite, Create };

  SqlDatabase() = default;
  ~SqlDatabase();
  SqlDatabase(const SqlDatabase&) = delete;
  SqlDatabase& operator=(const SqlDatabase&) = delete;

  bool Open(const QString& path, Mode mode = Mode::ReadOnly);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  QString Path() const { return path_; }
  QString LastError() const { return lastError_; }

  // Runs one or more statements of the program's own text (schema, pragmas).
  // Never pass text that holds outside values: use SqlQuery and bind them.
  bool ExecScript(const QString& sql);

  bool BeginTransaction();
  // A commit that fails (another program kept reading the file past the wait) rolls the
  // transaction back: its locks would otherwise shut every other program out of the file.
  bool Commit();
  bool Rollback();
  bool InTransaction() const { return inTransaction_; }

  // Ends the run of every statement of the connection (their queries read anew on their
  // next Open): attached files can then be detached.
  void ResetStatements();

  bool HasTable(const QString& table);
  // The column names of a table in their declared order (empty when there is no such table).
  QStringList TableColumns(const QString& table);

  sqlite3* Handle() const { return db_; }
  // How long a statement waits for another program's lock on the file before it fails.
  void SetBusyTimeout(int ms);
  static constexpr int kBusyTimeoutMs = 10000;
  void SetLastError(const QString& text) { lastError_ = text; }

private:
  sqlite3* db_ = nullptr;
  QString path_;
  QString lastError_;
  bool inTransaction_ = false;
};

// Commits on Commit(), rolls back when it goes out of scope uncommitted.
class SqlTransaction {
public:
  explicit SqlTransaction(SqlDatabase& db);
  ~SqlTransaction();
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;
  bool Started() const { return started_; }
  bool Commit();

private:
  SqlDatabase& db_;
  bool started_ = false;
  bool done_ = false;
};

// A prepared statement with its current row. Parameters are written "?1",
// "?2" … or ":name" in the statement; values are bound before Open or Exec.
class SqlQuery {
public:
  explicit SqlQuery(SqlDatabase& db);
  ~SqlQuery();
  SqlQuery(const SqlQuery&) = delete;
  SqlQuery& operator=(const SqlQuery&) = delete;

  // Closes the query and compiles a new statement.
  bool Prepare(const QString& sql);
  QString Sql() const { return sql_; }

  // Positions are 1-based, as in the statement's "?N".
  bool Bind(int position, const QVariant& value);
  bool Bind(const QString& name, const QVariant& value);

  // Runs the statement and reads its first row; Eof() tells whether there is none.
  bool Open();
  // Runs a statement that gives no rows (insert, update, delete).
  bool Exec();
  // Moves to the next row; false at the end (or on an error, see LastError).
  bool Next();
  bool Eof() const { return eof_; }
  bool Active() const { return active_; }
  // Ends the run; the statement and its bindings stay for the next Open.
  void Close();

  int FieldCount() const;
  QString FieldName(int position0) const;
  // 0-based position in the row; -1 when there is no such field.
  int FieldIndex(const QString& name) const;
  // Values of the current row by 0-based position or by name (any case);
  // an invalid QVariant past the end, with no row or with no such field.
  QVariant Field(int position0) const;
  QVariant Field(const QString& name) const;
  QString FieldText(int position0) const { return Field(position0).toString(); }
  QString FieldText(const QString& name) const { return Field(name).toString(); }
  bool FieldIsNull(int position0) const;

  qint64 LastInsertId() const;
  int ChangedRows() const;
  QString LastError() const { return lastError_; }

private:
  bool Step();
  void Finalize();
  SqlDatabase& db_;
  sqlite3_stmt* stmt_ = nullptr;
  QString sql_;
  QString lastError_;
  bool active_ = false;
  bool eof_ = true;
};

// A table opened by name, with its rows in rowid order: locate a row by the
// values of key fields, step through rows, insert and update rows. The table
// and field names must be those of the schema (they are checked against it and
// quoted); the values are bound.
class SqlTable {
public:
  SqlTable(SqlDatabase& db, const QString& table);
  bool IsValid() const { return !columns_.isEmpty(); }
  QString Name() const { return table_; }
  QStringList Columns() const { return columns_; }

  // Opens on every row (optionally ordered by one of the table's columns).
  bool Open(const QString& orderBy = QString());
  // Opens on the rows whose fields equal the values, and makes the first one current.
  bool Locate(const QStringList& fields, const QVariantList& values, bool ignoreCase = false);
  bool Next() { return query_.Next(); }
  bool Eof() const { return query_.Eof(); }
  QVariant Field(const QString& name) const { return query_.Field(name); }
  QVariant Field(int position0) const { return query_.Field(position0); }
  qint64 CurrentRowId() const;
  // Appends a row; returns its rowid, or -1 on a failure.
  qint64 Insert(const QVariantMap& values);
  // Sets the fields of the rows whose key fields equal the key values; returns
  // the number of rows changed, -1 on a failure.
  int Update(const QStringList& keyFields, const QVariantList& keyValues, const QVariantMap& values);
  QString LastError() const { return lastError_; }

private:
  bool KnownColumn(const QString& name) const;
  QString Quoted(const QString& name) const;
  SqlDatabase& db_;
  QString table_;
  QStringList columns_;
  SqlQuery query_;
  QString lastError_;
};

// Full Unicode lower case, trimmed of blanks and control characters: the form in
// which keys of text tables are compared. Registered on every connection as the
// SQL function myrel_key(text).
QString SqlKeyForm(const QString& key);
