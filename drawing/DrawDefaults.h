#pragma once
// The multi-chart layouts of a chart window: for each of the seven display modes, the five
// charts it draws (which calculation, with the natal chart or not), kept per window and
// as the user's defaults in the language folder's "drawDefaults.cnf".
#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

// One entry of a multi-chart layout: drawn with the natal chart, chart kind (91..94 or 107), carried value.
struct TDrawDefaultEntry {
  int32_t WithNatal = 0;
  int32_t Kind = 0;
  int32_t Extra = 0;
  bool operator==(const TDrawDefaultEntry&) const = default;
};
using TDrawDefaults = std::array<std::array<TDrawDefaultEntry, 5>, 7>;
// "drawDefaults.cnf": 7 layouts x 5 entries x 12 bytes, little-endian.
inline constexpr int DrawDefaultsFileSize = 420;
// The entries of one layout made valid and distinct: from the first invalid entry on,
// each takes the first code of 91, 107, 92, 93, 94 not yet used.
void RenumberDrawDefaults(std::array<TDrawDefaultEntry, 5>& layout);
// The wheel order of a phase-chart set that a layout gives: its five codes when all are
// valid and distinct, else nothing.
std::optional<std::array<int, 5>> PhaseChartOrder(const std::array<TDrawDefaultEntry, 5>& layout);
// The saved "drawDefaults.cnf" of the language folder, renumbered; nothing when there is none.
std::optional<TDrawDefaults> ReadSavedDrawDefaults();
// `d` saved as the defaults of the language folder (written whole or not at all).
void WriteSavedDrawDefaults(const TDrawDefaults& d);
QByteArray DrawDefaultsToBytes(const TDrawDefaults& d);
TDrawDefaults DrawDefaultsFromBytes(const QByteArray& bytes);
