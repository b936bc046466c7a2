// The aspect list of a chart: every allowed pair of its points through the pair
// test, with the orb set of the chart's kind, cached until the chart changes.
#include <algorithm>
#include <cmath>

#include "chart/AspectFinder.h"
#include "foundation/AngleArithmetic.h"
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/IndianTables.h"
#include "chart/OrbSets.h"
#include "foundation/Variables.h"

namespace {

thread_local int g_lastVariant = -1;
thread_local int g_lastKind = -1;


bool IsComparisonKind(int k)
{
  return k == 68 || k == 69 || (k >= 75 && k <= 80) || k == 134 || (k >= 136 && k <= 144) || k == 166 || k == 203;
}

QString ChartSignature(const TEphem &e)
{
  return QStringLiteral("%1|%2|%3|%4|%5")
      .arg(e.Names[D_nom])
      .arg(e.Date.Jjulien(), 0, 'g', 17)
      .arg(e.Date.Place.Latitude, 0, 'g', 17)
      .arg(e.Date.Place.Longitude, 0, 'g', 17)
      .arg(e.Date.GetTrueJulDay(), 0, 'g', 17);
}

}  // namespace

void RemoveReversedDuplicates(std::vector<TAsp> &list, int &count)
{
  const int n = std::clamp(count, 0, int(list.size()));
  // An entry is a duplicate when an earlier entry holds the same two points the other
  // way round with the same strength. Only entries of one pair of points can match, so
  // the entries are taken pair by pair (in their order within each pair), and the list
  // is closed up once at the end.
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[size_t(i)] = i;
  auto pairKey = [&](int i) {
    const TAsp &a = list[size_t(i)];
    return std::make_pair(std::min(a.Point1, a.Point2), std::max(a.Point1, a.Point2));
  };
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const auto ka = pairKey(a), kb = pairKey(b);
    return ka != kb ? ka < kb : a < b;
  });
  std::vector<bool> marked(static_cast<size_t>(n), false);
  int removed = 0;
  for (size_t first = 0; first < order.size();) {
    size_t end = first + 1;
    while (end < order.size() && pairKey(order[end]) == pairKey(order[first])) ++end;
    for (size_t y = first + 1; y < end; ++y) {
      const TAsp &j = list[size_t(order[y])];
      for (size_t x = first; x < y; ++x) {
        const TAsp &i = list[size_t(order[x])];
        if (j.Point1 == i.Point2 && j.Point2 == i.Point1 && std::fabs(j.Strength - i.Strength) <= 0.00001) {
          marked[size_t(order[y])] = true;
          ++removed;
          break;
        }
      }
    }
    first = end;
  }
  if (removed == 0) return;
  size_t kept = 0;
  for (size_t k = 0; k < list.size(); ++k) {
    if (k < size_t(n) && marked[k]) continue;
    if (kept != k) list[kept] = std::move(list[k]);
    ++kept;
  }
  list.resize(kept);
  count -= removed;
}

bool TAstroEvent::BuildPointTable(TPointTable &table, TPointSet rows)
{
  SecondChartPartOfFortune();
  ComputePartOfFortune();
  table.assign(44, {});
  for (int n = 0; n < 44; ++n) {
    if (!PointInSet(rows, n)) continue;
    auto &row = table[n];
    row[0] = GetLongitude2(n);
    row[1] = GetLongitude(n);
    row[2] = GetDeclination2(n);
    row[3] = GetDeclination(n);
    row[4] = Second.Points[n].Latitude;
    row[5] = Chart.Points[n].Latitude;
    row[6] = Second.Points[n].Speed;
    row[7] = Chart.Points[n].Speed;
  }
  return true;
}

void TAstroEvent::AddAspectRecord(const TFoundAspect &f, int pairKind)
{
  if (f.Point1 == f.Point2 && pairKind == 0) return;
  const double rounded = std::nearbyint(f.Strength);
  for (const TAsp &a : Aspects) {
    const bool samePoints = (a.Point1 == f.Point1 && a.Point2 == f.Point2) || (a.Point1 == f.Point2 && a.Point2 == f.Point1);
    // The same aspect found from either point of the pair is kept once; another aspect of
    // the pair (a parallel beside a conjunction) is kept even when its strength is the same.
    if (samePoints && a.PairKind == pairKind && a.AspectType == f.Type && std::fabs(a.Strength - rounded) <= 0.00001)
      return;
  }
  TAsp r;
  r.Point1 = f.Point1;
  r.Point2 = f.Point2;
  r.SetStrength(rounded);
  r.Longitude1 = GetLongitude(f.Point1);
  r.Longitude2 = GetLongitude(f.Point2);
  r.Sign1 = SignOfLongitude(r.Longitude1);
  r.Sign2 = SignOfLongitude(r.Longitude2);
  r.AspectType = r.AspectType2 = f.Type;
  r.Applying = f.Applying != 0;
  r.Dissociate = f.Dissociate != 0;
  r.DatesDiffer = r.DatesDiffer2 = Second.Date.Jjulien() != Chart.Date.Jjulien();
  int dominant = f.Point1;
  r.Dominance = static_cast<uint8_t>(AspectDominance(*this, f.Point2, f.Point1, dominant, r.Strength));
  r.DominantPoint = dominant;
  r.PairQuality = static_cast<uint8_t>(AspectHarmonyClass(*this, f.Point1, f.Point2, f.Type));
  r.Retro1 = f.Point1 < 32 && IsRetrograde(f.Point1);
  r.Retro2 = f.Point2 < 32 && IsRetrograde(f.Point2);
  r.Orb = f.Orb;
  r.TrueJulDay = Chart.Date.GetTrueJulDay();
  r.PairKind = static_cast<uint8_t>(pairKind);
  // The list grows: every aspect found is kept.
  Aspects.push_back(r);
  Work.AspectCount = static_cast<int32_t>(Aspects.size());
}

