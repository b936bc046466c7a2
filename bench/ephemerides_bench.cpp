// Cost of one month of the ephemeris book (TBookEphemMonth::ComputeMonth: 23 bodies on
// every day in the eight coordinates, the month's eclipses and four phases) against the
// bare Swiss Ephemeris calls such a month needs: geocentric, equatorial and heliocentric
// places with speeds of the 18 bodies the library gives, the ayanamsa and the sidereal
// time of each day, the eclipse searches from the 1st and the refinement of eight phases.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "analysis/AnalyseRs.h"
#include "ephemerides/BookEphem.h"
#include "ephemerides/EphemGraph.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

#include <QThread>
#include <chrono>
#include <cmath>

#include "worker_sampling.h"

namespace {

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  if (qEnvironmentVariableIsEmpty("MYREL_BASE_DIR")) qputenv("MYREL_BASE_DIR", MYREL_BASE_DIR_DEFAULT);
  InitDataPaths();
  SetUpStandardChartOptions();
  LoadStandardOrbs();
  Vars.SVPUsed = 1;
}

void RunBookMonth(benchmark::State& state) {
  Setup();
  TAstroEvent chart;
  TBookEphemMonth book(chart);
  int i = 0;
  for (auto _ : state) {
    // A new month each round: no cache answers for the previous one.
    book.Month = 1 + i % 12;
    book.Year = 2000 + (i / 12) % 40;
    ++i;
    book.ComputeMonth();
    benchmark::DoNotOptimize(book.Days[0][0].Longitude);
  }
  state.counters["days"] = book.DayCount;
}

// The Moon-Sun elongation reaching `target` degrees near `jd`, by Newton steps.
double RefinePhase(double jd, double target) {
  for (int k = 0; k < 6; ++k) {
    double sun[6], moon[6];
    char err[AS_MAXCH];
    swe_calc_ut(jd, SE_SUN, SEFLG_SWIEPH | SEFLG_SPEED, sun, err);
    swe_calc_ut(jd, SE_MOON, SEFLG_SWIEPH | SEFLG_SPEED, moon, err);
    double d = std::remainder(moon[0] - sun[0] - target, 360.0);
    jd -= d / (moon[3] - sun[3]);
  }
  return jd;
}

void RunBareCalls(benchmark::State& state) {
  Setup();
  static constexpr int kBodies[] = {SE_SUN,     SE_MOON,  SE_MERCURY, SE_VENUS,    SE_MARS,  SE_JUPITER,
                                    SE_SATURN,  SE_URANUS, SE_NEPTUNE, SE_PLUTO,   SE_TRUE_NODE, SE_MEAN_APOG,
                                    SE_OSCU_APOG, SE_CHIRON, SE_CERES,  SE_PALLAS, SE_JUNO,  SE_VESTA};
  int i = 0;
  double sink = 0;
  for (auto _ : state) {
    const int month = 1 + i % 12, year = 2000 + (i / 12) % 40;
    ++i;
    const double start = JulDayOf(1, month, year);
    const int days = MonthLength(month, year);
    char err[AS_MAXCH];
    swe_set_sid_mode(SE_SIDM_LAHIRI, 0, 0);
    for (int d = 0; d < days; ++d) {
      const double jd = start + d;
      double xx[6], cusps[13], ascmc[10], aya = 0;
      for (int b : kBodies) {
        swe_calc_ut(jd, b, SEFLG_SWIEPH | SEFLG_SPEED, xx, err);
        sink += xx[0];
        swe_calc_ut(jd, b, SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_EQUATORIAL, xx, err);
        sink += xx[0];
        if (b != SE_MOON && b != SE_TRUE_NODE && b != SE_MEAN_APOG && b != SE_OSCU_APOG) {
          swe_calc_ut(jd, b, SEFLG_SWIEPH | SEFLG_SPEED | SEFLG_HELCTR, xx, err);
          sink += xx[0];
        }
      }
      swe_get_ayanamsa_ex_ut(jd, SEFLG_SWIEPH, &aya, err);
      swe_houses(jd, 0, 0, 'P', cusps, ascmc);
      sink += aya + ascmc[2] + swe_sidtime(jd);
    }
    double tret[10], attr[20], geo[3] = {0, 0, 0};
    for (double t = start;; t = tret[0] + 1) {
      if (swe_sol_eclipse_when_glob(t, SEFLG_SWIEPH, 0, tret, 0, err) < 0 || tret[0] > start + days) break;
      swe_sol_eclipse_how(tret[0], SEFLG_SWIEPH, geo, attr, err);
    }
    for (double t = start;; t = tret[0] + 1) {
      if (swe_lun_eclipse_when(t, SEFLG_SWIEPH, 0, tret, 0, err) < 0 || tret[0] > start + days) break;
      swe_lun_eclipse_how(tret[0], SEFLG_SWIEPH, geo, attr, err);
    }
    for (double from : {start, start + days - 1})
      for (double target : {0.0, 180.0, 90.0, 270.0}) sink += RefinePhase(from + 14, target);
    benchmark::DoNotOptimize(sink);
  }
}

