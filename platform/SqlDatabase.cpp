/*
 * Wraps SQLite for Qt code: a connection, a transaction guard, a prepared query and access to one
 * table by field names. SqlDatabase owns the connection, and SqlQuery prepares, binds and steps a
 * statement on it, with active_ and eof_ telling whether a row can be read. SqlTable builds its
 * SQL from column names checked against the table and passes values as bound parameters.
 * SqlTransaction rolls back on destruction unless Commit was called. The calls report failure by
 * their result and leave the words in lastError_ of the object concerned. Open also registers the
 * SQL function myrel_key, on which a Locate that ignores case depends.
 */
#include "platform/SqlDatabase.h"

#include <sqlite3.h>

#include <QByteArray>

namespace {

// SQLite may overwrite its message at the next call on the connection, so it is copied at once.
QString ErrorOf(sqlite3* db) { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("no database"); }

void KeyFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    // NULL stays NULL, so a comparison of two keys where one is NULL does not match.
    sqlite3_result_null(ctx);
    return;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  // The length is asked after sqlite3_value_text, which may convert the value: a number is
  // compared by its text. SQLITE_TRANSIENT below has SQLite copy the result, as `out` dies with
  // this call.
  const int bytes = sqlite3_value_bytes(argv[0]);
  const QByteArray out = SqlKeyForm(QString::fromUtf8(text, bytes)).toUtf8();
  sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

}  // namespace

// "  Ab 12" with a line feed after it becomes "ab 12": inner blanks stay, and a key of blanks
// alone becomes empty. toLower also covers letters outside ASCII, which SQLite's own NOCASE does
// not.
QString SqlKeyForm(const QString& key) {
  // Blanks and control characters go from both ends, as the keys are typed by hand.
  qsizetype begin = 0, end = key.size();
  while (begin < end && key.at(begin).unicode() <= 0x20) ++begin;
  while (end > begin && key.at(end - 1).unicode() <= 0x20) --end;
  return key.mid(begin, end - begin).toLower();
}

// ---------------------------------------------------------------- SqlDatabase

SqlDatabase::~SqlDatabase() { Close(); }

bool SqlDatabase::Open(const QString& path, Mode mode) {
  Close();
  int flags = SQLITE_OPEN_FULLMUTEX;
  switch (mode) {
    case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::Create: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
  }
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle; its message is read before the handle is
    // closed. It is null when memory ran out, and closing null does nothing.
    lastError_ = db ? ErrorOf(db) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(db);
    return false;
  }
  db_ = db;
  path_ = path;
  sqlite3_extended_result_codes(db_, 1);
  SetBusyTimeout(kBusyTimeoutMs);
  // The function belongs to this one connection, so each Open registers it again.
  // SQLITE_DETERMINISTIC promises the same result for the same key and lets SQLite compute a
  // constant one once.
  sqlite3_create_function_v2(db_, "myrel_key", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &KeyFunction,
                             nullptr, nullptr, nullptr);
  // A file that is not a database only shows itself on the first read.
  if (!ExecScript(QStringLiteral("SELECT count(*) FROM sqlite_master;"))) {
    const QString error = lastError_;
    Close();
    lastError_ = error;
    return false;
  }
  return true;
}

void SqlDatabase::Close() {
  if (db_) {
    // The v2 form accepts statements that are not finalized yet: SQLite frees the connection after
    // the last of them, so a SqlQuery may be destroyed after the Close.
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
  inTransaction_ = false;
}

// Runs one or more statements and ignores their rows. It stops at the first that fails; outside a
// transaction, those before it stay done.
bool SqlDatabase::ExecScript(const QString& sql) {
  if (!db_) {
    lastError_ = QStringLiteral("database not open");
    return false;
  }
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
    lastError_ = QString::fromUtf8(error ? error : sqlite3_errmsg(db_));
    // The message was allocated by SQLite and must go back to it; null is allowed.
    sqlite3_free(error);
    return false;
  }
  return true;
}

