#include "platform/SqlSnapshot.h"

#include <sqlite3.h>

#include "platform/SqlDatabase.h"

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

std::optional<TDatabaseShape> ReadDatabaseShape(const QString& path, QString* error) {
  SqlDatabase db;
  if (!db.Open(path, SqlDatabase::Mode::ReadOnly)) {
    if (error) *error = db.LastError();
    return std::nullopt;
  }
  SqlQuery tables(db);
  if (!tables.Prepare(QStringLiteral(
          "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
          "ORDER BY name")) ||
      !tables.Open()) {
    if (error) *error = tables.LastError().isEmpty() ? db.LastError() : tables.LastError();
    return std::nullopt;
  }
  TDatabaseShape shape;
  for (; !tables.Eof(); tables.Next()) {
    const QString table = tables.FieldText(0);
    SqlQuery columns(db);
    if (!columns.Prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1)")) || !columns.Bind(1, table) ||
        !columns.Open()) {
      if (error) *error = columns.LastError();
      return std::nullopt;
    }
    QStringList names;
    for (; !columns.Eof(); columns.Next()) names << columns.FieldText(0).toLower();
    shape.insert(table.toLower(), names);
  }
  return shape;
}

TShapeMismatch CompareDatabaseShape(const TDatabaseShape& file, const TDatabaseShape& reference) {
  for (auto it = reference.cbegin(); it != reference.cend(); ++it) {
    const auto found = file.constFind(it.key());
    if (found == file.cend()) return {TShapeMismatch::Kind::MissingTable, it.key(), {}};
    for (const QString& column : it.value())
      if (!found->contains(column)) return {TShapeMismatch::Kind::MissingColumn, it.key(), column};
  }
  for (auto it = file.cbegin(); it != file.cend(); ++it)
    if (!reference.contains(it.key())) return {TShapeMismatch::Kind::ForeignTable, it.key(), {}};
  return {};
}
