#include "chart/TimeSearches.h"

#include "chart/AspectTypes.h"
#include "chart/DerivedChartService.h"
#include "chart/ChartStrengths.h"
#include "chart/YearLengths.h"
#include "chart/IndianChart.h"
#include "chart/SymbolicPoints.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/EphemerisRange.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

constexpr double kSunMean = 0.985647359976348;
// A body that never reaches its target (a point that does not move) ends the
// search after this many days instead of walking on for ever.
constexpr double kLongestWalk = 400 * 365.25;

void SetChartDay(TAstroEvent& ev, double jd) { ev.Chart.Date.SetJjulien(jd); }
double ChartDay(const TAstroEvent& ev) { return ev.Chart.Date.Jjulien(); }

// Position of a point at a day under a position model.
double PositionAt(TAstroEvent& ev, int mode, int point, double jd) {
  switch (mode) {
    case 2:
      SetChartDay(ev, jd);
      ev.Chart.EventsYear = static_cast<int16_t>(RevJulYear(jd));
      RunPrimaryDirections(ev, point);
      return ev.GetLongitude(point);
    case 3:
      return DirectedLongitude(ev, point, jd, 1.0);
    case 4:
      // Naibod: the Sun's mean motion of 0.9856 degrees a year, that is 1 / 0.9856 years a degree.
      return DirectedLongitude(ev, point, jd, 1.0 / kSunMean);
    case 5:
      return FloatMod(SymbolicPointArc(ev, TransitChartKind, jd) + ev.Second.Points[point].Longitude, 360.0);
    default:
      SetChartDay(ev, jd);
      // Callers recompute the chart at the result: the search reads the longitude and
      // speed of its points alone.
      ComputeSearchPoint(ev, point);
      return ev.GetLongitude(point);
  }
}

// Distance of P1 from the aspect with P2, in the caller's order, folded so that
// both sides of exactness come out small.
double FoldedAspectDistance(double p1, double p2, double angle, bool exchanged) {
  double d = exchanged ? p2 - p1 - angle : p1 - p2 - angle;
  d = std::fmod(d, 360.0);
  if (d < 0) d += 360.0;
  if (d > 355) d = 360.0 - d;
  return d;
}

struct TrialSlot {
  bool tried = false;
  double day = 0, distance = 0, step = 0;
};

}  // namespace

double MeanDailyMotion(int body) {
  switch (body) {
    case 0: case 2: case 3: case 16: case 17: return kSunMean;
    case 1: return 13.176396477546886;
    case 4: return 0.5240328359027778;
    case 5: return 0.06364666666666667;
    case 6: return 0.033459444444444444;
    case 7: return 0.011730555555555555;
    case 8: return 0.005981666666666666;
    case 9: return 0.003966302951177289;
    case 10: case 11: return -0.05295376276218724;
    case 12: case 13: case 14: case 23: case 24: case 25: return 0.10466666666666667;
    default: return -1.0;
  }
}

bool LongitudeBetweenUnwrapped(double t, double a, double b) {
  if (a > b) std::swap(a, b);
  return (a <= t && t <= b) || (a <= t + 360.0 && t + 360.0 <= b);
}

void UnwrapLongitudePair(double& a, double& b) {
  if (std::fabs(b - a) > 330) {
    if (a < b)
      a += 360.0;
    else
      b += 360.0;
  }
}

void ComputeChartPoint(TAstroEvent& ev, int point) {
  ev.ComputeSun();
  if ((point >= 10 && point <= 14) || (point >= 23 && point <= 25)) {
    ev.ComputeNodesAndBlackMoon();
    return;
  }
  if (point == 1) {
    ev.ComputeMoon();
    return;
  }
  auto& p = ev.Chart.Points;
  if (point == 16 || point == 17) {
    p[point].Longitude = point == 16 ? ev.AscendantFromRamc() : ev.MidheavenFromRamc();
    ev.EclipticToEquatorial(p[point].RightAscension, p[point].Declination, p[0].Latitude / kRad,
                            p[point].Longitude / kRad);
    return;
  }
  ev.ComputeBody(point);
}

bool IsOwnEphemerisBody(int point) {
  // The return searches' switch: the Sun and Moon steps then store derived longitudes.
  const bool returnSearch = Vars.BOOLarray[3];
  return (point >= 2 && point <= 9) || (point >= 18 && point <= 22) || ((point == 0 || point == 1) && !returnSearch);
}

