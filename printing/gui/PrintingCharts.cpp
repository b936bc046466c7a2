/*
 * Prints pages for one chart, and two picture forms, by combining pictures placed in device pixels
 * or millimetres with text, tables and strips drawn through the renderer's graph in world units. A
 * wheel page fits the graph's scale, prints the wheel, then calls ResetPageScale, which also
 * records blockScale_ as the base for ScaleBlock. Smaller blocks alternate ScaleBlock and
 * ResetPageScale, because the unit helpers divide by whatever scale the graph has at that moment.
 * PrintJob, Vars, IsPrinting and the chart are shared state, so the wheel pages hold settings they
 * may change in TKeptValue objects until they return.
 */
#include "printing/gui/PrintingCharts.h"

#include "chart/AstroEvent.h"
#include "chart/ChartLabels.h"
#include "chart/OrbSets.h"
#include "drawing/DrawChart.h"
#include "drawing/DrawGraph.h"
#include "drawing/GlyphCodes.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/KeptValue.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "printing/ChartImages.h"
#include "printing/RulerStrips.h"
#include "printing/gui/DlgChooseThm.h"
#include "printing/gui/PrintJob.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <cmath>

namespace {

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundI(double v) { return int(std::lround(v)); }

// The temporary picture of a printed wheel, named by the process: two copies of the
// program printing at once share the language folder.
QString PrintPictureFile(const char* name) {
  return LangResPath(QStringLiteral("__TempFile___%1_%2.bmp").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid()));
}

// The largest side in pixels a printed wheel needs: 300 dots per inch on paper.
constexpr double kWheelDotsPerMM = 300.0 / 25.4;

// A line drawn right-aligned at the page's right margin that would start left of the left
// margin (a long French date and place, a long title) keeps its beginning: it is cut at
// its end, at a word where one is near, and ends with an ellipsis. Widths in device units.
QString FitLineBetweenMargins(Tgraph& g, const QString& text, int indent) {
  // The graph draws at most 150 characters of a text.
  const QString line = text.left(150);
  // The indent takes part of the line's room, so it must be in device units like the margins. With
  // a page of 4960, side margins of 200 and no indent, 4560 units are left.
  const int room = PrintJob.PageWidth - 2 * PrintJob.SideMargin - indent;
  // With no room at all the line is returned uncut, which also keeps the search below from running
  // against a width nothing can meet.
  if (room <= 0 || g.TextWidth(line) <= room) return line;
  const QString ellipsis(QChar(0x2026));
  qsizetype low = 0, high = line.size();
  // Binary search for the longest beginning that still fits with its ellipsis. The midpoint is
  // rounded up because low = mid would otherwise repeat for ever once high is low + 1.
  while (low < high) {
    const qsizetype mid = (low + high + 1) / 2;
    if (g.TextWidth(line.left(mid).trimmed() + ellipsis) <= room)
      low = mid;
    else
      high = mid - 1;
  }
  QString kept = line.left(low);
  const qsizetype blank = kept.lastIndexOf(u' ');
  // A blank counts as near only in the last quarter of what fits: with 80 characters kept, a blank
  // at 70 moves the cut there, while one at 50 is ignored and the word is split.
  if (blank > low * 3 / 4) kept = kept.left(blank);
  return kept.trimmed() + ellipsis;
}

}  // namespace

QString CutAtWord(const QString& text) {
  if (text.size() <= 60) return text;
  // The search starts at index 51, so at least 51 characters stay before the dots. A long text
  // with no blank from there on is returned whole.
  const qsizetype blank = text.indexOf(u' ', 51);
  if (blank < 0) return text;
  return text.left(blank) + QStringLiteral("...");
}

// The harmonic's own name row (101 is the second harmonic): the rows from 12121 on name
// the harmonics of the divisional codes 20 to 32, two harmonics further.
QString HarmonicChartName(int code) { return DivChartName(code); }

// IsPrinting is global and follows the job: it is set only when a print job is open at
// construction, and the destructor clears it. The renderer keeps a pointer to the chart, so the
// chart must outlive this object.
TPrintingCharts::TPrintingCharts(QWidget* owner, TAstroEvent& chart, const QString& title, const QString& subtitle)
    : owner_(owner), chart_(chart), title_(title), subtitle_(subtitle) {
  drawing_ = std::make_unique<TDrawChart>(nullptr, nullptr, nullptr, &chart_);
  IsPrinting = PrintJob.Open;
}

