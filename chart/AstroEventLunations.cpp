// The prenatal lunations: the exact new moon and full moon before the chart's moment
// (points 28 and 29), refined from the mean-lunation series by Newton steps on the
// Sun-Moon elongation. Day numbers count from 1900 January 0.5 (JD - 2415020); a
// refined day number is Universal Time, the ephemeris being asked at UT + delta T.
#include <cmath>

#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Day1900.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/StringUtils.h"

namespace {

double EtOfDayNumber(double t) { return t + Day1900Epoch + GetDeltaT(t + Day1900Epoch); }

// The Sun and the Moon at day number t, for one Newton step; the chart's Moon (keeping
// its list code) and date stand at that moment while the step runs.
void SunAndMoonAt(TAstroEvent &ev, double t, const TPointEntry &keptMoon, TPointEntry &sun, TPointEntry &moon)
{
  const double et = EtOfDayNumber(t);
  // A step reads the longitudes and speeds alone: no equatorial or heliocentric place.
  CalcBodyEcliptic(0, et, sun);
  CalcBodyEcliptic(1, et, moon);
  moon.ListCode = keptMoon.ListCode;
  ev.Chart.Points[1] = moon;
  ev.Chart.Date.SetJjulien(et);
}

}  // namespace

void TAstroEvent::RefinePhaseTime(double theta, double &t, double &moonLongitude)
{
  const TPointEntry keptMoon = Chart.Points[1];
  for (int k = 0; k < 8; ++k) {
    TPointEntry sun, moon;
    SunAndMoonAt(*this, t, keptMoon, sun, moon);
    moonLongitude = moon.RawLongitude;
    // The difference is folded so that the step aims at the nearest phase of that kind.
    double d = Mod360(sun.RawLongitude - moon.RawLongitude - theta);
    if (d > 270) d -= 360;
    if (d > 170) d -= 180;
    if (d > 80) d -= 90;
    // The sum of the two speeds is a steady divisor; eight steps converge to well under a second.
    t += d / (sun.Speed + moon.Speed);
  }
  Chart.Points[1] = keptMoon;
}

void TAstroEvent::RefineNewMoon(double &t)
{
  const double keptDay = Chart.Date.Jjulien();
  const TPointEntry keptMoon = Chart.Points[1];
  for (int k = 0; k < 8; ++k) {
    TPointEntry sun, moon;
    SunAndMoonAt(*this, t, keptMoon, sun, moon);
    // Folded to -180..180: a raw difference near 360 would send the step to the
    // neighbouring lunation instead of the new moon at hand.
    double d = Mod360(sun.RawLongitude - moon.RawLongitude);
    if (d > 180) d -= 360;
    t += d / (sun.Speed + moon.Speed);
  }
  Chart.Points[1] = keptMoon;
  Chart.Date.SetJjulien(keptDay);
}

void TAstroEvent::PrecedingLunations(TPointEntry &n, TPointEntry &f, double x)
{
  double nm = 0, fm = 0;
  LastNewAndFullMoon(nm, fm, x);
  double moon = 0;
  RefinePhaseTime(0, nm, moon);
  CalcBody(0, EtOfDayNumber(nm), n);
  n.Longitude = n.RawLongitude;
  RefinePhaseTime(180, fm, moon);
  CalcBody(0, EtOfDayNumber(fm), f);
  f.RawLongitude = moon;
  f.Longitude = moon;
}

void TAstroEvent::ComputePrenatalLunations()
{
  TTrueDate &date = Chart.Date;
  const double saved = date.Jjulien();
  date.SetJjulien(ChartLocalJulDay(date));
  const double dayNumber =
      DateTimeToDay1900(date.Day(), date.Month(), date.Year(), date.Hour(), date.Minutes(), date.Seconds() + DeltaTSeconds());
  Work.EphemerisDay = dayNumber;
  auto &p = Chart.Points;
  PrecedingLunations(p[28], p[29], dayNumber);
  Chart.Names[Tp_sideral] = HoursToHmsText24(Chart.SiderealTime);
  // The two points are fixed degrees of the chart: no motion of their own, and the
  // equatorial coordinates of their own longitude (the full moon's entry was filled
  // from the Sun, which stands opposite).
  for (int k : {28, 29}) {
    p[k].Speed = 0;
    SetPointEquatorial(k, p[k].Longitude);
  }
  p[0].LunationLongitude = p[28].Longitude;
  p[1].LunationLongitude = p[29].Longitude;
  date.SetJjulien(saved);
}
