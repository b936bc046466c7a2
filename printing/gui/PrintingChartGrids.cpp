// The two-chart page and the pages of six charts (all harmonics, all divisional
// charts), with the position table and the inter-chart aspect grid they use.
#include "chart/AstroEvent.h"
#include "chart/ChartLabels.h"
#include "chart/OrbSets.h"
#include "drawing/DrawChart.h"
#include "drawing/DrawGraph.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/KeptValue.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/Variables.h"
#include "printing/ChartImages.h"
#include "printing/gui/DlgChooseThm.h"
#include "printing/gui/PrintJob.h"
#include "printing/gui/PrintingCharts.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <cmath>
#include <utility>

namespace {

int RoundWorld(double v) { return int(std::lround(v)); }

// The process id in the name keeps two running copies of the program from writing over each
// other's picture. One copy reuses the name for wheel after wheel, so the file must be removed
// before the next is drawn.
QString GridPictureFile() {
  return LangResPath(QStringLiteral("__TempFile___print_%1.bmp").arg(QCoreApplication::applicationPid()));
}

// Two moments are apart from 30 minutes on.
constexpr double kApartDays = 0.0208333;

// The copies of the five wheels, put back whichever way the page ends.
class TKeptWheels {
public:
  explicit TKeptWheels(TAstroEvent& chart) : chart_(chart) { chart_.SaveEphemsTo(copies_); }
  // A wheel slot found empty takes over its copy by the swap, which leaves null in the array. The
  // final loop therefore does not free the record just handed back. A slot still filled keeps its
  // record, and the copy is disposed of.
  ~TKeptWheels() {
    chart_.RestoreEphemsExcept(copies_, -1);
    // A single-chart drawing lets go of wheels 3 and 4 (the page draws each chart
    // alone): the window gets them back from their copies.
    TEphem** outer[3] = {&chart_.Wheel3, &chart_.Wheel4, &chart_.Wheel5};
    for (int k = 2; k < 5; ++k)
      if (!*outer[k - 2] && copies_[k]) std::swap(*outer[k - 2], copies_[k]);
    // The copies are blocks of the records' allocator, not of the heap.
    for (PEphem& e : copies_) DisposeEphem(e);
  }
  // Two holders with the same pointers would dispose of the same records twice.
  TKeptWheels(const TKeptWheels&) = delete;
  TKeptWheels& operator=(const TKeptWheels&) = delete;
  TEphem* Copy(int i) const { return copies_[i]; }

private:
  TAstroEvent& chart_;
  PEphem copies_[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
};

}  // namespace

// Draws Chart, exchanges the two records to draw Second by the same calls, exchanges them back and
// adds the aspect grid between them. The kept objects come first, so a cancelled dialog or any
// later exit leaves the variant, the chart kind and the wheels as they were.
void TPrintingCharts::PrintTwoCharts() {
  TKeptValue<int32_t> variant(chart_.Chart.VariantType);
  TKeptValue<int32_t> kind(Vars.Charts_kind);
  TKeptWheels kept(chart_);
  if (chart_.Wheel4) {
    QStringList labels;
    std::vector<TEphem*> wheels;
    // Missing wheels are skipped in both lists alike, so an index chosen in the dialog also fits
    // the wheels list.
    for (int n = 1; n <= 5; ++n)
      if (TEphem* e = chart_.WheelEphem(n)) {
        labels << ChartKindLabel(e);
        wheels.push_back(e);
      }
    Tdlgchoosethm dialog(owner_, labels);
    if (dialog.exec() != QDialog::Accepted) return;
    // A group left without a choice keeps its record as it is.
    const TEphem first = dialog.FirstChoice() >= 0 ? *wheels[size_t(dialog.FirstChoice())] : chart_.Chart;
    // Both choices are copied by value before either record is written. If the user picks the two
    // charts in reverse order, writing Chart first would otherwise spoil the source of Second.
    const TEphem second = dialog.SecondChoice() >= 0 ? *wheels[size_t(dialog.SecondChoice())] : chart_.Second;
    chart_.Chart = first;
    chart_.Second = second;
  }
  Graph().FitScaleToPage();
  Vars.Charts_kind = 1;
  const int L = RoundWorld(GetPrintLineHeight() / Graph().GetScale());
  PrintPageFooter();
  // This offset is in millimetres, while the gap on the next line is in printer pixels. They are
  // added only after the millimetres have been converted.
  const int top = Vars.AlignHeaderToTop ? 20 : 0;
  const int gap = Vars.AlignHeaderToTop ? 0 : MMToPrinterPixelsY(4);
  const bool small = Vars.ChartType == 6 || Vars.ChartType == 7;
  // On a portrait page the wheel shrinks from 100 to 90 mm and moves 5 mm right and down, so it
  // stays centred in the same square.
  const int m = small ? 5 : 0;
  const QString file = GridPictureFile();
  // Kept because ScaleBlock changes the current scale. Positions worked out within a block are
  // brought back to page units with it.
  const float pageScale = Graph().GetScale();
  // On a landscape page the second chart stands beside the first, not under it (the
  // page is too low for two wheels of 100 mm one above the other).
  // (wheels of 80 mm, strips and tables nearer).
  const bool wide = PrintJob.Landscape;
  const int dx = wide ? 140 : 0, secondY = wide ? 12 : 132;
  // On a landscape page the wheel covers 8 to 88 mm, or 13 to 93 mm with the 5 mm shift, so a
  // strip at 95 mm clears it.
  const int wheelMM = wide ? 80 : 100 - 2 * m, stripX = wide ? 95 : 125, tableX = wide ? 110 : 145;
  // Takes millimetres and draws whatever record is in Chart at the time of the call. The exporting
  // flag is on just for this drawing and goes back when the lambda ends.
  auto wheel = [&](int xMM, int yMM) {
    QPainter* dc = PrintJob.PrinterDC;
    TKeptValue<bool> exporting(IsExportingImage);
    IsExportingImage = true;
    if (dc) PrintBitmap(*dc, xMM + 8 + m, yMM, chart_, WheelScalePercent(wheelMM), wheelMM, file, true);
    QFile::remove(file);
    IsPrinting = true;
  };
  // First wheel, its strip and its positions.
  wheel(0, 12 + m + top);
  ResetPageScale();
  PrintRulerStrip(World(stripX), RoundWorld(MMToPrinterPixelsY(12 + m + top) / Graph().GetScale()), true, 0, WorldY(120));
  ResetPageScale();
  int x = 0, y = 0;
  ScaleBlock(80, World(tableX), RoundWorld((MMToPrinterPixelsY(top + 15) + gap) / pageScale), x, y);
  PrintPositionTable(x, y);
  // The table has moved y to its end in the block's own units. With a block scale of 0.8 and a
  // page scale of 1, y = 300 becomes 240.
  const int b1 = RoundWorld(y * Graph().GetScale() / pageScale);
  ResetPageScale();
  PageTitle();
  // Second wheel: the records exchanged while it is drawn.
  const bool apart = std::fabs(chart_.Chart.Date.GetJjulien() - chart_.Second.Date.GetJjulien()) >= kApartDays;
  TAstroEvent::SwapEphems(chart_.Chart, chart_.Second);
  {
    // The guard undoes the exchange at the closing brace, even if drawing throws. The block must
    // end before the aspect grid, which takes its columns from Chart and its rows from Second.
    struct TSwapBack {
      TAstroEvent& c;
      ~TSwapBack() { TAstroEvent::SwapEphems(c.Chart, c.Second); }
    } swapBack{chart_};
    wheel(dx, secondY + m + top);
    ResetPageScale();
    PrintRulerStrip(World(dx + stripX), RoundWorld(MMToPrinterPixelsY(secondY + m + top) / Graph().GetScale()), true, 0,
                    WorldY(120));
    ResetPageScale();
    ScaleBlock(80, World(dx + tableX), RoundWorld((MMToPrinterPixelsY(secondY + 3 + top) + gap) / pageScale), x, y);
    // The second table follows 10 mm under the first instead of standing beside its wheel, which
    // leaves room for the grid below. This is the conversion above reversed: 280 page units at a
    // block scale of 0.8 give 350.
    if (apart && !PrintJob.Landscape) y = RoundWorld((b1 + World(10)) * pageScale / Graph().GetScale());
    PrintPositionTable(x, y);
  }
  int b2 = RoundWorld(y * Graph().GetScale() / pageScale);
  ResetPageScale();
  if (apart) {
    // Under the tables; on a landscape page under the first wheel, across the page.
    const int gridX = wide ? 10 : 145;
    // Only x is used from this call; the grid's height comes from b2 instead.
    ScaleBlock(62, World(gridX), RoundWorld((MMToPrinterPixelsY(top + 6) + gap) / pageScale), x, y);
    // Here the grid goes below the first wheel: with no shift and no header on top, that is 12 +
    // 80 = 92 mm, plus the 10 mm added below.
    if (wide) b2 = RoundWorld(MMToPrinterPixelsY(12 + m + top + wheelMM) / pageScale);
    PrintInterAspectGrid(x, RoundWorld((b2 + World(10)) * pageScale / Graph().GetScale()));
    ResetPageScale();
  }
  PrintHeaderBlock(L, Vars.AlignHeaderToTop ? PrintJob.TopWorld : PrintJob.BottomWorld, true, 0);
}

// On return y is the line after the last row: 14 units further for each point printed, at most 224
// for sixteen. Inactive points take no row, and active points beyond the sixteenth are left out.
void TPrintingCharts::PrintPositionTable(int x, int& y) {
  Tgraph& g = Graph();
  const float scale = g.GetScale();
  int rows = 0;
  for (int p = 0; p <= 43 && rows < 16; ++p) {
    if (!IsActivePoint(p)) continue;
    // Each row starts from the caller's scale, whatever the drawing calls of the row before have
    // left.
    g.SetScale(scale);
    g.SetTextAlign(TA_LEFT);
    g.SetPenColor(0);
    g.DrawGlyphScaled(17, p, float(x), float(y));
    const double longitude = chart_.GetLongitude(p);
    g.DrawLongitudeLabelShort(float(x + 23), float(y + 2), longitude, 0);
    if (chart_.IsRetrograde(p)) g.TextOutF(QStringLiteral(" R"), float(x + 70), float(y + 2));
    g.SetFont(8);
    g.TextOutF(DeclinationMinuteText(chart_.GetDeclination(p)), float(x + 91), float(y + 2));
    y += 14;
    ++rows;
  }
  g.SetScale(scale);
}

void TPrintingCharts::PrintInterAspectGrid(int x, int y) {
  Tgraph& g = Graph();
  TOrbes& orbs = Orbes();
  // The orb sets are shared, so their link to a chart is borrowed and given back on return. It
  // must point to this chart before the set for its kind is selected.
  TKeptValue<TAstroEvent*> bound(orbs.Event);
  orbs.Event = &chart_;
  orbs.SelectForKind(chart_.Chart.Kind, false);
  g.SetFont(12);
  g.SetPenColor(0);
  g.SetTextAlign(TA_LEFT | TA_TOP);
  g.TextOutF(GetResTextNum(2270), float(x), float(y - 3));
  // These nine columns are fixed and, unlike the rows, do not depend on the active points. The
  // loops and line lengths below use the literal 9, so a change here must be made there too.
  const int columns[] = {0, 1, 2, 3, 4, 5, 6, 10, 11};
  std::vector<int> rows;
  for (int p = 0; p <= 17; ++p)
    if (IsActivePoint(p)) rows.push_back(p);
  // Top left corner of the cells, which are 45 units wide and 20 high. Column 2 of row 3 thus
  // starts at left + 90, top + 60.
  const int top = y + 44, left = x + 89;
  for (size_t r = 0; r < rows.size(); ++r) g.DrawGlyph(rows[r], float(x + 60), float(top + 20 * int(r) + 2));
  for (int c = 0; c < 9; ++c) g.DrawGlyph(columns[c], float(left + 45 * c + 15), float(top - 20));
  const double j1 = chart_.Chart.Date.GetJjulien(), j2 = chart_.Second.Date.GetJjulien();
  for (size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < 9; ++c) {
      // The natal point (column) to the point of the other chart (row): up to three aspects.
      orbs.FindAspectsBetweenCharts(columns[c], rows[r], j1, j2, chart_.Chart, chart_.Second);
      // Three glyphs 15 units apart, at offsets 3, 18 and 33, fill a cell; further aspects found
      // are not drawn.
      for (int k = 0; k < std::min(orbs.FoundCount, 3); ++k)
        g.DrawBodyGlyph(orbs.Found[size_t(k)].Type, float(left + 45 * c + 3 + 15 * k), float(top + 20 * int(r) + 3));
    }
  g.SetPenColor(0xC1D8F4);
  // One line more than rows closes the grid at the bottom: ten rows take eleven lines, and the
  // uprights end at top + 200.
  const int lines = int(rows.size()) + 1;
  for (int i = 0; i < lines; ++i) g.Line(float(left), float(top + 20 * i), float(left + 45 * 9), float(top + 20 * i));
  for (int i = 0; i <= 9; ++i)
    g.Line(float(left + 45 * i), float(top), float(left + 45 * i), float(top + 20 * (lines - 1)));
  g.SetPenColor(0);
}

// Twelve charts, which fill two pages of six.
void TPrintingCharts::PrintAllHarmonics() {
  std::vector<int> codes;
  for (int c = 20; c <= 31; ++c) codes.push_back(c);
  PrintChartGrid(codes, GetResTextKey(QStringLiteral("wheel5")));
}

// Twenty charts, printed as pages of 6, 6, 6 and 2.
void TPrintingCharts::PrintAllDivisionalCharts() {
  std::vector<int> codes;
  for (int c = 0; c <= 19; ++c) codes.push_back(c);
  PrintChartGrid(codes, GetResTextKey(QStringLiteral("wheel4")));
}

void TPrintingCharts::PrintGridPageHeading(const QString& title) {
  Tgraph& g = Graph();
  g.SetPenColor(0);
  // The reset must come before the line height is divided by the scale, or the title would be
  // placed by the scale of the last cell.
  ResetPageScale();
  const int L = RoundWorld(GetPrintLineHeight() / g.GetScale());
  PrintHeaderBlock(L, Vars.AlignHeaderToTop ? PrintJob.TopWorld : PrintJob.BottomWorld, false, 0);
  g.SetFont(14);
  SetTitleColor();
  if (Vars.AlignHeaderToTop) {
    g.SetTextAlign(TA_RIGHT | TA_TOP);
    g.TextOutF(title, float(RoundWorld((PrintJob.PageWidth - PrintJob.SideMargin) / g.GetScale())), float(L + 5));
  } else {
    g.SetTextAlign(TA_LEFT | TA_TOP);
    g.TextOutF(title, float(SideWorld()), float(RoundWorld(PrintContentBottom() / g.GetScale()) + 14));
  }
  g.SetTextAlign(TA_LEFT);
  g.SetPenColor(0);
}

// Position and side are in printer pixels; the label below divides them by the scale to get world
// units. The scale is saved first and set again after the picture, so that the name lands just
// above its own cell.
void TPrintingCharts::PrintGridCell(int x, int y, int cellSide) {
  Tgraph& g = Graph();
  QPainter* dc = PrintJob.PrinterDC;
  const float scale = g.GetScale();
  const QString file = GridPictureFile();
  {
    TKeptValue<bool> exporting(IsExportingImage);
    IsExportingImage = true;
    const int sideMM = PrinterPixelsToMM(cellSide);
    if (dc) PrintBitmap(*dc, x, y - 4, chart_, WheelScalePercent(sideMM), sideMM, file, false);
    QFile::remove(file);
  }
  IsPrinting = true;
  ResetPageScale();
  g.SetScale(scale);
  g.SetFont(0);
  g.SetPenColor(0);
  g.SetTextAlign(TA_LEFT | TA_BOTTOM);
  const int code = chart_.Chart.VariantType;
  g.TextOutF(code > 19 ? HarmonicChartName(code) : DivChartName(code), float(x / scale), float(y / scale - 5));
  g.SetTextAlign(TA_LEFT);
}

void TPrintingCharts::PrintChartGrid(const std::vector<int>& codes, const QString& title) {
  TKeptValue<int32_t> variant(chart_.Chart.VariantType);
  // Resets the refresh mark on every way out, as is done after each change of variant, so that
  // aspects of the last chart drawn are not taken for those of the restored one.
  struct TAspectsBack {
    TAstroEvent& c;
    ~TAspectsBack() { c.Work.AspectRefresh = -1; }
  } aspectsBack{chart_};
  IsPrinting = true;
  Graph().FitScaleToPage();
  UpdateActivePointSet();
  PrintPageFooter();
  GridPages = 1;
  // One count per page, starting with the first; the counts add up to the number of codes.
  GridChartsPerPage.assign(1, 0);
  const bool wide = PrintJob.PageWidth - MMToPrinterPixelsX(210) > 75;
  const int c = MMToPrinterPixelsY(wide ? 76 : 82);
  PrintGridPageHeading(title);
  const int t0 = Vars.AlignHeaderToTop ? 23 : 0;
  // Half the width left over by two cells. On a page 210 mm wide with cells of 82 mm this is 23,
  // so with equal resolutions both ways the columns cover 13 to 95 and 115 to 197 mm.
  const int h = (PrintJob.PageWidth - 2 * c) / 2;
  const int left = h - MMToPrinterPixelsX(10), right = h + c + MMToPrinterPixelsY(10);
  const int y1 = MMToPrinterPixelsY(t0 + 10), y2 = y1 + c, y3 = y2 + c + MMToPrinterPixelsY(2);
  const QPoint places[6] = {{left, y1}, {right, y1}, {left, y2}, {right, y2}, {left, y3}, {right, y3}};
  int j = 0;
  for (size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    // Harmonic codes 20 to 31 become variants 101 to 112; divisional codes 0 to 19 are used as
    // they are. PrintGridCell tells the two apart by the limit of 19.
    chart_.Chart.VariantType = code >= 20 ? code + 81 : code;
    chart_.Work.AspectRefresh = -1;
    const float scale = Graph().GetScale();
    PrintGridCell(places[j % 6].x(), places[j % 6].y(), c);
    Graph().SetScale(scale);
    ++GridChartsPerPage.back();
    ++j;
    // Every chart of the set is printed: a seventh starts a page of its own.
    if (j % 6 == 0 && i + 1 < codes.size()) {
      // A new page needs its own footer and heading. The test for a remaining code prevents an
      // empty last page: twelve charts give two pages, not three.
      PrintNewPage();
      ++GridPages;
      GridChartsPerPage.push_back(0);
      PrintPageFooter();
      PrintGridPageHeading(title);
    }
  }
}
