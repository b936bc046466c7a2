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
  const TShapeMismatch mismatch = CompareDatabaseShape(*shape, reference);
  check.Table = mismatch.Table;
  check.Column = mismatch.Column;
  switch (mismatch.What) {
    case TShapeMismatch::Kind::None: break;
    case TShapeMismatch::Kind::MissingTable: check.What = TDatabaseCheck::Problem::MissingTable; break;
    case TShapeMismatch::Kind::MissingColumn: check.What = TDatabaseCheck::Problem::MissingColumn; break;
    case TShapeMismatch::Kind::ForeignTable: check.What = TDatabaseCheck::Problem::ForeignTable; break;
  }
  return check;
}

QString DatabaseCheckText(const TDatabaseCheck& check) {
  switch (check.What) {
    case TDatabaseCheck::Problem::None: return {};
    case TDatabaseCheck::Problem::Missing: return GetResText(QStringLiteral("dbchk_missing"));
    case TDatabaseCheck::Problem::Empty: return GetResText(QStringLiteral("dbchk_empty"));
    case TDatabaseCheck::Problem::Damaged: return FormatResText(QStringLiteral("dbchk_damaged"), check.Detail);
    case TDatabaseCheck::Problem::MissingTable: return FormatResText(QStringLiteral("dbchk_notable"), check.Table);
    case TDatabaseCheck::Problem::MissingColumn:
      return FormatResText(QStringLiteral("dbchk_nocolumn"), check.Column, check.Table);
    case TDatabaseCheck::Problem::ForeignTable: return FormatResText(QStringLiteral("dbchk_foreign"), check.Table);
  }
  return {};
}
