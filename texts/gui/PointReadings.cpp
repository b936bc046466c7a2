// The readings the chart page asks for: a point of a natal chart, or one of the
// chart's dominants, written and shown in the information panel.
#include "mainwindow/MainWindow.h"

#include "chart/AstroEvent.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/PointInterpPage.h"

bool TMyrel_Astro_2::CallInterp(int point, int kind) {
  if (m_interpPageRunning) return false;
  m_interpPageRunning = true;
  struct TClear {
    bool& flag;
    ~TClear() { flag = false; }
  } clear{m_interpPageRunning};
  TAstroEvent* chart = Windows().GetChartEvent(Windows().GetCurrentIndex());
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
  ShowInfoPanel(59, page);
  return true;
}