void ComputeSearchPoint(TAstroEvent& ev, int point) {
  if (!IsOwnEphemerisBody(point)) {
    ComputeChartPoint(ev, point);
    return;
  }
  // One ephemeris call (the chart's full computation of a point asks for its equatorial
  // and heliocentric places too); the point's other coordinates stay as they were.
  TPointEntry& e = ev.Chart.Points[point];
  const double et = ev.EphemerisTime();
  const int32_t flags = SweCalcFlags();
  // A search often asks again for the moment it has just computed: an entry that still
  // holds the result of that moment is not computed twice.
  struct TLast {
    double et = 0, longitude = 0, speed = 0;
    int32_t flags = 0;
  };
  thread_local std::array<TLast, PointCount> last{};
  TLast& l = last[point];
  if (e.Computed && l.et == et && l.flags == flags && e.RawLongitude == l.longitude && e.Longitude == l.longitude &&
      e.Speed == l.speed)
    return;
  bool ok = false;
  const double x = et <= EphemerisFilesSpan().LastEt ? CalcBodyLongitude(int16_t(SweBodyNumber(point)), flags, et, &ok) : 0.0;
  e.Computed = ok;
  if (!ok) return;
  e.RawLongitude = x;
  e.Longitude = x;
  e.Speed = LastLongitudeSpeed();
  l = {et, x, e.Speed, flags};
}

double PositionUnderModel(TAstroEvent& ev, int mode, int point, double jd) { return PositionAt(ev, mode, point, jd); }

double FindExactTime(TAstroEvent& ev, int mode, bool fixedTarget, int body1, int body2, double* outPos1,
                     double* outPos2, double* jd, int aspectType, double pos1Before, double pos2Before,
                     double pos1After, double pos2After, double targetLongitude) {
  TVariantScope plain(ev, 0);
  targetLongitude = FloatMod(targetLongitude, 360.0);
  double dummy1 = 0, dummy2 = 0;
  if (!outPos1) outPos1 = &dummy1;
  if (!outPos2) outPos2 = &dummy2;
  auto speed = [&](int p) { return p >= 0 && p < PointCount ? ev.Chart.Points[p].Speed : 0.0; };
  if (!jd) return 0.0;
  if ((body1 >= 15 && body1 <= 17) || (body1 >= 26 && body1 <= 43) || body1 < 0 || body1 >= PointCount ||
      speed(body1) == 0)
    return 0.0;

  // The faster body is the one moved; distances keep the caller's order.
  int moved = body1, other = body2;
  bool exchanged = false;
  if (!fixedTarget && speed(body2) != 0 && std::fabs(MeanDailyMotion(body1)) < std::fabs(MeanDailyMotion(body2))) {
    std::swap(moved, other);
    exchanged = true;
  }
  auto finish = [&](double result) {
    if (exchanged) std::swap(*outPos1, *outPos2);
    return result;
  };
  const double angle = AspectAngle(aspectType);
  double s0;
  if (mode == 2) {
    s0 = pos1After - pos1Before;
    if (s0 == 0) s0 = 1.0;
  } else if (mode == 3 || mode == 5) {
    s0 = 1.0;
  } else if (mode == 4) {
    s0 = kSunMean;
  } else {
    s0 = speed(moved);
  }
  const bool fixed = fixedTarget || (other >= 15 && other <= 17) || speed(other) == 0;
  auto targetAt = [&](double day) { return fixed ? targetLongitude : PositionAt(ev, mode, other, day); };
  auto separationAt = [&](double day, double& p1, double& p2) {
    p1 = PositionAt(ev, mode, moved, day);
    p2 = targetAt(day);
    return FoldedAspectDistance(p1, p2, angle, exchanged);
  };

  const double start = *jd;
  TrialSlot trials[6];
  const int rounds = mode == 2 ? 51 : 16;
  for (int round = 0; round < rounds; ++round) {
    double j0 = ChartDay(ev);
    double d = separationAt(*jd, *outPos1, *outPos2);
    if (std::fabs(d) < 1e-7) {
      SetChartDay(ev, *jd);
      return finish(*jd);
    }
    if (d > 300) d = 360.0 - d;
    double r = (pos1After - pos2After) - (pos1Before - pos2Before);
    if (r == 0 || mode == 3 || mode == 4) {
      if (mode == 2 || mode == 3)
        r = 1.0;
      else if (mode == 4)
        r = kSunMean;
      else if (mode == 5)
        r = SymbolicPointDailyRate(ev, TransitChartKind, *jd);
      else
        r = speed(moved);
    }
    double s1 = d / r, s2 = d / s0, s3;
    if (mode == 3) {
      s3 = d;
    } else if (mode == 4) {
      s3 = d / kSunMean;
    } else {
      const double v1 = speed(moved);
      s3 = v1 != 0 ? (fixedTarget ? d / v1 : d / (v1 - speed(other))) : 1.0;
    }
    if (mode == 2) {
      // Directions move about a degree a year: find the year of the crossing from
      // 1 January onwards, then walk to it by ever smaller steps.
      s1 = 1.0;
      s3 = 1.0;
      auto signedSeparation = [&](double day) {
        const double p1 = PositionAt(ev, mode, moved, day), p2 = targetAt(day);
        double x = exchanged ? p2 - p1 - angle : p1 - p2 - angle;
        if (x < -300) x += 360.0;
        if (x > 360) x -= 360.0;
        return x;
      };
      *jd = JulDayOf(1, 1, RevJulYear(*jd)) - 365.0;
      double x = signedSeparation(*jd);
      int moves = 0;
      while (x < 0) {
        if (++moves > 7) return finish(0.0);
        *jd = JulDayOf(1, 1, RevJulYear(*jd + 366.0));
        x = signedSeparation(*jd);
      }
      for (double step : {1.0, 1.0 / 24, 1.0 / 720, 1.0 / 1400, 1.0 / 2880, 1.0 / 5760}) {
        while (x > 0) {
          *jd -= step;
          if (std::fabs(*jd - start) > 300) return finish(0.0);
          x = signedSeparation(*jd);
        }
        while (x < 0) {
          *jd += step;
          if (std::fabs(*jd - start) > 300) return finish(0.0);
          x = signedSeparation(*jd);
        }
      }
      if (fixedTarget && ((body1 == 10 && body2 == 11) || (body1 == 11 && body2 == 10))) return finish(0.0);
      // The walk has found the crossing within its last step (15 seconds of a direction):
      // the trial steps below, made for the other models, could only move away from it.
      separationAt(*jd, *outPos1, *outPos2);
      SetChartDay(ev, *jd);
      return finish(*jd);
    }
    if (fixedTarget && ((body1 == 10 && body2 == 11) || (body1 == 11 && body2 == 10))) return finish(0.0);
    // The directions' rates are in degrees a year: their steps are years of days.
    if (mode == 3 || mode == 4 || mode == 5) s1 *= TropicalYearLength(*jd);
    if (mode == 5) s1 = d / SymbolicPointDailyRate(ev, TransitChartKind, *jd);

    const double steps[3] = {s1, s2, s3};
    for (int k = 0; k < 3; ++k) {
      const double s = steps[k];
      if (k > 0 && !(s < 10000)) continue;
      if (j0 - s > EndEphemerisRangeJulDay()) continue;
      for (int side = 0; side < 2; ++side) {
        const double signedStep = side == 0 ? -s : s;
        TrialSlot& slot = trials[2 * k + side];
        double p1 = 0, p2 = 0;
        slot.tried = true;
        slot.day = j0 + signedStep;
        slot.step = signedStep;
        slot.distance = separationAt(slot.day, p1, p2);
      }
    }
    double best = 100.0;
    int chosen = 0;
    for (int i = 0; i < 6; ++i)
      if (trials[i].tried && std::fabs(trials[i].distance) < best) {
        best = std::fabs(trials[i].distance);
        chosen = i;
      }
    *jd = trials[chosen].day;
    SetChartDay(ev, *jd);
    const double taken = trials[chosen].step;
    if (std::fabs(taken) < 1e-7 || (mode == 2 && taken < 5e-7)) break;
  }
  SetChartDay(ev, *jd);
  return finish(*jd);
}

