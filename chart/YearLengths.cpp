#include "chart/YearLengths.h"

#include "chart/AstroEvent.h"

#include "foundation/ChartRecordsUnit.h"
#include "foundation/Variables.h"

namespace {
// Julian centuries of 36525 days since 1900 January 0.5 (JD 2415020).
double CenturiesFrom1900(double jd) { return (jd - 2415020.0) / 36525.0; }
}  // namespace

double TropicalYearLength(double jd) { return 365.242198781 - CenturiesFrom1900(jd) * 0.000006138; }

double SiderealYearLength(double jd) { return 365.25636273 - CenturiesFrom1900(jd) * 1.27e-7; }

double YearLength(double jd) {
  switch (VazDaysByYear) {
    case 1: return TropicalYearLength(jd);
    case 2: return SiderealYearLength(jd);
    default: return 365.25;
  }
}

double YearLengthAt(double jd) { return TropicalYearLength(jd); }

bool PrecessionCorrectionOn() {
  if (Vars.ZodUsedRSRL > 2) Vars.ZodUsedRSRL = 2;
  return Vars.ZodUsedRSRL == 1 || (Vars.ZodUsedRSRL == 2 && Vars.Opts[0]);
}

double PrecessionSinceNatal(const TAstroEvent& event) {
  return GetAyanamsa(event.Second.Date.Jjulien()) - GetAyanamsa(event.Chart.Date.Jjulien());
}
