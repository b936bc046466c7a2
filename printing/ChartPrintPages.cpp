/*
 * Lays a chart out on the painter of a running print job: header lines, the wheel as a picture,
 * then tables chosen by layout, or variant wheels four to a page. Text and tables go through a
 * TPageDrawing, which measures 800 units across the page, while PrintBitmap is given millimetres;
 * positions are matched by taking the page as 210 mm wide. The chart's VariantType and one display
 * setting are changed during drawing and put back afterwards.
 */
#include "printing/ChartPrintPages.h"

#include "chart/AstroEvent.h"
#include "drawing/DrawChart.h"
#include "drawing/DrawGraph.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "printing/ChartImages.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

// The renderer of the chart drawing on the print job's painter at the page's scale.
struct TPageDrawing {
  TPageDrawing(QPainter& page, TAstroEvent& chart) : drawing(nullptr, &page, nullptr, &chart) {
    // A painter without a device falls back to PrintPageWidth. A device 4800 pixels wide gives
    // scale 6, so world x 800 is its right edge.
    const int width = page.device() ? page.device()->width() : PrintPageWidth;
    drawing.Graph->SetScale(float(width) / 800.0f);
    drawing.Graph->SetPenColor(0);
    drawing.Graph->SetTextAlign(TA_LEFT);
  }
  TDrawChart drawing;
};

// The chart's header lines (name, date, place) at the top of the page.
void PrintHeader(TPageDrawing& d, TAstroEvent& chart) {
  TstringListA lines;
  chart.ChartHeaderHtml(false, lines, false, true);
  Tgraph& g = *d.drawing.Graph;
  g.SetFont(14);
  g.SetPenColor(0);
  g.SetTextAlign(TA_LEFT | TA_TOP);
  float y = 20;
  for (const QString& line : lines) {
    const QString text = StripHtmlTags(HtmlToAccents(line)).simplified();
    // A line left blank once its tags are gone takes no space.
    if (text.isEmpty()) continue;
    g.TextOutF(text, 40, y);
    g.SetFont(2);
    y += 18;
    // Lines stand at 20, 38, 56 and 74; the next y, 92, ends the loop, so at most four are drawn
    // and they stay above the wheel, which starts at 38 mm (about 144 units).
    if (y > 90) break;
  }
}

}  // namespace

void PrintChartPages(QPainter& page, TAstroEvent& chart, TChartPageLayout layout, const std::function<void()>& newPage) {
  {
    TPageDrawing d(page, chart);
    PrintHeader(d, chart);
  }
  // The wheel, 120 mm wide under the header (110 mm for the pages that carry tables below it).
  const int wheelMM = layout == TChartPageLayout::Simple ? 160 : 115;
  PrintBitmap(page, layout == TChartPageLayout::Simple ? 25 : 47, 38, chart, 100, wheelMM, QString(), true);
  if (layout == TChartPageLayout::Simple) return;
  TPageDrawing d(page, chart);
  // For the 115 mm wheel: 144 + 438 + 30 = 612, each division rounded down.
  const int below = 38 * 800 / 210 + wheelMM * 800 / 210 + 30;  // world units under the wheel
  if (layout == TChartPageLayout::Indian) {
    d.drawing.DrawAshtakavargaTable(40, below);
    d.drawing.Graph->SetPenColor(0);
    d.drawing.Graph->SetTextAlign(TA_LEFT);
    d.drawing.DrawPositionColumns(40, below + 210);
    const int keptLevels = Vars.CyclesHindousAfficher;
    // DrawDasaTable is run with this global at 1; the user's value returns straight after.
    Vars.CyclesHindousAfficher = 1;
    d.drawing.DrawDasaTable(560, below);
    Vars.CyclesHindousAfficher = keptLevels;
    return;
  }
  d.drawing.DrawAspectGrid(40, below);
  d.drawing.Graph->SetPenColor(0);
  d.drawing.Graph->SetTextAlign(TA_LEFT);
  d.drawing.DrawPositionColumns(500, below);
  // Without a callback the classic layout ends after its first page.
  if (!newPage) return;
  newPage();
  TPageDrawing second(page, chart);
  PrintHeader(second, chart);
  second.drawing.DrawAlmutenPanel(40, 140);
  second.drawing.DrawPastFutureAspects(40, 520);
  second.drawing.Graph->SetPenColor(0);
  second.drawing.Graph->SetTextAlign(TA_LEFT);
  second.drawing.DrawPositionTable(40, 820);
}

void PrintChartVariantPages(QPainter& page, TAstroEvent& chart, const std::vector<int>& variants,
                            const std::function<void()>& newPage) {
  const int32_t kept = chart.Chart.VariantType;
  // The destructor restores the variant however the function is left.
  struct TPutBack {
    TAstroEvent& chart;
    int32_t kept;
    ~TPutBack() { chart.Chart.VariantType = kept; }
  } putBack{chart, kept};
  for (size_t i = 0; i < variants.size(); ++i) {
    const int slot = int(i % 4);
    if (slot == 0) {
      if (i > 0 && newPage) newPage();
      // The header is drawn with variant 0, not with the one left by the previous page's last
      // wheel.
      chart.Chart.VariantType = 0;
      TPageDrawing d(page, chart);
      PrintHeader(d, chart);
    }
    chart.Chart.VariantType = variants[i];
    // Two columns of 90 mm wheels from 40 mm down; the name above each wheel.
    const int xMM = 12 + (slot % 2) * 98, yMM = 40 + (slot / 2) * 120;
    {
      TPageDrawing d(page, chart);
      Tgraph& g = *d.drawing.Graph;
      g.SetFont(14);
      g.SetPenColor(0);
      g.SetTextAlign(TA_LEFT | TA_TOP);
      // Slot 3 has its wheel at (110, 160) mm, so its name goes to (449, 579) units, 8 mm above
      // the wheel's top.
      g.TextOutF(DivChartName2(variants[i]), (xMM + 8) * 800 / 210, (yMM - 8) * 800 / 210);
    }
    PrintBitmap(page, xMM, yMM, chart, 100, 90, QString(), true);
  }
}
