#pragma once
// The re-derivation of a directed or progressed chart for a new date without a
// calculator, for the dating windows of the main window and the chart's own searches:
// kinds 122 (directions by the mean motion of the progressed Sun), 153 (secondary
// progressions), 172 (the turned sidereal time), 212 (the stepped day) and 214 (the
// stepped Sun). The directed charts are measured from the work record's reference
// Julian day, RAMC and longitudes that TAstroEvent::BeginProgression keeps.

#include "chart/AstroEvent.h"

// Re-derives the chart for the chart date's Julian day by kind (other kinds only keep
// the Julian day as the last directed one). A date before the reference day minus two
// days or after a tropical year from it is refused with the error box "ErrProg" and the
// reference day is taken instead. Unless DirectedChartsBusy(), the main window is asked
// to redraw the active chart. A call made while one runs (through that redraw) does
// nothing.
void UpdateDirectedChart(TAstroEvent& event, int kind);