TPrintingCharts::~TPrintingCharts() {
  drawing_.reset();
  IsPrinting = false;
}

Tgraph& TPrintingCharts::Graph() { return *drawing_->Graph; }

// ---------------------------------------------------------------------------
// Units

int TPrintingCharts::World(double mm) { return RoundI(MMToPrinterPixelsX(mm) / Graph().GetScale()); }
int TPrintingCharts::WorldY(double mm) { return RoundI(MMToPrinterPixelsY(mm) / Graph().GetScale()); }
int TPrintingCharts::LineWorld() { return RoundI(GetPrintLineHeight() / Graph().GetScale()); }
int TPrintingCharts::SideWorld() { return RoundI(PrintJob.SideMargin / Graph().GetScale()); }
int TPrintingCharts::TopMM() const { return Vars.AlignHeaderToTop ? 20 : 0; }
// An A4 page is 297 mm high and passes the limit; a Letter page, about 279 mm, counts as short and
// gets the tighter layout.
bool TPrintingCharts::ShortPage() const { return PrinterPixelsToMMY(PrintJob.PageHeight) < 295; }

void TPrintingCharts::ResetPageScale() {
  Graph().FitScaleToPage();
  blockScale_ = Graph().GetScale();
}

// The percentage applies to the scale saved by ResetPageScale, not to the current one, so repeated
// calls do not compound. The origin is divided by the same factor to stay on the same spot: at 72
// percent, x = 100 becomes 139, and 139 * 0.72 is again about 100. Callers draw at outX and outY,
// then reset the scale.
void TPrintingCharts::ScaleBlock(int percent, int x, int y, int& outX, int& outY) {
  const float scale = blockScale_ * float(percent) / 100.0f;
  Graph().SetScale(scale);
  outX = RoundI(x / scale * blockScale_);
  outY = RoundI(y / scale * blockScale_);
}

void TPrintingCharts::SetTitleColor() { Graph().SetPenColor(Vars.FontColorPrintTitle); }

// Turns the chart's HTML header into plain lines. Empty ones are dropped, so the indices used by
// the header block and the page title count only lines with text.
QStringList TPrintingCharts::IdentityLines(bool shortForm) {
  TstringListA lines;
  chart_.ChartHeaderHtml(false, lines, false, shortForm);
  QStringList out;
  for (const QString& line : lines) {
    const QString text = StripHtmlTags(HtmlToAccents(line)).simplified();
    if (!text.isEmpty()) out << text;
  }
  return out;
}

void TPrintingCharts::PrintHeaderBlock(int lineHeight, int y0, bool longForm, int indent) {
  Tgraph& g = Graph();
  const QStringList lines = IdentityLines(false);
  DrawPrintRule(g.ToDevice(float(y0 + lineHeight - 3)), indent);
  const int16_t align = g.TextAlign;
  g.SetPenColor(0);
  g.SetFont(8);
  g.SetTextAlign(TA_RIGHT | TA_TOP);
  const int right = RoundI((PrintJob.PageWidth - PrintJob.SideMargin) / g.GetScale());
  auto row = [&lines, longForm](int from, int to) {
    QString text;
    // The index is checked against the list, so a chart with few identity lines gives a shorter or
    // empty row. Only the first row of the long form is shortened with CutAtWord;
    // FitLineBetweenMargins still limits both rows.
    for (int i = from; i <= to && i < lines.size(); ++i)
      text += (longForm && from == 1 ? CutAtWord(lines[i]) : lines[i].trimmed()) + u' ';
    return text.trimmed();
  };
  const int first = longForm ? 1 : 0;
  g.TextOutF(FitLineBetweenMargins(g, row(first, first + 2), indent), float(right), float(y0 + lineHeight));
  g.TextOutF(FitLineBetweenMargins(g, row(first + 3, first + 5), indent), float(right), float(y0 + lineHeight + 15));
  if (longForm && chart_.Chart.VariantType > 0) {
    g.SetTextAlign(TA_LEFT | TA_TOP);
    g.TextOutF(DivChartName(chart_.Chart.VariantType), float(SideWorld()), float(y0 + lineHeight + 45));
  }
  g.SetTextAlign(align);
}

