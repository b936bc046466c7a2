#include "foundation/Day1900.h"

#include <cmath>

namespace {

struct DayNumberCache {
  int month = 0;
  int year = 0;
  double day = 0;
  double result = -10000.0;
  bool valid = false;
} gDayCache;

struct DateCache {
  double dayNumber = 0;
  int month = 12;
  double day = 31.0;
  int year = 1899;
  bool valid = false;
} gDateCache;

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
double SinD(double deg) { return std::sin(deg * kDegToRad); }
double CosD(double deg) { return std::cos(deg * kDegToRad); }

}  // namespace

double DateToDay1900(int month, int year, double day) {
  if (gDayCache.valid && gDayCache.month == month && gDayCache.year == year && gDayCache.day == day)
    return gDayCache.result;
  // Astronomical years: year 0 exists, so no shift of the negative years.
  double y = year;
  double m = month;
  if (month < 3) {
    m += 12;
    y -= 1;
  }
  double b = 0;
  const bool julian = year < 1582 || (year == 1582 && (month < 10 || (month == 10 && day < 15)));
  if (!julian) {
    const long a = long(std::trunc(y / 100));
    b = 2 - a + a / 4;
  }
  const double c = y >= 0 ? std::trunc(365.25 * y) - 694025 : std::trunc(365.25 * y - 0.75) - 694025;
  const double d = std::trunc(30.6001 * (m + 1));
  const double result = b + c + d + day - 0.5;
  gDayCache = {month, year, day, result, true};
  return result;
}

double DateTimeToDay1900(int day, int month, int year, int hour, int minute, double seconds) {
  return DateToDay1900(month, year, day + (hour + minute / 60.0 + seconds / 3600.0) / 24.0);
}

void Day1900ToDate(int& month, double& day, int& year, double dayNumber) {
  if (dayNumber == 0) {
    month = 12;
    day = 31.0;
    year = 1899;
    return;
  }
  if (gDateCache.valid && gDateCache.dayNumber == dayNumber) {
    month = gDateCache.month;
    day = gDateCache.day;
    year = gDateCache.year;
    return;
  }
  // The whole day is taken downward so that the fraction stays in [0, 1) for
  // days before 1900 as well (a truncation would put them in the next day).
  const double d = dayNumber + 0.5;
  double i = std::floor(d);
  double f = d - i;
  if (f == 1) {
    f = 0;
    i += 1;
  }
  if (i > -115860) {
    const double a = std::floor(i / 36524.25 + 0.99835726) + 14;
    i = i + 1 + a - std::floor(a / 4);
  }
  const double b = std::floor(i / 365.25 + 0.802601);
  const double c = i - std::floor(365.25 * b + 0.750001) + 416;
  const double g = std::floor(c / 30.6001);
  double mo = g - 1;
  const double dd = c - std::floor(30.6001 * g) + f;
  double yr = b + 1899;
  if (g > 13.5) mo = g - 13;
  if (mo < 2.5) yr = b + 1900;
  month = int(mo);
  day = dd;
  year = int(yr);
  gDateCache = {dayNumber, month, day, year, true};
}

void SphericalToCartesian(double& x, double& y, double& z, double radius, double latitude, double longitude) {
  x = radius * std::cos(latitude) * std::cos(longitude);
  y = radius * std::cos(latitude) * std::sin(longitude);
  z = radius * std::sin(latitude);
}

void LunationPhaseTimes(double& newMoon, double& fullMoon, double& firstQuarter, double& lastQuarter,
                        double dayNumber) {
  int month = 0, year = 0;
  double day = 0;
  Day1900ToDate(month, day, year, dayNumber);
  const double j0 = DateToDay1900(1, year, 0);
  const double k0 = ((dayNumber - j0) / 365 + (year - 1900)) * 12.3685;
  // The whole lunation number is taken downward, so that before 1900 too the
  // series answers the lunation that began before the day (not the next one).
  const double k = std::floor(k0);
  double out[4] = {0, 0, 0, 0};
  for (int i = 1; i <= 4; ++i) {
    const double ki = k + (i - 1) * 0.25;
    const double t = ki / 1236.85;
    const double t2 = t * t, t3 = t2 * t;
    const double jd = 2415020.75933 + 29.53058868 * ki + 0.0001178 * t2 - 0.000000155 * t3 +
                      0.00033 * SinD(166.56 + 132.87 * t - 0.009173 * t2);
    const double m = 359.2242 + 29.10535608 * ki - 0.0000333 * t2 - 0.00000347 * t3;
    const double mp = 306.0253 + 385.816918 * ki + 0.0107306 * t2 + 0.00001236 * t3;
    const double f = 21.2964 + 390.670506 * ki - 0.0016528 * t2 - 0.00000239 * t3;
    double corr;
    if (i == 1 || i == 3) {
      corr = (0.1734 - 0.000393 * t) * SinD(m) + 0.0021 * SinD(2 * m) - 0.4068 * SinD(mp) + 0.0161 * SinD(2 * mp) -
             0.0004 * SinD(3 * mp) + 0.0104 * SinD(2 * f) - 0.0051 * SinD(m + mp) - 0.0074 * SinD(m - mp) +
             0.0004 * SinD(2 * f + m) - 0.0004 * SinD(2 * f - m) - 0.0006 * SinD(2 * f + mp) +
             0.0010 * SinD(2 * f - mp) + 0.0005 * SinD(m + 2 * mp);
    } else {
      corr = (0.1721 - 0.0004 * t) * SinD(m) + 0.0021 * SinD(2 * m) - 0.6280 * SinD(mp) + 0.0089 * SinD(2 * mp) -
             0.0004 * SinD(3 * mp) + 0.0079 * SinD(2 * f) - 0.0119 * SinD(m + mp) - 0.0047 * SinD(m - mp) +
             0.0003 * SinD(2 * f + m) - 0.0004 * SinD(2 * f - m) - 0.0006 * SinD(2 * f + mp) +
             0.0021 * SinD(2 * f - mp) + 0.0003 * SinD(m + 2 * mp) + 0.0004 * SinD(m - 2 * mp) -
             0.0003 * SinD(2 * m + mp);
      if (i == 2)
        corr += 0.0028 - 0.0004 * CosD(m) + 0.0003 * CosD(mp);
      else
        corr += -0.0028 + 0.0004 * CosD(m) - 0.0003 * CosD(mp);
    }
    out[i - 1] = jd + corr - 2415020;
  }
  newMoon = out[0];
  firstQuarter = out[1];
  fullMoon = out[2];
  lastQuarter = out[3];
}

void LastNewAndFullMoon(double& newMoon, double& fullMoon, double dayNumber) {
  double fq = 0, lq = 0;
  double t = dayNumber;
  LunationPhaseTimes(newMoon, fullMoon, fq, lq, t);
  while (newMoon >= dayNumber) {
    t -= 14.765;
    LunationPhaseTimes(newMoon, fullMoon, fq, lq, t);
  }
  double nm = 0;
  t = dayNumber;
  while (fullMoon >= dayNumber) {
    LunationPhaseTimes(nm, fullMoon, fq, lq, t);
    t -= 14.765;
  }
}