bool SqlDatabase::BeginTransaction() {
  if (inTransaction_) {
    lastError_ = QStringLiteral("a transaction is already running");
    return false;
  }
  // IMMEDIATE takes the write lock now, so another writer shows itself here, after the busy
  // time-out, and not halfway through the changes. Transactions do not nest.
  inTransaction_ = ExecScript(QStringLiteral("BEGIN IMMEDIATE;"));
  return inTransaction_;
}

bool SqlDatabase::Commit() {
  if (!inTransaction_) return false;
  // Cleared first, because the transaction is over for the caller whatever COMMIT answers.
  inTransaction_ = false;
  if (ExecScript(QStringLiteral("COMMIT;"))) return true;
  const QString error = lastError_;
  // A COMMIT refused as busy leaves the transaction open, while other errors may already have
  // ended it. Autocommit is off only in the first case, and only then is there something to roll
  // back.
  if (!sqlite3_get_autocommit(db_)) ExecScript(QStringLiteral("ROLLBACK;"));
  // A failing ROLLBACK would have replaced the reason why the commit failed.
  lastError_ = error;
  return false;
}

void SqlDatabase::SetBusyTimeout(int ms) {
  if (db_) sqlite3_busy_timeout(db_, ms);
}

bool SqlDatabase::Rollback() {
  if (!inTransaction_) return false;
  inTransaction_ = false;
  return ExecScript(QStringLiteral("ROLLBACK;"));
}

void SqlDatabase::ResetStatements() {
  if (!db_) return;
  // Resetting ends the reads in progress and keeps the bindings. A SqlQuery keeps its own active_
  // and eof_, so it needs a new Open before it is read again.
  for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s; s = sqlite3_next_stmt(db_, s)) sqlite3_reset(s);
}

bool SqlDatabase::HasTable(const QString& table) { return !TableColumns(table).isEmpty(); }

QStringList SqlDatabase::TableColumns(const QString& table) {
  QStringList columns;
  SqlQuery q(*this);
  // The table name is a bound argument of the table-valued pragma function.
  if (!q.Prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1) ORDER BY cid"))) return columns;
  q.Bind(1, table);
  if (!q.Open()) return columns;
  // Open already stands on the first row, hence Eof is tested before the first read and Next comes
  // last.
  for (; !q.Eof(); q.Next()) columns << q.FieldText(0);
  return columns;
}

// ------------------------------------------------------------- SqlTransaction

SqlTransaction::SqlTransaction(SqlDatabase& db) : db_(db) { started_ = db_.BeginTransaction(); }

SqlTransaction::~SqlTransaction() {
  // A guard that failed to start, for example because a transaction was already running, leaves
  // that outer one alone.
  if (started_ && !done_) db_.Rollback();
}

bool SqlTransaction::Commit() {
  if (!started_ || done_) return false;
  // Set before the outcome is known: SqlDatabase::Commit rolls back by itself on failure, and the
  // destructor must not try again.
  done_ = true;
  return db_.Commit();
}

// ------------------------------------------------------------------- SqlQuery

SqlQuery::SqlQuery(SqlDatabase& db) : db_(db) {}

SqlQuery::~SqlQuery() { Finalize(); }

void SqlQuery::Finalize() {
  if (stmt_) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  active_ = false;
  eof_ = true;
}

// Drops the previous statement with its bindings. SQLite compiles the first statement of the text
// only; what follows it is not run.
bool SqlQuery::Prepare(const QString& sql) {
  Finalize();
  sql_ = sql;
  if (!db_.Handle()) {
    lastError_ = QStringLiteral("database not open");
    return false;
  }
  const QByteArray utf8 = sql.toUtf8();
  if (sqlite3_prepare_v2(db_.Handle(), utf8.constData(), int(utf8.size()), &stmt_, nullptr) != SQLITE_OK) {
    lastError_ = ErrorOf(db_.Handle());
    Finalize();
    return false;
  }
  return true;
}

