#include "chart/HoraryChart.h"

#include "chart/ChartStrengths.h"
#include "chart/IndianChart.h"
#include "chart/OrbSets.h"
#include "foundation/DatedPlace.h"
#include "foundation/Variables.h"

void CopyNatalHouses(TAstroEvent &chart)
{
  TEphem &c = chart.Chart;
  const TEphem &natal = chart.Second;
  c.Cusps = natal.Cusps;
  c.HouseStarts = natal.HouseStarts;
  for (int n : {16, 17}) c.Points[n] = natal.Points[n];
  for (int n = 32; n <= 43; ++n) c.Points[n] = natal.Points[n];
}

void HoraryCalculate(TAstroEvent &chart, int kind)
{
  TTrueDate &date = chart.Chart.Date;
  chart.SetChartKind(kind);
  // A Julian day still equal to the civil day has not been turned into UT yet.
  if (date.Jjulien() == date.GetTrueJulDay())
    date.SetJjulien(UtOfClockJulDay(date, date.Jjulien()));
  else
    date.SetJjulien(EffectiveJulianDay(chart));
  TAstroEvent::InvalidateZodiacCache();
  Vars.BOOLarray[3] = false;
  chart.SetChartKind(kind);
  chart.Compute();
  chart.Chart.IsDerived = true;
  if (kind == 106) CopyNatalHouses(chart);
  chart.Chart.DerivedJulDay = date.GetTrueJulDay();
  chart.AppendLabelText(494);
  Orbes().SelectForKind(kind, false);
  if (kind == 109) ComputeAshtakavarga(chart);
}
