#pragma once
// The chart of a chosen moment (transits with their own or the natal houses, a natal or
// horary chart) computed on a chart object for its date, as the wheel charts and the
// moment charts need it.
#include "chart/AstroEvent.h"

// Computes the chart as a chart of the kind for its date and place. The chart date's
// Julian day is taken as Universal Time unless it still equals the true (civil) day, in
// which case the place's zone offset is applied first. Kind 106 keeps the houses of the
// second (natal) chart.
void HoraryCalculate(TAstroEvent &chart, int kind);
// The chart takes the second chart's cusps, house starts, Ascendant, Midheaven and cusp points.
void CopyNatalHouses(TAstroEvent &chart);
