#include "calculators/CalcProfections.h"

#include "foundation/AngleArithmetic.h"
#include "foundation/AtlasService.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"

double ProfectionArc(double natalDay, int targetYear, double chartDay) {
  const TSplitJulDay birth = SplitJulDay(natalDay);
  const double birthday = JulDayOf(birth.day, birth.month, targetYear);
  return (JulDayAtMidnight(chartDay) - birthday + 1e-12) / 365.2422 * 30.0 +
         (targetYear - birth.year) * 30.0;
}

void TCalcProfections::Calculate() {
  TEphem& chart = event.Chart;
  const TEphem& natal = event.Second;
  const double arc = ProfectionArc(natal.Date.Jjulien(), chart.EventsYear, chart.Date.Jjulien());
  for (int h = 0; h < 12; ++h) {
    chart.Cusps[h] = Mod360(natal.Cusps[h] + arc);
    chart.HouseStarts[h] = Mod360(natal.HouseStarts[h] + arc);
  }
  event.RefreshCuspPoints();
  chart.Points[16].Longitude = chart.Cusps[0];
  chart.Points[17].Longitude = chart.Cusps[9];
  event.SetChartKind(145);
  chart.Label = u' ' + GetResTextNum(9996) + QStringLiteral(" /");
  TTrueDate& date = chart.Date;
  date.SetTrueJulDay(date.Jjulien());
  chart.DerivedJulDay = date.GetTrueJulDay();
  for (int p = 0; p <= 29; ++p) chart.Points[p].Longitude = Mod360(natal.Points[p].Longitude + arc);
  date.SetCity(natal.Date.Place);
  if (TAtlasService* atlas = AtlasService()) atlas->LocateTCity(date.Place);
}
