// Cost of a one-year transit search (the ten planets to the natal planets, Ascendant and
// Midheaven in the major aspects, every exact time; once without and once with the orb
// spans) against the bare Swiss Ephemeris calls of a daily scan of the ten bodies over
// the same year: everything beyond the last figure is the search's own work.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include "calculators/AstroCalculs.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"
#include "transits/Transits.h"

namespace {

const double kYearStart = JulDayOf(1, 1, 2024);

// A natal chart of 1975 at Paris, in its second record as the engine wants it.
void NatalChart(TAstroEvent& chart) {
  tcity place;
  place.CityName = "bench";
  place.Latitude = 48.8566;
  place.Longitude = 2.3522;
  const double jd = JulDayOfDateTime(15, 6, 1975, 8, 30, 0);
  chart.SetDateAndPlace(place, jd, 0);
  chart.Chart.Date.SetJjulien(jd);
  chart.SetChartKind(107);
  chart.Compute();
  chart.CopyMainToSecond();
}

// The measured selection: planets 0..9 moving to natal points 0..9, 16 and 17 in the
// aspects 1..8, no ingress or station.
void Select(TOptionsTransits& o) {
  uint64_t natal = (uint64_t(1) << 16) | (uint64_t(1) << 17);
  for (int p = 0; p <= 9; ++p) natal |= uint64_t(1) << p;
  for (int b = 0; b < TTransitSettings::kBodyCount; ++b) {
    o.SetMovingBodies(b, b <= 9);
    o.SetNatalTargets(b, natal);
    o.SetTransitTargets(b, 0);
    for (int a = 0; a < 256; ++a) o.SetAspect(b, a, a >= 1 && a <= 8);
    for (int h = 1; h <= 12; ++h) o.SetHouse(b, h, false);
    for (int s = 1; s <= 12; ++s) o.SetSignIngresses(b, s, false);
  }
  o.Stations = 0;
  o.PeriodStart = {1, 1, 2024, 0, 0};
}

void SearchYear(benchmark::State& state, bool orbSpans) {
  if (qEnvironmentVariableIsEmpty("MYREL_BASE_DIR")) qputenv("MYREL_BASE_DIR", MYREL_BASE_DIR_DEFAULT);
  SetUpStandardChartOptions();
  LoadStandardOrbs();
  InstallCalculators();
  TAstroEvent chart;
  NatalChart(chart);
  std::unique_ptr<TTransits> engine = TTransits::Create(nullptr, chart);
  if (!engine) {
    state.SkipWithError("the transit settings files cannot be read");
    return;
  }
  TOptionsTransits& o = *engine->Options;
  const TTransitPeriodDate keptStart = o.PeriodStart;
  const int keptTechnique = o.Technique;
  Select(o);
  engine->SetActivePoints();
  engine->OrbSpansOn = orbSpans;
  int events = 0;
  for (auto _ : state) {
    engine->Transits.Clear();
    engine->FirstStep = engine->ResetAge = true;
    engine->SetStartDate(0);
    engine->ComputeStep();
    while (engine->WorkEphem.Date.Jjulien() < kYearStart + 366) engine->ComputeStep();
    events = engine->Transits.Count();
  }
  state.counters["events"] = events;
  o.PeriodStart = keptStart;
  o.Technique = keptTechnique;
  o.ToNatalPass = 0;
}

void BM_TransitYear(benchmark::State& state) { SearchYear(state, false); }
void BM_TransitYearWithOrbSpans(benchmark::State& state) { SearchYear(state, true); }

// The ephemeris calls alone: the ten bodies, every day of the year, with their speeds.
double DailyScan(int32_t flags) {
  double sum = 0;
  for (int d = 0; d < 366; ++d) {
    const double jd = kYearStart + d;
    const double et = jd + swe_deltat(jd);
    for (int body = 0; body <= 9; ++body) {
      double xx[6];
      char err[AS_MAXCH];
      swe_calc(et, body, flags, xx, err);
      sum += xx[0];
    }
  }
  return sum;
}

void BM_DailyScanEphemeris(benchmark::State& state) {
  SetUpStandardChartOptions();
  const int32_t flags = SweCalcFlags();
  // One scan first, out of the measure, as the search's natal chart opens the files for it.
  benchmark::DoNotOptimize(DailyScan(flags));
  for (auto _ : state) benchmark::DoNotOptimize(DailyScan(flags));
}

BENCHMARK(BM_TransitYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransitYearWithOrbSpans)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DailyScanEphemeris)->Unit(benchmark::kMillisecond);

}  // namespace
