#include "calculators/CalcProgSymb.h"

#include "calculators/DirectedPoints.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/JulianDate.h"

void TCalcProgSymb::Calculate() {
  TEphem& chart = event.Chart;
  TTrueDate& date = chart.Date;
  const bool converse = kind == 169;
  const int s = converse ? -1 : 1;

  // The date shown: the chosen day of the target year.
  const double shown = JulDayInYear(chart.EventsYear, chart.DerivedJulDay);
  date.SetTrueJulDay(shown);

  // The Sun of the progressed day.
  const double natalDay = event.Second.Date.Jjulien();
  const double progressed = natalDay + s * (chart.EventsYear - JulDayYear(natalDay));
  date.SetJjulien(progressed);
  SetReturnSearch(false);
  event.UpdateSun();
  const double arc = Mod360(chart.Points[0].Longitude - event.Second.Points[0].Longitude);

  event.Second.EventsYear = chart.EventsYear;
  event.CopySecondToMain();
  for (int p = 0; p <= 29; ++p) TurnChartPoint(event, p, arc);

  event.AppendLabelText(converse ? 459 : 458);
  event.SetChartKind(converse ? 169 : 163);
  chart.ProgressedJulDay = progressed;
  chart.DerivedJulDay = shown;
  date.SetTrueJulDay(shown);
  date.SetJjulien(progressed);
  chart.IsDerived = true;
}