void TPrintingCharts::PageTitle() {
  Tgraph& g = Graph();
  const QStringList lines = IdentityLines(false);
  // The chart's kind ("Thème natal", "Révolution solaire"…) and its name.
  QString text = ChartKindLabel(&chart_.Chart).trimmed();
  // A chart kind without a label falls back to the window's title, cleaned of its HTML.
  if (text.isEmpty()) text = StripHtmlTags(HtmlToAccents(title_)).simplified();
  if (!lines.isEmpty()) text += QStringLiteral(" \u2014 ") + lines.first();
  g.SetFont(14);
  SetTitleColor();
  g.SetTextAlign(TA_RIGHT | TA_TOP);
  const int L = LineWorld();
  g.TextOutF(FitLineBetweenMargins(g, text.trimmed(), 0), float(RoundI((PrintJob.PageWidth - PrintJob.SideMargin) / g.GetScale())),
             float(L + 5));
  g.SetTextAlign(TA_LEFT);
  g.SetPenColor(0);
  if (!Vars.AlignHeaderToTop) DrawPrintRule(g.ToDevice(float(L)) + MMToPrinterPixelsY(7), 0);
}

void TPrintingCharts::PrintRulerStrip(int x, int y, bool tiled, uint32_t axisColour, int length) {
  // DrawRulerStrip takes y before x, the reverse of this method's own order; DrawStrengthGraph
  // does the same in the calls below.
  DrawRulerStrip(false, Graph(), chart_, tiled, axisColour, length, y, x);
}

int TPrintingCharts::WheelScalePercent(int widthMM) const {
  // The wheel's picture at the screen's scale of the page (page width / monitor width),
  // no finer than the paper needs: a 1200-dpi page would otherwise ask for pictures of
  // many thousand pixels per side.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int monitor = screen ? std::max(1, screen->geometry().width()) : 1024;
  const int asked = RoundI(PrintJob.PageWidth * 100.0 / monitor);
  const double drawnSide = std::max(1, ScreenDrawingWidth) * 648.0 / 800.0;
  const int enough = RoundI(widthMM * kWheelDotsPerMM * 100.0 / drawnSide);
  // The smaller percentage wins. For a wheel of 152 mm and a drawing width of 800, 277 percent is
  // enough; a page 9921 pixels wide on a 1920-pixel monitor asks for 517 and gets 277, while one
  // of 4960 pixels asks for 258 and gets it.
  return std::clamp(std::min(asked, enough), 50, 1000);
}

// The picture goes through a temporary file that is removed as soon as it is printed, so the same
// name can serve the next page. IsExportingImage gets its old value back on return; with
// exportFlag false it is left as it stands.
void TPrintingCharts::PrintWheel(double xMM, double yMM, int widthMM, const QString& file, bool exportFlag) {
  QPainter* dc = PrintJob.PrinterDC;
  if (!dc) return;
  TKeptValue<bool> exporting(IsExportingImage);
  if (exportFlag) IsExportingImage = true;
  PrintBitmap(*dc, RoundI(xMM), RoundI(yMM), chart_, WheelScalePercent(widthMM), widthMM, file, true);
  QFile::remove(file);
}

// ---------------------------------------------------------------------------
// Single-chart pages

