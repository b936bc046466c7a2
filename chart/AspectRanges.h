#pragma once
// The chart's computed aspects within a band of strengths: whether two points are
// joined by one, and the aspects of one point.
#include "foundation/ChartRecords.h"

#include <vector>

class TAstroEvent;

// Whether the chart's aspect list joins `a` and `b` (either way round) by an aspect
// whose strength lies from `low` to `high`, both included.
bool AspectInStrengthRange(const TAstroEvent& chart, int a, int b, double low, double high);
// The aspects of `point` (either end) with a strength from `low` to `high`, in list order.
std::vector<TAsp> AspectEntriesInRange(const TAstroEvent& chart, int point, double low, double high);
