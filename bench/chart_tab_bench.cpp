// One transit step of a chart tab's panel (its wheel picture, hot-spot maps,
// strips and graphs written, no browser) against drawing the same wheel alone.
// The goal: the step costs at most 1.5 times the bare drawing.
#include "chart_window_bench.h"

#include <swephexp.h>

#include "chart/AstroEvent.h"
#include "foundation/Variables.h"
#include "printing/ChartImages.h"

namespace {

T_chartWin_* g_chart = nullptr;

void BM_WriteTransitPanel(benchmark::State& state) {
  for (auto _ : state) g_chart->WriteTransitPanel(0, -1);
}
BENCHMARK(BM_WriteTransitPanel)->Unit(benchmark::kMillisecond);

void BM_RenderChartImageFile(benchmark::State& state) {
  std::array<QString, 8> texts;
  TAstroEvent& event = *g_chart->Event;
  const QString file = LangResPath(QStringLiteral("__tempfile__chart_bench.png"));
  for (auto _ : state) {
    const double rotation = ChartRotationAngle(event, 0, false);
    RenderChartImageFile(texts, g_chart->HotSpots.get(), rotation, event, event.Work.ImageSize, file, -1, 0, 0);
  }
}
BENCHMARK(BM_RenderChartImageFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunChartWindowBenchmarks(argc, argv, g_chart, [] {
    auto chart = std::make_unique<T_chartWin_>(true, nullptr);
    TAstroEvent& event = *chart->Event;
    const double jd = swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL);
    event.SetDateAndPlace(event.Chart.Date.Place, jd, 0.0);
    event.SetChartKind(107);
    event.Compute();
    chart->Recompute();
    return chart;
  });
}
