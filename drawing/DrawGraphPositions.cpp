/*
 * Writes angles and point glyphs at world coordinates through a Tgraph, with the text routines
 * setting TextAlign for their own output and putting the caller's value back afterwards.
 */
#include "drawing/DrawGraphPositions.h"

#include "drawing/DrawGraph.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/JulianDate.h"
#include "foundation/ShownAngles.h"

#include <cmath>

void DrawDegreesText(Tgraph& g, float x, float y, double value, bool rightAligned) {
  const int16_t kept = g.TextAlign;
  g.SetTextAlign(int16_t((rightAligned ? TA_RIGHT : TA_LEFT) | TA_TOP));
  g.TextOutF(Tgraph::DegreeText(value), x, y);
  g.SetTextAlign(kept);
}

void DrawSignPosition(Tgraph& g, float x, float y, double longitude) {
  const TAngleParts a = SplitLongitude(longitude, TShownTo::Minute);
  const int degrees = a.Degrees, minutes = a.Minutes;
  const int16_t kept = g.TextAlign;
  g.SetTextAlign(int16_t(TA_LEFT | TA_TOP));
  const QString d = QString::asprintf("%.2d\u00B0", degrees);
  g.TextOutF(d, x, y);
  // TextWidth answers in device pixels while x is in world units, hence the conversion: at scale
  // 2, 40 pixels add 20 units, plus the gap of 2.
  const float afterDegrees = x + g.ToWorldF(float(g.TextWidth(d))) + 2;
  g.DrawSignGlyph(a.Sign, afterDegrees, y);
  g.TextOutF(QString::asprintf("%.2d", minutes), afterDegrees + 16, y);
  g.SetTextAlign(kept);
}

void DrawPointGlyphAt(Tgraph& g, int point, float x, float y) { g.DrawGlyph(point, x, y); }
