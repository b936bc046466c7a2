/*
 * Brings interpretation texts from tables of an old Access database into the user's texts. Table
 * rows are first copied into plain records, the distinct file names are listed from them, and each
 * file is then imported on its own: every row is matched to an existing text and written inside
 * one savepoint. Separate helpers word the reader's failures for the user and look for the old
 * database under the home directory and on mounted media.
 */
#include "texts/ImportTexts.h"

#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "foundation/UserTexts.h"
#include "platform/MdbTables.h"
#include "platform/SqlDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

QString MdbErrorText(const TMdbError& error) {
  switch (error.Kind) {
    case TMdbFailure::None: return {};
    case TMdbFailure::NoFile: return GetResText(QStringLiteral("jet_nofile"));
    case TMdbFailure::NotJet: return GetResText(QStringLiteral("jet_notjet"));
    case TMdbFailure::Catalogue: return GetResText(QStringLiteral("jet_catalogue"));
    case TMdbFailure::NoTable: return FormatResText(QStringLiteral("jet_notable"), error.Table);
    case TMdbFailure::Table: return FormatResText(QStringLiteral("jet_table"), error.Table);
    case TMdbFailure::Columns: return FormatResText(QStringLiteral("jet_columns"), error.Table);
    case TMdbFailure::TooLarge:
      // Bytes are rounded up to whole mebibytes: a bound of 1,500,000 is reported as 2.
      return FormatResText(QStringLiteral("jet_toolarge"), int((error.Bound + (1 << 20) - 1) >> 20));
    case TMdbFailure::ReaderMissing:
      return FormatResText(QStringLiteral("jet_reader"), QDir::toNativeSeparators(error.Program));
    case TMdbFailure::TimeLimit: return FormatResText(QStringLiteral("jet_timelimit"), error.Seconds);
    case TMdbFailure::Broken: return GetResText(QStringLiteral("jet_broken"));
    case TMdbFailure::RowShape: return FormatResText(QStringLiteral("jet_rowshape"), error.Table);
    case TMdbFailure::Stopped: return GetResText(QStringLiteral("jet_stopped"));
  }
  // Reached only by a Kind that the switch does not list; it is worded as a broken read.
  return GetResText(QStringLiteral("jet_broken"));
}

std::vector<TOldTextRow> OldTextRows(const TMdbTable& table) {
  std::vector<TOldTextRow> rows;
  rows.reserve(table.Rows.size());
  for (size_t i = 0; i < table.Rows.size(); ++i) {
    TOldTextRow r;
    r.Filename = table.Value(i, QStringLiteral("filename"));
    // A counter that is empty or not a number becomes 0, since toInt returns 0 on failure.
    r.Compteur = table.Value(i, QStringLiteral("compteur")).trimmed().toInt();
    r.I1 = table.Value(i, QStringLiteral("I1"));
    r.I2 = table.Value(i, QStringLiteral("I2"));
    r.I3 = table.Value(i, QStringLiteral("I3"));
    r.TextM = table.Value(i, QStringLiteral("TextM"));
    r.TextF = table.Value(i, QStringLiteral("TextF"));
    rows.push_back(std::move(r));
  }
  return rows;
}

// Names are trimmed and keep the order of their first appearance. The comparison is
// case-sensitive, so spellings that differ in case count as separate files.
QStringList OldTextFiles(const std::vector<TOldTextRow>& rows) {
  QStringList files;
  for (const TOldTextRow& r : rows)
    if (const QString f = r.Filename.trimmed(); !files.contains(f)) files << f;
  return files;
}