void TAstroEvent::PairStep(int p1, int p2, const TPointTable &table)
{
  if (p1 == 16 || p1 == 17) return;
  const int kind = Chart.Kind;
  const bool allKinds = IsDerivedChart() && kind != 109 && !IsComparisonKind(kind);
  const int lastKind = allKinds ? 2 : 0;
  TOrbes &orbs = Orbes();
  // The rows as the pair test reads them (the table's own storage: a row is eight doubles).
  static_assert(sizeof(std::array<double, 8>) == sizeof(double[8]));
  const auto *raw = reinterpret_cast<const double(*)[8]>(table.data());
  for (int k = 0; k <= lastKind; ++k) {
    if (!orbs.IsPairAllowed(k, p1, p2)) continue;
    if ((p1 >= 15 && p1 <= 17) || p1 == 26 || p1 == 27) return;
    if (k == 0) {
      if ((p1 == 10 && p2 == 11) || (p1 == 11 && p2 == 10)) return;
      const bool b1 = p1 >= 12 && p1 <= 14, b2 = p2 >= 12 && p2 <= 14;
      const bool q1 = p1 >= 23 && p1 <= 25, q2 = p2 >= 23 && p2 <= 25;
      if ((b1 && q2) || (q1 && b2)) return;
    }
    orbs.FindPairAspects(p1, p2, raw, k);
    for (int i = 0; i < orbs.FoundCount; ++i) AddAspectRecord(orbs.Found[i], k);
  }
}

void TAstroEvent::ComputeAspects()
{
  const QString signature = ChartSignature(Chart);
  if (signature == Work.AspectSignature && Chart.VariantType == g_lastVariant && Chart.Kind == g_lastKind &&
      Work.AspectRefresh == 0)
    return;
  TOrbes &orbs = Orbes();
  orbs.Event = this;
  Work.AspectSignature = signature;
  g_lastVariant = Chart.VariantType;
  g_lastKind = Chart.Kind;
  orbs.SelectForKind(Chart.Kind, true);
  Aspects.clear();
  Work.AspectCount = 0;
  const TPointSet set = ActivePointSet() & ~PointBit(32);
  TPointTable table;
  // Only the rows of the points searched are read.
  if (BuildPointTable(table, set)) {
    for (int i = 0; i <= 31; ++i) {
      const int p1 = IndianOrderPoint(i, Vars.OrderToHindu);
      if (!PointInSet(set, p1) || (p1 >= 15 && p1 <= 17) || (p1 >= 26 && p1 <= 29)) continue;
      for (int j = 0; j <= 43; ++j) {
        const int p2 = IndianOrderPoint(j, Vars.OrderToHindu);
        if (PointInSet(set, p2)) PairStep(p1, p2, table);
      }
    }
  }
  int count = static_cast<int>(Aspects.size());
  RemoveReversedDuplicates(Aspects, count);
  Work.AspectCount = count;
  if (Work.AspectRefresh != 0) Work.AspectRefresh = 0;
}

void ResetLastComputation()
{
  g_lastVariant = -1;
  g_lastKind = -1;
}

void TAstroEvent::RecomputeAspects()
{
  const bool wasForced = Work.AspectRefresh != 0;
  Work.AspectRefresh = -1;
  ComputeAspects();
  Work.AspectRefresh = wasForced ? -1 : 0;
}

std::vector<TAsp> TAstroEvent::FreshAspects()
{
  std::vector<TAsp> kept = Aspects;
  const int32_t keptCount = Work.AspectCount;
  const QString keptSignature = Work.AspectSignature;
  const int32_t keptRefresh = Work.AspectRefresh;
  Work.AspectRefresh = -1;
  ComputeAspects();
  std::vector<TAsp> fresh = std::move(Aspects);
  fresh.resize(size_t(std::clamp(Work.AspectCount, 0, int(fresh.size()))));
  Aspects = std::move(kept);
  Work.AspectCount = keptCount;
  Work.AspectSignature = keptSignature;
  Work.AspectRefresh = keptRefresh;
  return fresh;
}

void TAstroEvent::ComputeRadixAspects()
{
  if (!Vars.ShowRadixAspectsOnChart) return;
  TEphem *saved = nullptr;
  NewEphemCopy(&Chart, saved);
  CopyEphem(&Second, &Chart);
  ComputeAspects();
  MoveEphem(saved, &Chart);
}

int TAstroEvent::PairAspectIndex(int a, int b) const
{
  for (size_t i = 0; i < Aspects.size(); ++i)
    if ((Aspects[i].Point1 == a && Aspects[i].Point2 == b) || (Aspects[i].Point1 == b && Aspects[i].Point2 == a))
      return static_cast<int>(i);
  return -1;
}

bool IsSeparatingPair(TAstroEvent &chart, int a, int b)
{
  const int index = chart.PairAspectIndex(a, b);
  const double la = chart.GetLongitude(a), lb = chart.GetLongitude(b);
  const int type = index >= 0 ? chart.Aspects[index].AspectType2 : NearestTypeBySeparation(lb, la);
  return SeparatingMeasure(type, chart.Chart.Points[b].Speed, chart.Chart.Points[a].Speed, lb, la) > 0;
}
