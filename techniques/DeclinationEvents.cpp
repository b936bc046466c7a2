#include "techniques/DeclinationEvents.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/ChartStrengths.h"
#include "foundation/JulianDate.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace {

// The pairs that never meet by their size alone: the two nodes, and a Black Moon
// variant with a Priapus variant (each is the other's opposite point).
bool ExcludedPair(int a, int b) {
  auto one = [](int x, int y) { return (x == 10 && y == 11) || (x >= 12 && x <= 14 && y >= 23 && y <= 25); };
  return one(a, b) || one(b, a);
}

int Sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

TDeclInterval Point(double a) { return DeclStepInterval(a, a); }

}  // namespace

const char* DeclEventKindKey(int kind) {
  static const char* const kKeys[] = {"parallradix", "parall", "culm", "intersectH", "contrapara", "contrapradix"};
  return kind >= 0 && kind <= 5 ? kKeys[kind] : "";
}

TDeclInterval DeclStepInterval(double a, double b) {
  // Measured from the north pole (90 - x), so that every end is positive.
  double lo = 90.0 - a, hi = 90.0 - b;
  if (lo > hi) std::swap(lo, hi);
  if (lo == hi) hi += 0.000001;
  return {std::fabs(lo), std::fabs(hi)};
}

bool DeclIntervalsOverlap(const TDeclInterval& i, const TDeclInterval& j) {
  return std::max(i.Low, j.Low) <= std::min(i.High, j.High);
}

double StepCrossing(double a0, double a1, double b0, double b1, double& value) {
  const double denominator = (b1 - b0) - (a1 - a0);
  double t = 10.0;
  if (denominator != 0.0) {
    t = (a0 - b0) / denominator;
    if (!std::isfinite(t)) t = 10.0;
  }
  // The value at the crossing is written whatever the fraction.
  value = a0 + (a1 - a0) * (t == 10.0 ? 0.0 : t);
  if (t < 0.0 || t > 1.0) t = 10.0;
  return t;
}

TDeclinationSearch::TDeclinationSearch() { Events.reserve(256); }

bool TDeclinationSearch::Count(TDeclEvent e, double t, double value) {
  // A crossing at the very end of the step is found at the start of the next one.
  if (!(std::fabs(t) < 1.0)) return false;
  if (int(Events.size()) >= kMaxDeclEvents) {
    LimitReached = true;
    return false;
  }
  e.DayOffset = e.Step - 1 + t;
  e.Declination = float(value);
  Events.push_back(e);
  CleanLastEvent();
  return true;
}

void TDeclinationSearch::CleanLastEvent() {
  // The list was clean before this event, and the events come in step order: what the
  // whole cleaning would do concerns the new event and the events of its step and the
  // step before (one rounded day spans two steps at most).
  TDeclEvent e = Events.back();
  if (e.Point1 > e.Point2) std::swap(e.Point1, e.Point2);
  Events.back() = e;
  const size_t last = Events.size() - 1;
  size_t tail = last;
  while (tail > 0 && Events[tail - 1].Step >= e.Step - 1) --tail;
  for (size_t j = tail; j < last; ++j) {
    const TDeclEvent& o = Events[j];
    if (o.Step == e.Step && o.Point1 == e.Point1 && o.Point2 == e.Point2 && o.EventKind == e.EventKind) {
      Events.pop_back();
      return;
    }
  }
  // A parallel and a contra-parallel of one pair on one rounded day are one meeting seen
  // twice (near the equator the two tests disagree on the sign); other pairs' events stand.
  const long long day = (long long)std::nearbyint(e.DayOffset);
  auto sameDay = [day, &e](const TDeclEvent& o) {
    return o.Point1 == e.Point1 && o.Point2 == e.Point2 && (long long)std::nearbyint(o.DayOffset) == day;
  };
  const int contraOf = e.EventKind == DeclRadixParallel ? DeclRadixContraParallel
                       : e.EventKind == DeclParallel    ? DeclContraParallel
                                                        : -1;
  const int parallelOf = e.EventKind == DeclRadixContraParallel ? DeclRadixParallel
                         : e.EventKind == DeclContraParallel    ? DeclParallel
                                                                : -1;
  if (parallelOf >= 0) {
    for (size_t j = tail; j < last; ++j)
      if (Events[j].EventKind == parallelOf && sameDay(Events[j])) {
        Events.pop_back();
        return;
      }
    return;
  }
  if (contraOf < 0) return;
  // The parallel replaces the contra-parallels of its pair and day, at the first one's place.
  size_t first = last;
  for (size_t j = tail; j < last; ++j)
    if (Events[j].EventKind == contraOf && sameDay(Events[j])) {
      first = j;
      break;
    }
  if (first == last) return;
  Events.pop_back();
  Events[first] = e;
  for (size_t j = Events.size(); j-- > first + 1;)
    if (Events[j].EventKind == contraOf && sameDay(Events[j])) Events.erase(Events.begin() + std::ptrdiff_t(j));
}

