#include "foundation/EphemerisRange.h"

#include "foundation/EphemerisAccess.h"
#include "foundation/ResTexts.h"

#include <cmath>
#include <swephexp.h>

namespace {

// The UT of a moment of ephemeris time: delta T read at the UT found, twice. The range's
// ends are asked for every chart computed: each end is worked out once for a delta-T rule
// (and leaves the one-day delta-T cache of the chart's own moment alone).
double UtOfEt(double et) {
  struct TKnown {
    double et = std::nan("");
    bool meeus = false;
    double ut = 0;
  };
  thread_local TKnown known[2];
  const bool meeus = UseMeeusDeltaT();
  for (const TKnown& k : known)
    if (k.et == et && k.meeus == meeus) return k.ut;
  double ut = et - GetDeltaT(et);
  ut = et - GetDeltaT(ut);
  TKnown& slot = known[0].et == et || std::isnan(known[0].et) ? known[0] : known[1];
  slot = {et, meeus, ut};
  return ut;
}

int YearOf(double jd) {
  int year = 0, month = 0, day = 0;
  double hour = 0;
  swe_revjul(jd, jd < 2299160.5 ? SE_JUL_CAL : SE_GREG_CAL, &year, &month, &day, &hour);
  return year;
}

}  // namespace

double FirstEphemerisRangeJulDay() { return UtOfEt(EphemerisFilesSpan().FirstEt); }

double EndEphemerisRangeJulDay() { return UtOfEt(EphemerisFilesSpan().LastEt); }

bool IsEphemerisJulDay(double jd) {
  return std::isfinite(jd) && jd >= FirstEphemerisRangeJulDay() && jd <= EndEphemerisRangeJulDay();
}

int FirstEphemerisYear() { return YearOf(FirstEphemerisRangeJulDay()); }

int LastEphemerisYear() { return YearOf(EndEphemerisRangeJulDay()); }

bool IsEphemerisYear(int year) { return year >= FirstEphemerisYear() && year <= LastEphemerisYear(); }

QString EphemerisYearRefusal(int year) {
  return FormatResText(QStringLiteral("ephem_year_refused"), QString::number(year), QString::number(FirstEphemerisYear()),
                       QString::number(LastEphemerisYear()));
}

QString EphemerisJulDayRefusal(double jd) {
  QString value = std::isfinite(jd) ? QString::number(jd, 'g', 15) : QStringLiteral("%1").arg(jd);
  // The year as well, while the day is one a calendar can name.
  if (std::isfinite(jd) && std::fabs(jd) < 1e9) value = FormatResText(QStringLiteral("ephem_day_year"), value, QString::number(YearOf(jd)));
  return FormatResText(QStringLiteral("ephem_day_refused"), value, QString::number(FirstEphemerisYear()),
                       QString::number(LastEphemerisYear()));
}
