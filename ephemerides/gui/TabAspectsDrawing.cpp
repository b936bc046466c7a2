// The aspect tables as they print: a title, a rule and the chart lines, then the grid of
// glyphs drawn with the drawing context, on the printer or on a picture.
#include "ephemerides/gui/TabAspects.h"

#include "chart/AstroEvent.h"
#include "chart/ChartStrengths.h"
#include "drawing/DrawGraph.h"
#include "drawing/DrawGraphPositions.h"
#include "drawing/DrawPalette.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"

#include <algorithm>

namespace {

struct TPrintRow {
  int TitleText;
  float TitleY, RuleY;
  int LineFont;
  float LineY;
  float ColumnWidth, RowHeight, LessMm;
};

TPrintRow PrintRowOf(int mode, int rows) {
  const float narrow = rows > 17 ? 34 : 48;
  switch (mode) {
    case TabModeAspects: return {2799, 35, 60, 8, 80, narrow, 34, 20};
    case TabModeInterAspects: return {8547, 35, 60, 8, 80, narrow, 36, 22};
    case TabModeMidPoints: return {2894, 45, 70, 17, 90, 48, 24, 14};
    default: return {2803, 45, 70, 17, 90, 48, 24, 14};
  }
}

double LongitudeOf(TAstroEvent& chart, int point) {
  double declination = 0, longitude = 0;
  GetEphemPointCoords(chart, chart.Chart, point, declination, longitude);
  return longitude;
}

void DrawCell(Tgraph& g, TAstroEvent& chart, const TTabAspectsGrid& grid, int a, int b, float x, float y,
              float width) {
  const std::vector<TTabAspectEntry> cell = TabAspectsCellEntries(grid, a, b);
  if (cell.empty()) return;
  g.SetPenColor(0);
  if (grid.Mode == TabModeAspects || grid.Mode == TabModeInterAspects) {
    const float step = grid.Mode == TabModeInterAspects ? 14 : 13;
    for (size_t i = 0; i < std::min<size_t>(2, cell.size()); ++i) {
      const TTabAspectEntry& e = cell[i];
      g.DrawBodyGlyph(e.AspectType, x + 2, y + 3 + step * float(i));
      if (grid.RowCount <= 17) {
        g.SetFont(8);
        g.SetPenColor(0);
        g.SetTextAlign(int16_t(TA_LEFT | TA_TOP));
        g.TextOutF(QString::number(e.Percent) + u'%', x + 20, y + 3 + step * float(i));
      }
    }
    return;
  }
  const TTabAspectEntry& e = cell.front();
  if (e.Point1 == e.Point2) return;
  const double la = LongitudeOf(chart, e.Point1), lb = LongitudeOf(chart, e.Point2);
  g.SetFont(8);
  if (grid.Mode == TabModeMidPoints)
    DrawSignPosition(g, x + 2, y + 4, MidPointOf(la, lb));
  else
    DrawDegreesText(g, x + width - 3, y + 4, TabDistance(la, lb, false), true);
}

}  // namespace

