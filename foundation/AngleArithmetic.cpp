#include "foundation/AngleArithmetic.h"

#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegPerRad = 57.295779513082320877;

bool ArcTest(double x, double from, double to, bool sortFirst) {
  if (x >= 360) x -= 360;
  if (from >= 360) from -= 360;
  if (to >= 360) to -= 360;
  if (sortFirst && from > to) std::swap(from, to);
  if (to < from) to += 360;
  if (from > to) std::swap(from, to);
  // A point at exactly 0 Aries needs no rule of its own: on an arc that crosses
  // 0 Aries it is found as 360 below. (Moving the start of the arc by a turn for
  // it, as an older rule did, lost 0 Aries from arcs like 350..10.)
  if (from <= x && x <= to && std::fabs(from - to) <= 180.00000002) return true;
  return from <= x + 360 && x + 360 <= to && std::fabs(from - to) <= 180;
}
}  // namespace

bool ValueInRange(double x, double low, double high) { return low <= x && x <= high; }
bool LongitudeInArc(double x, double from, double to) { return ArcTest(x, from, to, false); }
bool LongitudeInArcSorted(double x, double a, double b) { return ArcTest(x, a, b, true); }

double AngularDistance(double a, double b) {
  const double d = std::fabs(b - a);
  return d >= 180 ? 360 - d : d;
}

double SignedArcDifference(double a, double b) {
  const double d = a - b;
  return std::fabs(d) > 180 ? FloatSign(d) * (std::fabs(d) - 360) : d;
}

double ForwardArc(double a, double b) { return a > b ? a - b : a + 360 - b; }

double MidPointOf(double a, double b) {
  double m = (a + b) / 2;
  if (Vars.MidPointsMinDistance && AngularDistance(m, b) >= 90) m += 180;
  return FloatMod(m, 360);
}

double Mod360(double x) {
  double r = std::fmod(x, 360.0);
  if (r < 0) r += 360.0;
  if (r >= 360.0) r -= 360.0;
  return r;
}

int CycleIndex(long long count, int n) {
  const long long r = count % n;
  return int(r < 0 ? r + n : r);
}

int SignOfLongitude(double x) {
  // A reading that failed (NaN) reads as the first sign rather than as a number that
  // would index a table of signs out of its bounds; callers that can meet one skip it.
  if (!std::isfinite(x)) return 1;
  x = Mod360(x);
  return std::min(int((x + 0.000000000001) / 30) + 1, 12);
}

double DegToRadF(double x) { return x / kDegPerRad; }
double DegToRad2(double x) { return x / 180 * kPi; }
double RadToDegF(double x) { return x * kDegPerRad; }
double TangentOf(double x) { return std::sin(x) / std::cos(x); }
double CotangentOf(double x) { return x == 0 ? 0 : 1 / std::tan(x); }
long double CotangentExt(long double x) { return 1 / std::tan(x); }

double ArcSinOf(double x) {
  if (x >= 1) return kPi / 2;
  if (x <= -1) return -kPi / 2;
  return std::atan(x / std::sqrt(1 - x * x));
}
double ArcCosOf(double x) { return kPi / 2 - ArcSinOf(x); }

double ArcTan2Full(double x, double y) {
  double a;
  if (x == 0)
    a = y >= 0 ? kPi / 2 : -kPi / 2;
  else if (y != 0)
    a = std::atan(y / x);
  else
    a = x >= 0 ? 0 : kPi;
  if (a < 0) a += kPi;
  if (y < 0) a += kPi;
  return a;
}

double AngleOfXY(double x, double y) {
  double a;
  if (x != 0) {
    if (y == 0) {
      a = x > 0 ? 0 : kPi;
    } else {
      a = std::atan(y / x);
      if (x * y > 0 && y < 0) a -= kPi;
      if (x * y < 0 && y > 0) a += kPi;
    }
  } else {
    a = FloatSign(y) * kPi / 2;
  }
  return FloatMod(a, 2 * kPi);
}
double AngleOfYX(double y, double x) { return AngleOfXY(x, y); }

void RotateSpherical(double& lon, double& lat, double e) {
  const double l = lon, b = lat;
  lon = ArcTan2Full(std::cos(l) * std::cos(b), std::sin(l) * std::cos(b) * std::cos(e) - std::sin(b) * std::sin(e));
  lat = ArcSinOf(std::sin(l) * std::cos(b) * std::sin(e) + std::sin(b) * std::cos(e));
}

void PolarToXY(double& x, double& y, double cx, double cy, double angle, double r) {
  x = cx + r * std::cos(angle);
  y = cy - r * std::sin(angle);
}
void PolarToXYSingle(float& x, float& y, double cx, double cy, double angle, double r) {
  x = float(cx + r * std::cos(angle));
  y = float(cy - r * std::sin(angle));
}
void PolarToIntXY2(int& x, int& y, int cx, int cy, double angle, double r) {
  x = int(RoundHalfEven(cx + r * std::cos(angle)));
  y = int(RoundHalfEven(cy - r * std::sin(angle)));
}
QPoint PolarToPoint(int cx, int cy, double angle, double r) {
  int x, y;
  PolarToIntXY2(x, y, cx, cy, angle, r);
  return {x, y};
}
void PolarToIntXY(int& x, int& y, int cx, int cy, double angle, double r) {
  x = int(RoundHalfEven(r * std::cos(angle) + cx));
  y = int(RoundHalfEven(cy - std::sin(angle) * r));
}
bool RectsOverlap(const QRect& a, const QRect& b) { return a.intersects(b); }

int MinInt(int a, int b) { return a < b ? a : b; }
int IntMax(int a, int b) { return a > b ? a : b; }
double FloatMin(double a, double b) { return b >= a ? a : b; }
double FloatMax(double a, double b) { return b > a ? b : a; }
void SwapBytes(uint8_t& a, uint8_t& b) { std::swap(a, b); }
void SortPairByte(uint8_t& a, uint8_t& b) {
  if (a > b) std::swap(a, b);
}
void SortPairInt(int& a, int& b) {
  if (a > b) std::swap(a, b);
}
void SortPairSingle(float& a, float& b) {
  if (a > b) std::swap(a, b);
}
void SortPairDouble(double& a, double& b) {
  if (a > b) std::swap(a, b);
}
void SortPairDouble2(double& a, double& b) { SortPairDouble(a, b); }
int ReduceByPart(int a, int n) { return a - int(RoundHalfEven(double(a) / n)); }
double ReduceByPartF(double n, double x) { return x - x / n; }

void FillIntArray(std::span<int32_t> values, int n, int32_t v) {
  if (n < 0) return;
  std::fill_n(values.begin(), std::min<std::size_t>(std::size_t(n) + 1, values.size()), v);
}
void FillByteArray(std::span<uint8_t> bytes, int n, uint8_t v) {
  if (n < 0) return;
  std::fill_n(bytes.begin(), std::min<std::size_t>(std::size_t(n) + 1, bytes.size()), v);
}
