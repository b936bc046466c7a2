#include "chart/MundanePosition.h"

#include "foundation/AngleArithmetic.h"

#include <array>
#include <cmath>

namespace {

using Vec = std::array<double, 3>;

Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

double MundanePosition(double ramcRad, double latitudeRad, double declination, double rightAscension) {
  // The circle through the horizon's north and south points that holds the point
  // meets the equator at hour angle w: tan w = sin H / (cos H + tan d tan phi).
  const double h = ramcRad - rightAscension / kRad;
  const double w = std::atan2(std::sin(h), std::cos(h) + std::tan(declination / kRad) * std::tan(latitudeRad));
  return Mod360(w * kRad);
}

double LongitudeAtMundanePosition(double ramcRad, double latitudeRad, double obliquityRad, double position) {
  // Equatorial frame: x to the vernal point, z to the north pole.
  const double w = position / kRad;
  const Vec north = {-std::sin(latitudeRad) * std::cos(ramcRad), -std::sin(latitudeRad) * std::sin(ramcRad),
                     std::cos(latitudeRad)};
  const Vec onEquator = {std::cos(ramcRad - w), std::sin(ramcRad - w), 0.0};
  const Vec circlePole = Cross(north, onEquator);
  const Vec eclipticPole = {0.0, -std::sin(obliquityRad), std::cos(obliquityRad)};
  Vec d = Cross(circlePole, eclipticPole);
  // Of the two crossings, the one on the half of the circle that holds the equator point.
  if (Dot(d, onEquator) - Dot(d, north) * Dot(north, onEquator) < 0) d = {-d[0], -d[1], -d[2]};
  const double x = d[0];
  const double y = d[1] * std::cos(obliquityRad) + d[2] * std::sin(obliquityRad);
  return Mod360(std::atan2(y, x) * kRad);
}
