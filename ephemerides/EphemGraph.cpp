#include "ephemerides/EphemGraph.h"

#include "analysis/AnalyseRs.h"
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace {

// Points of the search: the bodies up to the Priapus points.
constexpr int kLastSearchedPoint = 25;
// An angle of a few turns at most brought to [-180, 180).
inline double HalfTurn(double d) {
  while (d >= 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}
// Days a worker takes at a time: small enough to spread a short period over every core.
constexpr int kDaysPerTask = 4;

// The workers outlive one period: each keeps its ephemeris files open for the next.
QThreadPool& GraphPool(int workers) {
  static QThreadPool pool;
  pool.setExpiryTimeout(-1);
  pool.setMaxThreadCount(std::max(workers, pool.maxThreadCount()));
  return pool;
}

// The tasks of one period on the graph's pool, waited for here and not by
// QThreadPool::waitForDone, which ends the pool's threads once they are idle: every
// period would then start new workers, each opening its ephemeris files again, and a
// year's graph would spend more in starting threads than in computing on them.
class TGraphTasks {
public:
  explicit TGraphTasks(QThreadPool& pool) : pool_(pool) {}
  ~TGraphTasks() { Wait(); }
  void Start(std::function<void()> task) {
    {
      std::lock_guard lock(mutex_);
      ++running_;
    }
    pool_.start([this, task = std::move(task)] {
      task();
      // Told under the lock: the waiter cannot return, and end this object, before it is released.
      std::lock_guard lock(mutex_);
      --running_;
      ended_.notify_all();
    });
  }
  // True once every task has ended; false when `ms` passed first.
  bool WaitFor(int ms) {
    std::unique_lock lock(mutex_);
    return ended_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return running_ == 0; });
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return running_ == 0; });
  }

private:
  QThreadPool& pool_;
  std::mutex mutex_;
  std::condition_variable ended_;
  int running_ = 0;
};

}  // namespace

int DialFactor(int mode) {
  switch (mode) {
    case Dial360: return 1;
    case DialUranian: return 4;
    case Dial30: return 12;
    default: return 0;
  }
}

bool IsEphemGraphExcluded(int p) {
  switch (p) {
    case 11: case 15: case 16: case 17: case 23: case 24: case 25: case 27: case 28: case 29: return true;
    default: return p < 0 || p >= kEphemGraphBodies;
  }
}

bool IsEphemGraphCurve(int p) { return p <= 28 && (p == 26 || !IsEphemGraphExcluded(p)); }

float TEphemGraphDays::Fold45(int point, int day) const { return float(FloatMod(Longitude[size_t(day)][size_t(point)], 45)); }
float TEphemGraphDays::Fold30(int point, int day) const { return float(FloatMod(Longitude[size_t(day)][size_t(point)], 30)); }
float TEphemGraphDays::DayLongitude(int point, int day) const {
  return float(FloatMod(Longitude[size_t(day)][size_t(point)], 360));
}

void UnwrapPair(double& a, double& b, double period) {
  if (std::fabs(a - b) <= period / 2) return;
  if (a < b)
    a += period;
  else
    b += period;
}

double UnwrapTarget(double target, double lo, double hi, double period) {
  const double top = std::max(lo, hi);
  return top >= period && target + period <= top ? target + period : target;
}

bool InArc(double target, double from, double to) {
  UnwrapPair(from, to);
  const double lo = std::min(from, to), hi = std::max(from, to);
  target = UnwrapTarget(FloatMod(target, 360), lo, hi);
  return lo <= target && target <= hi;
}

double HitFraction(double target, double from, double to) {
  UnwrapPair(from, to);
  target = UnwrapTarget(FloatMod(target, 360), std::min(from, to), std::max(from, to));
  const double span = to - from;
  if (span == 0) return 0;
  const double f = (to - target) / span;
  return std::fabs(f) > 1 ? 0 : f;
}

bool IsModeAspect(int t, int mode) {
  // Both directions of every pair of types are kept (the semi-square 45 degrees behind,
  // type 12, as well as the one ahead): a hit does not depend on which point moves.
  if (mode == DialUranian) return (t >= 1 && t <= 4) || (t >= 11 && t <= 14);
  return t >= 1 && t <= 14;
}

// ---- Sampling ----