// Gives the compteur of the matching text, or -1 both when nothing matches and when the query
// fails. Only non-empty keys narrow the search, and the lowest rowid wins among several matches.
int FindTargetText(SqlDatabase& db, const TOldTextRow& row) {
  QString sql = QStringLiteral("SELECT compteur FROM main.Interpretations WHERE filename = ?1");
  QVariantList values = {row.Filename.trimmed()};
  const QString keys[3] = {row.I1.trimmed(), row.I2.trimmed(), row.I3.trimmed()};
  for (int k = 0; k < 3; ++k)
    if (!keys[k].isEmpty()) {
      // The value is appended first so that the list's size is its placeholder number. With I1 and
      // I3 filled and I2 empty, the conditions are I1 = ?2 and I3 = ?3.
      values << keys[k];
      sql += QStringLiteral(" AND I%1 = ?%2").arg(k + 1).arg(values.size());
    }
  // Without any key the file name alone would match the file's first text for every row.
  if (values.size() == 1) {
    values << row.Compteur;
    sql += QStringLiteral(" AND compteur = ?2");
  }
  SqlQuery q(db);
  if (!q.Prepare(sql + QStringLiteral(" ORDER BY rowid"))) return -1;
  for (int i = 0; i < values.size(); ++i) q.Bind(i + 1, values[i]);
  if (!q.Open() || q.Eof()) return -1;
  return q.Field(0).toInt();
}

// Imports one file completely or not at all and returns the number of texts written, or -1 after a
// failure. The file name must be in the trimmed form that OldTextFiles returns.
int ImportOldTextFile(SqlDatabase& db, const std::vector<TOldTextRow>& rows, const QString& file,
                      QStringList& report) {
  QStringList lines;
  int count = 0;
  QString error;
  // A savepoint rather than a write transaction on every attached file: the program's own
  // database may be read only.
  bool ok = db.ExecScript(QStringLiteral("SAVEPOINT import_text_file;"));
  if (!ok) error = db.LastError();
  for (const TOldTextRow& r : rows) {
    if (!ok) break;
    if (r.Filename.trimmed() != file) continue;
    const int target = FindTargetText(db, r);
    if (target < 0) {
      // A row without a target is noted and skipped; it does not undo the file.
      lines << FormatResText(QStringLiteral("imptxt_notfound"), file, r.I1, r.I2);
      continue;
    }
    // Works on copies because NormalizeGlyphFontMarkup changes its argument and the rows are
    // const.
    QString textM = r.TextM.trimmed(), textF = r.TextF.trimmed();
    NormalizeGlyphFontMarkup(textM);
    NormalizeGlyphFontMarkup(textF);
    ok = WriteUserText(db, file, target, {{QStringLiteral("TextM"), textM}, {QStringLiteral("TextF"), textF}}, &error);
    if (ok) ++count;
    // Lets waiting events run between rows, while the savepoint is still open.
    QCoreApplication::processEvents();
  }
  if (ok) ok = db.ExecScript(QStringLiteral("RELEASE import_text_file;"));
  if (!ok) {
    // A failed savepoint or write has already left its message; a failed RELEASE has not. The text
    // is fetched before the rollback runs further statements on this connection.
    if (error.isEmpty()) error = db.LastError();
    // ROLLBACK TO undoes the writes but leaves the savepoint open, so RELEASE is needed to remove
    // it.
    db.ExecScript(QStringLiteral("ROLLBACK TO import_text_file; RELEASE import_text_file;"));
    report << FormatResText(QStringLiteral("imptxt_failed"), file, error);
    return -1;
  }
  report << lines << FormatResText(QStringLiteral("imptxt_count"), count, file);
  return count;
}

// Returns the first match, with the given home (or the user's own if empty) ahead of mounted
// media, and an empty string if none is found.
QString FindPreviousVersionDatabase(const QString& home) {
  const QString tail = QStringLiteral("datamyrel/ADO/myrel.mdb");
  QStringList roots = {home.isEmpty() ? QDir::homePath() : home};
  // Mounted media: /media/<user>/<medium>, /run/media/<user>/<medium>, /mnt/<medium>.
  for (const QString& base : {QStringLiteral("/media"), QStringLiteral("/run/media"), QStringLiteral("/mnt")}) {
    const QFileInfoList first = QDir(base).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& f : first) {
      roots << f.absoluteFilePath();
      // Media under /mnt are one level deep, so only the other two bases are searched a level
      // further.
      if (base != QLatin1String("/mnt"))
        for (const QFileInfo& g : QDir(f.absoluteFilePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
          roots << g.absoluteFilePath();
    }
  }
  for (const QString& root : roots) {
    const QString path = QDir(root).filePath(tail);
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}
