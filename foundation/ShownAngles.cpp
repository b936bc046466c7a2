#include "foundation/ShownAngles.h"

#include "foundation/JulianDate.h"

#include <cmath>
#include <cstdint>

TAngleParts SplitAngle(double x, TShownTo shown, int turn) {
  if (!std::isfinite(x)) x = 0;
  double v = turn > 0 ? FloatMod(x, double(turn)) : x;
  const bool negative = v < 0;
  v = std::fabs(v);
  const int64_t unit = shown == TShownTo::Second ? 3600 : shown == TShownTo::Minute ? 60 : 1;
  // A hair above the cut keeps a whole degree computed as 11.9999999999 at 12.
  int64_t n = shown == TShownTo::Degree ? int64_t(std::floor(v + 1e-9)) : RoundHalfEven(v * double(unit));
  if (turn > 0 && n >= turn * unit) n -= turn * unit;
  TAngleParts p;
  p.Negative = negative && n != 0;
  p.Degrees = int(n / unit);
  const int64_t rest = n % unit;
  p.Minutes = int(unit == 3600 ? rest / 60 : rest);
  p.Seconds = int(unit == 3600 ? rest % 60 : 0);
  return p;
}

TAngleParts SplitLongitude(double longitude, TShownTo shown) {
  TAngleParts p = SplitAngle(longitude, shown, 360);
  p.Sign = p.Degrees / 30 + 1;
  p.Degrees %= 30;
  return p;
}

QString DeclinationMinuteText(double x) {
  const TAngleParts a = SplitAngle(x, TShownTo::Minute);
  return QString::asprintf("%.2d\u00B0 %s %.2d\u2019", a.Degrees, a.Negative ? "S" : "N", a.Minutes);
}

QString AngleMinuteText(double x) {
  const TAngleParts a = SplitAngle(x, TShownTo::Minute);
  return QString::asprintf("%.2d\u00B0 %.2d\u2019", a.Degrees, a.Minutes);
}

QString AngleSecondText(double x) {
  const TAngleParts a = SplitAngle(x, TShownTo::Second);
  return QString::asprintf("%.2d\u00B0 %.2d\u2019 %.2d\u201D", a.Degrees, a.Minutes, a.Seconds);
}
