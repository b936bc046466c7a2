#include "calculators/DirectedPoints.h"

#include "foundation/AngleArithmetic.h"

namespace {
}  // namespace

void StoreDegreeEquatorial(TAstroEvent& ev, int point) {
  TPointEntry& e = ev.Chart.Points[point];
  // The degree itself, as the chart's own equatorial helper takes it: with the Sun's
  // latitude, that is on the ecliptic.
  ev.EclipticToEquatorial(e.RightAscension, e.Declination, ev.Chart.Points[0].Latitude / kRad, e.Longitude / kRad);
}

void TurnChartPoint(TAstroEvent& ev, int point, double arc) {
  TPointEntry& e = ev.Chart.Points[point];
  e.Longitude = Mod360(e.Longitude + arc);
  e.HelioLongitude = Mod360(e.HelioLongitude + arc);
  StoreDegreeEquatorial(ev, point);
}
