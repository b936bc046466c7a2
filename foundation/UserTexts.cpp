/*
 * Lays a user's rewritten texts over the shipped Interpretations table: a second SQLite file is
 * attached to the connection, and a temporary view of the table's name joins the two. Attaching
 * comes first, since writing and restoring fail without it; detaching removes the view and then
 * the file. In the user's table a NULL column means "use the shipped wording", and a row left with
 * nothing but such columns is deleted. The file can also be filtered by itself, through a
 * connection of its own.
 */
#include "foundation/UserTexts.h"

#include "foundation/UserMarkup.h"
#include "platform/SqlDatabase.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>

namespace {

// The schema name of the attached database; the table there keeps one row per rewritten text.
constexpr const char* kSchema = "usertexts";

// A null error pointer is accepted: the message is then dropped and the caller's false is the only
// sign of failure.
QString Fail(QString* error, const QString& text) {
  if (error) *error = text;
  return text;
}

// Asks the connection itself instead of keeping a flag, so the answer holds after a half-finished
// attach or detach. A query that fails counts as not attached.
bool IsAttached(SqlDatabase& db) {
  SqlQuery q(db);
  if (!q.Prepare(QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = ?1"))) return false;
  q.Bind(1, QString::fromLatin1(kSchema));
  return q.Open() && !q.Eof();
}

// Names 'main' so that the temporary view of the same name is not described instead. The cid order
// gives the view its columns in the table's order. The list is empty when there is no such table
// or the query fails.
QStringList ShippedColumns(SqlDatabase& db) {
  QStringList columns;
  SqlQuery q(db);
  if (!q.Prepare(QStringLiteral("SELECT name FROM pragma_table_info('Interpretations', 'main') ORDER BY cid")) ||
      !q.Open())
    return columns;
  for (; !q.Eof(); q.Next()) columns << q.FieldText(0);
  return columns;
}

// "user_markup(text)": the text as a page takes it (FilterUserMarkup), NULL for NULL.
void UserMarkupFunction(sqlite3_context* context, int, sqlite3_value** args) {
  // NULL has to stay NULL, because the view's COALESCE falls back to the shipped text on it. An
  // empty text is not NULL and does replace the shipped one.
  if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  // The text is fetched before its byte count: sqlite3_value_text may convert the value to UTF-8,
  // and the count must be that of the converted form.
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
  const QByteArray filtered =
      FilterUserMarkup(QString::fromUtf8(bytes, sqlite3_value_bytes(args[0])), TUserMarkupUse::Page).toUtf8();
  // SQLITE_TRANSIENT makes SQLite take its own copy, as the byte array ends with this function.
  sqlite3_result_text(context, filtered.constData(), int(filtered.size()), SQLITE_TRANSIENT);
}

bool AddUserMarkupFunction(SqlDatabase& db) {
  // The function belongs to this one connection, so each connection that gets the view needs it.
  // Registering it again replaces the earlier one, which lets a database be attached repeatedly.
  return sqlite3_create_function_v2(db.Handle(), "user_markup", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                    UserMarkupFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

// The order matters: statements here are built from this list and their fields and parameters are
// then matched by position. The names must exist both in the script below and in the shipped
// table.
const QStringList& UserTextColumns() {
  static const QStringList columns = {QStringLiteral("TextM"),  QStringLiteral("TextF"),
                                      QStringLiteral("TextME"), QStringLiteral("TextFE"),
                                      QStringLiteral("Comment"), QStringLiteral("CommentE")};
  return columns;
}

QString UserTextsFileName() { return QStringLiteral("userinterps.db"); }

const QString& UserTextsSchemaScript() {
  // NOCASE in the key makes "Sun" and "sun" the same filename, so they share one row for a given
  // compteur. IF NOT EXISTS lets the script run at each attach without touching rows already
  // there.
  static const QString script = QStringLiteral(
      "CREATE TABLE IF NOT EXISTS UserTexts (filename TEXT NOT NULL COLLATE NOCASE, compteur INTEGER NOT NULL, "
      "TextM TEXT, TextF TEXT, TextME TEXT, TextFE TEXT, Comment TEXT, CommentE TEXT, "
      "PRIMARY KEY (filename, compteur));");
  return script;
}

// Read from the very script that creates the table, so a change of schema changes the check with
// it. The result is kept after the first call.
const TDatabaseShape& UserTextsShape() {
  // A statement of the program's own: it always makes a schema.
  static const TDatabaseShape shape = ReadScriptShape(UserTextsSchemaScript()).value_or(TDatabaseShape{});
  return shape;
}

TDatabaseCheck CheckUserTextsDatabase(const QString& path) { return CheckDatabaseFile(path, UserTextsShape()); }

// The caller passes the result of the check on the file; a missing file is accepted and created
// here. A return of true does not prove that a file is attached: a database without
// Interpretations also gives true, and WriteUserText then refuses.
bool AttachUserTexts(SqlDatabase& db, const QString& path, const TDatabaseCheck& check, QString* error) {
  if (!db.IsOpen()) {
    Fail(error, QStringLiteral("database not open"));
    return false;
  }
  // Clears an earlier attachment first, since neither the schema name nor the view name can be
  // taken twice.
  DetachUserTexts(db);
  const QStringList columns = ShippedColumns(db);
  if (columns.isEmpty()) return true;  // a database without texts: nothing to lay over
  // The view is built from the shipped columns, so a rewritten column absent there would drop out
  // of it without an error. This is tested before the file is created or opened.
  for (const QString& c : UserTextColumns())
    if (!columns.contains(c)) {
      Fail(error, QStringLiteral("table Interpretations has no column %1").arg(c));
      return false;
    }
  // A file there that is not the user's texts (damaged, of another shape, another
  // program's) is never laid over the texts nor written into.
  if (!check.Ok() && check.What != TDatabaseCheck::Problem::Missing) {
    Fail(error, QStringLiteral("%1 is not the user's texts database").arg(path));
    return false;
  }
  // The file is made by a connection of its own: the texts database may be opened so that
  // an attached file cannot be created through it.
  QDir().mkpath(QFileInfo(path).absolutePath());
  {
    SqlDatabase user;
    if (!user.Open(path, SqlDatabase::Mode::Create) || !user.ExecScript(UserTextsSchemaScript())) {
      Fail(error, QStringLiteral("%1: %2").arg(path, user.LastError()));
      return false;
    }
  }
  SqlQuery attach(db);
  // The path is bound as a value, so a quote in it needs no escaping. The schema name cannot be
  // bound and comes from the constant.
  if (!attach.Prepare(QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(QLatin1String(kSchema))) ||
      !attach.Bind(1, QFileInfo(path).absoluteFilePath()) || !attach.Exec()) {
    Fail(error, QStringLiteral("%1: %2").arg(path, attach.LastError()));
    return false;
  }
  // Column names come from the schema, never from outside. The user's texts reach the
  // pages through the markup filter, whatever road they came by.
  if (!AddUserMarkupFunction(db)) {
    Fail(error, QStringLiteral("%1: the markup filter cannot be set up").arg(path));
    // From here on the file is attached, so each failure has to undo that before returning.
    DetachUserTexts(db);
    return false;
  }
  // TextM becomes "COALESCE(user_markup(u.TextM), g.TextM) AS TextM", while a column the user
  // cannot rewrite is taken as "g.name". The LEFT JOIN keeps shipped rows that have no user row.
  // In its filename test u stands on the left because SQLite takes the collation of the left
  // column, here NOCASE.
  QStringList select;
  for (const QString& c : columns)
    select << (UserTextColumns().contains(c) ? QStringLiteral("COALESCE(user_markup(u.%1), g.%1) AS %1").arg(c)
                                             : QStringLiteral("g.%1").arg(c));
  // The readers keep writing "FROM Interpretations": the temporary view of that name comes
  // first. It carries the shipped row's rowid, by which readers keep the table's order.
  // The shipped table itself is written as "main.Interpretations".
  const QString script =
      QStringLiteral(
          "CREATE TEMP VIEW Interpretations AS SELECT %1, g.rowid AS rowid FROM main.Interpretations g "
          "LEFT JOIN %2.UserTexts u ON u.filename = g.filename AND u.compteur = g.compteur;")
          .arg(select.join(QStringLiteral(", ")), QLatin1String(kSchema));
  if (!db.ExecScript(script)) {
    Fail(error, db.LastError());
    DetachUserTexts(db);
    return false;
  }
  return true;
}

void DetachUserTexts(SqlDatabase& db) {
  if (!db.IsOpen()) return;
  // A query still positioned on a row keeps the attached file in use.
  db.ResetStatements();
  // The view goes before the file, as it refers to the attached schema. IF EXISTS and the test
  // below make the call harmless when nothing is attached.
  db.ExecScript(QStringLiteral("DROP VIEW IF EXISTS temp.Interpretations;"));
  if (IsAttached(db)) db.ExecScript(QStringLiteral("DETACH DATABASE %1;").arg(QLatin1String(kSchema)));
}

// Reads main.Interpretations and so goes past the view to the shipped wording. An empty map means
// no such row or a failed query; a row found gives an entry for every rewritable column, which
// lets WriteUserText use emptiness as its test of existence.
QVariantMap ShippedText(SqlDatabase& db, const QString& filename, int compteur) {
  QVariantMap values;
  SqlQuery q(db);
  if (!q.Prepare(QStringLiteral("SELECT %1 FROM main.Interpretations WHERE filename = ?1 AND compteur = ?2")
                     .arg(UserTextColumns().join(QStringLiteral(", ")))))
    return values;
  q.Bind(1, filename);
  q.Bind(2, compteur);
  if (!q.Open() || q.Eof()) return values;
  for (int i = 0; i < UserTextColumns().size(); ++i) values.insert(UserTextColumns()[i], q.FieldText(i));
  return values;
}

// Builds the whole row anew, column by column: the given text if there is one, else the user's
// stored one, else NULL. A text must exist in the shipped table to be rewritten.
bool WriteUserText(SqlDatabase& db, const QString& filename, int compteur, const QVariantMap& values,
                   QString* error) {
  if (!IsAttached(db)) {
    Fail(error, QStringLiteral("the user's texts are not open"));
    return false;
  }
  const QVariantMap shipped = ShippedText(db, filename, compteur);
  if (shipped.isEmpty()) {
    Fail(error, QStringLiteral("no text %1 %2").arg(filename).arg(compteur));
    return false;
  }
  // The columns not given keep the user's earlier wording.
  QVariantMap kept;
  {
    SqlQuery q(db);
    if (q.Prepare(QStringLiteral("SELECT %1 FROM %2.UserTexts WHERE filename = ?1 AND compteur = ?2")
                      .arg(UserTextColumns().join(QStringLiteral(", ")), QLatin1String(kSchema)))) {
      q.Bind(1, filename);
      q.Bind(2, compteur);
      if (q.Open() && !q.Eof())
        for (int i = 0; i < UserTextColumns().size(); ++i)
          if (!q.FieldIsNull(i)) kept.insert(UserTextColumns()[i], q.FieldText(i));
    }
  }
  QVariantList row;
  bool any = false;
  for (const QString& c : UserTextColumns()) {
    // Only the markup a text may carry is kept (foundation/UserMarkup.h).
    QVariant v = values.contains(c) ? QVariant(FilterUserMarkup(values.value(c).toString())) : kept.value(c);
    // Wording equal to the shipped one is stored as NULL: if TextM ships as "Calm" and "Calm" is
    // given, the column is cleared and the view goes on following the shipped table.
    if (v.isValid() && v.toString() == shipped.value(c).toString()) v = QVariant();
    any = any || v.isValid();
    row << v;
  }
  // With no column left that differs, the row is deleted, so that HasUserText answers false for
  // this text again.
  if (!any) return RestoreShippedText(db, filename, compteur, error);
  SqlQuery write(db);
  // REPLACE discards the old row with the same key, which is why the columns not given had to be
  // carried over above.
  if (!write.Prepare(QStringLiteral("INSERT OR REPLACE INTO %1.UserTexts (filename, compteur, %2) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
                         .arg(QLatin1String(kSchema), UserTextColumns().join(QStringLiteral(", "))))) {
    Fail(error, write.LastError());
    return false;
  }
  write.Bind(1, filename);
  write.Bind(2, compteur);
  // The key takes ?1 and ?2, so row[0] (TextM) goes to ?3 and row[5] (CommentE) to ?8.
  for (int i = 0; i < row.size(); ++i) write.Bind(3 + i, row[i]);
  if (!write.Exec()) {
    Fail(error, write.LastError());
    return false;
  }
  return true;
}

// Deleting a row that is not there is no error in SQLite, so restoring a text never rewritten also
// returns true.
bool RestoreShippedText(SqlDatabase& db, const QString& filename, int compteur, QString* error) {
  if (!IsAttached(db)) {
    Fail(error, QStringLiteral("the user's texts are not open"));
    return false;
  }
  SqlQuery q(db);
  if (!q.Prepare(QStringLiteral("DELETE FROM %1.UserTexts WHERE filename = ?1 AND compteur = ?2")
                     .arg(QLatin1String(kSchema)))) {
    Fail(error, q.LastError());
    return false;
  }
  q.Bind(1, filename);
  q.Bind(2, compteur);
  if (!q.Exec()) {
    Fail(error, q.LastError());
    return false;
  }
  return true;
}

// Looks only for the row, not at its columns; this relies on WriteUserText storing no row of NULLs
// alone. A failed query also answers false.
bool HasUserText(SqlDatabase& db, const QString& filename, int compteur) {
  if (!IsAttached(db)) return false;
  SqlQuery q(db);
  if (!q.Prepare(QStringLiteral("SELECT 1 FROM %1.UserTexts WHERE filename = ?1 AND compteur = ?2")
                     .arg(QLatin1String(kSchema))))
    return false;
  q.Bind(1, filename);
  q.Bind(2, compteur);
  return q.Open() && !q.Eof();
}

// Works on the file as its own main database, hence the table name without a schema. It reads all
// rows first and writes afterwards, so no update runs while the reading is still stepping through
// the table.
bool FilterUserTextsFile(const QString& path, QString* error) {
  SqlDatabase db;
  if (!db.Open(path, SqlDatabase::Mode::ReadWrite)) {
    Fail(error, db.LastError());
    return false;
  }
  SqlQuery read(db);
  if (!read.Prepare(QStringLiteral("SELECT rowid, %1 FROM UserTexts").arg(UserTextColumns().join(QStringLiteral(", ")))) ||
      !read.Open()) {
    Fail(error, read.LastError());
    return false;
  }
  // The rows whose texts change, then written in one transaction.
  std::vector<std::pair<qint64, QVariantList>> changed;
  for (; !read.Eof(); read.Next()) {
    QVariantList row;
    bool differs = false;
    for (int i = 0; i < UserTextColumns().size(); ++i) {
      // Field 0 is the rowid, so column i is field i + 1. NULL is kept as it is: turned into an
      // empty text, it would hide the shipped wording.
      if (read.FieldIsNull(i + 1)) {
        row << QVariant();
        continue;
      }
      const QString text = read.FieldText(i + 1);
      const QString filtered = FilterUserMarkup(text);
      differs = differs || filtered != text;
      row << filtered;
    }
    if (differs) changed.emplace_back(read.Field(0).toLongLong(), row);
  }
  // A file whose texts pass the filter unchanged is not written to at all.
  if (changed.empty()) return true;
  SqlTransaction transaction(db);
  QStringList sets;
  // ?1 is the rowid, so the columns run from "TextM = ?2" to "CommentE = ?7".
  for (int i = 0; i < UserTextColumns().size(); ++i) sets << QStringLiteral("%1 = ?%2").arg(UserTextColumns()[i]).arg(i + 2);
  for (const auto& [rowid, row] : changed) {
    SqlQuery write(db);
    if (!write.Prepare(QStringLiteral("UPDATE UserTexts SET %1 WHERE rowid = ?1").arg(sets.join(QStringLiteral(", "))))) {
      Fail(error, write.LastError());
      return false;
    }
    write.Bind(1, rowid);
    for (int i = 0; i < row.size(); ++i) write.Bind(i + 2, row[i]);
    if (!write.Exec()) {
      Fail(error, write.LastError());
      return false;
    }
  }
  // Reached only when every update has succeeded; a failure above returns without committing.
  if (!transaction.Commit()) {
    Fail(error, db.LastError());
    return false;
  }
  return true;
}
