#pragma once
// The import of the texts a user rewrote in the previous version of the program: rows of
// its table `interpretations` (a Jet database file) matched with the texts of table
// `Interpretations`, their French texts written into the user's own texts.
#include <QString>
#include <QStringList>
#include <vector>

class SqlDatabase;
struct TMdbError;
struct TMdbTable;

// A row of the previous version's table, its values as stored.
struct TOldTextRow {
  QString Filename;
  int Compteur = 0;
  QString I1, I2, I3;
  QString TextM, TextF;
};

// The table of the previous version's database that holds the texts.
inline QString OldTextsTable() { return QStringLiteral("interpretations"); }
// The rows of that table once read (platform/MdbTables.h reads it).
std::vector<TOldTextRow> OldTextRows(const TMdbTable& table);
// Why a Jet file was refused, in the edition's words.
QString MdbErrorText(const TMdbError& error);
// The text files of the rows: each trimmed file name the first time it occurs.
QStringList OldTextFiles(const std::vector<TOldTextRow>& rows);

// The target text of a row (its counter; -1 when none): file name and each non-empty key
// equal; a row without any key is matched on its counter as well.
int FindTargetText(SqlDatabase& db, const TOldTextRow& row);

// Imports the rows of one text file in one transaction: the trimmed French texts (their
// older glyph-font markup made the program's) replace the user's texts of the matching rows;
// a row without a match adds "Pas trouvé …" to `report`; then the count line. A failure
// leaves the file's texts as they were, adds a line naming the file, and returns -1.
int ImportOldTextFile(SqlDatabase& db, const std::vector<TOldTextRow>& rows, const QString& file,
                      QStringList& report);

// The previous version's database where it is usually found: "datamyrel/ADO/myrel.mdb" under
// the home folder or a mounted medium, the first one that exists; empty when none.
QString FindPreviousVersionDatabase(const QString& home = QString());