void TDeclinationSearch::AddSample(const std::array<float, kDeclPointCount>& declinations) {
  Declinations.push_back(declinations);
  SearchSample(DayCount());
}

void TDeclinationSearch::SearchSample(int d) {
  for (int c = 0; c < kDeclPointCount; ++c) {
    if (!TakesPart[size_t(c)]) continue;
    // The peak of the point's distance from the equator, at the sample before.
    if (d >= 4) {
      const double a3 = std::fabs(At(c, d - 3)), a2 = std::fabs(At(c, d - 2)), a1 = std::fabs(At(c, d - 1)),
                   a0 = std::fabs(At(c, d));
      if (a3 <= a2 && a2 <= a1 && a1 >= a0) {
        if (int(Events.size()) < kMaxDeclEvents) {
          TDeclEvent e;
          e.EventKind = DeclCulmination;
          e.Point1 = uint8_t(c);
          e.Step = d;
          e.Declination = float(At(c, d - 1));
          e.DayOffset = d - 1;
          Events.push_back(e);
          CleanLastEvent();
        } else {
          LimitReached = true;
        }
      }
    }
    if (d >= 2 && DeclIntervalsOverlap(DeclStepInterval(At(c, d - 1), At(c, d)), DeclStepInterval(-0.001, 0.001))) {
      TDeclEvent e;
      e.EventKind = DeclEquatorCrossing;
      e.Point1 = uint8_t(c);
      e.Step = d;
      double value = 0;
      const double t = StepCrossing(At(c, d - 1), At(c, d), 0, 0, value);
      Count(e, t, value);
    }
  }
  if (d < 1) return;
  for (int c = 0; c < kDeclPointCount; ++c) {
    if (!TakesPart[size_t(c)]) continue;
    for (int dd = 1; dd < kDeclPointCount; ++dd) {
      if (dd == c || !TakesPart[size_t(dd)]) continue;
      const bool excluded = ExcludedPair(c, dd);
      const double c0 = At(c, 0), cPrev = At(c, d - 1), cNow = At(c, d);
      const double d0 = At(dd, 0), dPrev = At(dd, d - 1), dNow = At(dd, d);
      // A point moving onto the size of the declination the other held at the start:
      // D first, else C (the Sun is never D, so never the moving point of the first test).
      auto radix = [&](int moving, int fixed, double prev, double now, double start) {
        if (!DeclIntervalsOverlap(DeclStepInterval(std::fabs(prev), std::fabs(now)), Point(std::fabs(start))))
          return false;
        const bool same = Sign(now) == Sign(start);
        TDeclEvent e;
        e.Step = d;
        e.EventKind = same ? DeclRadixParallel : DeclRadixContraParallel;
        e.Point1 = uint8_t(moving);
        e.Point2 = uint8_t(fixed);
        double value = 0;
        const double t = StepCrossing(std::fabs(prev), std::fabs(now), std::fabs(start), std::fabs(start), value);
        Count(e, t, same ? start : -start);
        return true;
      };
      if (d >= 2 && !excluded && !radix(dd, c, dPrev, dNow, c0)) radix(c, dd, cPrev, cNow, d0);
      TDeclEvent e;
      e.Step = d;
      e.Point1 = uint8_t(c);
      e.Point2 = uint8_t(dd);
      double value = 0;
      if (DeclIntervalsOverlap(DeclStepInterval(dPrev, dNow), DeclStepInterval(cPrev, cNow))) {
        e.EventKind = Sign(dNow) == Sign(cNow) ? DeclParallel : DeclContraParallel;
        const double t = StepCrossing(cPrev, cNow, dPrev, dNow, value);
        Count(e, t, value);
      } else if (!excluded && DeclIntervalsOverlap(DeclStepInterval(std::fabs(dPrev), std::fabs(dNow)),
                                                   DeclStepInterval(std::fabs(cPrev), std::fabs(cNow)))) {
        e.EventKind = Sign(cNow) == Sign(dNow) ? DeclParallel : DeclContraParallel;
        const double t = StepCrossing(std::fabs(cPrev), std::fabs(cNow), std::fabs(dPrev), std::fabs(dNow), value);
        Count(e, t, value);
      }
    }
  }
}

void TDeclinationSearch::Finish() {
  MoveKindToFront(DeclCulmination);
  RemoveDuplicateEvents();
}

