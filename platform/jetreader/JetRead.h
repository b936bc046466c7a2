#pragma once
// The rows of a table of a Jet (Access) database file read through mdbtools' libmdb, in the
// process that calls: only the Jet reader program (jetreader/main.cpp) does, since libmdb
// may crash on a damaged file. The program reads Jet files through platform/MdbTables.h.
#include "platform/MdbTables.h"

std::optional<TMdbTable> ReadMdbTableHere(const QString& path, const QString& table, QString* error = nullptr);
QStringList MdbTableNamesHere(const QString& path);
