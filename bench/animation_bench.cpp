// One tick of the transit animation without the browser: the transit chart moved
// by one step of the step table, computed again, and its panel picture, hot-spot
// maps, strips and graphs written. The goal: under a quarter of the default tick
// (`delayTrans`, 1000 ms), that is 250 ms.
#include "chart_window_bench.h"

#include <swephexp.h>

#include "calculators/AstroCalculs.h"
#include "calculators/MomentChartDialog.h"
#include "chart/AstroEvent.h"
#include "foundation/DatedPlace.h"
#include "foundation/Variables.h"
#include "transits/TransitStepSettings.h"

namespace {

T_chartWin_* g_chart = nullptr;

// The moment the transit chart opens on is the one proposed (the present), as OK gives it.
class AcceptProposedMoment : public TMomentChartDialog {
public:
  bool AskMomentDate(TMomentDateRequest&) override { return true; }
};

// The step as the animation's tick makes it on a transit chart.
void AnimationTick(T_chartWin_& w) {
  TEphem& c = w.Event->Chart;
  c.Date.TrueJulDay += TransitStepDays(Vars.RecTransChart);
  c.Date.SetJjulien(GetLocalJulDay(c.Date));
  StepDerivedChart(*w.Event, 0);
  w.WriteTransitPanel(0, -1);
}

void BM_AnimationStep(benchmark::State& state) {
  Vars.RecTransChart.pas = int(state.range(0));
  Vars.RecTransChart.Direct = true;
  for (auto _ : state) AnimationTick(*g_chart);
  state.counters["goal_ms"] = 250;
}
// One day (2), one month (6), one year (8): the usual steps.
BENCHMARK(BM_AnimationStep)->Arg(2)->Arg(6)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  AcceptProposedMoment moment;
  return RunChartWindowBenchmarks(argc, argv, g_chart, [&moment] {
    // A natal chart, and the transits over it in the chart window the animation moves.
    TAstroEvent natal;
    natal.SetDateAndPlace(natal.Chart.Date.Place, swe_julday(1990, 6, 15, 10.0, SE_GREG_CAL), 0.0);
    natal.SetChartKind(107);
    natal.Compute();
    InstallMomentChartDialog(&moment);
    auto chart = std::make_unique<T_chartWin_>(true, nullptr);
    ComputeDerivedChart(*chart->Event, 105, natal, false);
    chart->Recompute();
    return chart;
  });
}
