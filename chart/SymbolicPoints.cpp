#include "chart/SymbolicPoints.h"

#include "chart/AstroEvent.h"
#include "chart/YearLengths.h"
#include "foundation/AppSettings.h"
#include "foundation/ChartRecordsUnit.h"

namespace {
// The year of the points that are not VAZ variants.
constexpr double kPlainYear = 365.2422;
}  // namespace

int TransitChartKind = 106;

bool IsVazCode(int code) { return code >= VazTSV && code <= VazTSG; }

double VazRate(int code) {
  switch (code) {
    case VazTSCVrai: return VazSettings().ValueTSCVrai;
    case VazTSU: return ValueTSU;
    case VazTSG: return ValueTSG;
    default: return ValueTSV;
  }
}

double SymbolicPointDailyRate(const TAstroEvent&, int code, double julianDay) {
  return IsVazCode(code) ? VazRate(code) / YearLength(julianDay) : ValueTSV / kPlainYear;
}

double SymbolicPointArc(const TAstroEvent& chart, int code, double julianDay) {
  return (julianDay - chart.Second.Date.Jjulien()) * SymbolicPointDailyRate(chart, code, julianDay);
}
