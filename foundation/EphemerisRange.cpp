#include "foundation/EphemerisRange.h"

#include "foundation/ResTexts.h"

#include <cmath>
#include <swephexp.h>

bool IsEphemerisYear(int year) { return year >= FirstEphemerisYear && year <= LastEphemerisYear; }

double FirstEphemerisRangeJulDay() { return swe_julday(FirstEphemerisYear, 1, 1, 0.0, SE_JUL_CAL); }

double EndEphemerisRangeJulDay() { return swe_julday(LastEphemerisYear + 1, 1, 1, 0.0, SE_GREG_CAL); }

bool IsEphemerisJulDay(double jd) {
  return std::isfinite(jd) && jd >= FirstEphemerisRangeJulDay() && jd < EndEphemerisRangeJulDay();
}

QString EphemerisYearRefusal(int year) {
  return FormatResText(QStringLiteral("ephem_year_refused"), QString::number(year), QString::number(FirstEphemerisYear),
                       QString::number(LastEphemerisYear));
}

QString EphemerisJulDayRefusal(double jd) {
  QString value = std::isfinite(jd) ? QString::number(jd, 'g', 15) : QStringLiteral("%1").arg(jd);
  // The year as well, while the day is one a calendar can name.
  if (std::isfinite(jd) && std::fabs(jd) < 1e9) {
    int year = 0, month = 0, day = 0;
    double hour = 0;
    swe_revjul(jd, jd < 2299160.5 ? SE_JUL_CAL : SE_GREG_CAL, &year, &month, &day, &hour);
    value = FormatResText(QStringLiteral("ephem_day_year"), value, QString::number(year));
  }
  return FormatResText(QStringLiteral("ephem_day_refused"), value, QString::number(FirstEphemerisYear),
                       QString::number(LastEphemerisYear));
}
