/*
 * Linear scans over a chart's current aspect list, filtering by end point and inclusive strength
 * band; neither function computes aspects, so the list must already be filled.
 */
#include "chart/AspectRanges.h"

#include "chart/AstroEvent.h"

namespace {

// With low above high nothing matches, so both searches come back empty.
bool InBand(const TAsp& a, double low, double high) { return a.Strength >= low && a.Strength <= high; }

}  // namespace

bool AspectInStrengthRange(const TAstroEvent& chart, int a, int b, double low, double high) {
  for (const TAsp& x : chart.AspectList())
    if (((x.Point1 == a && x.Point2 == b) || (x.Point1 == b && x.Point2 == a)) && InBand(x, low, high)) return true;
  return false;
}

std::vector<TAsp> AspectEntriesInRange(const TAstroEvent& chart, int point, double low, double high) {
  std::vector<TAsp> found;
  for (const TAsp& x : chart.AspectList())
    if ((x.Point1 == point || x.Point2 == point) && InBand(x, low, high)) found.push_back(x);
  return found;
}
