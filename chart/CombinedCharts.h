#pragma once
// Charts built from two charts on one chart object: the midpoint composite (kind 136),
// the reflected charts of what one partner brings the other (137, 138), the chart at the
// middle of both dates and places (144), and the order of a Moon calendar.
#include <QString>
#include <array>

#include "chart/AstroEvent.h"

// Copies a into the chart and b into the second chart, and makes the next aspect computation run.
void AssignEphems(TAstroEvent &chart, const TEphem &a, const TEphem &b);
// Makes the next aspect computation run, sets the chart kind and selects its orb set.
void SetKindAndOrbSet(TAstroEvent &chart, int kind);

// The midpoint composite of A and B (kind 136). The second chart and the third wheel then
// show the pair charts the chart object keeps (KeptSecond and KeptWheel3) when it keeps them.
void CompositeChart(TAstroEvent &chart, const QString &label, const TEphem &a, const TEphem &b);
// The reflected chart of method 1 or 2 (kinds 137, 138) of A over B.
void PairChart(TAstroEvent &chart, const QString &label, const TEphem &a, const TEphem &b, int method);
// The chart cast at the middle of the two moments, at the middle of the two places (kind 144).
void CompositeByDate(TAstroEvent &chart, const TEphem &a, const TEphem &b);

// The chart the two-chart commands open, computed from A and B into `target`: mode 0 the
// composite (136), 1 and 2 what A brings B and B brings A (137, 138), 3 the middle of
// time and space (144), 4 and 5 the planets of A in the houses of B and the reverse
// (143, 166), 14 both charts on one wheel (68). False for any other mode and when the
// combination did not give a chart of its kind with finite positions.
bool CombineTwoCharts(TAstroEvent &target, const TEphem &a, const TEphem &b, int mode);
// The chart kind a mode of CombineTwoCharts gives; -1 for a mode it does not take.
int CombinedChartKind(int mode);

// The whole degrees written by the reflected chart of mode 0: both reflections of points
// 0 to 30 in turn, from index 1 (index 0 unused).
std::array<int, 63> &ReflectedDegreeTable();

// Sorts entries low..high of a Moon calendar by their true Julian day.
void QuickSortMoonCalendar(std::array<TAstroEvent::TMoonCalendarEntry, 33> &entries, int low, int high);
