#pragma once
// What the chart computation asks of the derived-chart calculators, a layer above it:
// the calculation of a derived chart kind (progressions, directions, returns) on a chart
// object. The calculators install their service at start; until then such kinds cannot
// be computed from the chart layer and callers report it.
class TAstroEvent;

class TCalculatorService {
public:
  virtual ~TCalculatorService() = default;
  // Creates the calculator of the kind for the chart object, runs its calculation and
  // frees it. False when the kind has no calculator or the calculation did not finish.
  virtual bool CalculateKind(TAstroEvent& chart, int kind) = 0;
};

// The installed calculators, or nullptr.
TCalculatorService* CalculatorService();
void InstallCalculatorService(TCalculatorService* service);
