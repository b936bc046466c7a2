#include "chart/MoonIngress.h"

#include "chart/TimeSearches.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

namespace {

// 0.2 second: a found ingress is placed just past the boundary.
constexpr double kPastBoundary = 2.3148148148148148e-06;

}  // namespace

bool MoonIngressSearch(TAstroEvent &chart, int sign, double start)
{
  if (sign < 1) sign = 12;
  if (sign > 12) sign = 1;
  TTrueDate &date = chart.Chart.Date;
  date.SetJjulien(start);
  chart.Chart.EventsYear = static_cast<int16_t>(JulDayYear(date.Jjulien()));
  const int32_t keptZodiac = Vars.ZodUsedRSRL;
  Vars.ZodUsedRSRL = 0;
  const double keptRef = chart.Chart.RefMoonLongitude, keptRef2 = chart.Second.RefMoonLongitude;
  chart.Chart.RefMoonLongitude = (sign - 1) * 30.0 + 1e-6;
  chart.ComputeMoon();

  const double boundary = (sign - 1) * 30.0 + 1e-5;
  bool found = false;
  for (int i = 1; i <= 60 && !found; ++i) {
    double previous = chart.GetLongitude(1);
    date.SetJjulien(date.Jjulien() + i / 2.0);
    chart.ComputeMoon();
    const double next = chart.GetLongitude(1);
    if (next < previous) previous -= 360.0;
    if (!ValueInRange(boundary, previous, next)) continue;
    double day = date.Jjulien() + 1e-5;
    date.SetJjulien(day);
    double moon = 0, aim = 0;
    const double exact = FindExactTime(chart, 0, true, 1, 31, &moon, &aim, &day, 1, 0, 0, 0, 0, boundary);
    if (exact == 0.0) break;
    chart.Chart.EventsYear = static_cast<int16_t>(JulDayYear(exact));
    date.SetJjulien(exact + kPastBoundary);
    date.SetTrueJulDay(ClockJulDayOfUt(date, date.Jjulien()));
    chart.Compute();
    found = true;
  }
  chart.Chart.Label = QStringLiteral(" ") + FormatResTextChecked(QStringLiteral("IngresLune"), ZodiacSignName(sign));
  chart.SetChartKind(196);
  chart.Chart.IsDerived = true;
  Vars.ZodUsedRSRL = keptZodiac;
  chart.Chart.RefMoonLongitude = keptRef;
  chart.Second.RefMoonLongitude = keptRef2;
  return found;
}
