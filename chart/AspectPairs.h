#pragma once
// Questions about two points of one chart that the horary judgement asks: whether the
// chart's aspect list joins them, whether their aspect separates, and one point computed
// alone at another moment.
#include "chart/AstroEvent.h"

// The first aspect of the chart's list between the two points, in either order; nullptr
// when the list holds none.
const TAsp* AspectBetween(const TAstroEvent& chart, int a, int b);
inline bool HasAspectBetween(const TAstroEvent& chart, int a, int b) { return AspectBetween(chart, a, b) != nullptr; }
// Whether the aspect of the two points (or the nearest aspect by their separation) separates.
bool IsAspectSeparating(TAstroEvent& chart, int a, int b);
// The longitude of one point at a Julian day (UT), the point alone computed; the chart's
// date and that point's entry are left moved (callers keep a copy of the record).
double ComputeOnePoint(TAstroEvent& chart, int point, double julDay);