// The graphic ephemeris of a year (2025, 366 sampled days) of a chart at Paris: the bare
// chart computations it needs (one a day, the 30 sampled longitudes read) against the
// sampling with its hit search, on 1, 2, 4 … workers up to the machine's processors, each
// run with its speed-up over the one-worker run ("speedup"), the processors the machine
// gave it ("cores") and the share of the workers' time asleep, waiting on the program
// ("asleep"), or ready but waiting for a processor ("ready").
constexpr double kGraphStart = 2460676.5;  // 2025-01-01 0h UT
constexpr int kGraphDays = 366;

TEphem GraphChart() {
  TAstroEvent chart;
  tcity paris;
  paris.Latitude = 48.8566;
  paris.Longitude = 2.3522;
  chart.SetDateAndPlace(paris, 2451545.0, 0);
  chart.Chart.Date.SetJjulien(2451545.0);
  chart.SetChartKind(107);
  chart.Compute();
  return chart.Chart;
}

void BM_EphemGraphBareDays(benchmark::State& state) {
  Setup();
  TAstroEvent ev;
  ev.Chart = GraphChart();
  ev.Work.PointsOnly = true;
  for (auto _ : state) {
    double sink = 0;
    for (int d = 1; d <= kGraphDays; ++d) {
      ev.Chart.Date.SetJjulien(kGraphStart + d - 1);
      ev.Chart.Date.SetTrueJulDay(kGraphStart + d - 1);
      ev.ComputePositions();
      for (int i = 0; i < kEphemGraphBodies; ++i) sink += ev.GetLongitude(i);
    }
    benchmark::DoNotOptimize(sink);
  }
  state.SetItemsProcessed(state.iterations() * kGraphDays);
}

// 1, 2, 4 … workers up to the processors of the machine, the machine's count last.
void UpToEveryCore(benchmark::internal::Benchmark* b) {
  const int cores = std::max(1, QThread::idealThreadCount());
  for (int n = 1; n < cores; n *= 2) b->Arg(n);
  b->Arg(cores);
}

void BM_EphemGraphYear(benchmark::State& state) {
  Setup();
  UpdateActivePointSet();
  Vars.AspectsUsed.fill(false);
  for (int t = 1; t <= 14; ++t) Vars.AspectsUsed[size_t(t)] = true;
  const TEphem chart = GraphChart();
  std::array<double, PointCount> radix{};
  for (int p = 0; p < kEphemGraphBodies; ++p) radix[size_t(p)] = chart.Points[size_t(p)].Longitude;
  const int workers = int(state.range(0));
  const TChartThreadState s = TChartThreadState::Capture();
  size_t hits = 0;
  double seconds = 0;
  TWorkerSampler::TResult sampled;
  for (auto _ : state) {
    TWorkerSampler sampler;
    const auto t0 = std::chrono::steady_clock::now();
    const std::optional<TEphemGraphDays> days = SampleEphemGraphDays(s, chart, kGraphStart, kGraphDays, workers);
    const auto t1 = std::chrono::steady_clock::now();
    TEphemGraphSearch search(Dial360, radix);
    hits = search.Run(*days, workers).size();
    const auto t2 = std::chrono::steady_clock::now();
    sampled = sampler.Stop();
    state.counters["sample_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
    state.counters["search_ms"] = std::chrono::duration<double, std::milli>(t2 - t1).count();
    seconds += sampled.Wall;
    benchmark::DoNotOptimize(hits);
  }
  ReportSpeedUp(state, "graph", workers, seconds / double(state.iterations()));
  TWorkerSampler::Report(state, sampled);
  state.counters["hits"] = double(hits);
  state.SetItemsProcessed(state.iterations() * kGraphDays);
}

}  // namespace

BENCHMARK(BM_EphemGraphBareDays)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EphemGraphYear)->Apply(UpToEveryCore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RunBookMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(RunBareCalls)->Unit(benchmark::kMillisecond);
