#pragma once
// The one-time correction of the zones of Canadian places that an installation may
// bring as "errorsCa.txt" in the language folder: each line names a place of the
// "CA" table by its number (the last field) and its zone (the 18th field). The file
// is read once and deleted, whatever became of its lines.
#include <QString>

class TDataModule2;

// Applies the file at `path` to `atlas`; the number of places changed. A short
// line, an unknown number or a refused change leaves the atlas as it was and the
// next line is read. Nothing happens when the file does not exist.
int ApplyCityZoneFixesFile(const QString& path, TDataModule2& atlas);
