#include "calculators/PassageSearches.h"

#include "chart/OrbSets.h"
#include "chart/TimeSearches.h"
#include "foundation/AngleArithmetic.h"

#include <cmath>
#include <memory>

namespace {

// Position of a point at a day: the chart date moves there and the point alone is computed.
double PointAt(TAstroEvent& ev, int body, double jd) {
  ev.Chart.Date.SetJjulien(jd);
  ev.Work.EphemerisDay = jd - 2415020.0;
  ComputeChartPoint(ev, body);
  return ev.GetLongitude(body);
}

// Whether the body passes `longitude` between its positions at the two ends of [j, j + step].
bool PassesWithin(TAstroEvent& ev, int body, double j, double step, double longitude) {
  double a = PointAt(ev, body, j);
  double b = PointAt(ev, body, j + step);
  SortPairDouble(a, b);
  UnwrapLongitudePair(a, b);
  return LongitudeBetweenUnwrapped(longitude, a, b);
}

// The chart record as it was, put back on every way out.
class KeptChart {
public:
  explicit KeptChart(TAstroEvent& ev) : ev_(ev), kept_(std::make_unique<TEphem>(ev.Chart)) {}
  ~KeptChart() { ev_.Chart = *kept_; }
  KeptChart(const KeptChart&) = delete;
  KeptChart& operator=(const KeptChart&) = delete;

private:
  TAstroEvent& ev_;
  std::unique_ptr<TEphem> kept_;
};

}  // namespace

double FindPassageDate(TAstroEvent& ev, int body, double startJd, double longitude) {
  // A point that does not move in this chart never passes anything.
  if (body < 0 || body >= PointCount || ev.Chart.Points[body].Speed == 0) return 0.0;
  KeptChart kept(ev);
  longitude = Mod360(longitude);
  const double lastDay = startJd + PassageSearchYears * 365.25;
  double j = startJd;
  while (!PassesWithin(ev, body, j, 1.0, longitude)) {
    j += 1.0;
    if (j > lastDay) return 0.0;
  }
  // j is the start of the day found; its hours next.
  for (int hour = 0; hour < 24; ++hour) {
    if (PassesWithin(ev, body, j, 1.0 / 24, longitude)) break;
    if (hour < 23) j += 1.0 / 24;
  }
  return j;
}

void AspectSpanDates(TAstroEvent& ev, int /*aspectType*/, int body1, int body2, int secondChartBody, double jd,
                     double& firstDay, double& lastDay) {
  if (body1 < 0 || body2 < 0 || body1 > 25 || body2 > 25) return;
  KeptChart kept(ev);
  TOrbes& orbs = Orbes();
  orbs.Event = &ev;

  auto computeAt = [&](int body, double day) {
    ev.Chart.Date.SetJjulien(day);
    if (body < 10 || (body >= 18 && body <= 22))
      ev.ComputeBody(body);
    else
      ev.ComputeNodesAndBlackMoon();
  };
  auto holdsAt = [&](double day) {
    double l1, d1, l2, d2;
    if (secondChartBody == 1) {
      l1 = ev.GetLongitude2(body1);
      d1 = ev.GetDeclination2(body1);
    } else {
      computeAt(body1, day);
      l1 = ev.GetLongitude(body1);
      d1 = ev.GetDeclination(body1);
    }
    if (secondChartBody == 2) {
      l2 = ev.GetLongitude2(body2);
      d2 = ev.GetDeclination2(body2);
    } else {
      // The angles and the Part of Fortune stay where the chart has them.
      if (body2 < 15 || body2 > 17) computeAt(body2, day);
      l2 = ev.GetLongitude(body2);
      d2 = ev.GetDeclination(body2);
    }
    orbs.FindAspectsFromCoordinates(body1, body2, d1, d2, l2, l1);
    return orbs.FoundCount > 0;
  };

  const double limit = AspectSpanYears * 365.25;
  if (!holdsAt(jd)) {
    lastDay = jd - 1.0;
    firstDay = jd + 1.0;
    return;
  }
  double j = jd + 1.0;
  while (j - jd <= limit && holdsAt(j)) j += 1.0;
  lastDay = j - 1.0;
  j = jd - 1.0;
  while (jd - j <= limit && holdsAt(j)) j -= 1.0;
  firstDay = j + 1.0;
}
