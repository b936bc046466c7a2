#pragma once
// The rows of one table of a Jet (Access) database file, every value as text. The file is
// read by a small program of the program's own (the Jet reader, over mdbtools' libmdb),
// run with a time limit: libmdb crashes on some damaged files, and such a file then ends
// the reader and is refused, never the program.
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

// The table `table` (any case) of the file; nothing, with `error` (naming the file), when
// the file is not a Jet database, is damaged, or has no such table.
std::optional<TMdbTable> ReadMdbTable(const QString& path, const QString& table, QString* error = nullptr);
// The names of the user tables of the file (empty when it cannot be read).
QStringList MdbTableNames(const QString& path);

// How long one reading may take before its file is taken as damaged (30 s unless set).
void SetMdbReadTimeLimit(int milliseconds);