std::optional<TEphemGraphDays> SampleEphemGraphDays(const TChartThreadState& state, const TEphem& chart,
                                                    double startJD, int days, int workers,
                                                    const TEphemGraphProgress& progress,
                                                    const TEphemGraphCancel& cancel) {
  days = std::clamp(days, 1, kEphemGraphMaxDays);
  TEphemGraphDays out;
  out.StartJD = startJD;
  out.Days = days;
  out.Longitude.resize(size_t(days) + 1);
  std::atomic<int> next{1}, done{0};
  std::atomic<bool> stop{false};
  workers = std::clamp(workers, 1, std::max(1, (days + kDaysPerTask - 1) / kDaysPerTask));
  TGraphTasks tasks(GraphPool(workers));
  for (int w = 0; w < workers; ++w) {
    tasks.Start([&] {
      state.Install();
      TAstroEvent ev;
      ev.Chart = chart;
      ev.Chart.VariantType = 0;
      // The sampled days are moments of UT: the clock is UT, and no zone rule is read
      // (the atlas answers the window thread only).
      ev.Chart.Date.SpecialZone = 0;
      // The longitudes of the points are all the days give.
      ev.Work.PointsOnly = true;
      for (;;) {
        if (stop.load()) return;
        if (cancel && cancel()) {
          stop = true;
          return;
        }
        const int first = next.fetch_add(kDaysPerTask);
        if (first > days) return;
        for (int d = first; d < std::min(days + 1, first + kDaysPerTask); ++d) {
          const double jd = startJD + d - 1;
          ev.Chart.Date.SetJjulien(jd);
          ev.Chart.Date.SetTrueJulDay(jd);
          ev.ComputePositions();
          auto& lon = out.Longitude[size_t(d)];
          for (int i = 0; i < kEphemGraphBodies; ++i) {
            // Points this computation leaves unset (the prenatal lunations) read 0.
            const double x = ev.GetLongitude(i);
            lon[size_t(i)] = std::isfinite(x) ? FloatMod(x, 360) : 0.0;
          }
          ++done;
        }
      }
    });
  }
  while (!tasks.WaitFor(25))
    if (progress) progress(done.load(), days);
  if (stop.load()) return std::nullopt;
  if (progress) progress(days, days);
  out.Longitude[0] = out.Longitude[1];
  return out;
}

// ---- Search ----

TEphemGraphSearch::TEphemGraphSearch(int mode, const std::array<double, PointCount>& radix)
    : Mode(mode), RadixPos(radix) {
  for (int b = 0; b <= kLastSearchedPoint; ++b)
    if (IsPointActive(b) && !IsEphemGraphExcluded(b)) Targets.push_back(b);
  // The same points, the Moon scanned before the Sun.
  Scanned = Targets;
  if (Scanned.size() >= 2 && Scanned[0] == 0 && Scanned[1] == 1) std::swap(Scanned[0], Scanned[1]);
  for (int t = 0; t < kAspectTypeCount; ++t)
    if (Vars.AspectsUsed[size_t(t)] && IsModeAspect(t, Mode)) Aspects.push_back(t);
}

void TEphemGraphSearch::ScanDays(const TEphemGraphDays& days, int first, int last) {
  if (first > 1)
    for (int i = 0; i < kEphemGraphBodies; ++i) PrevPos[size_t(i)] = days.Longitude[size_t(first - 1)][size_t(i)];
  for (int d = first; d <= last; ++d) {
    DayNumber = d;
    DayJD = days.StartJD + d - 1;
    for (int i = 0; i < kEphemGraphBodies; ++i) CurPos[size_t(i)] = days.Longitude[size_t(d)][size_t(i)];
    // Day 1 opens the first interval.
    if (d > 1)
      for (int pass = 0; pass < 2; ++pass) {
        RadixPass = pass == 1;
        for (int a : Scanned) ScanBody(a, CurPos[size_t(a)], PrevPos[size_t(a)]);
      }
    PrevPos = CurPos;
  }
}

std::vector<TEphemGraphHit> TEphemGraphSearch::Run(const TEphemGraphDays& days, int workers) {
  Hits.clear();
  // Runs of at least a month each: below that the threads cost more than the search.
  workers = std::clamp(workers, 1, std::max(1, days.Days / 32));
  if (workers == 1) {
    ScanDays(days, 1, days.Days);
  } else {
    std::vector<TEphemGraphSearch> runs(size_t(workers), *this);
    TGraphTasks tasks(GraphPool(workers));
    for (int w = 0; w < workers; ++w) {
      const int first = 1 + int(int64_t(days.Days) * w / workers), last = int(int64_t(days.Days) * (w + 1) / workers);
      tasks.Start([&runs, &days, w, first, last] { runs[size_t(w)].ScanDays(days, first, last); });
    }
    tasks.Wait();
    size_t total = 0;
    for (const TEphemGraphSearch& run : runs) total += run.Hits.size();
    Hits.reserve(std::min(total, size_t(kEphemGraphMaxHits)));
    for (const TEphemGraphSearch& run : runs) {
      // Each run keeps up to the limit; joined in date order, the first hits up to the
      // limit are those one run over all the days would have kept.
      const size_t room = size_t(kEphemGraphMaxHits) - Hits.size();
      Hits.insert(Hits.end(), run.Hits.begin(), run.Hits.begin() + std::ptrdiff_t(std::min(room, run.Hits.size())));
    }
    PrevPos = runs.back().PrevPos;
    CurPos = runs.back().CurPos;
  }
  RemoveDuplicateHits();
  return Hits;
}