void TPrintingCharts::PrintClassicChart() {
  // The horary branch below overwrites three of these settings for this page only; the kept copies
  // restore them on every way out.
  TKeptValue<std::array<bool, 3>> opts(Vars.Opts);
  TKeptValue<int32_t> variant(chart_.Chart.VariantType);
  TKeptValue<int32_t> drawTable(Vars.PrintDrawTable);
  TKeptValue<uint8_t> strip(Vars.RegletteDeclLatDegUsed);
  Graph().FitScaleToPage();
  UpdateActivePointSet();
  const bool small = Vars.ChartType == 6 || Vars.ChartType == 7;
  // The compact designs get 130 mm and the others 152 mm, each 10 mm less on a short page: 120 or
  // 142.
  const int width = (small ? 130 : 152) - (ShortPage() ? 10 : 0);
  PrintWheel(6, 12 + (Vars.AlignHeaderToTop ? 14 : 3), width, PrintPictureFile("print"));
  ResetPageScale();
  const int L = LineWorld();
  PrintHeaderBlock(L, Vars.AlignHeaderToTop ? PrintJob.TopWorld : PrintJob.BottomWorld, true, 0);
  PageTitle();
  Tgraph& g = Graph();
  g.SetFont(16);
  g.SetPenColor(0);
  const int T = Vars.AlignHeaderToTop ? World(22) : 0;
  const int U = Vars.AlignHeaderToTop ? 0 : World(6);
  // All three conditions are needed. The horary layout then leaves out the strength graph, forces
  // table mode 1 and adds the past and future aspects above the almuten panel's data.
  const bool horary = chart_.Chart.Kind == 109 && Vars.HoraryTropical && Vars.HoraryInfos;
  if (horary) {
    Vars.Opts[0] = false;
    Vars.RegletteDeclLatDegUsed = 2;
  }
  PrintRulerStrip(SideWorld() + 535, T + 20 + U, true, 0, 530);
  ResetPageScale();
  if (!horary) {
    int x = 0, y = 0;
    // World and WorldY are evaluated as arguments, before ScaleBlock changes the scale, so the
    // position is in page units.
    ScaleBlock(72, World(249), WorldY(14) + T, x, y);
    DrawStrengthGraph(false, g, chart_, true, 0, 700, y, x);
    ResetPageScale();
  }
  const int P = Vars.AlignHeaderToTop ? World(22) : 0;
  const int d = ShortPage() ? 30 : 0;
  if (horary) Vars.PrintDrawTable = 1;
  // Table mode 1 moves the position table 100 units to the right. The mode is read after the
  // horary branch has set it, so this line must stay below that one.
  const int tableX = SideWorld() + 245 + (Vars.PrintDrawTable == 1 ? 100 : 0);
  int x = 0, y = 0;
  if (Vars.PrintDrawTable == 1)
    ScaleBlock(90, tableX, P + 525 - d, x, y);
  else
    ScaleBlock(90, tableX, P + 522, x, y);
  g.SetTextAlign(TA_LEFT);
  drawing_->DrawPositionTable(x, y);
  ResetPageScale();
  if (horary) {
    ScaleBlock(60, SideWorld(), P + 525, x, y);
    // The offset is added after scaling, so it counts in units of the 60 percent block: 313 there
    // is about 188 units of the page.
    drawing_->DrawPastFutureAspects(x, y + (ShortPage() ? 313 - 50 : 313));
    ResetPageScale();
    ScaleBlock(55, SideWorld(), P + 525 - d, x, y);
    drawing_->DrawAlmutenPanel(x, y);
  } else {
    ScaleBlock(55, SideWorld(), P + 525 - d, x, y);
    if (Vars.PrintDrawTable == 0)
      drawing_->DrawAspectGrid(x, y);
    else
      drawing_->DrawAlmutenPanel(x, y);
  }
  ResetPageScale();
}

void TPrintingCharts::PrintBareChart() { PrintWheelPage(190, 172, 20); }
void TPrintingCharts::PrintSimpleChart() { PrintWheelPage(160, 146, 10); }

// On a page with its header at the top, the full-size bare chart starts 20 + 20 = 40 mm down, and
// a compact design 45 mm down.
void TPrintingCharts::PrintWheelPage(int widthMM, int compactWidthMM, int yMM) {
  // The wheel centred across the page (the compact designs narrower and 5 mm lower),
  // the chart's identity and the page title.
  TKeptValue<int32_t> variant(chart_.Chart.VariantType);
  Graph().FitScaleToPage();
  const bool small = Vars.ChartType == 6 || Vars.ChartType == 7;
  const int m = small ? 5 : 0;
  const int pageMM = PrinterPixelsToMM(PrintJob.PageWidth);
  PrintWheel((pageMM - widthMM) / 2.0, m + yMM + TopMM(), small ? compactWidthMM : widthMM, PrintPictureFile("print"));
  ResetPageScale();
  PrintHeaderBlock(LineWorld(), Vars.AlignHeaderToTop ? PrintJob.TopWorld : PrintJob.BottomWorld, true, 0);
  PageTitle();
}

