#include "chart/DerivedChartService.h"

#include "chart/AstroEvent.h"
#include "chart/TimeSearches.h"

namespace {
TDerivedChartService *g_service = nullptr;
thread_local bool g_busy = false;
}  // namespace

TDerivedChartService *DerivedChartService() { return g_service; }
void InstallDerivedChartService(TDerivedChartService *service) { g_service = service; }
bool DirectedChartsBusy() { return g_busy; }
void SetDirectedChartsBusy(bool busy) { g_busy = busy; }

bool RunPrimaryDirections(TAstroEvent &ev, int point)
{
  ev.Chart.VariantType = 0;
  if (!g_service) return false;
  std::unique_ptr<TDerivedChartCalculator> calc = g_service->CreateCalculator(ev, 151);
  if (!calc) return false;
  ev.ChosenPoint = static_cast<uint8_t>(point);
  calc->Calculate();
  return true;
}

void FindReturnsToPoint(TAstroEvent &ev, int cusp, int sign, double julianDay, int body, double longitude)
{
  double target = longitude;
  if (cusp > 0)
    target = ev.GetLongitude(cusp + 31);
  else if (!(longitude > 0))
    target = (sign - 1) * 30.0 + 0.00000001;
  ev.Chart.Date.SetJjulien(julianDay);
  ev.SetChartKind(180);
  FindPlanetaryReturns(ev, 0, julianDay, target, body);
}