bool SqlQuery::Bind(int position, const QVariant& value) {
  if (!stmt_) return false;
  // SQLite refuses to bind while a statement is being stepped. The reset keeps the other bindings,
  // so a query can run again with one value changed.
  if (active_) Close();
  int rc;
  if (!value.isValid() || value.isNull()) {
    rc = sqlite3_bind_null(stmt_, position);
  } else {
    switch (value.typeId()) {
      case QMetaType::Bool:
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::Long:
      case QMetaType::LongLong:
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::Char:
      case QMetaType::UChar:
        rc = sqlite3_bind_int64(stmt_, position, value.toLongLong());
        break;
      case QMetaType::ULongLong:
      case QMetaType::ULong:
        // The 64 bits are kept as they are: a value above 9223372036854775807 is stored as a
        // negative number.
        rc = sqlite3_bind_int64(stmt_, position, qint64(value.toULongLong()));
        break;
      case QMetaType::Double:
      case QMetaType::Float:
        rc = sqlite3_bind_double(stmt_, position, value.toDouble());
        break;
      case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // `bytes` dies at the end of this case, so SQLite has to copy it; the same goes for the
        // text below.
        rc = sqlite3_bind_blob64(stmt_, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                                 SQLITE_TRANSIENT);
        break;
      }
      // Types without a case of their own are stored as the text QVariant gives them.
      default: {
        const QByteArray utf8 = value.toString().toUtf8();
        rc = sqlite3_bind_text64(stmt_, position, utf8.constData(), sqlite3_uint64(utf8.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
      }
    }
  }
  if (rc != SQLITE_OK) {
    lastError_ = ErrorOf(db_.Handle());
    return false;
  }
  return true;
}

bool SqlQuery::Bind(const QString& name, const QVariant& value) {
  if (!stmt_) return false;
  QString key = name;
  // "id" is looked up as ":id"; a name that has its mark already is used as it is. SQLite counts
  // positions from 1, so 0 means not found.
  if (!key.startsWith(u':') && !key.startsWith(u'@') && !key.startsWith(u'$')) key.prepend(u':');
  const int position = sqlite3_bind_parameter_index(stmt_, key.toUtf8().constData());
  if (position == 0) {
    lastError_ = QStringLiteral("no parameter %1").arg(name);
    return false;
  }
  return Bind(position, value);
}

// True for a row and also for a regular end; eof_ tells them apart. On an error the statement is
// reset, so that it holds no lock, and the query becomes inactive.
bool SqlQuery::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) {
    eof_ = false;
    return true;
  }
  eof_ = true;
  if (rc != SQLITE_DONE) {
    lastError_ = ErrorOf(db_.Handle());
    sqlite3_reset(stmt_);
    active_ = false;
    return false;
  }
  return true;
}

// Runs from the start each time with the bindings in place, and stops on the first row. An empty
// result is a success with eof_ set.
bool SqlQuery::Open() {
  if (!stmt_) {
    lastError_ = QStringLiteral("no statement");
    return false;
  }
  Close();
  active_ = true;
  return Step();
}

bool SqlQuery::Exec() {
  // One step carries out a whole INSERT, UPDATE or DELETE; the Close after it ends the statement's
  // hold on the database.
  if (!Open()) return false;
  Close();
  return true;
}

bool SqlQuery::Next() {
  if (!active_ || eof_) return false;
  // False at the end of the rows and also on an error.
  return Step() && !eof_;
}

void SqlQuery::Close() {
  if (stmt_) sqlite3_reset(stmt_);
  active_ = false;
  eof_ = true;
}

int SqlQuery::FieldCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

QString SqlQuery::FieldName(int position0) const {
  if (!stmt_ || position0 < 0 || position0 >= FieldCount()) return QString();
  return QString::fromUtf8(sqlite3_column_name(stmt_, position0));
}

