#pragma once
// The small numeric routines every computation and drawing shares: arcs and
// distances on the circle, the sign of a longitude, angle conversions, guarded
// trigonometry, spherical rotation, polar-to-screen conversion and small helpers.
// Longitudes are degrees on [0, 360) unless said otherwise; trigonometric
// arguments are radians. Rounding is half to even.
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <span>

// Degrees in one radian, and radians in one degree.
inline constexpr double kRad = 57.29577951308232;
inline constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

bool ValueInRange(double x, double low, double high);
// Whether x lies on the arc running forward from `from` to `to` (never wider than 180 degrees).
bool LongitudeInArc(double x, double from, double to);
bool LongitudeInArcSorted(double x, double a, double b);
double AngularDistance(double a, double b);
double SignedArcDifference(double a, double b);
double ForwardArc(double a, double b);
// Midpoint; on the shorter arc when MidPointsMinDistance is on.
double MidPointOf(double a, double b);
// x reduced to [0, 360), exactly (a rounding at the edge gives 0, never 360).
double Mod360(double x);
// 1 to 12; a non-finite x (a failed reading) gives 1.
int SignOfLongitude(double x);
// The place of a whole count in a cycle of n (weekdays, signs, lords, periods): in [0, n)
// for a count of either sign, so that a date before an epoch never gives a negative index.
int CycleIndex(long long count, int n);

double DegToRadF(double x);
double DegToRad2(double x);
double RadToDegF(double x);
double TangentOf(double x);
double CotangentOf(double x);
long double CotangentExt(long double x);
double ArcSinOf(double x);
double ArcCosOf(double x);
// Angle of the vector (x, y) in [0, 2 pi).
double ArcTan2Full(double x, double y);
double AngleOfXY(double x, double y);
double AngleOfYX(double y, double x);
// Rotation about the first axis by e: with e the obliquity, ecliptic to equatorial.
void RotateSpherical(double& lon, double& lat, double e);

// Screen geometry, y growing downward.
void PolarToXY(double& x, double& y, double cx, double cy, double angle, double r);
void PolarToXYSingle(float& x, float& y, double cx, double cy, double angle, double r);
void PolarToIntXY2(int& x, int& y, int cx, int cy, double angle, double r);
QPoint PolarToPoint(int cx, int cy, double angle, double r);
void PolarToIntXY(int& x, int& y, int cx, int cy, double angle, double r);
bool RectsOverlap(const QRect& a, const QRect& b);

int MinInt(int a, int b);
int IntMax(int a, int b);
double FloatMin(double a, double b);
double FloatMax(double a, double b);
void SwapBytes(uint8_t& a, uint8_t& b);
void SortPairByte(uint8_t& a, uint8_t& b);
void SortPairInt(int& a, int& b);
void SortPairSingle(float& a, float& b);
void SortPairDouble(double& a, double& b);
void SortPairDouble2(double& a, double& b);
int ReduceByPart(int a, int n);
double ReduceByPartF(double n, double x);
// Stores v in elements 0..n (n + 1 of them, as far as the array reaches); nothing for n < 0.
void FillIntArray(std::span<int32_t> values, int n, int32_t v);
void FillByteArray(std::span<uint8_t> bytes, int n, uint8_t v);
