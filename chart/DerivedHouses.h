#pragma once
// Derived (turned) houses: the chart read from a chosen house counted from a chosen
// point (the fifth from the Moon, the seventh from Venus...), which becomes the
// first house.

#include "chart/AstroEvent.h"

// House `h` (1..12) counted from point `a` becomes house 1: whole-sign houses from
// a's degree moved on by h - 1 signs, or, for the Ascendant (16, whose longitude is
// then `ascendant`) outside whole-sign houses, the chart's own houses renumbered
// from house h. The chart's cusps, house starts and cusp points 32..43 are
// rewritten; the chosen point and house are kept in the options.
void DerivedHouses(TAstroEvent& ev, int a, int h, double ascendant);
