// The search for the best place of a solar return over 2,000 places in mode 2 (both
// ratings) against the bare computations it needs (the return at the place and its
// aspects, twice a place), on 1, 2, 4 … workers up to the machine's processors. Read the
// one-worker search as a ratio to the bare figure; each run on more workers prints its
// speed-up over the one-worker run ("speedup"), the processors the machine gave it
// ("cores") and the share of the workers' time asleep, waiting on the program ("asleep"),
// or ready but waiting for a processor ("ready").
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include "analysis/AnalyseRs.h"
#include "analysis/FindCitiesPage.h"
#include "analysis/RsSearchRun.h"
#include "calculators/SolarReturns.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/KeyAspects.h"
#include "foundation/Folders.h"
#include "foundation/Variables.h"

#include "worker_sampling.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <memory>

namespace {

constexpr int kPlaces = 2000;

struct TFixture {
  std::unique_ptr<TAstroEvent> natal;
  std::unique_ptr<TAnalyseRs> rs;
  std::vector<TRsCandidate> places;
  TFixture() {
    // The build's base folder: the ratings read their texts there (without it every worker
    // meets a "bad installation" box and the run measures the refusals).
    if (qEnvironmentVariableIsEmpty("MYREL_BASE_DIR")) qputenv("MYREL_BASE_DIR", MYREL_BASE_DIR_DEFAULT);
    InitDataPaths();
    swe_set_ephe_path(const_cast<char*>(MYREL_SWE_EPHE_DIR));
    SetUpStandardChartOptions();
    LoadStandardOrbs();
    UpdateActivePointSet();
    Vars.LocateCityRsOptions = {true, true, true, true, true, true, true, true, true};
    natal = std::make_unique<TAstroEvent>();
    tcity paris;
    paris.CityName = QStringLiteral("Paris");
    paris.Latitude = 48.8566;
    paris.Longitude = 2.3522;
    natal->SetDateAndPlace(paris, swe_julday(1985, 3, 14, 9.5, SE_GREG_CAL), 0.0);
    natal->SetChartKind(107);
    natal->Compute();
    natal->Chart.EventsYear = 2021;
    rs = std::make_unique<TAnalyseRs>(*natal, false, 2, QString(), false);
    rs->PrepareHomeReturn();
    for (int i = 0; i < kPlaces; ++i) {
      TRsCandidate c;
      c.Line = i;
      c.Place.CityName = QString::number(i);
      c.Place.Latitude = -55 + (i * 7) % 120;
      c.Place.Longitude = -179 + (i * 37) % 358;
      places.push_back(c);
    }
  }
};

TFixture& Fixture() {
  static TFixture f;
  return f;
}

// The return at each place and its aspects, once per rating.
void BM_BareReturnsAndAspects(benchmark::State& state) {
  TFixture& f = Fixture();
  TAstroEvent chart;
  chart.Second = f.rs->Chart->Second;
  for (auto _ : state) {
    for (const TRsCandidate& c : f.places)
      for (bool sidereal : {true, false}) {
        Vars.Opts[0] = sidereal;
        chart.Chart = *f.rs->SavedReturn;
        chart.Chart.Date.SetCity(c.Place);
        chart.Chart.Date.SpecialZone = 0;
        ComputeSolarReturnAtPlace(chart);
        chart.Work.AspectRefresh = -1;
        chart.ComputeAspects();
        benchmark::DoNotOptimize(chart.Aspects.size());
      }
    Vars.Opts[0] = false;
  }
  state.SetItemsProcessed(state.iterations() * kPlaces);
}

// 1, 2, 4 … workers up to the processors of the machine, the machine's count last.
void UpToEveryCore(benchmark::internal::Benchmark* b) {
  const int cores = std::max(1, QThread::idealThreadCount());
  for (int n = 1; n < cores; n *= 2) b->Arg(n);
  b->Arg(cores);
}

void BM_Search(benchmark::State& state) {
  TFixture& f = Fixture();
  const int threads = int(state.range(0));
  const TChartThreadState s = TChartThreadState::Capture();
  TWorkerSampler::TResult sampled;
  for (auto _ : state) {
    TWorkerSampler sampler;
    auto scores = ScoreCandidates(s, f.rs->Chart->Second, *f.rs->SavedReturn, f.rs->Options, Vars.ZodUsedRSRL,
                                  f.places, threads);
    sampled = sampler.Stop();
    benchmark::DoNotOptimize(scores.data());
  }
  ReportSpeedUp(state, "search", threads, sampled.Wall);
  TWorkerSampler::Report(state, sampled);
  state.SetItemsProcessed(state.iterations() * kPlaces);
}

// The best-place window's search: the same scoring in the background while a loop with
// the window's 100 ms tick (and the step the search's end asks for at once) takes the
// scores in list order into the result list and writes the results page every 400 places.
// Read it as a ratio to BM_Search with the same workers.
void BM_WindowSearch(benchmark::State& state) {
  TFixture& f = Fixture();
  const int threads = int(state.range(0));
  const TChartThreadState s = TChartThreadState::Capture();
  QTemporaryDir dir;
  const QString pageTemplate = QStringLiteral("<html><body><infos><table><!--tablevalues--></table></body></html>");
  TWorkerSampler::TResult sampled;
  for (auto _ : state) {
    TWorkerSampler sampler;
    // The window's tick, and the step the end of the search asks for at once.
    std::mutex tickMutex;
    std::condition_variable tick;
    bool ended = false;
    TRsSearchRun run(s, f.rs->Chart->Second, *f.rs->SavedReturn, f.rs->Options, Vars.ZodUsedRSRL, f.places, threads,
                     [&] {
                       {
                         const std::lock_guard lock(tickMutex);
                         ended = true;
                       }
                       tick.notify_all();
                     });
    TAnalyseList results;
    int taken = 0, pages = 0;
    for (;;) {
      const bool finished = run.Finished();
      for (const auto& [index, score] : run.TakeReady()) {
        results.Add(score, QStringLiteral("Pays"), f.places[size_t(index)].Place.CityName, 1, index);
        if (++taken % TAnalyseList::Capacity == 0 || taken == kPlaces) {
          TAnalyseList shown = results;
          shown.SortByScore();
          QFile page(dir.filePath(QStringLiteral("p%1.htm").arg(pages++ % 11)));
          if (page.open(QIODevice::WriteOnly))
            page.write(FindCitiesPageHtml(pageTemplate, QString(),
                                          FindCitiesRowsHtml(shown.Items, false, QString(), QString(), QString()))
                           .toUtf8());
        }
      }
      if (finished) break;
      std::unique_lock lock(tickMutex);
      tick.wait_for(lock, std::chrono::milliseconds(100), [&] { return ended; });
    }
    sampled = sampler.Stop();
    benchmark::DoNotOptimize(results.Count());
  }
  ReportSpeedUp(state, "window", threads, sampled.Wall);
  TWorkerSampler::Report(state, sampled);
  state.SetItemsProcessed(state.iterations() * kPlaces);
}

}  // namespace

BENCHMARK(BM_BareReturnsAndAspects)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Search)->Apply(UpToEveryCore)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_WindowSearch)->Apply(UpToEveryCore)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
