#include "calculators/ChartQueries.h"
#include "foundation/AngleArithmetic.h"

#include <algorithm>
#include <cmath>

#include "chart/AspectTypes.h"
#include "chart/ChartRoutines.h"
#include "chart/IndianChart.h"
#include "chart/OrbSets.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

namespace {

double Fold180(double d)
{
  d = std::fmod(std::fabs(d), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}


}  // namespace

void ResetChart(TAstroEvent &event, bool horary)
{
  ResetFixedStarCache();
  for (TPointEntry &e : event.Chart.Points) {
    const uint8_t code = e.ListCode;
    e = TPointEntry();
    e.ListCode = code;
  }
  TAstroEvent::InvalidateZodiacCache();
  const double local = ChartLocalJulDay(event.Chart.Date);
  event.Chart.Date.SetJjulien(local);
  event.Second.Date.SetJjulien(local);
  Vars.BOOLarray[3] = false;
  const int kind = horary ? 109 : 107;
  event.Chart.Kind = static_cast<uint8_t>(kind);
  event.Chart.PrevKind = 107;
  event.Compute();
  event.StoreAsReference();
  event.Chart.Kind = static_cast<uint8_t>(kind);
  event.Chart.StatusByte = 1;
  event.Chart.IsDerived = true;
  event.Second.IsDerived = true;
  event.Second.Label = GetResTextNum(6);
  event.Chart.Label = event.Second.Label;
  event.ComputePartOfFortune();
  CopyEphem(&event.Chart, &event.Second);
  Orbes().SelectForKind(kind, true);
  event.Chart.VariantType = 0;
}

bool IsMoonVoidOfCourse(TAstroEvent &event)
{
  struct Entry {
    int point;
    float longitude, degree;
  };
  std::vector<Entry> entries;
  for (int p = 0; p <= 11; ++p) {
    const double l = event.GetLongitude(p);
    entries.push_back({p, static_cast<float>(l), static_cast<float>(std::fmod(l, 30.0))});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.degree < b.degree; });
  const auto moon = std::find_if(entries.begin(), entries.end(), [](const Entry &e) { return e.point == 1; });
  const int moonSign = SignOfLongitude(moon->longitude);
  for (const Entry &e : entries) {
    const bool counted = e.point == 0 || (e.point >= 2 && e.point <= 6) || e.point == 10 || e.point == 11;
    if (!counted || e.degree <= moon->degree) continue;
    const int n = std::abs(SignOfLongitude(e.longitude) - moonSign) + 1;
    if (n == 1 || n == 3 || n == 4 || n == 5 || n == 7 || n == 9 || n == 10 || n == 11) return false;
  }
  return true;
}

bool HoraryStrictures(TAstroEvent &event)
{
  if (event.Chart.Kind != 109) return false;
  const double moon = event.GetLongitude(1);
  if (moon >= 199.0 && moon <= 214.0) return true;
  const double asc = std::fmod(event.GetLongitude(16), 30.0);
  return asc < 3.0 || asc > 27.0;
}

void AshtakavargaPointSet(TPointSet &set)
{
  set = AshtakavargaContributors();
}

void GetAspectBetween(TAstroEvent &event, int a, int b, int &code, float &distance)
{
  code = kNoAspect;
  auto angle = [](int p) { return p == 16 || p == 17; };
  auto cusp = [](int p) { return p >= 32 && p <= 43; };
  if ((angle(a) && cusp(b)) || (cusp(a) && angle(b))) return;
  distance = static_cast<float>(Fold180(event.GetLongitude(a) - event.GetLongitude(b)));
  TOrbes &orbs = Orbes();
  orbs.Event = &event;
  code = orbs.AspectTypeBetween(0, a, nullptr, b);
  if (code == kNoAspect) code = orbs.AspectTypeBetween(0, b, nullptr, a);
}

void CyclicIndexSeries(TAstroEvent &event, std::array<int16_t, 101> &values, int c)
{
  TEphem *kept = nullptr;
  NewEphemCopy(&event.Chart, kept);
  const bool sidereal = Vars.Opts[0];
  Vars.Opts[0] = false;
  const int slow[] = {5, 6, 7, 8, 9};
  for (int i = 0; i <= 100; ++i) {
    event.Chart.Date.SetJjulien(2415020.5 + 365.25 * i + 36525.0 * c);
    event.ComputePositions();
    double sum = 0;
    for (int x = 0; x < 5; ++x)
      for (int y = x + 1; y < 5; ++y)
        sum += Fold180(event.Chart.Points[slow[x]].Longitude - event.Chart.Points[slow[y]].Longitude);
    values[i] = static_cast<int16_t>(std::nearbyint(sum));
  }
  MoveEphem(kept, &event.Chart);
  Vars.Opts[0] = sidereal;
}

