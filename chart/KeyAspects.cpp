#include "chart/KeyAspects.h"

#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "chart/ChartStrengths.h"
#include "chart/YearLengths.h"
#include "foundation/Variables.h"

#include <cmath>

namespace {

bool IsAngleOrLot(int p) { return p == 15 || p == 16 || p == 17 || p == 41; }

bool Qualifies(const TAstroEvent& ev, const TAsp& r, int key) {
  const int kind = ev.Chart.Kind;
  const int p1 = r.Point1, p2 = r.Point2;
  const bool joined = (p2 == key && p1 < 16) || (p1 == key && (p2 == 16 || p2 == 17 || p2 == 41)) ||
                      (p1 == key && r.Strength >= 10);
  if (!joined) return false;
  if (IsComparisonOrOverNatalKind(kind) && r.PairKind != 0) return false;
  if (kind == 146 && ((p1 == 0 && p2 == 1) || (p1 == 1 && p2 == 0))) return false;
  if (r.Strength < 10) return false;
  // In a return the returning light's own aspect says nothing.
  if (IsSolarReturn(ev) && p1 == 0 && p2 == 0) return false;
  if (IsLunarReturn(ev) && (p1 == 1 || p2 == 1)) return false;
  return (r.AspectType >= 0 && r.AspectType <= 2 && r.Strength > 40) || r.Strength > 80;
}

void Take(TPointValuation& v, const TAsp& r, int other, bool otherFromSecond, bool thisFromSecond) {
  const int32_t s = static_cast<int32_t>(std::nearbyint(r.Strength));
  if (v.Strength >= s) return;
  v.Mark = -1;
  v.Strength = r.AspectType == 0 ? s / 2 : s;  // parallels count half
  v.AspectType = r.AspectType;
  v.OtherPoint = static_cast<uint8_t>(other);
  v.OtherFromSecond = otherFromSecond;
  v.ThisFromSecond = thisFromSecond;
}

}  // namespace

void CollectKeyAspectsOf(TAstroEvent& ev, const std::vector<TAsp>& list, int count, int key, TPointSet active) {
  auto& block = ev.Chart.PointValuations;
  const int n = std::min<int>(count, static_cast<int>(list.size()));
  for (int i = 0; i < n; ++i) {
    const TAsp& r = list[i];
    if (!Qualifies(ev, r, key)) continue;
    const int p1 = r.Point1, p2 = r.Point2, k = r.PairKind;
    if (p2 < 0 || p2 >= PointCount || p1 < 0 || p1 >= PointCount) continue;
    if (block[p2].Mark != 0 || !PointInSet(active, p2) || !(r.Strength > 10)) continue;
    const bool toKey = p2 == 0 || p2 == 1 || IsAngleOrLot(p2);
    if (toKey && !IsAngleOrLot(p1))
      Take(block[p1], r, p2, k == 2, k == 1);
    else if (!IsAngleOrLot(p2))
      Take(block[p2], r, p1, k == 1, k == 2);
  }
}

void CollectKeyAspects(TAstroEvent& ev) {
  for (TPointValuation& v : ev.Chart.PointValuations) v = TPointValuation{};
  const TPointSet keptSet = ActivePointSet();
  const bool keptSidereal = Vars.Opts[0];
  UseStandardPointSet();
  ActivePointSet() |= PointBit(41);

  const bool isReturn = IsSolarReturn(ev) || IsLunarReturn(ev);
  TEphem* kept = nullptr;
  int triRashi = NoPoint;
  if (isReturn) {
    NewEphemCopy(&ev.Chart, kept);
    if (PrecessionCorrectionOn()) {
      triRashi = TriRashiLord(ev);
      ActivePointSet() |= PointBit(triRashi);
    }
  }

  ev.Work.AspectRefresh = -1;
  ev.ComputeAspects();
  // The list now lacks the other points: the next computation must rebuild it.
  ev.Work.AspectRefresh = -1;

  const TPointSet active = ActivePointSet();
  const int keys[] = {16, 17, 41, 15, 0, 1};
  for (int key : keys) CollectKeyAspectsOf(ev, ev.Aspects, ev.Work.AspectCount, key, active);
  if (triRashi != NoPoint && triRashi != 0 && triRashi != 1)
    CollectKeyAspectsOf(ev, ev.Aspects, ev.Work.AspectCount, triRashi, active);

  if (kept) {
    const auto block = ev.Chart.PointValuations;
    MoveEphem(kept, &ev.Chart);
    ev.Chart.PointValuations = block;
  }
  ActivePointSet() = keptSet;
  Vars.Opts[0] = keptSidereal;
}
