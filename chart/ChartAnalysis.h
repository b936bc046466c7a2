#pragma once
// The analysis report that every chart owns. Its builder belongs to the analysis
// library, a layer above the chart: that library installs its factory here at
// start, and every chart made afterwards owns a report bound to itself.

#include "foundation/ChartRecords.h"

#include <cstdint>
#include <memory>

class TAstroEvent;

class TChartAnalysis {
 public:
  virtual ~TChartAnalysis() = default;
  // Builds the report of `Event` by `Mode` into `Lines` (emptied first) and
  // leaves its results in the chart.
  virtual void Build() = 0;

  TAstroEvent* Event = nullptr;  // the chart analysed; not owned
  uint8_t Mode = 1;              // 1 significators of a birth chart, 2 return report; others build nothing
  TstringListA Lines;            // the report
};

using TChartAnalysisFactory = std::unique_ptr<TChartAnalysis> (*)();
// Installs the factory of the chart reports (nullptr removes it).
void InstallChartAnalysisFactory(TChartAnalysisFactory factory);
// A new report from the installed factory, or nullptr when none is installed.
std::unique_ptr<TChartAnalysis> CreateChartAnalysis();
