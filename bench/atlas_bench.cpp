// The atlas: name search over every country, nearest place, zone offset of a place.
#include "atlas/DataModule.h"
#include "foundation/Language.h"

#include <benchmark/benchmark.h>
#include <swephexp.h>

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

}  // namespace
