// Statistics of the global kind and the one-to-many comparison over 5,000 chart files of
// places of the atlas (whose zone rules give each clock, east of UTC+12 too), against
// computing the same 5,000 charts with their aspects from memory (no files, no counting):
// what the files and the counting or scoring add to the bare computation. The runs of the
// windows use every core: each is run on 1, 2, 4 … workers up to the machine's processors,
// and prints its speed-up over the one-worker run ("speedup"), the processors the machine
// gave the run ("cores"), and the share of the workers' time they were asleep, waiting on
// the program ("asleep"), or ready but waiting for a processor ("ready"). Each figure carries
// the machine's load when it was taken.
#include "analysis/ChartWorkers.h"
#include "atlas/DataModule.h"
#include "calculators/ChartQueries.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/CompareMany.h"
#include "chartfiles/Statistics.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"

#include "worker_sampling.h"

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

// Cities of the atlas (country number, name), among them clocks 13 and 14 hours ahead of UT.
const std::pair<int, const char*> kCities[] = {
    {33, "Paris"},       {44, "London"},  {2033, "New York City"}, {64, "Auckland"}, {64, "Waitangi"},
    {676, "Nuku\u2018alofa"}, {685, "Apia"}, {2012, "Honolulu"},     {2002, "Anchorage"}, {81, "Tokyo"},
};

std::vector<tcity>& Places() {
  static std::vector<tcity> places;
  return places;
}

TEphem ChartOf(int i) {
  TEphem chart;
  chart.Names[D_nom] = QStringLiteral("Personne %1").arg(i);
  chart.Kind = 107;
  const std::vector<tcity>& places = Places();
  chart.Date.SetCity(places[size_t(i) % places.size()]);
  chart.Date.SpecialZone = -24.0;  // the atlas's rules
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
    swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
    DataModule2().Open(qEnvironmentVariable("MYREL_BASE_DIR") + "/astro_datas/");
    SetUpStandardChartOptions();
    LoadStandardOrbs();
    for (const auto& [country, name] : kCities) {
      const tcity place = DataModule2().LocateCityRecord(QString::fromUtf8(name), -1, country);
      if (!place.CityName.isEmpty()) Places().push_back(place);
    }
    for (int i = 0; i < kCharts; ++i) {
      const QString path = dir.filePath(QStringLiteral("c%1.astro").arg(i));
      TEphem chart = ChartOf(i);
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

// 1, 2, 4 … workers up to the processors of the machine, the machine's count last.
void UpToEveryCore(benchmark::internal::Benchmark* b) {
  const int cores = TChartWorkers::EveryCore();
  for (int n = 1; n < cores; n *= 2) b->Arg(n);
  b->Arg(cores);
}

void BM_BareCharts5000(benchmark::State& state) {
  Fixture();
  auto ev = std::make_unique<TAstroEvent>();
  std::vector<TEphem> charts;
  for (int i = 0; i < kCharts; ++i) {
    charts.push_back(ChartOf(i));
    FixClockOfDate(charts.back().Date);
  }
  for (auto _ : state) {
    for (const TEphem& chart : charts) {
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

// The files read as a run reads them on the window thread: each place settled in the
// atlas once for the run, each clock fixed at its offset.
void BM_ReadFiles5000(benchmark::State& state) {
  TFixture& f = Fixture();
  for (auto _ : state) {
    TChartRunReader reader;
    for (const QString& path : f.files) benchmark::DoNotOptimize(ReadChartForWorkers(path, nullptr, nullptr, &reader));
  }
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

// The window's runs: the files read on the calling thread, the charts computed on
// state.range(0) workers, counted or scored in list order.
void BM_StatisticsType1Workers(benchmark::State& state) {
  TFixture& f = Fixture();
  TStatOptions options = DefaultStatOptions();
  options.Bytes[0] = 1;
  const int workers = int(state.range(0));
  TWorkerSampler::TResult sampled;
  for (auto _ : state) {
    TWorkerSampler sampler;
    TStatistics statistics(options);
    statistics.AddFiles(f.files, workers);
    statistics.Finish();
    sampled = sampler.Stop();
    benchmark::DoNotOptimize(statistics.ChartsCounted());
  }
  CountCharts(state);
  ReportSpeedUp(state, "statistics", workers, sampled.Wall);
  TWorkerSampler::Report(state, sampled);
}

void BM_CompareManyWorkers(benchmark::State& state) {
  TFixture& f = Fixture();
  TEphem base = ChartOf(123456);
  FixClockOfDate(base.Date);
  const int workers = int(state.range(0));
  TWorkerSampler::TResult sampled;
  for (auto _ : state) {
    TWorkerSampler sampler;
    benchmark::DoNotOptimize(CompareChartWithFiles(base, f.files, {}, workers).size());
    sampled = sampler.Stop();
  }
  CountCharts(state);
  ReportSpeedUp(state, "comparison", workers, sampled.Wall);
  TWorkerSampler::Report(state, sampled);
}

}  // namespace

BENCHMARK(BM_BareCharts5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadFiles5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StatisticsType1Files5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StatisticsType1Workers)->Apply(UpToEveryCore)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CompareManyWorkers)->Apply(UpToEveryCore)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
