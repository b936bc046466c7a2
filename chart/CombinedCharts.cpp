#include "chart/CombinedCharts.h"

#include <cmath>

#include "chart/ChartRoutines.h"
#include "chart/OrbSets.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

namespace {

// The record's flag that asks for a recomputation when the chart is shown again.
void ClearRecomputeFlag(TEphem &e) { e.StatusByte = 0; }

void ForceAspectComputation(TAstroEvent &chart)
{
  chart.Work.AspectSignature.clear();
  chart.Work.AspectRefresh = -1;
}

void StoreBaseLongitudes(TAstroEvent &chart)
{
  const double sun = chart.BaseLongitude(0, 0), moon = chart.BaseLongitude(1, 0);
  for (TEphem *e : {&chart.Chart, &chart.Second}) {
    e->BaseSunLongitude = sun;
    e->BaseMoonLongitude = moon;
  }
}

// The third wheel, created when missing, as a copy of the record (nothing when there is none).
void ThirdWheelFrom(TAstroEvent &chart, const TEphem *source)
{
  if (!source) return;
  if (!chart.Wheel3) NewEphem(chart.Wheel3);
  CopyEphem(source, chart.Wheel3);
}

}  // namespace

void AssignEphems(TAstroEvent &chart, const TEphem &a, const TEphem &b)
{
  ForceAspectComputation(chart);
  CopyEphem(&a, &chart.Chart);
  CopyEphem(&b, &chart.Second);
}

void SetKindAndOrbSet(TAstroEvent &chart, int kind)
{
  ForceAspectComputation(chart);
  chart.SetChartKind(kind);
  Orbes().SelectForKind(kind, false);
}

void CompositeChart(TAstroEvent &chart, const QString &label, const TEphem &a, const TEphem &b)
{
  AssignEphems(chart, b, a);
  SetKindAndOrbSet(chart, 136);
  TEphem &c = chart.Chart;
  c.Label = label;
  ClearRecomputeFlag(c);
  ClearRecomputeFlag(chart.Second);
  if (c.Kind >= 139 && c.Kind <= 142) {
    c.Points[16].Longitude = c.Cusps[0];
    c.Points[17].Longitude = c.Cusps[9];
  }
  chart.ComputeComposite(1);
  c.PrevKind = 136;
  c.Kind = 136;
  chart.Second.Label = label;
  c.Label = label;
  StoreBaseLongitudes(chart);
  c.Label = GetResTextNum(174);
  UpdateDominantElement(chart);
  CopyEphem(chart.KeptSecond, &chart.Second);
  ThirdWheelFrom(chart, chart.KeptWheel3);
}

void PairChart(TAstroEvent &chart, const QString &label, const TEphem &a, const TEphem &b, int method)
{
  AssignEphems(chart, a, b);
  SetKindAndOrbSet(chart, chart.Chart.Kind);
  TEphem &c = chart.Chart;
  c.PairLabel = label;
  c.Label.clear();
  chart.SetChartKind(136 + method);
  chart.ReflectedChart(method, 1);
  chart.Second.Label = c.PairLabel;
  // The names of the pair charts the object keeps, else of the two records given.
  const QString first = chart.KeptWheel3 ? chart.KeptWheel3->Names[D_nom] : a.Names[D_nom];
  const QString second = chart.KeptSecond ? chart.KeptSecond->Names[D_nom] : b.Names[D_nom];
  c.Label = method == 1 ? FormatResTextChecked(QStringLiteral("_waitfor_"), first, second)
                        : FormatResTextChecked(QStringLiteral("_waitfor_"), second, first);
  StoreBaseLongitudes(chart);
  ThirdWheelFrom(chart, chart.KeptWheel3 ? chart.KeptWheel3 : &a);
  UpdateDominantElement(chart);
}

void CompositeByDate(TAstroEvent &chart, const TEphem &a, const TEphem &b)
{
  CopyEphem(&a, &chart.Chart);
  // Each moment to the second of its clock time, as the chart shows it.
  TTrueDate da = a.Date, db = b.Date;
  const double ja = da.DayStartOf(da.Jjulien()) + da.FractionOfDay();
  const double jb = db.DayStartOf(db.Jjulien()) + db.FractionOfDay();
  TTrueDate &date = chart.Chart.Date;
  const double middle = (ja + jb) / 2;
  date.SetJjulien(middle);
  // The midpoint place has no zone: its clock is Universal Time.
  date.SetTrueJulDay(middle);
  date.SpecialZone = 0;
  date.LastLocalJulDay = 0;
  chart.Chart.Names[D_nom] = a.Names[D_nom] + QStringLiteral("-") + b.Names[D_nom];

  tcity place;
  place.CityName = GetResTextNum(2349);
  place.Latitude = (da.Place.Latitude + db.Place.Latitude) / 2;
  // The middle of the shorter arc, so that places on both sides of the date line meet
  // near it and not on the other side of the globe.
  place.Longitude = da.Place.Longitude + SignedArcDifference(db.Place.Longitude, da.Place.Longitude) / 2;
  if (place.Longitude > 180) place.Longitude -= 360;
  if (place.Longitude <= -180) place.Longitude += 360;
  place.Elevation = static_cast<int32_t>(std::nearbyint((da.Place.Elevation + db.Place.Elevation) / 2.0));
  place.Indx = -1;
  date.SetCity(place);

  chart.SetChartKind(144);
  chart.Compute();
  StoreBaseLongitudes(chart);
  chart.Chart.Label = QStringLiteral(" ") + GetResTextNum(20034) + QStringLiteral(" /");
  chart.SetChartKind(144);
  date.SetCity(place);
  ClearRecomputeFlag(chart.Chart);
  CopyEphem(&a, &chart.Second);
}

int CombinedChartKind(int mode)
{
  switch (mode) {
    case 0: return 136;
    case 1: return 137;
    case 2: return 138;
    case 3: return 144;
    case 4: return 143;
    case 5: return 166;
    case 14: return 68;
    default: return -1;
  }
}

bool CombineTwoCharts(TAstroEvent &target, const TEphem &a, const TEphem &b, int mode)
{
  const int kind = CombinedChartKind(mode);
  if (kind < 0 || !target.BuildTwoChartChart(a, b, mode)) return false;
  if (target.Chart.Kind != kind) return false;
  // A date outside the ephemeris leaves positions that are no numbers: no chart to show.
  for (int p = 0; p <= 17; ++p)
    if (!std::isfinite(target.Chart.Points[size_t(p)].Longitude)) return false;
  for (double cusp : target.Chart.Cusps)
    if (!std::isfinite(cusp)) return false;
  return true;
}

void QuickSortMoonCalendar(std::array<TAstroEvent::TMoonCalendarEntry, 33> &entries, int low, int high)
{
  if (low >= high) return;
  int i = low, j = high;
  const double pivot = entries[(low + high) / 2].TrueJulDay;
  while (i <= j) {
    while (entries[i].TrueJulDay < pivot) ++i;
    while (entries[j].TrueJulDay > pivot) --j;
    if (i <= j) {
      std::swap(entries[i], entries[j]);
      ++i;
      --j;
    }
  }
  if (low < j) QuickSortMoonCalendar(entries, low, j);
  if (i < high) QuickSortMoonCalendar(entries, i, high);
}
