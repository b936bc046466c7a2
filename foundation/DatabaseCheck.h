#pragma once
// The checks a database file passes before the program uses it in place of its own, or
// lays it over its own (a backup's copy, the user's texts found at start): a file SQLite
// finds whole, of the very schema the program's own copy has (every table and column as
// declared, and no table, column, index, trigger or view more), and, for a database the
// program ships, holding the program's own data. The refusal says which file and why, in
// the edition's language.
#include "platform/SqlSnapshot.h"

#include <QString>

struct TDatabaseCheck {
  enum class Problem { None, Missing, Empty, Damaged, Shape, OtherContent };
  Problem What = Problem::None;
  QString Detail;          // SQLite's reason for a damaged file (for the log, never shown)
  TShapeMismatch Mismatch;  // for Shape
  bool Ok() const { return What == Problem::None; }
};

// Checks the file against the shape it must have (see CompareDatabaseShape).
TDatabaseCheck CheckDatabaseFile(const QString& path, const TDatabaseShape& reference);

// The reason of a refusal, in the edition's language ("" when the file passed).
QString DatabaseCheckText(const TDatabaseCheck& check);
