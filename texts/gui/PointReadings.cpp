#include "texts/gui/PointReadings.h"

#include "chart/AstroEvent.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/WindowService.h"
#include "texts/PointInterpPage.h"

bool& PointReadingRunning() {
  static bool running = false;
  return running;
}

bool ShowChartPointReading(int point, int kind) {
  bool& running = PointReadingRunning();
  if (running) return false;
  running = true;
  struct TClear {
    bool& flag;
    ~TClear() { flag = false; }
  } clear{running};
  TWindowService* service = WindowService();
  TAstroEvent* chart = service ? service->CurrentChart() : nullptr;
  if (!chart) return false;
  if (chart->GetChartKind() == 109) {
    ShowErrorBox(GetResText(QStringLiteral("horinterp")));
    return false;
  }
  if (kind < 0) return false;
  // While a return is read in the tropical zodiac, no point page is built beside it.
  if (kind == 0 && Vars.ChoudhryMode) return false;
  // The readings are those of the chart itself, not of a division shown on its wheel.
  const int division = chart->Chart.VariantType;
  chart->Chart.VariantType = 0;
  // A point is read on a natal chart only; elsewhere kind 0 gives the blank page.
  const QString page = kind == 0 && chart->GetChartKind() == 107 ? BuildPointInterpPage(*chart, point & 0xFF, false, true)
                                 : BuildDominantInterpPage(*chart, kind);
  chart->Chart.VariantType = division;
  if (page.isEmpty()) return false;
  service->ShowInfoPanel(59, page);
  return true;
}
