#include "chart/PrecessionCorrection.h"

#include "foundation/Variables.h"

bool PrecessionCorrectionOn() {
  if (Vars.precessoinrl > 2) Vars.precessoinrl = 2;
  return Vars.precessoinrl == 1 || (Vars.precessoinrl == 2 && Vars.Opts[0]);
}