int SqlQuery::FieldIndex(const QString& name) const {
  for (int i = 0, n = FieldCount(); i < n; ++i)
    if (FieldName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The type is that of the value in this row, not the declared type of the column, as SQLite may
// store different types in one column. Without a current row, or out of range, the result is an
// invalid QVariant.
QVariant SqlQuery::Field(int position0) const {
  if (!stmt_ || !active_ || eof_ || position0 < 0 || position0 >= FieldCount()) return QVariant();
  switch (sqlite3_column_type(stmt_, position0)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(stmt_, position0)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt_, position0));
    case SQLITE_BLOB: {
      // The pointer is fetched before the length, the order SQLite asks for, and the bytes are
      // copied because the next step invalidates them.
      const void* data = sqlite3_column_blob(stmt_, position0);
      return QVariant(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt_, position0)));
    }
    case SQLITE_NULL: return QVariant();
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, position0));
      return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt_, position0)));
    }
  }
}

// An unknown name gives -1, for which the other Field returns an invalid QVariant.
QVariant SqlQuery::Field(const QString& name) const { return Field(FieldIndex(name)); }

// Also true when there is no current row or no such field.
bool SqlQuery::FieldIsNull(int position0) const { return Field(position0).isNull(); }

qint64 SqlQuery::LastInsertId() const { return db_.Handle() ? sqlite3_last_insert_rowid(db_.Handle()) : -1; }

int SqlQuery::ChangedRows() const { return db_.Handle() ? sqlite3_changes(db_.Handle()) : 0; }

// ------------------------------------------------------------------- SqlTable

SqlTable::SqlTable(SqlDatabase& db, const QString& table) : db_(db), query_(db) {
  // Read once: a column added to the table later is unknown to this object.
  columns_ = db_.TableColumns(table);
  // Keep the schema's own spelling of the name.
  table_ = table;
  if (columns_.isEmpty()) lastError_ = QStringLiteral("no table %1").arg(table);
}

// SQLite may take a quoted name it does not know for a string literal, so a misspelt field could
// pass as a constant. Checking here turns it into an error.
bool SqlTable::KnownColumn(const QString& name) const { return columns_.contains(name, Qt::CaseInsensitive); }

QString SqlTable::Quoted(const QString& name) const {
  QString q = name;
  // A quote mark inside the name is doubled: a"b becomes "a""b".
  q.replace(u'"', QStringLiteral("\"\""));
  return u'"' + q + u'"';
}

bool SqlTable::Open(const QString& orderBy) {
  if (!IsValid()) return false;
  // The rowid stands at position 0, where CurrentRowId reads it; the table's own fields start at
  // 1. A table made WITHOUT ROWID fails at Prepare.
  QString sql = QStringLiteral("SELECT rowid AS myrel_rowid, * FROM %1").arg(Quoted(table_));
  if (!orderBy.isEmpty()) {
    if (!KnownColumn(orderBy)) {
      lastError_ = QStringLiteral("no field %1").arg(orderBy);
      return false;
    }
    sql += QStringLiteral(" ORDER BY %1").arg(Quoted(orderBy));
  } else {
    sql += QStringLiteral(" ORDER BY rowid");
  }
  if (!query_.Prepare(sql) || !query_.Open()) {
    lastError_ = query_.LastError();
    return false;
  }
  return true;
}

bool SqlTable::Locate(const QStringList& fields, const QVariantList& values, bool ignoreCase) {
  if (!IsValid() || fields.isEmpty() || fields.size() != values.size()) {
    lastError_ = QStringLiteral("bad locate arguments");
    return false;
  }
  QStringList conditions;
  for (int i = 0; i < fields.size(); ++i) {
    if (!KnownColumn(fields[i])) {
      lastError_ = QStringLiteral("no field %1").arg(fields[i]);
      return false;
    }
    // Fields Code and City give "Code" = ?1 AND "City" = ?2; with ignoreCase both sides go through
    // myrel_key, and a plain index on the column is of no use. A NULL value matches no row, even
    // one where the field is NULL.
    conditions << (ignoreCase ? QStringLiteral("myrel_key(%1) = myrel_key(?%2)")
                              : QStringLiteral("%1 = ?%2"))
                      .arg(Quoted(fields[i]))
                      .arg(i + 1);
  }
  const QString sql = QStringLiteral("SELECT rowid AS myrel_rowid, * FROM %1 WHERE %2 ORDER BY rowid")
                          .arg(Quoted(table_), conditions.join(QStringLiteral(" AND ")));
  if (!query_.Prepare(sql)) {
    lastError_ = query_.LastError();
    return false;
  }
  for (int i = 0; i < values.size(); ++i) query_.Bind(i + 1, values[i]);
  if (!query_.Open()) {
    lastError_ = query_.LastError();
    return false;
  }
  // False here means that no row matched. Otherwise the query stands on the match with the lowest
  // rowid.
  return !query_.Eof();
}

