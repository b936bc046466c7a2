// Placidus semi-arc proportion of a point, carried to the ecliptic degree that holds
// the same proportion after a rotation of the sky; found by iterating on the right
// ascension of that degree.
#include "chart/PrimaryDirectionLongitude.h"

#include <cmath>

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Variables.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
constexpr double kConverged = 1e-10;

// An angle in radians folded into (-pi, pi].
double FoldRadians(double x)
{
  x = std::fmod(x, kTwoPi);
  if (x > kPi) x -= kTwoPi;
  if (x <= -kPi) x += kTwoPi;
  return x;
}

// The ecliptic longitude (radians) of the degree whose right ascension is w.
double LongitudeOfRightAscension(double w, double obliquity)
{
  double l = std::atan(std::tan(w) / std::cos(obliquity));
  if (w > kPi / 2 && w <= 3 * kPi / 2)
    l += kPi;
  else if (w > 3 * kPi / 2)
    l += kTwoPi;
  return l;
}

}  // namespace

double PrimaryDirectionLongitude(TAstroEvent &event, int point, double arc)
{
  TEphem &natal = event.Second;
  if (point < 0 || point >= PointCount) return 0;
  TPointEntry &entry = natal.Points[point];

  const double phi = natal.GeoLatitudeRad;
  if (std::fabs(phi) > kPi / 2) return 0;
  const double ramc = natal.RamcRad;
  const double lambda = entry.Longitude / kRad;
  double beta = 0, delta0 = 0;
  const bool withLatitudes = Vars.UseCelestialLatitudes;
  if (withLatitudes) {
    beta = entry.Latitude / kRad;
    delta0 = entry.Declination / kRad;
    // A point without latitude of its own (an angle, a cusp) is given the Sun's, as the
    // directions read it later; this call still counts it as on the ecliptic.
    if (entry.Latitude == 0) entry.Latitude = natal.Points[0].Latitude;
  }
  const double eps = natal.Obliquity;
  if (!(ramc >= 0 && ramc <= kTwoPi && std::fabs(lambda) <= kTwoPi && std::fabs(beta) <= kPi / 2)) return 0;
  // Without celestial latitudes the point is its ecliptic degree, right ascension included:
  // the body's own right ascension with the degree's declination would be no place in the sky.
  const double alpha = withLatitudes ? entry.RightAscension / kRad
                                     : NormalizeRadians(std::atan2(std::sin(lambda) * std::cos(eps), std::cos(lambda)));

  // Place of the point: its semi-arc and its proportional distance from the meridian.
  const double e = -std::tan(eps) * std::tan(phi);
  double delta = ArcSinOf(std::sin(eps) * std::sin(lambda) * std::cos(beta) + std::cos(eps) * std::sin(beta));
  if (beta == 0 && withLatitudes) delta = delta0;
  const double dsa = NormalizeRadians(ArcCosOf(-std::tan(phi) * std::tan(delta)));
  const double nsa = kPi - dsa;
  const double raic = NormalizeRadians(ramc + kPi);
  // The side of the horizon is the point's own: its hour angle against its diurnal
  // semi-arc. Testing its ecliptic degree against the rising degree put a body with
  // latitude near the horizon on the wrong side, with a proportion beyond its semi-arc.
  const bool below = std::fabs(FoldRadians(alpha - ramc)) > dsa;
  const double k = below ? FoldRadians(alpha - raic) / nsa : FoldRadians(alpha - ramc) / dsa;

  // The right ascension W of the directed degree: the semi-arc of W itself enters the
  // proportion, so W is found by iteration. It runs to convergence: stopping at a step of
  // 0.01 radian left the degree up to 0.15 degree (two months of life) short.
  const double u = NormalizeRadians(arc);
  double w = NormalizeRadians(alpha + u);
  double previous = kPi;
  double result = 0;
  for (int round = 0; round < 100; ++round) {
    const double z = w;
    const double h = ArcCosOf(std::sin(z) * e);
    w = NormalizeRadians(below ? u + raic + k * (kPi - h) : ramc + u + h * k);
    double s = std::fabs(w - z);
    if (!(std::fabs(s - previous) < kPi)) s = z <= w ? std::fabs(w - z - kTwoPi) : std::fabs(w - z + kTwoPi);
    if (s < kConverged) return LongitudeOfRightAscension(w, eps) * kRad;
    result = LongitudeOfRightAscension(w, eps);
    previous = s;
  }
  return result * kRad;
}
