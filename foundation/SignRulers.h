#pragma once
// Rulers of a zodiac sign under the ten schemes of the printed analysis
// document: up to three of the seven classical planets.
#include <array>

// Point numbers 0 Sun … 6 Saturn; 31 stands for no planet.
using TSignRulers = std::array<int, 3>;

// `sign` 1 to 12, `scheme` 0 to 9; anything else gives three times 31.
// `flag` (the chart's Sex field) matters in schemes 6 and 7 only, where some
// signs give Jupiter when it is non-zero and Venus when it is zero.
TSignRulers SignRulersByScheme(int sign, int flag, int scheme);
