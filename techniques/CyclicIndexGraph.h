#pragma once
// Gouchon's cyclic index of a century as a graph: for each of its 101 years the sum of
// the ten separations between Jupiter, Saturn, Uranus, Neptune and Pluto, as a curve
// over a grid of 300 to 1100 degrees and the decades of the century. Drawn with a
// drawing context in world units (630 wide, 370 high) on a picture or on the printer.
#include <QString>
#include <array>
#include <cstdint>

class Tgraph;

using TCyclicValues = std::array<int16_t, 101>;

// The centuries the window offers: offset n covers the years (n + 19) × 100 to
// (n + 20) × 100, within the reach of the planetary ephemeris.
constexpr int kFirstCyclicCentury = -6, kLastCyclicCentury = 9;

// The title of the century of offset n (the 21st for n = 1): "XXIe siècle" in French,
// "21st century" in English (texts "gouch").
QString CyclicCenturyTitle(int century);

// The world point of year k (0..100) of value v: x = margin + round(5.8 k + 30),
// y = round((1000 - v) / 100 × 30 + 90).
struct TCyclicPoint {
  int x, y;
};
TCyclicPoint CyclicIndexPoint(int margin, int k, int value);

// Draws the frame, the grid, the labels and the curve at `margin`; `title`, when not
// empty, as a line under the graph (the printed page).
void DrawCyclicIndex(Tgraph& g, const TCyclicValues& values, int century, int margin, const QString& title);
