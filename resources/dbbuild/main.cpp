// Builds the program's database from its text sources:
//   myrel_dbbuild --source <resources/db> --out <database file>
// <source>/schema.sql and then <source>/schema/*.sql (in name order) create the
// tables; every <source>/<table>/*.tsv fills table <table>: UTF-8, tab-separated,
// a first line naming the columns, one row per line, "\n" "\t" "\\" (and "\r")
// standing for a line break, a tab and a backslash inside a text. Values are
// bound, so quotes and any other character in a text are stored as they stand.
// A cell "@file:<path>" stands for the content of that file, the path relative to
// the .tsv's folder: its bytes for a BLOB column, its UTF-8 text for any other (the
// course documents and their pictures are kept as files of their own).
// Then <source>/after/*.sql (in name order) run over the filled tables: tables made
// from the rows of others, such as the shipped copy of the chart designs.
// The file is written beside the target and renamed over it only when complete. The
// French and English wordings of an interface text must ask the same of their arguments.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextStream>

#include <cstdio>

#include "foundation/FormatText.h"
#include "platform/SqlDatabase.h"

namespace {

void Fail(const QString& text) { std::fprintf(stderr, "myrel_dbbuild: %s\n", qPrintable(text)); }

bool ReadUtf8(const QString& path, QString& text) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    Fail(QStringLiteral("%1: cannot read (%2)").arg(path, f.errorString()));
    return false;
  }
  QByteArray bytes = f.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  text = decoder.decode(bytes);
  if (decoder.hasError()) {
    Fail(QStringLiteral("%1: not valid UTF-8").arg(path));
    return false;
  }
  return true;
}

// Undoes the escapes of a cell; a backslash before any other character stays as it is.
QString Unescape(const QString& cell) {
  if (!cell.contains(u'\\')) return cell;
  QString out;
  out.reserve(cell.size());
  for (qsizetype i = 0; i < cell.size(); ++i) {
    const QChar c = cell.at(i);
    if (c == u'\\' && i + 1 < cell.size()) {
      const QChar n = cell.at(i + 1);
      if (n == u'n') { out += u'\n'; ++i; continue; }
      if (n == u't') { out += u'\t'; ++i; continue; }
      if (n == u'r') { out += u'\r'; ++i; continue; }
      if (n == u'\\') { out += u'\\'; ++i; continue; }
    }
    out += c;
  }
  return out;
}

bool ColumnIsBlob(SqlDatabase& db, const QString& table, const QString& column) {
  SqlQuery q(db);
  if (!q.Prepare(QStringLiteral("SELECT type FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE"))) return false;
  q.Bind(1, table);
  q.Bind(2, column);
  return q.Open() && !q.Eof() && q.FieldText(0).compare(QLatin1String("BLOB"), Qt::CaseInsensitive) == 0;
}

// The value a cell binds: its text, or the file an "@file:" cell names.
bool CellValue(const QString& cell, bool blob, const QString& tsvPath, QVariant& value) {
  if (!cell.startsWith(QLatin1String("@file:"))) {
    value = Unescape(cell);
    return true;
  }
  const QString path = QFileInfo(tsvPath).absoluteDir().filePath(cell.mid(6).trimmed());
  if (blob) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      Fail(QStringLiteral("%1: cannot read %2 (%3)").arg(tsvPath, path, f.errorString()));
      return false;
    }
    value = f.readAll();
    return true;
  }
  QString text;
  if (!ReadUtf8(path, text)) return false;
  value = text;
  return true;
}

bool RunSchema(SqlDatabase& db, const QString& path) {
  QString sql;
  if (!ReadUtf8(path, sql)) return false;
  if (!db.ExecScript(sql)) {
    Fail(QStringLiteral("%1: %2").arg(path, db.LastError()));
    return false;
  }
  return true;
}

