// The heliocentric design: the bodies on concentric orbits around the Sun at their
// heliocentric longitudes, the Earth in the Moon's place.
#include "drawing/DrawChart.h"

#include "foundation/KeptValue.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"

void TDrawChart::DrawHeliocentricOrbits(int cx, int cy, int R, TColor colour) {
  Tgraph& g = *Graph;
  g.PenColor = colour;
  const TKeptValue scale(Vars.PlaneScale, 10);
  const TKeptValue scaling(g.GlyphScaling, true);
  for (int i = 0; i <= 9; ++i) {
    const double orbit = i == 0 ? 0 : i == 1 ? 3 * R : i == 2 ? R : i == 3 ? 2 * R : i * R;
    const double l = Event->ToChartZodiac(Event->Chart.Points[size_t(i)].HelioLongitude);
    const QPointF p = PointOf(cx, cy, l, orbit);
    g.Circle(true, cx, cy, float(orbit - 1));
    if (i >= 1) {
      g.PenColor = 15;
      g.FillColor = 15;
      g.PenColor = colour;
    }
    const float gx = float(p.x() + 1), gy = float(p.y() + 2 + Vars.PlaneScale / 2.0);
    g.DrawGlyph(i == 1 ? 15 : i, gx, gy);
    if (HotSpots && !IsPrinting && !IsPrintImage) {
      QRect r;
      r.setCoords(g.ToDevice(float(p.x() - 10)), g.ToDevice(float(p.y() - 10)), g.ToDevice(float(p.x() + 10)),
                  g.ToDevice(float(p.y() + 10)));
      QString hint;
      if (i == 1) {
        // The Moon's place holds the Earth: its own heliocentric position, not the Moon's hint.
        hint = FormatResText(QStringLiteral("planeHelio"), GetResText(QStringLiteral("earthHelio")), ZodiacPositionStr(l));
      } else {
        QString pointHint;
        Event->PointHint(4, i, pointHint, 0);
        hint = FormatResText(QStringLiteral("planeHelio"), PlanetName(i), pointHint);
      }
      AddHotSpot(i, K_Planes, hint, r, PointElementId(i, 4));
    }
    if (i == 1) g.DrawGlyph(1, gx, gy);
  }
}