void TEphemGraphSearch::ScanBody(int a, double cur, double prev) {
  if (cur == prev) return;
  for (int b : Targets) {
    if (RadixPass) {
      TestPair(a, b, RadixPos[size_t(b)], prev, cur);
    } else if (b > a) {
      // Both points move: the step is that of a as seen from b, whose own place is 0.
      // Each pair is tested once, so one exact aspect gives one hit whoever is faster.
      TestPair(a, b, 0.0, prev - PrevPos[size_t(b)], cur - CurPos[size_t(b)]);
    }
  }
}

void TEphemGraphSearch::TestPair(int a, int b, double x, double from, double to) {
  if (!RadixPass && a == b) return;
  from = FloatMod(from, 360);
  to = FloatMod(to, 360);
  if (from == to) return;
  for (int t : Aspects) TestAspect(t, a, b, x, from, to);
}

void TEphemGraphSearch::TestAspect(int t, int a, int b, double x, double from, double to) {
  // The step as a signed arc of less than half a turn; the target's place along it.
  const double step = HalfTurn(to - from), along = HalfTurn(x + AspectAngle(t) - from);
  const bool in = step > 0 ? along >= 0 && along <= step : along <= 0 && along >= step;
  if (in) AddHit(a, b, t, step == 0 ? 0 : 1 - along / step);
}

void TEphemGraphSearch::AddHit(int a, int b, int t, double f) {
  if (f <= 0 || f > 1) return;
  if (!IsModeAspect(t, Mode)) return;
  // The 30-degree dial shows nothing of the Moon's motion.
  if (Mode == Dial30 && (a == 1 || (!RadixPass && b == 1))) return;
  if (PrevPos[0] == CurPos[0]) return;
  if (IsEphemGraphExcluded(a) || IsEphemGraphExcluded(b)) return;
  // The mark stands on the curve as drawn, straight between the two sampled days: on
  // the moving point's curve, or on the slower point's of a mundane pair.
  int m = a;
  if (!RadixPass) {
    double da = CurPos[size_t(a)] - PrevPos[size_t(a)], db = CurPos[size_t(b)] - PrevPos[size_t(b)];
    da = std::remainder(da, 360.0);
    db = std::remainder(db, 360.0);
    if (std::fabs(db) < std::fabs(da)) m = b;
  }
  const double step = std::remainder(CurPos[size_t(m)] - PrevPos[size_t(m)], 360.0);
  TEphemGraphHit h;
  h.JD = DayJD - f;
  h.Position = FloatMod(CurPos[size_t(m)] - f * step, 360);
  h.Fraction = f;
  h.Body1 = uint8_t(a);
  h.Body2 = uint8_t(b);
  h.AspectType = t;
  h.Day = int16_t(DayNumber);
  h.Radix = RadixPass;
  if (int(Hits.size()) < kEphemGraphMaxHits) Hits.push_back(h);
}

void TEphemGraphSearch::RemoveDuplicateHits() {
  // Kept in place: a year's hits run to megabytes, and a second list would be written
  // on fresh pages while the workers wait for the next period.
  size_t kept = 0;
  for (size_t i = 0; i < Hits.size(); ++i) {
    const TEphemGraphHit& h = Hits[i];
    // Hits come in day order: a twin can only be among the kept hits of the same day.
    bool twice = false;
    for (size_t k = kept; k > 0 && Hits[k - 1].Day == h.Day && !twice; --k) {
      const TEphemGraphHit& o = Hits[k - 1];
      twice = o.Body1 == h.Body1 && o.Body2 == h.Body2 && o.AspectType == h.AspectType && o.Radix == h.Radix;
    }
    if (twice) continue;
    if (kept != i) Hits[kept] = h;
    ++kept;
  }
  Hits.resize(kept);
}
