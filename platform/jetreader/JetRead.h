#pragma once
// The rows of a table of a Jet (Access) database file read through mdbtools' libmdb, in the
// process that calls: only the Jet reader program (jetreader/main.cpp) does, since libmdb
// may crash on a damaged file. The program reads Jet files through platform/MdbTables.h.
#include "platform/MdbWire.h"

#include <QString>
#include <QStringList>
#include <functional>

// Where a table's reading goes: its column names once, then each row as it is read. A row
// the sink refuses (false) ends the reading.
struct TMdbRowSink {
  std::function<void(const QStringList&)> Columns;
  std::function<bool(const QStringList&)> Row;
};

// Reads table `table` (any case) of `path` into `sink`: None when every row was given,
// TooLarge when the sink refused one, else why the file or table cannot be read.
TMdbFailure ReadMdbTableHere(const QString& path, const QString& table, const TMdbRowSink& sink);
// The names of the user tables of the file; empty, with `failure`, when it cannot be read.
QStringList MdbTableNamesHere(const QString& path, TMdbFailure* failure = nullptr);
