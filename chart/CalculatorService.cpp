/*
 * Holds the service in one file-local pointer; installing again simply replaces it.
 */
#include "chart/CalculatorService.h"

namespace {
TCalculatorService* g_calculators = nullptr;
}

TCalculatorService* CalculatorService() { return g_calculators; }
void InstallCalculatorService(TCalculatorService* service) { g_calculators = service; }