void TPrintingCharts::PrintIndianChart() {
  TKeptValue<int32_t> variant(chart_.Chart.VariantType);
  TKeptValue<uint8_t> strip(Vars.RegletteDeclLatDegUsed);
  Graph().FitScaleToPage();
  UpdateActivePointSet();
  PrintPageFooter();
  const bool small = Vars.ChartType == 6 || Vars.ChartType == 7;
  PrintWheel(38, 12 + TopMM(), small ? 126 : 120, PrintPictureFile("print"));
  ResetPageScale();
  PageTitle();
  // The indent is given in printer pixels because both the rule and the line fitting work in
  // device units.
  PrintHeaderBlock(LineWorld(), Vars.AlignHeaderToTop ? PrintJob.TopWorld : PrintJob.BottomWorld, true,
                   MMToPrinterPixelsX(33));
  Tgraph& g = Graph();
  // T is in millimetres here, so it passes through the unit helpers; PrintClassicChart holds its T
  // already in world units.
  const int T = Vars.AlignHeaderToTop ? 22 : 0;
  if (Vars.OptionChartDrawDecl) {
    const int x = SideWorld() + 520 + World(4), y = World(T) + 15;
    // Values up to 2 print the ruler strip, with 2 replaced by 0 for this page; higher values
    // print the strength graph in the same place.
    if (Vars.RegletteDeclLatDegUsed <= 2) {
      if (Vars.RegletteDeclLatDegUsed == 2) Vars.RegletteDeclLatDegUsed = 0;
      PrintRulerStrip(x, y, true, 0, 530);
    } else {
      DrawStrengthGraph(false, g, chart_, true, 0, 700, y, x);
    }
    ResetPageScale();
  }
  int x = 0, y = 0;
  ScaleBlock(65, World(43), WorldY(T + 135), x, y);
  drawing_->DrawDasaTable(x, y);
  ResetPageScale();
  ScaleBlock(80, World(43), World(T + 177), x, y);
  g.SetTextAlign(TA_LEFT);
  drawing_->DrawPositionColumns(x, y);
  ResetPageScale();
  if (Vars.CyclesHindousAfficher == 1) {
    ScaleBlock(65, World(2), World(9), x, y);
    drawing_->DrawAshtakavargaTable(x, y);
    ResetPageScale();
  }
  // The navamsa.
  chart_.Chart.VariantType = 8;
  chart_.Work.AspectRefresh = -1;
  chart_.ComputeAspects();
  PrintWheel(126, T + 170, 73, PrintPictureFile("chartD9"), false);
  ResetPageScale();
  g.SetFont(4);
  g.SetPenColor(0);
  g.SetTextAlign(TA_LEFT | TA_TOP);
  g.TextOutF(DivChartName(8), float(World(129)), float(WorldY(T + 165)));
  // The aspects just computed belong to variant 8, while the kept value gives VariantType its old
  // number back on return, so the refresh mark is set again.
  chart_.Work.AspectRefresh = -1;
}

void TPrintingCharts::PrintBlankChart() {
  Graph().FitScaleToPage();
  QPainter* dc = PrintJob.PrinterDC;
  const QImage picture(LangResPath(QStringLiteral("images/vierge.jpg")));
  IsPrinting = false;
  if (!dc || picture.isNull()) return;
  // Width and height are converted separately, since a printer may have different resolutions
  // across and down.
  const int w = MMToPrinterPixelsX(190), h = MMToPrinterPixelsY(190);
  dc->drawImage(QRect((PrintJob.PageWidth - w) / 2, (PrintJob.PageHeight - h) / 2, w, h), picture);
}

void TPrintingCharts::PrintBlankChartLandscape() {
  ResetPageScale();
  Tgraph& g = Graph();
  const int half = RoundI(PrintJob.PageWidth / 2.0 / g.GetScale());
  g.SetFont(14);
  SetTitleColor();
  g.SetTextAlign(TA_CENTER | TA_TOP);
  g.TextOutF(StripHtmlTags(HtmlToAccents(title_)).simplified(), float(half), float(WorldY(20)));
  g.SetFont(0);
  g.SetPenColor(0);
  g.TextOutF(StripHtmlTags(HtmlToAccents(subtitle_)).simplified(), float(half), float(WorldY(25)));
  g.SetTextAlign(TA_LEFT);
  QPainter* dc = PrintJob.PrinterDC;
  const QImage picture(PictureFile);
  IsPrinting = false;
  if (!dc || picture.isNull()) return;
  const int w = MMToPrinterPixelsX(190), h = MMToPrinterPixelsY(190);
  // The picture's own proportions within the 190 mm square.
  const QSize fitted = picture.size().scaled(w, h, Qt::KeepAspectRatio);
  dc->drawImage(QRect((PrintJob.PageWidth - fitted.width()) / 2, (PrintJob.PageHeight - fitted.height()) / 2,
                      fitted.width(), fitted.height()),
                picture);
}
