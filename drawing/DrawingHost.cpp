#include "drawing/DrawingHost.h"

#include "foundation/Variables.h"

int DrawnChartCentreX = 0, DrawnChartCentreY = 0;

namespace {
TDrawingHost* g_host = nullptr;
}  // namespace

TDrawingHost& DrawingHost() {
  static TDrawingHost none;
  return g_host ? *g_host : none;
}

void SetDrawingHost(TDrawingHost* host) { g_host = host; }

bool ShowPositionDegrees() {
  if (!Vars.DegresDessines) return false;
  const TEphem* current = DrawingHost().CurrentChartEphem();
  return !current || current->VariantType == 0 || Vars.AllwayDrawPosInDc;
}
