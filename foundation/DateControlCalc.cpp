#include "foundation/DateControlCalc.h"

#include "foundation/JulianDate.h"

#include <cmath>
#include <cstdlib>

namespace {
// The integer part of the panel's formulas. It rounds down: the panel's years
// reach -5400, where Julian days are negative and a part taken toward zero
// would give a date one day off (and a negative hour) before 1 January -4712.
// For every later date both readings agree.
double Int(double x) { return std::floor(x); }
double Frac(double x) { return x - std::trunc(x); }
}  // namespace

double DateControlJulDay(const TDateParts& p) {
  const bool gregorian = p.year > 1582 || (p.year == 1582 && (p.month > 10 || (p.month == 10 && p.day >= 15)));
  double y = p.year, m = p.month;
  if (m < 3) {
    y -= 1;
    m += 12;
  }
  const double h = p.hour + p.minutes / 60.0 + p.seconds / 3600.0;
  double jd = Int((y + 4712) * 365.25) + Int((m + 1) * 30.6 + 0.000001) + p.day + h / 24 - 63.5;
  if (gregorian) {
    const double a = Int(std::fabs(y) / 100), b = Int(std::fabs(y) / 400);
    jd += y >= 0 ? -(a - b) : (a - b);
    jd += 2;
    const long iy = long(y);
    if (iy < 0 && iy % 100 == 0 && iy % 400 != 0)
      jd -= 1;
  }
  return jd + 0.00000001;
}

TDateParts DateControlSplit(double jd) {
  TDateParts p;
  if (!std::isfinite(jd) || std::fabs(jd) > 1e9)
    return p;
  const bool gregorian = std::trunc(jd + 0.5) >= 2299161;
  double c = jd + 32082.5 + 0.00000001;
  if (gregorian) {
    double g = c + Int(c / 36525) - Int(c / 146100) - 38;
    if (jd >= 1830691.5)
      g += 1;
    c = c + Int(g / 36525) - Int(g / 146100) - 38;
  }
  const double d = Int(c + 123);
  const double e = Int((d - 122.2) / 365.25);
  const double f = e * 365.25;
  const double g = Int((d - Int(f)) / 30.6001);
  p.month = int(std::trunc(g - 1));
  if (p.month > 12)
    p.month -= 12;
  p.day = int(std::trunc(d - Int(f) - Int(g * 30.6001)));
  p.year = int(std::trunc(e + Int((g - 1.9999) / 12) - 4800));
  const double hours = (jd - Int(jd + 0.5) + 0.5) * 24 + 0.000000001;
  p.hour = int(std::trunc(hours));
  p.minutes = int(std::trunc(std::fabs(Frac(hours)) * 60));
  p.seconds = int(std::trunc(std::fabs(Frac(Frac(hours) * 60)) * 60));
  return p;
}

int Hour12Display(int hour24) {
  if (hour24 > 12)
    return hour24 - 12;
  return hour24 == 0 ? 12 : hour24;
}

TDateControlFields DateControlFieldsOf(double jd, int formatHour, int formatDate) {
  const TDateParts p = DateControlSplit(jd);
  TDateControlFields f;
  const bool twelve = formatHour != 0;
  f.hourShown = twelve ? Hour12Display(p.hour) : p.hour;
  f.minutes = p.minutes;
  f.seconds = p.seconds;
  f.date1 = formatDate == 1 ? p.month : p.day;
  f.date2 = formatDate == 1 ? p.day : p.month;
  f.year = p.year;
  if (twelve)
    f.amPm = p.hour >= 12 ? QStringLiteral("P.M.") : QStringLiteral("A.M.");
  return f;
}

double DateControlChange(double previousJd, const TDateControlFields& fields, int formatHour, int formatDate) {
  const TDateParts before = DateControlSplit(previousJd);
  TDateParts p;
  p.day = formatDate == 1 ? fields.date2 : fields.date1;
  p.month = formatDate == 1 ? fields.date1 : fields.date2;
  p.year = fields.year;
  p.minutes = fields.minutes;
  p.seconds = fields.seconds;
  if (formatHour == 0) {
    p.hour = fields.hourShown;
  } else {
    // A 12-hour clock has no hour 0 or 24: stepping past 12 or 11 crosses
    // noon or midnight, and crossing midnight changes the day.
    const int h = before.hour;
    int a = fields.hourShown;
    if (a == 12 && h == 23)
      p.day += 1;
    else if (a == 11 && h == 0)
      p.day -= 1;
    if (a == 0)
      a = 12;
    QString label = fields.amPm;
    if (a == 12 && h == 23)
      label = QStringLiteral("A.M.");
    else if (a == 12 && h == 11)
      label = QStringLiteral("P.M.");
    else if (a == 11 && h == 0)
      label = QStringLiteral("P.M.");
    else if (a == 11 && h == 12)
      label = QStringLiteral("A.M.");
    if (label == QLatin1String("P.M.")) {
      const int a2 = a > 12 ? a - 12 : a;
      p.hour = a2 == 12 ? 12 : a2 + 12;
    } else {
      const int a2 = std::abs(a - h) > 10 ? a - 12 : a;
      p.hour = a2 == 12 ? 0 : a2;
    }
  }
  // Brought back into range by a round trip through the parts.
  return DateControlJulDay(DateControlSplit(DateControlJulDay(p)));
}

TTypedFault TypedDateFault(int day, int month, int year) {
  if (month < 1 || month > 12)
    return TTypedFault::Month;
  if (day >= 5 && day <= 14 && month == 10 && year == 1582)
    return TTypedFault::CalendarGap;
  if (!IsValidDmy(day, month, year))
    return TTypedFault::Day;
  return TTypedFault::None;
}

TTypedFault TypedTimeFault(int hourShown, int minutes, int seconds, int formatHour) {
  const bool twelve = formatHour != 0;
  if (twelve ? hourShown < 1 || hourShown > 12 : hourShown < 0 || hourShown > 23)
    return TTypedFault::Hour;
  if (minutes < 0 || minutes > 59)
    return TTypedFault::Minutes;
  if (seconds < 0 || seconds > 59)
    return TTypedFault::Seconds;
  return TTypedFault::None;
}
