#pragma once
// A small layer over mdbtools' libmdb: the rows of one table of a Jet (Access) database
// file, every value as text.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct TMdbTable {
  QStringList Columns;
  std::vector<QStringList> Rows;  // one value per column, in the columns' order
  // The value of a column (any case) in a row; empty when there is no such column.
  QString Value(size_t row, const QString& column) const;
};

// The table `table` (any case) of the file; nothing, with `error`, when the file is not a
// Jet database or has no such table.
std::optional<TMdbTable> ReadMdbTable(const QString& path, const QString& table, QString* error = nullptr);
// The names of the user tables of the file (empty when it cannot be read).
QStringList MdbTableNames(const QString& path);
