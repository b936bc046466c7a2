#include "calculators/VazPhases.h"

#include "calculators/DirectedPoints.h"
#include "chart/SymbolicPoints.h"
#include "chart/YearLengths.h"
#include "foundation/DatedPlace.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

namespace {

// The wheel slot of a variant other than TSV in VAZ order.
TEphem*& VazWheel(TAstroEvent& chart, int code) {
  switch (code) {
    case VazTSCVrai: return chart.Wheel3;
    case VazTSU: return chart.Wheel4;
    default: return chart.Wheel5;
  }
}

}  // namespace

QString VazPhaseLabel(int code) {
  switch (code) {
    case VazTSV: return GetResText(QStringLiteral("VazPhaseTSV"));
    case VazTSCVrai: return GetResText(QStringLiteral("VazPhaseTSCVrai"));
    case VazTSU: return GetResText(QStringLiteral("VazPhaseTSU"));
    default: return GetResText(QStringLiteral("VazPhaseTSG"));
  }
}

double& VazPhaseDate(int code) {
  switch (code) {
    case VazTSCVrai: return Vars.jdTSCVrai;
    case VazTSU: return Vars.jdTSU;
    case VazTSG: return Vars.jdTSG;
    default: return Vars.jdTSV;
  }
}

void BuildVazPhase(TAstroEvent& chart, int code) {
  if (!IsVazCode(code)) return;
  TEphem& e = chart.Chart;
  e = chart.Second;
  e.Kind = static_cast<uint8_t>(code);
  e.Label = VazPhaseLabel(code);
  // The setting is the local clock time at the natal place; the chart's Julian day is
  // its Universal Time.
  const double local = VazPhaseDate(code);
  e.Date.SetJjulien(UtOfClockJulDay(e.Date, local));
  e.Date.SetTrueJulDay(local);
  const double arc = VazRate(code) / YearLength(local) * (e.Date.Jjulien() - chart.Second.Date.Jjulien());
  chart.Work.Rate = arc;
  chart.Work.AspectRefresh = -1;
  for (int p = 0; p <= 29; ++p) TurnChartPoint(chart, p, arc);
  e.DerivedJulDay = e.Date.GetTrueJulDay();
}

void RecomputeVazPhase(TAstroEvent& chart, int code, double julianDay) {
  if (!IsVazCode(code)) return;
  chart.ArrangeVazEphems();
  const TEphem keptChart = chart.Chart;
  const TEphem keptSecond = chart.Second;
  VazPhaseDate(code) = julianDay;
  BuildVazPhase(chart, code);
  if (code != VazTSV) {
    TEphem*& wheel = VazWheel(chart, code);
    if (!wheel) NewEphem(wheel);
    CopyEphem(&chart.Chart, wheel);
    chart.Chart = keptChart;
  }
  chart.ArrangeVazEphems();
  chart.Second = keptSecond;
}
