#pragma once
// What the chart drawing reads of the window that shows a chart. The drawing lies
// below the main window, so the main window fills these in: it installs a host
// that answers for its current window (the list of open windows and the window
// record live there), and the renderer asks the host while it draws.
#include "foundation/ChartRecords.h"

#include <QRect>
#include <cstdint>

// The marker a chart page asks the wheel for (fields of the window record that the
// chart-page options set): an Arabic part's needle, a midpoint with its tree, or
// one aspect.
struct TChartPageMarker {
  bool ShowPartNeedle = false;   // a needle to MarkLongitude
  bool ShowMidpoint = false;     // the midpoint of points A and B with its tree
  bool ShowAspect = false;       // the aspect of points A and B
  int32_t MarkPointA = 0;        // chart points 0..43
  int32_t MarkPointB = 0;
  int32_t MarkAspectType = 0;
  uint8_t MarkAspectOrigin = 0;  // 0 both points of the chart, 1 A of the second chart, 2 B of the second chart
  double MarkLongitude = 0;      // degrees
  bool Any() const { return ShowPartNeedle || ShowMidpoint || ShowAspect; }
};

class TDrawingHost {
public:
  virtual ~TDrawingHost() = default;
  // The marker request of the current window; false when no window is current.
  virtual bool CurrentWindowMarker(TChartPageMarker& marker) {
    marker = {};
    return false;
  }
  // The chart record of the current window's active wheel (its selected point picks
  // the aspect lines of modes 0 and 1; its divisional type decides whether positions
  // are written); nullptr when no chart window is current.
  virtual const TEphem* CurrentChartEphem() { return nullptr; }
  // The chart designer's highlight rectangle in world units; empty when none.
  virtual QRect DesignerHighlightRect() { return {}; }
};

// The installed host, or one that answers "no window".
TDrawingHost& DrawingHost();
// Installs the host (not owned); nullptr puts the default back.
void SetDrawingHost(TDrawingHost* host);

// The wheel centre of the last Draw (world units), which the chart designer reads.
extern int DrawnChartCentreX, DrawnChartCentreY;

// Whether degrees are written beside the glyphs: the setting DegresDessines, and for a
// current chart shown as a divisional chart also AllwayDrawPosInDc.
bool ShowPositionDegrees();
