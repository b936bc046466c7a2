/*
 * Reaches the derived-chart calculators through one installed factory pointer and prepares the
 * chart object before a calculation or return search runs.
 */
#include "chart/ChartCalculators.h"

#include "chart/TimeSearches.h"

namespace {
TCalculatorFactory g_factory = nullptr;
}

void InstallCalculatorFactory(TCalculatorFactory factory) { g_factory = factory; }

std::unique_ptr<TChartCalculator> CreateChartCalculator(TAstroEvent& event, int kind) {
  return g_factory ? g_factory(event, kind) : nullptr;
}

bool RunPrimaryDirections(TAstroEvent& ev, int point) {
  ev.Chart.VariantType = 0;
  std::unique_ptr<TChartCalculator> calc = CreateChartCalculator(ev, 151);
  if (!calc) return false;
  // Set before Calculate, which takes no argument and works on the bound chart object.
  ev.ChosenPoint = static_cast<uint8_t>(point);
  calc->Calculate();
  return true;
}

void FindReturnsToPoint(TAstroEvent& ev, int cusp, int sign, double julianDay, int body, double longitude) {
  // A cusp wins over the longitude; sign 3 without either gives 60.00000001.
  double target = longitude;
  if (cusp > 0)
    target = ev.GetLongitude(cusp + 31);
  else if (!(longitude > 0))
    target = (sign - 1) * 30.0 + 0.00000001;
  ev.Chart.Date.SetJjulien(julianDay);
  ev.SetChartKind(180);
  FindPlanetaryReturns(ev, 0, julianDay, target, body);
}
