#pragma once
// The aspect, inter-aspect, midpoint and distance tables of a chart (window kinds
// "TabAspects", "TabInterAspects", "TabMidPoints", "TabDistance"): the grid of
// ephemerides/TabAspectsGrid.h written into "basetabaspects.htm" and shown in a tab;
// a click on an aspect asks the main window for its reading; the grid prints drawn.
#include "ephemerides/DocumentWindow.h"
#include "ephemerides/TabAspectsGrid.h"

#include <QImage>

struct TEphem;
class Tgraph;

class TTabAspects : public TDocumentWindow {
public:
  // The window of `mode` on `chart` (chart and second chart, all wheels), titled
  // `title`; its page is built at once. nullptr when the template is missing (the
  // user has been told).
  static std::unique_ptr<TTabAspects> Create(const TAstroEvent& chart, const QString& title, int mode);
  ~TTabAspects() override;

  // The kind name of a mode.
  static QString KindName(int mode);

  // Recomputes the grid and writes and shows its page.
  bool BuildTable();
  bool HandleCommand(const QString& url) override;
  // Prints the grid drawn; `pdfFile` receives the PDF where there is no printer.
  bool Print(QString* pdfFile = nullptr);
  // The script the page runs once shown: the check boxes' state.
  QString CheckBoxScript() const;

  TTabAspectsGrid Grid;
  int Mode = 0;
  bool ShowCusps = false;
  bool SynastryInterp = false;
  QString CaptionText, PrintHeader;
  // The aspect clicked last (the main window's selection of the table).
  int SelectedBody1 = -1, SelectedBody2 = -1;

private:
  TTabAspects(const TAstroEvent& chart, const QString& title, int mode);
  bool SelectAspect(const QString& rest);
  void DrawPrinted(Tgraph& g);
};

// How a grid is laid on its page: device pixels across, pixels per millimetre, the
// left margin, and the chart lines written under the title.
struct TTabAspectsDrawing {
  int PageWidth = 0;
  double PixelsPerMm = 1;
  int Margin = 0;
  QStringList Lines;
};
// Draws the grid as it prints: title, rule, chart lines, then the triangle (one chart)
// or the square (two charts) of glyphs and cell contents.
void DrawTabAspectsGrid(Tgraph& g, TAstroEvent& chart, const TTabAspectsGrid& grid, const TTabAspectsDrawing& page);
// The grid of a chart's table drawn as it prints, on a white picture `width` pixels
// wide: what a document of the chart embeds when it wants a picture, not HTML.
QImage TabAspectsGridPicture(TAstroEvent& chart, int mode, int width);
