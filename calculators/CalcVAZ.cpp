#include "calculators/CalcVAZ.h"

#include "calculators/VazPhases.h"
#include "chart/SymbolicPoints.h"

void TCalcVAZ::Calculate() {
  const TEphem keptSecond = event.Second;
  // Built in this order, each from the natal chart; all but TSV go to their wheel
  // (made when the chart object has none yet), TSV stays in the chart.
  const struct {
    int code;
    TEphem* TAstroEvent::*wheel;
  } phases[] = {{VazTSG, &TAstroEvent::Wheel5},
                {VazTSU, &TAstroEvent::Wheel4},
                {VazTSCVrai, &TAstroEvent::Wheel3},
                {VazTSV, nullptr}};
  for (const auto& phase : phases) {
    BuildVazPhase(event, phase.code);
    if (!phase.wheel) continue;
    TEphem*& wheel = event.*(phase.wheel);
    if (!wheel) NewEphem(wheel);
    CopyEphem(&event.Chart, wheel);
  }
  event.Second = keptSecond;
}
