#pragma once
// The label under which a chart record is shown (its own label or the name of its
// kind, with the precession note of returns), and small sorting helpers of the
// chart's lists.
#include <QString>
#include <vector>

#include "foundation/ChartRecords.h"

// Whether the record carries a label of its own: a progression to the exact day, the
// directed, lunar-phase and stored-title kinds, the comparison kinds.
bool KindHasOwnLabel(const TEphem &ephem);
// The label of a record; empty for nullptr. Repeated calls for an unchanged record are
// answered from a one-entry cache.
void ChartKindLabel(const TEphem *ephem, QString &text);
QString ChartKindLabel(const TEphem *ephem);

// The house number 1..12 of a cusp point 32..43; 1 for the Ascendant (16).
int CuspNumberOfPoint(int point);

// 1 when a > b, -1 when a < b, 0 when equal.
int CompareDoubles(double a, double b);
// Sorts values[low..high] ascending (quicksort on the middle element); indexes outside
// the array are brought inside it.
void QuickSortDoubles(std::vector<double> &values, int low, int high);
