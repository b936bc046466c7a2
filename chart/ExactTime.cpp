/*
 * Finds moments by trial and correction on a live chart object. FindExactTime places a pair of
 * points at a trial day, measures how far it is from the wanted angle and turns that error into
 * new trial days. MoonIngressSearch first brackets the Moon's crossing of a sign boundary, then
 * hands the end of the bracket to FindExactTime. The moving body's stored speed must be current
 * before a search, because it sets the step lengths.
 */
#include "chart/ExactTime.h"

#include <cmath>
#include <utility>

#include "chart/AspectTypes.h"
#include "chart/ChartStrengths.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"
#include "foundation/Day1900.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

namespace {

constexpr double kSunMeanMotion = 0.985647359976348;
constexpr double kLastSearchableDay = 3693734.5;
// 0.2 second: a found ingress is placed just past the boundary.
constexpr double kPastBoundary = 2.3148148148148148e-06;

// Holds VariantType at 0 during the search and restores it on every return path.
struct VariantScope {
  TEphem &e;
  int32_t kept;
  explicit VariantScope(TEphem &ephem) : e(ephem), kept(ephem.VariantType) { e.VariantType = 0; }
  ~VariantScope() { e.VariantType = kept; }
};

// Position of a point at a trial day under the search's position model.
double PositionAt(TAstroEvent &chart, int mode, int point, double day)
{
  if (mode == 3) return DirectedLongitude(chart, point, day, 1.0);
  if (mode == 4) return DirectedLongitude(chart, point, day, kSunMeanMotion);
  chart.Chart.Date.SetJjulien(day);
  chart.Work.EphemerisDay = day - Day1900Epoch;
  ComputeChartPoint(chart, point);
  return chart.GetLongitude(point);
}

double PointSpeed(const TAstroEvent &chart, int point)
{
  // An index outside the table, such as the 31 that MoonIngressSearch passes, counts as
  // motionless.
  return point >= 0 && point < PointCount ? chart.Chart.Points[point].Speed : 0.0;
}

}  // namespace