bool LoadTsv(SqlDatabase& db, const QString& table, const QString& path, int& rows) {
  QString text;
  if (!ReadUtf8(path, text)) return false;
  const QStringList lines = text.split(u'\n');
  if (lines.isEmpty() || lines.first().trimmed().isEmpty()) {
    Fail(QStringLiteral("%1: no header line").arg(path));
    return false;
  }
  QString headerLine = lines.first();
  if (headerLine.endsWith(u'\r')) headerLine.chop(1);
  const QStringList header = headerLine.split(u'\t');
  const QStringList columns = db.TableColumns(table);
  if (columns.isEmpty()) {
    Fail(QStringLiteral("%1: the schema has no table %2").arg(path, table));
    return false;
  }
  QStringList quoted, marks;
  QList<bool> blobs;
  for (int i = 0; i < header.size(); ++i) {
    const QString name = header[i].trimmed();
    if (!columns.contains(name, Qt::CaseInsensitive)) {
      Fail(QStringLiteral("%1:1: table %2 has no column \"%3\"").arg(path, table, name));
      return false;
    }
    quoted << u'"' + name + u'"';
    blobs << ColumnIsBlob(db, table, name);
    marks << QStringLiteral("?%1").arg(i + 1);
  }
  SqlQuery insert(db);
  if (!insert.Prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                          .arg(table, quoted.join(u','), marks.join(u',')))) {
    Fail(QStringLiteral("%1: %2").arg(path, insert.LastError()));
    return false;
  }
  // The two wordings of an interface text are one pattern: what one asks of its
  // arguments the other must ask too, or the program would stop on it in one edition.
  const qsizetype fr = table == QLatin1String("ressources") ? header.indexOf(QStringLiteral("FR")) : -1;
  const qsizetype en = table == QLatin1String("ressources") ? header.indexOf(QStringLiteral("EN")) : -1;
  for (int n = 1; n < lines.size(); ++n) {
    QString line = lines[n];
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.trimmed().isEmpty()) continue;
    const QStringList cells = line.split(u'\t');
    if (cells.size() != header.size()) {
      Fail(QStringLiteral("%1:%2: %3 fields where the header names %4")
               .arg(path)
               .arg(n + 1)
               .arg(cells.size())
               .arg(header.size()));
      return false;
    }
    if (fr >= 0 && en >= 0) {
      const QString a = Unescape(cells[fr]), b = Unescape(cells[en]);
      if (!a.isEmpty() && !b.isEmpty() && FormatPlaceholders(a) != FormatPlaceholders(b)) {
        Fail(QStringLiteral("%1:%2: the French and English texts of \"%3\" differ in their placeholders (%4 / %5)")
                 .arg(path)
                 .arg(n + 1)
                 .arg(cells[0], FormatPlaceholders(a).join(u' '), FormatPlaceholders(b).join(u' ')));
        return false;
      }
    }
    for (int i = 0; i < cells.size(); ++i) {
      QVariant value;
      if (!CellValue(cells[i], blobs[i], path, value)) return false;
      insert.Bind(i + 1, value);
    }
    if (!insert.Exec()) {
      Fail(QStringLiteral("%1:%2: %3 (key \"%4\")").arg(path).arg(n + 1).arg(insert.LastError(), cells[0]));
      return false;
    }
    ++rows;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString source, out;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == QLatin1String("--source")) source = args[++i];
    else if (args[i] == QLatin1String("--out")) out = args[++i];
  }
  if (source.isEmpty() || out.isEmpty()) {
    Fail(QStringLiteral("usage: myrel_dbbuild --source <db sources folder> --out <database file>"));
    return 2;
  }
  const QDir sourceDir(source);
  QDir().mkpath(QFileInfo(out).absolutePath());
  const QString temp = out + QStringLiteral(".building");
  QFile::remove(temp);

  int rows = 0;
  {
    SqlDatabase db;
    if (!db.Open(temp, SqlDatabase::Mode::Create)) {
      Fail(QStringLiteral("%1: %2").arg(temp, db.LastError()));
      return 1;
    }
    QStringList schemas;
    if (sourceDir.exists(QStringLiteral("schema.sql"))) schemas << sourceDir.filePath(QStringLiteral("schema.sql"));
    const QDir schemaDir(sourceDir.filePath(QStringLiteral("schema")));
    for (const QString& f : schemaDir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
      schemas << schemaDir.filePath(f);
    bool ok = db.BeginTransaction();
    for (const QString& s : schemas) ok = ok && RunSchema(db, s);
    for (const QString& table : sourceDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
      if (!ok || table == QLatin1String("schema") || table == QLatin1String("after")) continue;
      const QDir tableDir(sourceDir.filePath(table));
      for (const QString& f : tableDir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        ok = ok && LoadTsv(db, table, tableDir.filePath(f), rows);
        if (!ok) break;
      }
    }
    const QDir afterDir(sourceDir.filePath(QStringLiteral("after")));
    for (const QString& f : afterDir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
      ok = ok && RunSchema(db, afterDir.filePath(f));
    ok = ok && db.Commit();
    if (!ok) {
      if (!db.LastError().isEmpty()) Fail(db.LastError());
      db.Close();
      QFile::remove(temp);
      return 1;
    }
    db.ExecScript(QStringLiteral("ANALYZE;"));
  }
  QFile::remove(out);
  if (!QFile::rename(temp, out)) {
    Fail(QStringLiteral("cannot write %1").arg(out));
    return 1;
  }
  std::printf("myrel_dbbuild: %d rows into %s\n", rows, qPrintable(out));
  return 0;
}