qint64 SqlTable::CurrentRowId() const {
  const QVariant v = query_.Field(0);
  return v.isValid() ? v.toLongLong() : -1;
}

qint64 SqlTable::Insert(const QVariantMap& values) {
  if (!IsValid() || values.isEmpty()) return -1;
  QStringList names, marks;
  int i = 1;
  for (auto it = values.cbegin(); it != values.cend(); ++it, ++i) {
    if (!KnownColumn(it.key())) {
      lastError_ = QStringLiteral("no field %1").arg(it.key());
      return -1;
    }
    names << Quoted(it.key());
    marks << QStringLiteral("?%1").arg(i);
  }
  // A query of its own, so the row that Open or Locate found in query_ stays current.
  SqlQuery q(db_);
  if (!q.Prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(Quoted(table_), names.join(u','), marks.join(u',')))) {
    lastError_ = q.LastError();
    return -1;
  }
  i = 1;
  // The map is walked in the same key order as above, so the i-th value meets its own mark.
  for (auto it = values.cbegin(); it != values.cend(); ++it, ++i) q.Bind(i, it.value());
  if (!q.Exec()) {
    lastError_ = q.LastError();
    return -1;
  }
  // Read right after the insert, since a later one on the same connection would change it.
  return q.LastInsertId();
}

int SqlTable::Update(const QStringList& keyFields, const QVariantList& keyValues, const QVariantMap& values) {
  // Without key fields there would be no WHERE to write, so such a call is refused.
  if (!IsValid() || values.isEmpty() || keyFields.isEmpty() || keyFields.size() != keyValues.size()) {
    lastError_ = QStringLiteral("bad update arguments");
    return -1;
  }
  QStringList sets, conditions;
  int i = 1;
  for (auto it = values.cbegin(); it != values.cend(); ++it, ++i) {
    if (!KnownColumn(it.key())) {
      lastError_ = QStringLiteral("no field %1").arg(it.key());
      return -1;
    }
    sets << QStringLiteral("%1 = ?%2").arg(Quoted(it.key())).arg(i);
  }
  // The numbering runs on from the values: two values and one key give ?1 and ?2 in SET and ?3 in
  // WHERE. A field may thus stand in both, with its new value and its old one.
  for (int k = 0; k < keyFields.size(); ++k, ++i) {
    if (!KnownColumn(keyFields[k])) {
      lastError_ = QStringLiteral("no field %1").arg(keyFields[k]);
      return -1;
    }
    conditions << QStringLiteral("%1 = ?%2").arg(Quoted(keyFields[k])).arg(i);
  }
  SqlQuery q(db_);
  if (!q.Prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                     .arg(Quoted(table_), sets.join(u','), conditions.join(QStringLiteral(" AND "))))) {
    lastError_ = q.LastError();
    return -1;
  }
  i = 1;
  for (auto it = values.cbegin(); it != values.cend(); ++it, ++i) q.Bind(i, it.value());
  for (const QVariant& v : keyValues) q.Bind(i++, v);
  if (!q.Exec()) {
    lastError_ = q.LastError();
    return -1;
  }
  // 0 means that no row had these keys, which is not an error; -1 is. Rows that already held the
  // new values count as well.
  return q.ChangedRows();
}