void FindPlanetaryReturns(TAstroEvent& ev, int mode, double startJd, double targetLongitude, int body) {
  SetChartDay(ev, startJd);
  ev.ReturnDates.assign(100, 0.0);
  ev.ReturnCount = 0;
  double w = startJd;
  auto position = [&](double day) {
    if (mode == 3 || mode == 4) return DirectedLongitude(ev, body, day, mode == 3 ? 1.0 : 1.0 / kSunMean);
    SetChartDay(ev, day);
    ComputeChartPoint(ev, body);
    return ev.GetLongitude(body);
  };
  while (ChartDay(ev) < w + 365.25 && ev.ReturnCount < 100) {
    double p0 = position(ChartDay(ev));
    bool hit = false;
    const double walkStart = ChartDay(ev);
    while (!hit) {
      const double day = ChartDay(ev) + 1.0;
      double p1 = position(day);
      SetChartDay(ev, day);
      double a = p0, b = p1;
      UnwrapLongitudePair(a, b);
      hit = LongitudeBetweenUnwrapped(targetLongitude, a, b);
      if (!hit) {
        p0 = p1;
        if (day - walkStart > kLongestWalk) break;
      }
    }
    if (!hit) break;
    if (w != startJd && ChartDay(ev) > w + 365.25) break;
    double found = ChartDay(ev) - 1.0;
    SetChartDay(ev, found);
    double pos1 = 0, pos2 = 0;
    const double result = FindExactTime(ev, 0, false, body, 31, &pos1, &pos2, &found, 1, 0, 0, 0, 0, targetLongitude);
    if (result == 0.0) break;
    ev.ReturnDates[ev.ReturnCount++] = result;
    if (ev.ReturnCount == 1) w = result;
    SetChartDay(ev, result + 1.0);
  }
  if (ev.Chart.Kind != 180) {
    ev.SetChartKind(180);
    ev.Chart.Label = QStringLiteral(" %1 / %2 /").arg(GetResTextNum(8652), PlanetName(body));
    ev.Work.AspectRefresh = -1;
  }
}
