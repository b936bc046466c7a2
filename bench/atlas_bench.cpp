// The atlas: name search over every country, nearest place, zone offset of a place.
#include "atlas/DataModule.h"
#include "foundation/Language.h"

#include <benchmark/benchmark.h>
#include <swephexp.h>

#include <chrono>
#include <vector>

namespace {

TDataModule2& Atlas() {
  static bool ok = [] {
    if (qEnvironmentVariableIsEmpty("MYREL_BASE_DIR")) qputenv("MYREL_BASE_DIR", MYREL_BASE_DIR_DEFAULT);
    SetLanguage(LangFrench);
    return DataModule2().Open(qEnvironmentVariable("MYREL_BASE_DIR") + "/astro_datas/");
  }();
  if (!ok) std::abort();
  return DataModule2();
}

tcity PlaceOf(int country, const char* name) {
  Atlas().LocateCityInCountry(country, name, -1);
  return Atlas().GetCurrentCity();
}

void BM_SearchByNamePrefix(benchmark::State& state) {
  TDataModule2& a = Atlas();
  const char* prefixes[] = {"PAR", "SAINT ET", "NEW Y", "MUN", "Z"};
  size_t k = 0, found = 0;
  for (auto _ : state) {
    found += a.SearchCitiesByPrefix(prefixes[k++ % 5], 50).size();
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_SearchByNamePrefix)->Unit(benchmark::kMicrosecond);

void BM_NearestCity(benchmark::State& state) {
  TDataModule2& a = Atlas();
  a.SelectCountry(int(state.range(0)));
  double lon = state.range(0) == 33 ? 2.35 : -74.0, lat = state.range(0) == 33 ? 48.85 : 40.7;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a.NearestCityIndx(lon, lat));
    lon += 1e-6;
  }
}
BENCHMARK(BM_NearestCity)->Arg(33)->Arg(2033)->Unit(benchmark::kMillisecond);

// Cold: a new moment at every call (the rules for 2010, the zone-change table for 1930).
void BM_ZoneOffsetCold(benchmark::State& state) {
  TDataModule2& a = Atlas();
  const tcity paris = PlaceOf(33, "Paris");
  double jd = swe_julday(int(state.range(0)), 3, 1, 12, SE_GREG_CAL);
  for (auto _ : state) {
    benchmark::DoNotOptimize(a.ZoneOffsetOfCity(paris, nullptr, -24.0, jd));
    jd += 0.37;
  }
}
BENCHMARK(BM_ZoneOffsetCold)->Arg(2010)->Arg(1930)->Unit(benchmark::kMicrosecond);

void BM_ZoneOffsetCached(benchmark::State& state) {
  TDataModule2& a = Atlas();
  const tcity paris = PlaceOf(33, "Paris");
  const double jd = swe_julday(2010, 7, 1, 12, SE_GREG_CAL);
  for (auto _ : state) benchmark::DoNotOptimize(a.ZoneOffsetOfCity(paris, nullptr, -24.0, jd));
}
BENCHMARK(BM_ZoneOffsetCached)->Unit(benchmark::kMicrosecond);

// A search over 5,000 charts of forty years at ten places, 500 at each: from 1900 (years the
// zone-change tables answer for most of them) and from 1975 (the zone rules): the offset at each chart's UT moment, which reads the clock
// answers around it, as a ratio to the offset at its clock time over the same charts in the
// same run ("ut/clock"). Each place's zone history is read from the database once.
void BM_ZoneOffsetAtUtOverClock(benchmark::State& state) {
  TDataModule2& a = Atlas();
  const std::pair<int, const char*> cities[] = {{33, "Paris"},     {2033, "New York City"}, {49, "Berlin"},
                                                {39, "Rome"},      {34, "Madrid"},          {81, "Tokyo"},
                                                {54, "Buenos Aires"}, {61, "Sydney"},       {91, "Mumbai"},
                                                {7, "Moscow"}};
  std::vector<tcity> places;
  for (const auto& [country, name] : cities) places.push_back(PlaceOf(country, name));
  constexpr int kCharts = 5000;
  const size_t perPlace = kCharts / places.size();
  std::vector<double> moments;
  for (int i = 0; i < kCharts; ++i)
    moments.push_back(swe_julday(int(state.range(0)) + i % 40, 1 + i % 12, 1 + i % 28, (i * 7) % 24 + 0.25, SE_GREG_CAL));
  using Clock = std::chrono::steady_clock;
  Clock::duration atClock{}, atUt{};
  double sum = 0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    for (size_t i = 0; i < kCharts; ++i) sum += a.ZoneOffsetOfCity(places[i / perPlace], nullptr, -24.0, moments[i]);
    const Clock::time_point t1 = Clock::now();
    for (size_t i = 0; i < kCharts; ++i) sum += a.ZoneOffsetOfCityAtUt(places[i / perPlace], nullptr, -24.0, moments[i]);
    atClock += t1 - t0;
    atUt += Clock::now() - t1;
  }
  benchmark::DoNotOptimize(sum);
  state.counters["ut/clock"] = double(atUt.count()) / double(atClock.count());
  state.SetItemsProcessed(state.iterations() * kCharts);
}
BENCHMARK(BM_ZoneOffsetAtUtOverClock)->Arg(1900)->Arg(1975)->Unit(benchmark::kMillisecond);

}  // namespace
