#include "platform/SqlSnapshot.h"

#include <sqlite3.h>

#include "platform/SqlDatabase.h"

#include <QCryptographicHash>

bool CopyDatabaseContent(const QString& from, const QString& to, QString* error, TCopyTarget kind) {
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  SqlDatabase source;
  if (!source.Open(from, SqlDatabase::Mode::ReadOnly)) return fail(source.LastError());
  SqlDatabase target;
  if (!target.Open(to, SqlDatabase::Mode::Create)) return fail(target.LastError());
  sqlite3_busy_timeout(target.Handle(), 10000);
  if (kind == TCopyTarget::Fresh && !target.ExecScript(QStringLiteral("PRAGMA journal_mode = OFF;")))
    return fail(target.LastError());
  sqlite3_backup* backup = sqlite3_backup_init(target.Handle(), "main", source.Handle(), "main");
  if (!backup) return fail(QString::fromUtf8(sqlite3_errmsg(target.Handle())));
  int rc = SQLITE_OK;
  // Busy or locked: the other connection is writing; its transaction is short.
  for (int tries = 0; tries < 200; ++tries) {
    rc = sqlite3_backup_step(backup, -1);
    if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
    sqlite3_sleep(50);
  }
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) return fail(QString::fromUtf8(sqlite3_errstr(rc)));
  return true;
}

bool CheckDatabaseIntegrity(const QString& path, QString* error) {
  SqlDatabase db;
  if (!db.Open(path, SqlDatabase::Mode::ReadOnly)) {
    if (error) *error = db.LastError();
    return false;
  }
  SqlQuery q(db);
  if (!q.Prepare(QStringLiteral("PRAGMA integrity_check")) || !q.Open()) {
    if (error) *error = q.LastError().isEmpty() ? db.LastError() : q.LastError();
    return false;
  }
  if (q.Eof()) {
    if (error) *error = QStringLiteral("no answer from the integrity check");
    return false;
  }
  const QString first = q.FieldText(0);
  if (first == QLatin1String("ok")) return true;
  if (error) *error = first;
  return false;
}