void TDeclinationSearch::RemoveDuplicateEvents() {
  for (TDeclEvent& e : Events)
    if (e.Point1 > e.Point2) std::swap(e.Point1, e.Point2);
  // The later of two events of the same step, points and kind goes.
  std::unordered_set<uint64_t> seen;
  seen.reserve(Events.size() * 2);
  std::vector<TDeclEvent> kept;
  kept.reserve(Events.size());
  for (const TDeclEvent& e : Events) {
    const uint64_t key = (uint64_t(uint32_t(e.Step)) << 32) | (uint64_t(e.Point1) << 16) | (uint64_t(e.Point2) << 8) |
                         uint64_t(e.EventKind);
    if (seen.insert(key).second) kept.push_back(e);
  }
  Events.swap(kept);
  // A contra-parallel goes where a parallel of its family, of the same two points, falls
  // on the same rounded day; the parallel takes the earlier place of the two.
  auto dropContra = [this](uint8_t parallel, uint8_t contra) {
    auto keyOf = [](const TDeclEvent& e) {
      return (uint64_t(uint32_t(int32_t(std::nearbyint(e.DayOffset)))) << 16) | (uint64_t(e.Point1) << 8) |
             uint64_t(e.Point2);
    };
    std::unordered_map<uint64_t, size_t> firstParallel;
    for (size_t i = 0; i < Events.size(); ++i)
      if (Events[i].EventKind == parallel) firstParallel.emplace(keyOf(Events[i]), i);
    if (firstParallel.empty()) return;
    std::vector<bool> moved(Events.size(), false);
    std::vector<TDeclEvent> out;
    out.reserve(Events.size());
    for (size_t i = 0; i < Events.size(); ++i) {
      const TDeclEvent& e = Events[i];
      if (e.EventKind == contra) {
        const auto found = firstParallel.find(keyOf(e));
        if (found == firstParallel.end()) {
          out.push_back(e);
        } else if (found->second > i && !moved[found->second]) {
          out.push_back(Events[found->second]);
          moved[found->second] = true;
        }
        continue;
      }
      if (!moved[i]) out.push_back(e);
    }
    Events.swap(out);
  };
  dropContra(DeclRadixParallel, DeclRadixContraParallel);
  dropContra(DeclParallel, DeclContraParallel);
}

void TDeclinationSearch::SortEventsByDate() {
  std::stable_sort(Events.begin(), Events.end(),
                   [](const TDeclEvent& a, const TDeclEvent& b) { return a.DayOffset < b.DayOffset; });
}

void TDeclinationSearch::MoveKindToFront(int kind) {
  std::stable_partition(Events.begin(), Events.end(), [kind](const TDeclEvent& e) { return e.EventKind == kind; });
}

bool DeclPointTakesPart(int point) { return point >= 0 && point < kDeclPointCount && point != 15 && IsPointActive(point); }

bool SampleDeclinations(TAstroEvent& chart, TDeclinationPeriod& period, TDeclinationSearch& search,
                        const std::function<void(int)>& progress) {
  search = TDeclinationSearch();
  for (int p = 0; p < kDeclPointCount; ++p) search.TakesPart[size_t(p)] = DeclPointTakesPart(p);
  chart.Chart.Date.SetJjulien(EffectiveJulianDay(chart));
  const TEphem keptChart = chart.Chart;
  const TEphem keptSecond = chart.Second;
  if (period.Kind == 2) {
    period.YearOffset = 0;
    const double start = JulDayOf(period.StartDay, period.StartMonth, period.StartYear);
    chart.Second.Date.SetJjulien(start);
    chart.Chart.Date.SetJjulien(start);
    period.StartJD = start;
  } else {
    period.YearOffset = period.StartYear - chart.Second.Date.Year();
    period.StartJD = chart.Second.Date.Jjulien();
  }
  const double j = chart.Second.Date.Jjulien();
  bool ok = true;
  try {
    for (int d = 0; d <= period.DayCount; ++d) {
      const double at = period.Kind == 1 ? j - d - period.YearOffset : j + d + period.YearOffset;
      chart.Chart.Date.SetJjulien(at);
      if (progress) progress(d);
      chart.Compute();
      std::array<float, kDeclPointCount> row{};
      for (int p = 0; p < kDeclPointCount; ++p) row[size_t(p)] = float(chart.GetDeclination(p));
      search.AddSample(row);
    }
  } catch (...) {
    ok = false;
  }
  chart.Chart = keptChart;
  chart.Second = keptSecond;
  if (!ok) {
    search.Events.clear();
    return false;
  }
  search.Finish();
  return true;
}
