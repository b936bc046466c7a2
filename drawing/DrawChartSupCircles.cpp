// The supplementary ring between two circles: the 27 nakshatras with their lords,
// the 28 lunar mansions with their numbers, or the 36 decans with their rulers.
#include "drawing/DrawChart.h"

#include "foundation/StringUtils.h"

void TDrawChart::DrawSupCircles(int cx, int cy, int R1, int R2, int division) {
  if (Event->Chart.LocalSpace) return;
  Tgraph& g = *Graph;
  g.Circle(true, cx, cy, R1);
  g.Circle(true, cx, cy, R2);
  const bool keptTopo = Vars.UseTopocentricsPositions, keptPhase = Vars.PhaseLune;
  Vars.UseTopocentricsPositions = false;
  Vars.PhaseLune = false;
  struct Restore {
    bool topo, phase;
    ~Restore() {
      Vars.UseTopocentricsPositions = topo;
      Vars.PhaseLune = phase;
    }
  } restore{keptTopo, keptPhase};
  const int n = division == 0 ? 27 : division == 1 ? 28 : division == 2 ? 36 : 0;
  if (n == 0) return;
  const double step = 360.0 / n;
  double start = 360 - RotationAngle;
  // The nakshatras of a tropical chart stand on the sidereal zodiac.
  if (division == 0 && !Vars.Opts[0]) start = 360 - RotationAngle - GetAyanamsa(Event->Chart.Date.Jjulien()) - Vars.DiffsvpAnayamsa;
  auto point = [&](double degrees, double r) {
    const double a = degrees / 57.29577951308232;
    return QPointF(cx + r * std::cos(a), cy - r * std::sin(a));
  };
  for (int i = 0; i < n; ++i) {
    const QPointF a = point(start + i * step, R1 - 1), b = point(start + i * step, R2);
    g.Line(float(a.x()), float(a.y()), float(b.x()), float(b.y()));
  }
  static const int nakshatraLords[9] = {11, 3, 0, 1, 4, 10, 5, 6, 2};
  static const int decanRulers[7] = {4, 0, 3, 2, 1, 6, 5};
  const int16_t keptAlign = g.TextAlign;
  if (division == 1) {
    g.FontNumber = 5;
    g.TextAlign = TA_CENTER;
  }
  const double labelRadius = R2 + std::abs(R1 - R2) / 2.0;
  for (int i = 0; i < n; ++i) {
    const QPointF p = point(start + 2 + i * step, labelRadius);
    if (division == 1)
      g.TextOutF(IntToRoman(i + 1), float(p.x()), float(p.y()));
    else
      g.DrawGlyphShrunk(58, division == 0 ? nakshatraLords[i % 9] : decanRulers[i % 7], float(p.x() - 3), float(p.y() - 3));
  }
  if (division == 1) g.TextAlign = keptAlign;
}