namespace {

QString Quoted(const QString& name) { return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"'; }

// Each run of blanks (line breaks included) one space: the same statement written on other
// lines is the same statement.
QString FoldedSql(const QString& sql) { return sql.simplified(); }

QString EntryKey(const QString& type, const QString& name) { return type + u' ' + name; }

bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// The shape of schema `schema` of an open database.
std::optional<TDatabaseShape> ReadShape(SqlDatabase& db, const QString& schema, QString* error) {
  TDatabaseShape shape;
  {
    SqlQuery encoding(db);
    if (!encoding.Prepare(QStringLiteral("PRAGMA %1.encoding").arg(Quoted(schema))) || !encoding.Open() ||
        encoding.Eof()) {
      Fail(error, encoding.LastError().isEmpty() ? db.LastError() : encoding.LastError());
      return std::nullopt;
    }
    shape.Encoding = encoding.FieldText(0);
  }
  SqlQuery entries(db);
  if (!entries.Prepare(QStringLiteral("SELECT type, name, tbl_name, sql FROM %1.sqlite_schema WHERE NOT (type = 'table' "
                                      "AND name IN ('sqlite_sequence', 'sqlite_stat1', 'sqlite_stat2', 'sqlite_stat3', "
                                      "'sqlite_stat4'))")
                           .arg(Quoted(schema))) ||
      !entries.Open()) {
    Fail(error, entries.LastError().isEmpty() ? db.LastError() : entries.LastError());
    return std::nullopt;
  }
  QStringList tables;
  for (; !entries.Eof(); entries.Next()) {
    TSchemaEntry e{entries.FieldText(0), entries.FieldText(1).toLower(), entries.FieldText(2).toLower(),
                   FoldedSql(entries.FieldText(3))};
    if (e.Type == QLatin1String("table")) tables << entries.FieldText(1);
    shape.Entries.insert(EntryKey(e.Type, e.Name), e);
  }
  for (const QString& table : tables) {
    SqlQuery columns(db);
    if (!columns.Prepare(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?1, ?2)")) ||
        !columns.Bind(1, table) || !columns.Bind(2, schema) || !columns.Open()) {
      Fail(error, columns.LastError());
      return std::nullopt;
    }
    QList<TColumnShape> list;
    for (; !columns.Eof(); columns.Next())
      list.push_back({columns.FieldText(0).toLower(), columns.FieldText(1), columns.Field(2).toInt() != 0,
                      columns.FieldText(3), columns.Field(4).toInt(), columns.Field(5).toInt()});
    shape.Tables.insert(table.toLower(), list);
  }
  return shape;
}

const TColumnShape* FindColumn(const QList<TColumnShape>& columns, const QString& name) {
  for (const TColumnShape& c : columns)
    if (c.Name == name) return &c;
  return nullptr;
}

}  // namespace

std::optional<TDatabaseShape> ReadDatabaseShape(const QString& path, QString* error) {
  SqlDatabase db;
  if (!db.Open(path, SqlDatabase::Mode::ReadOnly)) {
    Fail(error, db.LastError());
    return std::nullopt;
  }
  return ReadShape(db, QStringLiteral("main"), error);
}

std::optional<TDatabaseShape> ReadScriptShape(const QString& script, const QString& schemaName, QString* error) {
  SqlDatabase db;
  if (!db.Open(QStringLiteral(":memory:"), SqlDatabase::Mode::Create)) {
    Fail(error, db.LastError());
    return std::nullopt;
  }
  if (schemaName != QLatin1String("main") &&
      !db.ExecScript(QStringLiteral("ATTACH DATABASE ':memory:' AS %1;").arg(Quoted(schemaName)))) {
    Fail(error, db.LastError());
    return std::nullopt;
  }
  if (!db.ExecScript(script)) {
    Fail(error, db.LastError());
    return std::nullopt;
  }
  return ReadShape(db, schemaName, error);
}

TShapeMismatch CompareDatabaseShape(const TDatabaseShape& file, const TDatabaseShape& reference) {
  using K = TShapeMismatch::Kind;
  if (file.Encoding != reference.Encoding) return {K::Encoding, {}, {}, file.Encoding};
  for (auto it = reference.Tables.cbegin(); it != reference.Tables.cend(); ++it) {
    const auto found = file.Tables.constFind(it.key());
    if (found == file.Tables.cend()) return {K::MissingTable, it.key(), {}, {}};
    for (const TColumnShape& column : it.value())
      if (!FindColumn(*found, column.Name)) return {K::MissingColumn, it.key(), column.Name, {}};
  }
  for (auto it = file.Tables.cbegin(); it != file.Tables.cend(); ++it) {
    const auto own = reference.Tables.constFind(it.key());
    if (own == reference.Tables.cend()) return {K::ForeignTable, it.key(), {}, {}};
    for (const TColumnShape& column : it.value()) {
      const TColumnShape* declared = FindColumn(*own, column.Name);
      if (!declared) return {K::ExtraColumn, it.key(), column.Name, {}};
      if (!(*declared == column)) return {K::OtherColumn, it.key(), column.Name, {}};
    }
  }
  for (const TSchemaEntry& e : file.Entries) {
    if (reference.Entries.contains(EntryKey(e.Type, e.Name))) continue;
    if (e.Type == QLatin1String("index")) return {K::ExtraIndex, e.Table, {}, e.Name};
    if (e.Type == QLatin1String("trigger")) return {K::ExtraTrigger, e.Table, {}, e.Name};
    if (e.Type == QLatin1String("view")) return {K::ExtraView, e.Table, {}, e.Name};
    // A table of sqlite_schema without columns of its own, or a kind SQLite may add.
    return {K::OtherEntry, e.Table, {}, e.Name};
  }
  for (const TSchemaEntry& e : reference.Entries) {
    const auto found = file.Entries.constFind(EntryKey(e.Type, e.Name));
    if (found == file.Entries.cend()) return {K::MissingEntry, e.Table, {}, e.Name};
    if (!(*found == e)) return {K::OtherEntry, e.Table, {}, e.Name};
  }
  return {};
}

namespace {

// Each value with its type and length, so that no two different rows give the same bytes.
void AddValue(QCryptographicHash& hash, sqlite3_stmt* row, int column) {
  const int type = sqlite3_column_type(row, column);
  const char tag = char('0' + type);
  hash.addData(QByteArrayView(&tag, 1));
  switch (type) {
    case SQLITE_INTEGER: {
      const qint64 v = sqlite3_column_int64(row, column);
      hash.addData(QByteArrayView(reinterpret_cast<const char*>(&v), sizeof v));
      break;
    }
    case SQLITE_FLOAT: {
      const double v = sqlite3_column_double(row, column);
      hash.addData(QByteArrayView(reinterpret_cast<const char*>(&v), sizeof v));
      break;
    }
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const void* data = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(row, column))
                                             : sqlite3_column_blob(row, column);
      const qint64 size = sqlite3_column_bytes(row, column);
      hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
      if (size > 0) hash.addData(QByteArrayView(static_cast<const char*>(data), size));
      break;
    }
    default: break;
  }
}

}  // namespace

std::optional<QByteArray> DatabaseContentDigest(const QString& path, QString* error) {
  SqlDatabase db;
  if (!db.Open(path, SqlDatabase::Mode::ReadOnly)) {
    Fail(error, db.LastError());
    return std::nullopt;
  }
  const std::optional<TDatabaseShape> shape = ReadShape(db, QStringLiteral("main"), error);
  if (!shape) return std::nullopt;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  const auto addText = [&hash](const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const qint64 size = bytes.size();
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
    hash.addData(bytes);
  };
  addText(shape->Encoding);
  for (const TSchemaEntry& e : shape->Entries) {
    addText(e.Type);
    addText(e.Name);
    addText(e.Table);
    addText(e.Sql);
  }
  for (const TSchemaEntry& e : shape->Entries) {
    if (e.Type != QLatin1String("table")) continue;
    addText(e.Name);
    sqlite3_stmt* rows = nullptr;
    const QByteArray sql = QStringLiteral("SELECT * FROM main.%1").arg(Quoted(e.Name)).toUtf8();
    if (sqlite3_prepare_v2(db.Handle(), sql.constData(), int(sql.size()), &rows, nullptr) != SQLITE_OK) {
      Fail(error, QString::fromUtf8(sqlite3_errmsg(db.Handle())));
      sqlite3_finalize(rows);
      return std::nullopt;
    }
    const int columns = sqlite3_column_count(rows);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
      hash.addData(QByteArrayView("\n", 1));
      for (int c = 0; c < columns; ++c) AddValue(hash, rows, c);
    }
    sqlite3_finalize(rows);
    if (rc != SQLITE_DONE) {
      Fail(error, QString::fromUtf8(sqlite3_errstr(rc)));
      return std::nullopt;
    }
  }
  return hash.result();
}