void DrawTabAspectsGrid(Tgraph& g, TAstroEvent& chart, const TTabAspectsGrid& grid, const TTabAspectsDrawing& page) {
  const int n = std::min<int>(grid.RowCount, int(grid.Points.size()));
  const TPrintRow row = PrintRowOf(grid.Mode, n);
  // The page's furniture: 800 units across.
  const float s0 = float(page.PageWidth) / 800.0f;
  g.SetScale(s0);
  const float margin0 = float(page.Margin) / s0;
  g.SetPenColor(0);
  g.SetTextAlign(int16_t(TA_LEFT | TA_TOP));
  g.SetFont(7);
  g.TextOutF(GetResTextNum(row.TitleText), margin0, row.TitleY);
  g.SetLineStyle(0, 0, 1);
  g.Line(margin0, row.RuleY, 800 - margin0, row.RuleY);
  g.SetFont(row.LineFont);
  for (int i = 0; i < page.Lines.size(); ++i) g.TextOutF(page.Lines[i], margin0, row.LineY + 17.0f * float(i));
  const float gridTop0 = row.LineY + 17.0f * float(std::max<qsizetype>(1, page.Lines.size())) + 12;
  // The grid: RowCount + 1 columns across the page less a fixed width.
  const float s1 = std::max(0.01f, float(page.PageWidth - row.LessMm * page.PixelsPerMm) / ((n + 1) * row.ColumnWidth));
  g.SetScale(s1);
  const float left = float(page.Margin) / s1, top = gridTop0 * s0 / s1;
  const float w = row.ColumnWidth, h = row.RowHeight;
  auto point = [&grid](int i) { return grid.Points[size_t(i)]; };
  g.SetPenColor(PaletteColor(8));
  g.SetLineStyle(0, 0, grid.Mode >= TabModeMidPoints ? 0.5f : 1.0f);
  if (grid.Mode == TabModeInterAspects) {
    for (int i = 0; i <= n + 1; ++i) {
      g.Line(left, top + h * float(i), left + w * float(n + 1), top + h * float(i));
      g.Line(left + w * float(i), top, left + w * float(i), top + h * float(n + 1));
    }
    for (int c = 0; c < n; ++c) DrawPointGlyphAt(g, point(c), left + w * float(c + 1) + 4, top + 4);
    for (int r = 0; r < n; ++r) DrawPointGlyphAt(g, point(r), left + 4, top + h * float(r + 1) + 4);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        DrawCell(g, chart, grid, point(r), point(c), left + w * float(c + 1), top + h * float(r + 1), w);
    g.SetPenColor(0);
    g.SetFont(8);
    g.SetTextAlign(int16_t(TA_LEFT | TA_TOP));
    const float under = top + h * float(n + 1) + 12;
    g.TextOutF(ApplyFrenchElision(grid.ChartName1, FormatResTextNum(2797, grid.ChartName1)), left, under);
    g.TextOutF(ApplyFrenchElision(grid.ChartName2, FormatResTextNum(2798, grid.ChartName2)), left, under + 20);
    return;
  }
  // The staircase: row 0 the glyphs of every column, row r (1 .. n-1) from column r-1.
  for (int i = 0; i <= n; ++i)
    g.Line(left + w * float(std::max(i - 2, 0)), top + h * float(i), left + w * float(n), top + h * float(i));
  for (int j = 0; j <= n; ++j) g.Line(left + w * float(j), top, left + w * float(j), top + h * float(std::min(j + 2, n)));
  for (int c = 0; c < n; ++c) DrawPointGlyphAt(g, point(c), left + w * float(c) + 4, top + 4);
  for (int r = 1; r < n; ++r) {
    DrawPointGlyphAt(g, point(r - 1), left + w * float(r - 1) + 4, top + h * float(r) + 4);
    for (int c = r; c < n; ++c) DrawCell(g, chart, grid, point(r - 1), point(c), left + w * float(c), top + h * float(r), w);
  }
}

QImage TabAspectsGridPicture(TAstroEvent& chart, int mode, int width) {
  TTabAspectsGrid grid;
  grid.Mode = std::clamp(mode, 0, 3);
  grid.ShowCusps = Vars.UseHousesInTabAspects;
  grid.ChartName1 = chart.Chart.Names[D_nom];
  grid.ChartName2 = chart.Second.Names[D_nom];
  ComputeTabAspects(chart, grid);
  QImage picture(std::max(200, width), int(std::max(200, width) * 297.0 / 210.0), QImage::Format_RGB32);
  picture.fill(Qt::white);
  Tgraph g;
  g.SetBitmap(&picture);
  TTabAspectsDrawing page;
  page.PageWidth = picture.width();
  page.PixelsPerMm = picture.width() / 210.0;
  page.Margin = picture.width() / 18;
  page.Lines = {grid.ChartName1};
  DrawTabAspectsGrid(g, chart, grid, page);
  g.EndPainting();
  g.SetBitmap(nullptr);
  return picture;
}
