#pragma once
// The almuten tables of a chart: which planet collects the most dignities over
// the chart's hylegical places (the luminaries, the Ascendant, the Part of
// Fortune, the prenatal syzygy) or over every point, with the accidental scores
// of its house and of the day and hour rulers added.

#include <array>
#include <cstdint>

class TAstroEvent;

// One row of scores, one column per planet (0 Sun .. 6 Saturn).
using TAlmutenRow = std::array<int32_t, 7>;

// Rows 0-4: almuten scores of the Sun, the Moon, the Ascendant, the Part of Fortune
// and the prenatal syzygy (all three planets of the element count as triplicity
// rulers); 5: house scores of the planets; 6: 7 for the day ruler; 7: 6 for the hour
// ruler; 8: the column sums. `syzygy` is point 28 (new moon) when the chart's lunar
// phase octant is below 4, else 29 (full moon).
using TAlmutenTable = std::array<TAlmutenRow, 9>;
void AlmutenTable(TAstroEvent& chart, int& syzygy, TAlmutenTable& table);

// Rows 0-30: almuten scores of points 0..30 (the one triplicity ruler of the degree);
// 31: house scores; the day ruler's own cell gains 7 and the hour ruler's 6; row 32:
// the column sums over the active points among 0..30.
using TAlmutenAllPoints = std::array<TAlmutenRow, 33>;
void AlmutenAllPoints(TAstroEvent& chart, TAlmutenAllPoints& table);
