#include "foundation/EphemerisRange.h"

#include "foundation/EphemerisAccess.h"
#include "foundation/JulianDate.h"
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

// A moment of the range named to the minute, in the calendar and on the clock of the options,
// the minute named being one the range holds: the first moment's next whole minute, the last
// moment's own minute.
QString RangeMomentText(double jd, bool first) {
  const double minutes = (jd + 0.5) * 1440.0;
  constexpr double kSameMinute = 1e-6;
  const double named = first ? std::ceil(minutes - kSameMinute) : std::floor(minutes + kSameMinute);
  return FormatJulDayText(1, named / 1440.0 - 0.5) + u' ' + TimeScaleMark(true);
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

QString FirstEphemerisMomentText() { return RangeMomentText(FirstEphemerisRangeJulDay(), true); }

QString LastEphemerisMomentText() { return RangeMomentText(EndEphemerisRangeJulDay(), false); }

QString EphemerisYearRefusal(int year) {
  return FormatResText(QStringLiteral("ephem_year_refused"), QString::number(year), FirstEphemerisMomentText(),
                       LastEphemerisMomentText());
}

QString EphemerisJulDayRefusal(double jd) {
  QString value = std::isfinite(jd) ? QString::number(jd, 'g', 15) : QStringLiteral("%1").arg(jd);
  // The year as well, while the day is one a calendar can name.
  if (std::isfinite(jd) && std::fabs(jd) < 1e9) value = FormatResText(QStringLiteral("ephem_day_year"), value, QString::number(YearOf(jd)));
  return FormatResText(QStringLiteral("ephem_day_refused"), value, FirstEphemerisMomentText(), LastEphemerisMomentText());
}
