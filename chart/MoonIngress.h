#pragma once
// The next ingress of the Moon into a sign, searched on a chart object, and the year of
// the chart's natal record: what the Moon calendar and the progressed lunations use of
// the lunar calculator.
#include "chart/AstroEvent.h"

// Sets the chart to the next moment after `start` at which the Moon enters the sign
// (1..12, wrapping), computes the chart there and labels it as a Moon ingress (kind 196).
// False when no ingress was found within the search (the chart is then left at its last
// trial date, not computed).
bool MoonIngressSearch(TAstroEvent &chart, int sign, double start);

// The year of the second (natal) chart's date.
int NatalYear(TAstroEvent &chart);
