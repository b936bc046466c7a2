#include "chart/DerivedChartService.h"

namespace {
TDerivedChartService *g_service = nullptr;
bool g_busy = false;
}  // namespace

TDerivedChartService *DerivedChartService() { return g_service; }
void InstallDerivedChartService(TDerivedChartService *service) { g_service = service; }
bool DirectedChartsBusy() { return g_busy; }
void SetDirectedChartsBusy(bool busy) { g_busy = busy; }
