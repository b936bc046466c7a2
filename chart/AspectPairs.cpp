#include "chart/AspectPairs.h"

#include "chart/TimeSearches.h"

#include <algorithm>

const TAsp* AspectBetween(const TAstroEvent& chart, int a, int b) {
  const int count = std::min<int>(chart.Work.AspectCount, int(chart.Aspects.size()));
  for (int i = 0; i < count; ++i) {
    const TAsp& r = chart.Aspects[size_t(i)];
    if ((r.Point1 == a && r.Point2 == b) || (r.Point1 == b && r.Point2 == a)) return &r;
  }
  return nullptr;
}

bool IsAspectSeparating(TAstroEvent& chart, int a, int b) { return IsSeparatingPair(chart, a, b); }

double ComputeOnePoint(TAstroEvent& chart, int point, double julDay) {
  chart.Chart.Date.SetJjulien(julDay);
  chart.Work.EphemerisDay = julDay - 2415020.0;
  ComputeChartPoint(chart, point);
  return chart.GetLongitude(point);
}
