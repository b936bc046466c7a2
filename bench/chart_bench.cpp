// Cost of computing a natal chart (positions, houses, lunations, fixed stars, nodes
// and apsides, aspects, strengths, planetary states, dominants, planetary hours)
// against the bare Swiss Ephemeris calls the same chart needs: everything beyond
// the second figure is the chart's own work.
#include <benchmark/benchmark.h>
#include <swephexp.h>

#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/OrbSets.h"
#include "chart/FixedStars.h"
#include "chart/PlanetaryHours.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

namespace {

const double kLat = 48.85, kLon = 2.35;

// The star catalogue of the build's data folder, loaded as the start-up does.
const TLoadStars &StarCatalogue()
{
  static const TLoadStars *stars = [] {
    if (qEnvironmentVariableIsEmpty("MYREL_BASE_DIR")) qputenv("MYREL_BASE_DIR", MYREL_BASE_DIR_DEFAULT);
    auto loaded = std::make_unique<TLoadStars>();
    loaded->Load(FixedStarCatalogPath(DataFolder()), {});
    SetLoadedStars(std::move(loaded));
    return LoadedStars();
  }();
  return *stars;
}

double MomentOf(int i)
{
  // A new moment on every round, so that no cache of the chart or of the library
  // answers for the previous one.
  return JulDayOfDateTime(1, 1, 2000, 12, 0, 0) + 0.37 * (i % 1000);
}

void ComputeChartAt(TAstroEvent &chart, double jd)
{
  tcity place;
  place.CityName = "bench";
  place.Latitude = kLat;
  place.Longitude = kLon;
  chart.SetDateAndPlace(place, jd, 0);
  chart.Chart.Date.SetJjulien(jd);
  chart.SetChartKind(107);
  chart.Compute();
}

void RunCharts(benchmark::State &state)
{
  SetUpStandardChartOptions();
  LoadStandardOrbs();
  state.counters["stars"] = StarCatalogue().Count();
  TAstroEvent chart;
  // One chart first, out of the measure: the library reads its star file at its first star.
  ComputeChartAt(chart, MomentOf(999));
  int i = 0;
  for (auto _ : state) {
    ComputeChartAt(chart, MomentOf(i++));
    benchmark::DoNotOptimize(chart.Aspects.data());
  }
  state.counters["aspects"] = static_cast<double>(chart.Aspects.size());
}

// The chart as the program computes it: the library reads the Uranian bodies'
// elements from seorbel.txt of the ephemeris folder, opening it for every one.
void BM_ChartCompute(benchmark::State &state) { RunCharts(state); }

// A folder with every file of the ephemeris folder but seorbel.txt (links), so
// that the library takes its built-in elements and opens nothing for them.
class TFolderWithoutOrbitalElements
{
 public:
  TFolderWithoutOrbitalElements()
  {
    const QDir ephe(QStringLiteral(MYREL_SWE_EPHE_DIR));
    for (const QString &name : ephe.entryList(QDir::Files))
      if (name != QLatin1String("seorbel.txt")) QFile::link(ephe.filePath(name), dir_.filePath(name));
  }
  QString Path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

// The largest difference of any point of the chart, at several moments, between
// the file's elements and the built-in ones (degrees).
double LargestDifference(const QString &withFile, const QString &withoutFile)
{
  double largest = 0;
  for (int i = 0; i < 50; ++i) {
    TAstroEvent a, b;
    SetEphemerisPath(withFile);
    ComputeChartAt(a, MomentOf(i * 13));
    SetEphemerisPath(withoutFile);
    ComputeChartAt(b, MomentOf(i * 13));
    for (int n = 0; n < 44; ++n)
      largest = std::max(largest, std::fabs(a.Chart.Points[n].Longitude - b.Chart.Points[n].Longitude));
    for (int k = 0; k < 8; ++k)
      largest = std::max(largest, std::fabs(a.Chart.UranianList[k].Longitude - b.Chart.UranianList[k].Longitude));
  }
  SetEphemerisPath(withFile);
  return largest;
}

// The same charts with the library's built-in elements: no open of seorbel.txt.
// Kept only if no position differs by 1e-9 degree ("max_difference_deg").
void BM_ChartComputeBuiltInElements(benchmark::State &state)
{
  SetUpStandardChartOptions();
  LoadStandardOrbs();
  const QString withFile = EphemerisPath();
  TFolderWithoutOrbitalElements folder;
  state.counters["max_difference_deg"] = LargestDifference(withFile, folder.Path());
  SetEphemerisPath(folder.Path());
  RunCharts(state);
  SetEphemerisPath(withFile);
}

// One position with speed, its equatorial coordinates (the library answers them from the
// position it keeps) and, unless told otherwise, its heliocentric longitude.
void Body(double et, int body, int flags, bool heliocentric = true)
{
  double x[6];
  char err[AS_MAXCH];
  swe_calc(et, body, flags, x, err);
  swe_calc(et, body, flags | SEFLG_EQUATORIAL, x, err);
  if (heliocentric) swe_calc(et, body, SEFLG_SPEED | SEFLG_HELCTR, x, err);
}

// The library calls the chart cannot do without, from the same files (the Uranian bodies'
// elements read from seorbel.txt at each call, as the library does): each body once in each
// frame the chart keeps (the Uranian bodies have no heliocentric place in the chart), each star
// once (its equatorial place is a turn of its ecliptic one), each planet's osculating nodes and
// apsides once (the same), one magnitude per body, the houses, the prenatal lunations and the
// Sun's rising and setting. One round of those calls for the moment `jd`.
void BareRound(double jd, const std::vector<QByteArray> &stars)
{
  const int flags = SEFLG_SWIEPH | SEFLG_SPEED;
  const int bodies[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 15, 17, 18, 19, 20};
  const int uranians[] = {40, 41, 42, 43, 44, 45, 46, 47};
  double geo[3] = {kLon, kLat, 0};
  const double et = jd + swe_deltat(jd);
  double x[6], cusps[13], ascmc[10], attr[20];
  char err[AS_MAXCH];
  swe_calc(et, SE_ECL_NUT, 0, x, err);
  for (int b : bodies) Body(et, b, flags);
  for (int b : uranians) Body(et, b, flags, false);
  // The corrected Black Moon's speed: the Sun and the mean apogee one day later.
  Body(et + 1, 0, flags);
  Body(et + 1, SE_MEAN_APOG, flags);
  // Every star of the catalogue.
  for (const QByteArray &name : stars) {
    char star[AS_MAXCH];
    qstrncpy(star, name.constData(), sizeof star);
    swe_fixstar2(star, et, SEFLG_SWIEPH, x, err);
  }
  swe_sidtime(jd);
  swe_houses(jd, kLat, kLon, 'P', cusps, ascmc);
  for (int b : bodies) swe_pheno(et, b, flags, attr, err);
  // Prenatal new and full moon, each refined in eight steps (each at a moment of its own,
  // the Sun's and the Moon's longitudes and speeds alone), then the Sun at each.
  for (int phase = 0; phase < 2; ++phase) {
    for (int k = 0; k < 8; ++k) {
      const double step = et - 10 - phase + 0.01 * k;
      swe_calc(step, 0, flags, x, err);
      swe_calc(step, 1, flags, x, err);
    }
    Body(et - 10 - phase, 0, flags);
  }
  for (int b = 0; b <= 9; ++b) {
    double n[6], d[6], p[6], a[6];
    swe_nod_aps(et, b, flags, SE_NODBIT_OSCU | SE_NODBIT_FOPOINT, n, d, p, a, err);
  }
  double t;
  const double midnight = std::floor(jd - 0.5) + 0.5;
  swe_rise_trans(midnight, SE_SUN, nullptr, SEFLG_SWIEPH, SE_CALC_RISE, geo, 10.0, 14.0, &t, err);
  swe_rise_trans(midnight, SE_SUN, nullptr, SEFLG_SWIEPH, SE_CALC_SET, geo, 1000.0, 14.0, &t, err);
  swe_rise_trans(midnight + 0.5, SE_SUN, nullptr, 0, SE_CALC_RISE, geo, 1000.0, 14.0, &t, err);
  benchmark::DoNotOptimize(t);
}

void BM_BareEphemerisCalls(benchmark::State &state)
{
  SetEphemerisPath(EphemerisPath());
  std::vector<QByteArray> stars;
  for (const TFixedStars &s : StarCatalogue().TTabStar) stars.push_back("," + s.Nomenclature.toLatin1());
  state.counters["stars"] = double(stars.size());
  // One round first, out of the measure, as for the chart.
  BareRound(MomentOf(999), stars);
  int i = 0;
  for (auto _ : state) BareRound(MomentOf(i++), stars);
}

// The planetary day holding a chart's moment, found afresh (sunrise from the local
// midnight, sunset, next sunrise; the day before when the moment comes before sunrise):
// what the rulers of the day and of the hour cost each page that shows them. The moments
// stand 3.7 days apart, so that no day found before answers.
void BM_PlanetaryDayOfAMoment(benchmark::State &state)
{
  SetUpStandardChartOptions();
  TAstroEvent chart;
  ComputeChartAt(chart, MomentOf(999));
  int i = 0;
  for (auto _ : state) {
    const TPlanetaryDay day = PlanetaryDayAt(chart.Chart.Date, MomentOf(0) + 3.7 * (i++ % 100000));
    benchmark::DoNotOptimize(day.Sunrise);
  }
}

}  // namespace

BENCHMARK(BM_ChartCompute)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanetaryDayOfAMoment)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChartComputeBuiltInElements)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareEphemerisCalls)->Unit(benchmark::kMicrosecond);
