#pragma once
// The chart pages on paper: each page is one print routine of TPrintingCharts, called
// as the drawing callback of a chart print job (RunPrinterJob), while the job's state
// (PrintJob) is set. The wheel is printed as a picture of the chart (PrintBitmap); the
// tables and strips are drawn by the chart's renderer (TDrawChart) straight on the
// printer in world units of a page 640 units across. Every setting a page changes is
// given back when the page ends, also when it fails.
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;
class TAstroEvent;
class TDrawChart;
class Tgraph;

class TPrintingCharts {
public:
  // `chart`: the chart printed; `title` and `subtitle`: its window's title and subtitle
  // (the page title and the calendar page's heading). `owner` owns the dialogs.
  TPrintingCharts(QWidget* owner, TAstroEvent& chart, const QString& title, const QString& subtitle = QString());
  ~TPrintingCharts();
  TPrintingCharts(const TPrintingCharts&) = delete;
  TPrintingCharts& operator=(const TPrintingCharts&) = delete;

  // ---- Pages ----
  void PrintClassicChart();
  void PrintBareChart();
  void PrintSimpleChart();
  void PrintIndianChart();
  // The blank chart form ("images/vierge.jpg"), 190 mm square, centred.
  void PrintBlankChart();
  // The calendar picture (PictureFile) under the window's title and subtitle, landscape.
  void PrintBlankChartLandscape();
  // The chart and its second chart on one page with their positions and, when their
  // moments are 30 minutes or more apart, the grid of aspects between them.
  void PrintTwoCharts();
  void PrintAllHarmonics();
  void PrintAllDivisionalCharts();
  // The charts of `codes` (0-19 divisional charts, 20-31 harmonics), six to a page.
  void PrintChartGrid(const std::vector<int>& codes, const QString& title);

  // ---- Page steps ----
  void ResetPageScale();
  // The block's content at `percent` of the page scale, its origin kept in place.
  void ScaleBlock(int percent, int x, int y, int& outX, int& outY);
  void SetTitleColor();
  // The identity lines of the chart, right-aligned in two rows from y0 (long form: lines
  // 1-6, cut at a word; short form: lines 0-5), a rule above.
  void PrintHeaderBlock(int lineHeight, int y0, bool longForm, int indent);
  // The ruler strip standing upright at x from y.
  void PrintRulerStrip(int x, int y, bool tiled, uint32_t axisColour, int length);
  // Up to 16 active points from y: glyph, longitude, declination; y returns below them.
  void PrintPositionTable(int x, int& y);
  // The aspects between the points of the chart and its second chart.
  void PrintInterAspectGrid(int x, int y);
  void PrintGridCell(int x, int y, int cellSide);
  void PrintGridPageHeading(const QString& title);

  // The picture printed by the calendar page.
  QString PictureFile;
  // Pages printed by the last grid (for the tests of the grids).
  int GridPages = 0;
  std::vector<int> GridChartsPerPage;

  Tgraph& Graph();
  TAstroEvent& Chart() { return chart_; }

private:
  // Page units.
  int World(double mm);
  int WorldY(double mm);
  int LineWorld();
  int SideWorld();
  int TopMM() const;
  bool ShortPage() const;
  void PageTitle();
  // The bare and simple pages: the wheel `widthMM` wide (`compactWidthMM` for the
  // compact designs), `yMM` down, centred.
  void PrintWheelPage(int widthMM, int compactWidthMM, int yMM);
  // The chart as a picture at (x, y) millimetres, `widthMM` wide.
  void PrintWheel(double xMM, double yMM, int widthMM, const QString& file, bool exportFlag = true);
  int WheelScalePercent(int widthMM) const;
  QStringList IdentityLines(bool shortForm);

  QWidget* owner_;
  TAstroEvent& chart_;
  QString title_, subtitle_;
  std::unique_ptr<TDrawChart> drawing_;
  float blockScale_ = 1.0f;
};

// A text of at most 60 characters whole; a longer one cut before its first blank at or
// after character 52, with "..." after it.
QString CutAtWord(const QString& text);
// The name of harmonic chart `code` (DivisionalChart above 19).
QString HarmonicChartName(int code);
