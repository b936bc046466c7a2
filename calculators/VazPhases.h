#pragma once
// The VAZ phase charts: beside the natal chart, four symbolic charts, one per
// sidereal-time variant (TSV, TSCVrai, TSU, TSG; codes in chart/SymbolicPoints.h), each
// cast for the variant's own date (a setting) and moved from the natal positions by the
// variant's arc at that date. In a chart object the set stands in VAZ order: TSV in the
// chart, the natal chart in the second record, TSCVrai, TSU and TSG in wheels 3 to 5.

#include "chart/AstroEvent.h"

// The chart kind of a variant is its code (91 to 94).
// The label of a variant's chart ("Phases VAZ TSV" ...).
QString VazPhaseLabel(int code);
// The variant's date setting (a local Julian day in the options record).
double& VazPhaseDate(int code);

// Builds variant `code` into the chart record from the natal (second) record for the
// variant's date: kind, label, date at the natal place, every point 0..29 turned by the
// arc, which is also kept as the work record's rate. Nothing for a code that is not a
// variant.
void BuildVazPhase(TAstroEvent& chart, int code);
// Sets the variant's date to `julianDay` (local) and builds that variant again, keeping
// the other charts of the set in their wheels.
void RecomputeVazPhase(TAstroEvent& chart, int code, double julianDay);
// The name the chart windows use: the VAZ phase chart of `code` (91 to 94) set to a date.
inline void SetVazPhaseChart(TAstroEvent& chart, int code, double julianDay) {
  RecomputeVazPhase(chart, code, julianDay);
}