// The sign gives the direction, so points 10 and 11 run backwards. FindExactTime compares absolute
// values to pick the faster body.
double MeanDailyMotion(int point)
{
  switch (point) {
    case 0: case 2: case 3: case 16: case 17: return kSunMeanMotion;
    case 1: return 13.176396477546886;
    case 4: return 0.5240328359027778;
    // Not Jupiter's mean motion (0.0831): the value the searches have always stepped with.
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

void ComputeChartPoint(TAstroEvent &chart, int point)
{
  chart.ComputeSun();
  auto &p = chart.Chart.Points;
  if ((point >= 10 && point <= 14) || (point >= 23 && point <= 25)) {
    chart.ComputeNodesAndBlackMoon();
  } else if (point == 1) {
    chart.ComputeMoon();
  } else if (point == 16 || point == 17) {
    const double x = point == 16 ? chart.AscendantFromRamc() : chart.MidheavenFromRamc();
    p[point].Longitude = x;
    double ra = 0, dec = 0;
    // The angles use the latitude just computed for point 0, so the Sun must come first; the
    // divisions turn degrees into radians.
    chart.EclipticToEquatorial(ra, dec, p[0].Latitude / 57.29577951308232, x / 57.29577951308232);
    p[point].RightAscension = ra;
    p[point].Declination = dec;
    p[point].Latitude = p[0].Latitude;
  } else if (point >= 0 && point < PointCount) {
    chart.ComputeBody(point);
  }
}

// Each of up to 16 rounds derives three step lengths from the current error, tries each backwards
// and forwards, and moves *jd to the trial with the smallest remaining distance. jd must not be
// null; outPos1 and outPos2 may be.
double FindExactTime(TAstroEvent &chart, int mode, bool fixedTarget, int body1, int body2, double *outPos1,
                     double *outPos2, double *jd, int aspectType, double pos1Before, double pos2Before,
                     double pos1After, double pos2After, double targetLongitude)
{
  VariantScope variant(chart.Chart);
  const double target = FloatMod(targetLongitude, 360.0);
  if (body1 < 0 || body1 >= PointCount || (body1 >= 15 && body1 <= 17) || body1 >= 26 ||
      PointSpeed(chart, body1) == 0)
    return 0.0;
  // The position models of primary directions and symbolic points live above the chart.
  if (mode == 2 || mode == 5) return 0.0;

  // The search moves the faster body; separations stay measured in the caller's order.
  bool exchanged = false;
  if (!fixedTarget && PointSpeed(chart, body2) != 0 &&
      std::fabs(MeanDailyMotion(body1)) < std::fabs(MeanDailyMotion(body2))) {
    std::swap(body1, body2);
    exchanged = true;
  }
  const double angle = AspectAngle(aspectType);
  const double s0 = mode == 3 ? 1.0 : mode == 4 ? kSunMeanMotion : PointSpeed(chart, body1);
  // A target held still takes its place from targetLongitude, so callers must supply it for body2
  // 15 to 17 or a motionless body2 even when fixedTarget is false.
  const bool targetFixed =
      fixedTarget || body2 == 15 || body2 == 16 || body2 == 17 || PointSpeed(chart, body2) == 0;

  double p1 = 0, p2 = 0;
  auto evaluate = [&](double day) {
    p1 = PositionAt(chart, mode, body1, day);
    p2 = targetFixed ? target : PositionAt(chart, mode, body2, day);
    // If the caller gives Sun then Moon and they are swapped, p2 is the Sun: Sun 100, Moon 10 and
    // angle 90 still give 100 - 10 - 90 = 0.
    double d = exchanged ? p2 - p1 - angle : p1 - p2 - angle;
    d = FloatMod(d, 360.0);
    // Just short of the aspect the remainder is near 360, so 359.8 becomes 0.2. This loses the
    // direction, hence the trials both ways.
    if (d > 355) d = 360 - d;
    return d;
  };
  auto finish = [&]() {
    chart.Chart.Date.SetJjulien(*jd);
    double a = p1, b = p2;
    if (exchanged) std::swap(a, b);
    if (outPos1) *outPos1 = a;
    if (outPos2) *outPos2 = b;
    return *jd;
  };

  struct Slot {
    bool tried = false;
    double day = 0, distance = 0, step = 0;
  };
  Slot trials[6];
  for (int iteration = 0; iteration < 16; ++iteration) {
    const double j0 = *jd;
    double d = evaluate(*jd);
    if (std::fabs(d) < 1e-7) return finish();
    if (d > 300) d = 360 - d;
    // Snapshots going from 10 and 20 to 23 and 21 give 2 - (-10) = 12 degrees gained; four zeros
    // give 0 and fall back on the speed below.
    double rate = (pos1After - pos2After) - (pos1Before - pos2Before);
    if (rate == 0 || mode == 3 || mode == 4)
      rate = mode == 3 ? 1.0 : mode == 4 ? kSunMeanMotion : PointSpeed(chart, body1);
    const double v1 = PointSpeed(chart, body1), v2 = PointSpeed(chart, body2);
    double s1 = d / rate;
    const double s2 = d / s0;
    double s3 = 1.0;
    if (mode == 3)
      s3 = d;
    else if (mode == 4)
      s3 = d / kSunMeanMotion;
    else if (v1 != 0)
      s3 = fixedTarget ? d / v1 : d / (v1 - v2);
    if (fixedTarget && ((body1 == 10 && body2 == 11) || (body1 == 11 && body2 == 10))) return 0.0;
    // The rate is one degree per year here, so 2 degrees become 2 years, about 730.5 days.
    if (mode == 3) s1 *= TropicalYearLength(*jd);

    const double steps[3] = {s1, s2, s3};
    for (int k = 0; k < 3; ++k) {
      const double s = steps[k];
      // Equal speeds make s3 infinite, and the negated test drops that as well as a NaN.
      if (k > 0 && !(s < 10000)) continue;
      if (j0 - s > kLastSearchableDay) continue;
      for (int sign = 0; sign < 2; ++sign) {
        const double step = sign == 0 ? -s : s;
        Slot &slot = trials[2 * k + sign];
        slot.tried = true;
        slot.day = j0 + step;
        slot.distance = evaluate(slot.day);
        slot.step = step;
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
    chart.Chart.Date.SetJjulien(*jd);
    if (std::fabs(trials[chosen].step) < 1e-7) break;
  }
  // p1 and p2 still hold the last trial's positions, which need not be the chosen one's, and
  // finish reports them.
  evaluate(*jd);
  return finish();
}

bool MoonIngressSearch(TAstroEvent &chart, int sign, double start)
{
  if (sign < 1) sign = 12;
  if (sign > 12) sign = 1;
  TTrueDate &date = chart.Chart.Date;
  date.SetJjulien(start);
  chart.Chart.EventsYear = static_cast<int16_t>(JulDayYear(date.Jjulien()));
  // Put back by hand at the end, so the failure path in the loop must leave with break, not
  // return.
  const int32_t keptZodiac = Vars.ZodUsedRSRL;
  Vars.ZodUsedRSRL = 0;
  const double keptRef = chart.Chart.RefMoonLongitude, keptRef2 = chart.Second.RefMoonLongitude;
  chart.Chart.RefMoonLongitude = (sign - 1) * 30.0 + 1e-6;
  chart.ComputeMoon();

  const double boundary = (sign - 1) * 30.0 + 1e-5;
  bool found = false;
  for (int i = 1; i <= 60 && !found; ++i) {
    double previous = chart.GetLongitude(1);
    // Steps add up from the last date: 0.5, 1, 1.5 and 2 days reach day 5 after four rounds.
    date.SetJjulien(date.Jjulien() + i / 2.0);
    chart.ComputeMoon();
    const double next = chart.GetLongitude(1);
    // Passing 360 would reverse the bracket: 350 to 5 becomes -10 to 5, which contains the Aries
    // boundary 1e-5.
    if (next < previous) previous -= 360.0;
    if (!ValueInRange(boundary, previous, next)) continue;
    double day = date.Jjulien() + 1e-5;
    date.SetJjulien(day);
    double moon = 0, aim = 0;
    const double exact = FindExactTime(chart, 0, true, 1, 31, &moon, &aim, &day, 1, 0, 0, 0, 0, boundary);
    if (exact == 0.0) break;
    chart.Chart.EventsYear = static_cast<int16_t>(JulDayYear(exact));
    date.SetJjulien(exact + kPastBoundary);
    date.SetTrueJulDay(date.Jjulien() - ZoneOffsetAt(date, date.Jjulien()));
    chart.Compute();
    found = true;
  }
  // Runs whether or not an ingress was found, so callers must check the result before relying on
  // the label.
  chart.Chart.Label = QStringLiteral(" ") + FormatResText(QStringLiteral("IngresLune"), ZodiacSignName(sign));
  chart.SetChartKind(196);
  chart.Chart.IsDerived = true;
  Vars.ZodUsedRSRL = keptZodiac;
  chart.Chart.RefMoonLongitude = keptRef;
  chart.Second.RefMoonLongitude = keptRef2;
  return found;
}

int NatalYear(TAstroEvent &chart) { return chart.Second.Date.Year(); }
