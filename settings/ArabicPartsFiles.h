#pragma once
// The formula files of the Arabic parts: every configuration B owns "B_partsD.cnf" (day)
// and "B_partsN.cnf" (night) in the language folder, one part a line, its name, its short
// name and its formula separated by "¦". The options dialog is their only editor: it keeps
// a copy of both ("B_partsD_1.cnf", "B_partsN_1.cnf") from the moment it opens, so that a
// configuration saved under a new name takes the edits while B keeps its former parts.
#include <QString>
#include <QStringList>
#include <vector>

struct TPartRow {
  QString name;
  QString usage;    // the short name later formulas use
  QString formula;  // three operands, two operators, no blanks
  bool operator==(const TPartRow&) const = default;
};

inline constexpr int kMaxPartRows = 200;

// The day or night file of configuration `config` (a name or path; its base name counts).
QString PartsFilePath(const QString& config, bool day);
// Its safety copy, taken when the options dialog opens or opens a configuration.
QString PartsBackupPath(const QString& config, bool day);

// The rows of a formula file. A missing file is first made from the edition's default
// ("partsD.cnf" or "partsN.cnf"), the defaults going to the backups too. Lines with fewer
// than two "¦" are no parts and are dropped; fields beyond the third are ignored.
std::vector<TPartRow> ReadPartsFile(const QString& path);
// The lines a grid writes: each cell trimmed, the formula without any blank; a row whose
// three cells are empty writes nothing; any other row writes its three fields, an empty
// one included, so that it is still there at the next load.
QStringList PartsFileLines(const std::vector<TPartRow>& rows);
// Writes the rows whole or not at all (the old file stays on a failure). False then,
// `error` saying why.
bool WritePartsFile(const QString& path, const std::vector<TPartRow>& rows, QString* error = nullptr);

// Copies both formula files of `config` to their backups.
void BackupPartsFiles(const QString& config);
// Both formula files of `config` given back from their backups, each whole or not at all.
void RestorePartsFiles(const QString& config);
// A configuration saved under a new name: the files of `from` as edited go to `to`, and
// `from` gets back the files it had when the backups were taken.
void CarryPartsFiles(const QString& from, const QString& to);
