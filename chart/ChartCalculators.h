#pragma once
// The derived-chart calculators as the chart reaches them, and the two chart
// queries that run them: the primary directions of a point and the returns of a
// body to a point. The calculators live in a layer above the chart; they install
// their factory here when the program (or a test) starts.

#include "chart/AstroEvent.h"

#include <memory>

class TChartCalculator {
public:
  virtual ~TChartCalculator() = default;
  // Computes the derived chart into the chart object it was made for.
  virtual void Calculate() = 0;
};

// Makes the calculator of a chart kind bound to a chart object (nullptr when none).
using TCalculatorFactory = std::unique_ptr<TChartCalculator> (*)(TAstroEvent& event, int kind);
void InstallCalculatorFactory(TCalculatorFactory factory);
// The calculator of a kind from the installed factory; nullptr when none is installed.
std::unique_ptr<TChartCalculator> CreateChartCalculator(TAstroEvent& event, int kind);

// The primary directions of `point` (31: points 0..29) for the chart's date: the
// directed positions are left in the chart's point entries. False when the
// calculators are not installed (nothing is changed then but the divisional type).
bool RunPrimaryDirections(TAstroEvent& ev, int point);

// The returns of `body` from `julianDay` to the longitude of cusp `cusp` when cusp
// is above 0, else to `longitude`, or, when that is not positive, to the start of
// sign `sign`: the chart becomes a planetary-return chart (kind 180) with the dates
// in its ReturnDates.
void FindReturnsToPoint(TAstroEvent& ev, int cusp, int sign, double julianDay, int body, double longitude);
