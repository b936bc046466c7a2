#pragma once
// The next ingress of the Moon into a sign, searched on a chart object: what the Moon
// calendar uses of the lunar calculator.
#include "chart/AstroEvent.h"

// Sets the chart to the next moment after `start` at which the Moon enters the sign
// (1..12, wrapping), computes the chart there and labels it as a Moon ingress (kind 196).
// False when no ingress was found within the search (the chart is then left at its last
// trial date, not computed).
bool MoonIngressSearch(TAstroEvent &chart, int sign, double start);
