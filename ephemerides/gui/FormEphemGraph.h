#pragma once
// The graphic ephemeris (window kind "EpheGraph"): the daily longitudes of the chart's
// points over 3 to 12 months drawn as curves on a 360-degree dial, a 45-degree
// (uranian) dial or a 30-degree dial, with the natal points as lines and every exact
// aspect of the period as a mark; the page shows the picture, zooms it and gives the
// hint of the mark under the mouse from the hit-area file written beside the picture.
// Printing draws the period in pages of three months (JPEG pictures) and prints them.
#include "drawing/DrawGraph.h"
#include "ephemerides/DocumentWindow.h"
#include "ephemerides/EphemGraph.h"

#include <QDialog>
#include <QImage>
#include <QRect>
#include <array>
#include <memory>

class QComboBox;
class QSpinBox;
class QWidget;

// The period asked before the window opens: start month and year, length in months.
class TDlgEphemGr : public QDialog {
  Q_OBJECT
public:
  explicit TDlgEphemGr(QWidget* parent, int month, int year);
  int Month() const;
  int Year() const;
  int Months() const;  // 3, 6, 9 or 12

  QComboBox* MonthList;
  QSpinBox* YearEdit;
  QComboBox* DurationList;
};

// One mark's hover area as written to the page: device pixels of the picture.
struct TEphemGraphHitArea {
  int Index = 0;  // the hit's place in the hit list
  QRect Area;
  QString Hint;
};

class TFormEphemGraph : public TDocumentWindow {
public:
  // What the window needs to be built besides the chart.
  struct TPeriod {
    int Months = 12;
    int Month = 1, Year = 2025;
  };
  // Samples and searches the period (on `workers` threads; 0: every core), with a
  // progress bar offering "Annuler" over `progressOwner` for periods longer than a few
  // months; draws the dial of the stored mode and writes the page. Nothing when the user
  // cancelled or a file could not be written (the user has been told).
  static std::unique_ptr<TFormEphemGraph> Create(const TAstroEvent& chart, const QString& title, const TPeriod& period,
                                                 QWidget* progressOwner = nullptr, int workers = 0);
  ~TFormEphemGraph() override;

  bool HandleCommand(const QString& url) override;
  void PageLoaded() override { UpdatePage(); }

  // Shows the dial `mode` (TEphemGraphDial), the next window's too.
  void SetMode(int mode);
  // Takes `ZoomStep` (1..10) when it changed and draws again.
  void ApplyZoom();
  // The caption, then the page's picture, scale and hit areas.
  void UpdatePage();
  // Draws the current dial on screen, or the print pages while printing.
  void Render();
  // Prints the period as pages of three months; false when nothing was printed.
  bool Print(QString* pdfFile = nullptr);
  // The scripts UpdatePage runs (also for tests).
  QString ValuesScript() const;
  QString ImageScript() const;

  // ---- Drawing (EphemGraphDials.cpp) ----
  void Draw360(int page, int first, int last);
  void DrawUranian(int page, int first, int last);
  void Draw30(int page, int first, int last);
  // One day's piece of a curve from value v0 at x0 to v1 at x1 (the dial's own values):
  // a step that passes the end of the dial is drawn as two pieces, to the edge it
  // leaves by and from the edge it comes back by, with the body's glyph above and
  // below the dial there unless `suppress`.
  void DrawSegment360(int body, float x0, double v0, float x1, double v1, bool suppress);
  void DrawSegmentUranian(int body, float x0, double v0, float x1, double v1, bool suppress);
  void DrawSegment30(int body, float x0, double v0, float x1, double v1, bool suppress);
  bool IsOnPage(float x, int first) const;
  QString HintText(const TEphemGraphHit& hit) const;
  // Whether a hit is marked on the current dial.
  bool IsMarked(const TEphemGraphHit& hit) const;
  // Whether a mark's rectangle is drawn on the screen picture (within the dial).
  bool IsMarkDrawn(const QRect& rect) const;

  // ---- Data ----
  int LeftMargin = 5;
  int DaysOnPage = 0;
  int ZoomStep = 3;
  int Days = 0;
  int Mode = Dial360;
  float Zoom = 0.3f;
  double StartJD = 0;
  float DayScale = 6.0f;
  bool Printing = false;
  TEphemGraphDays Samples;
  std::vector<TEphemGraphHit> Hits;
  std::array<double, PointCount> RadixPos{};
  std::array<QString, 12> ImageFiles;  // 0..10 the print pages, 11 the screen picture
  int PrintPages = 0;
  QImage Bitmap;
  Tgraph Graph;
  // Of the last screen drawing: the marks' rectangles (world units, by hit) and the
  // hover areas written to the page.
  std::vector<QRect> MarkRects;
  std::vector<TEphemGraphHitArea> HitAreas;
  QString HitAreaFile;

private:
  TFormEphemGraph(const TAstroEvent& chart, const QString& title);
  // The set-up every dial shares: scale, bitmap size and background. Returns the dial's
  // factor.
  int BeginDial(int left, float heightExtra, int first, int last);
  void EndDial(int page);
  void DrawHeader(int first, int last, int fontYear, float dayTextX);
  void DrawCurves(int first, int last, int mode);
  void DrawMarks(int mode);
  void WriteHitAreas();
  float ValueY(int mode, double value) const;
  bool DrawPrintedPages();
  float savedZoom = 0.3f;
  // False once the window is gone: a print job that outlives it leaves it alone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The hit-area file's line of one mark (JSON object; `separator` follows it).
QString HitAreaJson(int index, const QString& prefix, const QRect& area, const QString& hint,
                    const QString& separator, int body1, int aspectType, int body2);
