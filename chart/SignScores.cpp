#include "chart/SignScores.h"

#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"

#include <cmath>
#include <cstdlib>

bool IsSignScorePoint(int n) { return ((n >= 0 && n <= 11) || (n >= 15 && n <= 17)) && IsPointActive(n); }

void DominantSignScores(TAstroEvent& ev, std::array<int, 13>& scores) {
  TSiderealSwitch tropical(false);
  scores.fill(0);
  TPointSet counted = 0;
  for (int n = 0; n <= 22; ++n)
    if (IsSignScorePoint(n)) counted |= PointBit(n);
  if (counted == 0) return;

  // State scores lifted by the lowest one, so that a badly placed point still weighs.
  int lowest = 0;
  bool first = true;
  for (int n = 0; n <= 22; ++n) {
    if (!PointInSet(counted, n)) continue;
    const int v = ev.Chart.States[n].StateScore;
    if (first || v < lowest) lowest = v;
    first = false;
  }
  const int lift = std::abs(lowest);

  std::array<int, 13> t1{}, t2{};
  for (int n = 0; n <= 22; ++n) {
    if (!PointInSet(counted, n)) continue;
    const int s = SignNumberOf(ev.GetLongitude(n));
    const int h = HouseOfPointLead(ev, false, n);
    const int v = ev.Chart.States[n].StateScore + lift;
    if (n != 16 && n != 17 && (h == 1 || h == 4 || h == 7 || h == 10)) t1[s] += 3;
    if (n <= 6) t1[s] += 6;
    t1[s] += ev.Chart.PointStrength[n] / 2 + v;
    if (n == 0 || n == 1) t1[s] += 6;
    if (n == 15) t1[s] += 1;
    if (n <= 9) {
      // Rounding halves to the even neighbour, as everywhere in the chart.
      t2[s] += static_cast<int>(std::nearbyint(2.0 / 3.0 * PointDominanceScore(ev, n, counted)));
    }
  }
  for (int s = 1; s <= 12; ++s) scores[s] = t1[s] + t2[s];
}
