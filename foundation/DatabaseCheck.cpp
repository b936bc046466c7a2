#include "foundation/DatabaseCheck.h"

#include "foundation/ResTexts.h"

#include <QFileInfo>

TDatabaseCheck CheckDatabaseFile(const QString& path, const TDatabaseShape& reference) {
  TDatabaseCheck check;
  const QFileInfo info(path);
  if (!info.isFile()) {
    check.What = TDatabaseCheck::Problem::Missing;
    return check;
  }
  // SQLite reads an empty file as an empty database: it holds nothing the program reads.
  if (info.size() == 0) {
    check.What = TDatabaseCheck::Problem::Empty;
    return check;
  }
  // A damaged page may lie where the schema is not: the schema alone reads, the rows do not.
  QString error;
  if (!CheckDatabaseIntegrity(path, &error)) {
    check.What = TDatabaseCheck::Problem::Damaged;
    check.Detail = error;
    return check;
  }
  const std::optional<TDatabaseShape> shape = ReadDatabaseShape(path, &error);
  if (!shape) {
    check.What = TDatabaseCheck::Problem::Damaged;
    check.Detail = error;
    return check;
  }
  check.Mismatch = CompareDatabaseShape(*shape, reference);
  if (check.Mismatch.What != TShapeMismatch::Kind::None) check.What = TDatabaseCheck::Problem::Shape;
  return check;
}

namespace {

QString ShapeText(const TShapeMismatch& m) {
  using K = TShapeMismatch::Kind;
  switch (m.What) {
    case K::None: return {};
    case K::Encoding: return FormatResText(QStringLiteral("dbchk_encoding"), m.Name);
    case K::MissingTable: return FormatResText(QStringLiteral("dbchk_notable"), m.Table);
    case K::MissingColumn: return FormatResText(QStringLiteral("dbchk_nocolumn"), m.Column, m.Table);
    case K::ForeignTable: return FormatResText(QStringLiteral("dbchk_foreign"), m.Table);
    case K::ExtraColumn: return FormatResText(QStringLiteral("dbchk_extracolumn"), m.Column, m.Table);
    case K::OtherColumn: return FormatResText(QStringLiteral("dbchk_othercolumn"), m.Column, m.Table);
    case K::ExtraIndex: return FormatResText(QStringLiteral("dbchk_extraindex"), m.Name);
    case K::ExtraTrigger: return FormatResText(QStringLiteral("dbchk_extratrigger"), m.Name);
    case K::ExtraView: return FormatResText(QStringLiteral("dbchk_extraview"), m.Name);
    case K::MissingEntry: return FormatResText(QStringLiteral("dbchk_noentry"), m.Name);
    case K::OtherEntry: return FormatResText(QStringLiteral("dbchk_otherentry"), m.Name);
  }
  return {};
}

}  // namespace

QString DatabaseCheckText(const TDatabaseCheck& check) {
  switch (check.What) {
    case TDatabaseCheck::Problem::None: return {};
    case TDatabaseCheck::Problem::Missing: return GetResText(QStringLiteral("dbchk_missing"));
    case TDatabaseCheck::Problem::Empty: return GetResText(QStringLiteral("dbchk_empty"));
    // SQLite's own reason is English: the log has it, the user reads the edition's words.
    case TDatabaseCheck::Problem::Damaged: return GetResText(QStringLiteral("dbchk_damaged"));
    case TDatabaseCheck::Problem::Shape: return ShapeText(check.Mismatch);
    case TDatabaseCheck::Problem::OtherContent: return GetResText(QStringLiteral("dbchk_content"));
  }
  return {};
}
