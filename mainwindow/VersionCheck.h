#pragma once
// Reading and comparing the dotted version texts of the program and of the zone
// database ("2.1.3.7", "10"), for the update check that runs after start-up.
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

// Every dotted part of the first line as a number; none when a part is empty or not
// a number, or too large for 64 bits.
std::optional<std::vector<qint64>> ParseVersionNumbers(const QString& text);
// -1, 0 or 1 as `a` is older than, the same as or newer than `b`, part by part from the
// first, a missing part counting as 0; none when either text cannot be read.
std::optional<int> CompareVersions(const QString& a, const QString& b);

// What the published version texts ask of the user.
struct TUpdateNews {
  bool NewProgram = false;
  bool NewDatabase = false;
};
// `published`: the two lines of the published file, the program's version then the zone
// database's. A text that cannot be read announces nothing.
TUpdateNews ReadUpdateNews(const QString& published, const QString& localProgram, const QString& localDatabase);
