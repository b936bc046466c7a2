// Statistics of the global kind and the one-to-many comparison over 5,000 chart files,
// against computing the same 5,000 charts with their aspects from memory (no files, no
// counting): what the files and the counting or scoring add to the bare computation.
// The runs of the windows use every core ("EveryCore"): read them as a speed-up over the
// same run on one worker. Each figure carries the machine's load when it was taken.
#include "calculators/ChartQueries.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/CompareMany.h"
#include "chartfiles/Statistics.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/Variables.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <memory>

namespace {

// MYREL_BENCH_CHARTS sets a smaller run on a busy machine; the ratios hold within one run.
const int kCharts = [] {
  const int n = qEnvironmentVariableIntValue("MYREL_BENCH_CHARTS");
  return n > 0 ? n : 5000;
}();

tcity Place(int i) {
  tcity place;
  place.CityName = QStringLiteral("Lieu %1").arg(i % 7);
  place.Latitude = 40 + i % 15;
  place.Longitude = -5 + i % 20;
  return place;
}

TEphem ChartOf(int i) {
  TEphem chart;
  chart.Names[D_nom] = QStringLiteral("Personne %1").arg(i);
  chart.Kind = 107;
  chart.Date.PutCityRecord(Place(i));
  chart.Date.SpecialZone = -1;
  chart.Date.TrueJulDay = swe_julday(1920 + i % 90, 1 + i % 12, 1 + i % 28, (i * 7) % 24 + 0.25, SE_GREG_CAL);
  return chart;
}

struct TFixture {
  QTemporaryDir dir;
  QStringList files;
  TFixture() {
    if (qEnvironmentVariableIsEmpty("MYREL_BASE_DIR")) qputenv("MYREL_BASE_DIR", MYREL_BASE_DIR_DEFAULT);
    InitDataPaths();
    SetLanguage(LangFrench);
    swe_set_ephe_path(const_cast<char*>("/usr/share/libswe/ephe"));
    SetUpStandardChartOptions();
    LoadStandardOrbs();
    for (int i = 0; i < kCharts; ++i) {
      TEphem chart = ChartOf(i);
      const QString path = dir.filePath(QStringLiteral("c%1.astro").arg(i));
      SaveChartFile(path, chart, false);
      files << path;
    }
  }
};

TFixture& Fixture() {
  static TFixture fixture;
  return fixture;
}

// The load average of the last minute, as the figures depend on what else runs.
double LoadAverage() {
  QFile f(QStringLiteral("/proc/loadavg"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  return f.readAll().split(' ').value(0).toDouble();
}

void CountCharts(benchmark::State& state) {
  state.counters["charts/s"] = benchmark::Counter(double(kCharts) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["load"] = LoadAverage();
}

void BM_BareCharts5000(benchmark::State& state) {
  Fixture();
  auto ev = std::make_unique<TAstroEvent>();
  for (auto _ : state) {
    for (int i = 0; i < kCharts; ++i) {
      const TEphem chart = ChartOf(i);
      ev->Chart = chart;
      // A natal chart is its own second record, as the program sets every chart up: left
      // as it was, the planet states of the first chart would be copied to all the others.
      ev->Second = chart;
      ev->SetDateAndPlace(chart.Date.Place, chart.Date.TrueJulDay, chart.Date.SpecialZone);
      ev->SetChartKind(107);
      ev->Compute();
      ev->ComputeAspects();
    }
  }
  CountCharts(state);
}

// The parts of a file's chart: reading alone, and reading with the reset of the statistics.
void BM_ReadFiles5000(benchmark::State& state) {
  TFixture& f = Fixture();
  TEphem chart;
  for (auto _ : state)
    for (const QString& path : f.files) benchmark::DoNotOptimize(LoadChartFile(path, chart));
  CountCharts(state);
}

void BM_ReadAndResetFiles5000(benchmark::State& state) {
  TFixture& f = Fixture();
  auto ev = std::make_unique<TAstroEvent>();
  for (auto _ : state)
    for (const QString& path : f.files) benchmark::DoNotOptimize(ComputeStatChart(path, *ev));
  CountCharts(state);
}

void BM_StatisticsType1Files5000(benchmark::State& state) {
  TFixture& f = Fixture();
  TStatOptions options = DefaultStatOptions();
  options.Bytes[0] = 1;
  auto ev = std::make_unique<TAstroEvent>();
  for (auto _ : state) {
    TStatistics statistics(options);
    for (const QString& path : f.files)
      if (ComputeStatChart(path, *ev)) statistics.AddChart(*ev);
    statistics.Finish();
    benchmark::DoNotOptimize(statistics.ChartsCounted());
  }
  CountCharts(state);
}

void BM_CompareManyFiles5000(benchmark::State& state) {
  TFixture& f = Fixture();
  const TEphem base = ChartOf(123456);
  for (auto _ : state) benchmark::DoNotOptimize(CompareChartWithFiles(base, f.files, {}, 1).size());
  CountCharts(state);
}

// The window's runs: the files read on the calling thread, the charts computed on
// state.range(0) workers (0: every core), counted or scored in list order.
void BM_StatisticsType1Workers(benchmark::State& state) {
  TFixture& f = Fixture();
  TStatOptions options = DefaultStatOptions();
  options.Bytes[0] = 1;
  for (auto _ : state) {
    TStatistics statistics(options);
    statistics.AddFiles(f.files, int(state.range(0)));
    statistics.Finish();
    benchmark::DoNotOptimize(statistics.ChartsCounted());
  }
  CountCharts(state);
}

void BM_CompareManyWorkers(benchmark::State& state) {
  TFixture& f = Fixture();
  const TEphem base = ChartOf(123456);
  for (auto _ : state) benchmark::DoNotOptimize(CompareChartWithFiles(base, f.files, {}, int(state.range(0))).size());
  CountCharts(state);
}

}  // namespace

BENCHMARK(BM_BareCharts5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadFiles5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadAndResetFiles5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StatisticsType1Files5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CompareManyFiles5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StatisticsType1Workers)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CompareManyWorkers)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
