/*
 * Holds the factory in one file-local pointer, read afresh at each creation.
 */
#include "chart/ChartAnalysis.h"

namespace {
TChartAnalysisFactory g_factory = nullptr;
}

void InstallChartAnalysisFactory(TChartAnalysisFactory factory) { g_factory = factory; }

std::unique_ptr<TChartAnalysis> CreateChartAnalysis() { return g_factory ? g_factory() : nullptr; }
