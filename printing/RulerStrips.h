#pragma once
// The small graphics beside a chart wheel: a ruler strip (the chart's points placed
// along a scale of declinations, ecliptic latitudes or degrees within the sign), the
// planetary-strengths graph (a row of boxes, one per planet, coloured by nature,
// with its strength) and the dominants graph (dominant planets, sign, house and
// element, the Sun's and Moon's signs, the lunar phase, the hour ruler). Drawn on a
// drawing context, written as images for pages and print pages.
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>

class TAstroEvent;
class Tgraph;

// A point placed on a ruler strip: its value, its label's rectangle in the strip
// image and its number.
struct TStripSpot {
  double Value = 0;
  QRect Rect;
  uint8_t Point = 31;
};
using TStripSpots = std::array<TStripSpot, 44>;

// The spots of the last strip drawn, and those kept for each strip kind (0
// declination, 1 latitude, 2 degree in the sign); entry 31 of the 30-degree strip is
// the planetary-hour ruler.
const TStripSpots& LastStripSpots();
TStripSpots StripSpotsOf(int kind);

// Where the graphs put their boxes, in world units of the row: the first box, the
// step, the box width, the box's top and bottom (strengths) and the top and bottom of
// the dominants' cells (their glyphs start at the top of the row, the signs below).
struct TStrengthGraphLayout {
  int start = 26;
  int step = 24;
  int box = 20;
  int top = 22;
  int bottom = 42;
  int dominantsTop = 0;
  int dominantsBottom = 46;
};
TStrengthGraphLayout StrengthGraphLayout();

// Draws the strip of the kind RegletteDeclLatDegUsed (nothing when OptionChartDrawDecl
// is off, or for a declination or latitude strip of a symbolic chart).
void DrawRulerStrip(bool secondRecord, Tgraph& graph, TAstroEvent& chart, bool tiled, uint32_t axisColour, int length,
                    int origin, int offset);
void DrawStrengthGraph(bool flag, Tgraph& graph, TAstroEvent& chart, bool tiled, uint32_t textColour, int width,
                       int origin, int offset);
void DrawDominantsGraph(bool flag, Tgraph& graph, TAstroEvent& chart, bool tiled, uint32_t textColour, int width,
                        int origin, int offset);

// The strip into a new image written to `file` (PNG with a transparent background,
// else JPEG on white). A scale of 0 or more sets the drawing scale to scale - 0.15; a
// negative one to |scale| percent of the default scale. False when nothing was written.
bool WriteRulerStripImage(const QString& file, TAstroEvent& chart, int length, bool trim, bool tiled, double scale);
// The same for graph kind 0 (strengths) or 1 (dominants); a negative scale gives
// |scale| - 3 percent of the default scale.
bool WriteStrengthGraphImage(int kind, const QString& file, TAstroEvent& chart, bool trim, bool tiled, int origin,
                             int offset, int length, double scale);
// The height of the last strip image written.
int LastStripImageHeight();
