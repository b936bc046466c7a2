#include "chart/DivisionalConditions.h"

#include "chart/ChartStrengths.h"
#include "chart/Shadbala.h"

#include <memory>
#include <utility>

namespace {
TDivisionalPageService* g_divisionalService = nullptr;
}

TDivisionalPageService* DivisionalPageService() { return g_divisionalService; }
void InstallDivisionalPageService(TDivisionalPageService* service) { g_divisionalService = service; }

bool DivisionalConditionsText(TAstroEvent& ev, int division, QString& text) {
  text.clear();
  if (IsInKindSet(ev.Chart.Kind)) return true;
  TDivisionalPageService* service = DivisionalPageService();
  if (!service) return false;
  std::array<double, 23> strengths{};
  {
    TCalcShad_Balas shad(ev, !IsMercuryAfflicted(ev));
    for (int p = 0; p < 23; ++p) strengths[p] = shad.Dig[p];
  }
  // Twenty records of a few kilobytes each: on the heap.
  auto records = std::make_unique<TDcPlanetStatesAll>();
  for (int type = 0; type <= 19; ++type)
    service->ComputeDcPlanetStates(ev, type, (*records)[type], strengths, false, true);
  text = service->BuildDcPlanetPage(division, *records);
  return true;
}

void PlanetaryWarOrder(TAstroEvent& ev, int& a, int& b) {
  const double da = ev.GetDeclination(a), db = ev.GetDeclination(b);
  if (db > da || (db == da && ev.Chart.Points[b].Magnitude < ev.Chart.Points[a].Magnitude)) std::swap(a, b);
}
