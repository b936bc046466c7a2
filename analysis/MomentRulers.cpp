#include "analysis/MomentRulers.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "foundation/DatedPlace.h"

#include <swephexp.h>

namespace {

// The ruler of the planetary day at local noon of day/month/year at the chart's place.
// Noon, not midnight: at midnight the planetary day is still the one of the day before.
int RulerOfLocalDay(TAstroEvent& chart, int day, int month, int year) {
  const double localNoon = swe_julday(year, month, day, 12.0, SE_GREG_CAL);
  const double ut = localNoon + ZoneOffsetAt(chart.Chart.Date, localNoon);
  return DayRulerAtSunrise(ut, chart.Chart.Date.Place);
}

}  // namespace

TMomentRulers MomentRulers(TAstroEvent& chart) {
  TMomentRulers r;
  r.Day = ChartDayRuler(chart);
  const int month = chart.Chart.Date.Month(), year = chart.Chart.Date.Year();
  r.Month = RulerOfLocalDay(chart, 1, month, year);
  r.Year = RulerOfLocalDay(chart, 1, 1, year);
  r.Hour = PlanetaryHourRulerAt(ChartLocalJulDay(chart.Chart.Date), chart.Chart.Date.Place);
  return r;
}
