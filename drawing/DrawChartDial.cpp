// The 90-degree dial (design 4): the zodiac folded so that the whole circle spans
// 90 degrees and the hard aspects fall together; its pointer with the marks and
// aspect symbols around it, the dial scale, the bodies and their ticks, the midpoint
// pictures of the pointer, the sign glyphs, and the stepping of the pointer from
// body to body.
#include "drawing/DrawChart.h"

#include "drawing/GlyphCodes.h"

#include "chart/ChartKindNames.h"
#include "chart/IndianChart.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/JulianDate.h"

#include <algorithm>

namespace {

QPointF DialPoint(double cx, double cy, double degrees, double r) {
  const double a = degrees / 57.29577951308232;
  return {cx + r * std::cos(a), cy - r * std::sin(a)};
}

// A chart whose thirty body longitudes are all exactly 0 has not been computed: it
// takes the second chart's stored longitudes in its own zodiac.
void FillEmptyPositions(TAstroEvent& ev) {
  for (int p = 0; p < 30; ++p)
    if (ev.Chart.Points[size_t(p)].Longitude != 0) return;
  for (int p = 0; p < 30; ++p) ev.Chart.Points[size_t(p)].Longitude = ev.ToChartZodiac(ev.Second.Points[size_t(p)].Longitude);
}

// The dial distance of two dial positions, on the circle.
double DialDistance(double a, double b) {
  double d = std::fabs(a - b);
  if (d > 180) d = std::fabs(360 - d);
  return d;
}

// Where the dial's sign glyph k stands (its centre a little above) for a ring of
// radius R: the cardinal signs in the cardinal third of the dial, the fixed ones in
// the fixed third, the mutable ones in the mutable third.
void DialSignPlace(int k, int cx, int cy, int R, int& x, int& y) {
  static const int angles[12] = {120, 240, 420, 135, 255, 405, 150, 285, 390, 165, 300, 375};
  const double a = FloatMod(angles[k - 1] / 57.29577951308232, 2 * M_PI);
  PolarToIntXY(x, y, cx - 1, cy - 4, a, R);
}

// The boxes of the twelve sign glyphs of every sign ring (kind 32) of the design: the
// bodies of the dial step inward off them as off each other.
std::vector<TWRect> DialSignBoxes(const TArrayChart& elements, int cx, int cy) {
  std::vector<TWRect> boxes;
  for (const TRecChart& e : elements) {
    if (e.Figure != 32) continue;
    for (int k = 1; k <= 12; ++k) {
      int x, y;
      DialSignPlace(k, cx, cy, e.R, x, y);
      boxes.push_back({x - 8, y - 10, x + 8, y + 6});  // a 12-unit glyph drawn 2 units above its point
    }
  }
  return boxes;
}

}  // namespace

void TDrawChart::DrawDialPointers(int cx, int cy, TColor colour, int R, float width) {
  Tgraph& g = *Graph;
  const double d = Event->Work.Dial90PointerPosition;
  g.PenColor = colour;
  for (double angle : {d, d + 120, d + 240}) {
    const QPointF t = DialPoint(cx, cy, angle, R);
    g.PenWidth = width;
    g.Line(float(t.x()), float(t.y()), cx, cy);
    g.PenWidth = 1.0f;
    DrawAngleArrow(colour, t.x(), t.y(), angle / 57.29577951308232, 18);
  }
}

void TDrawChart::DrawDialQualityLines(int cx, int cy, int R) {
  for (double angle : {90.0, 210.0, 330.0}) {
    const QPointF p = DialPoint(cx, cy, angle, R);
    Graph->Line(float(p.x()), float(p.y()), cx, cy);
  }
}

void TDrawChart::DrawDialOctileMarks(int cx, int cy, int X, int Y, int W, int H) {
  const double d = Event->Work.Dial90PointerPosition;
  const TColor colour = Graph->GetPenColor();
  auto dashed = [&](double angle, double r1, double r2) {
    const QPointF a = DialPoint(cx, cy, angle, r1), b = DialPoint(cx, cy, angle, r2);
    StyledLine(2, colour, float(a.x()), float(a.y()), float(b.x()), float(b.y()), -1);
  };
  dashed(d + 90, X, Y);
  dashed(d - 90, X, Y);
  dashed(d + 180, W, H);
}

void TDrawChart::DrawDialAspectMarks(int cx, int cy, int X, int Y, int W) {
  const double d = Event->Work.Dial90PointerPosition;
  struct Row {
    double Angle;
    int AtX, AtY, AtW;
  };
  const Row rows[4] = {{d - 120, 5, 7, 9}, {d + 120, 5, 7, 9}, {d + 180, 11, 13, -1}, {d, 3, 2, 1}};
  for (const Row& row : rows) {
    const int radii[3] = {X, Y, W};
    const int types[3] = {row.AtX, row.AtY, row.AtW};
    for (int k = 0; k < 3; ++k) {
      if (types[k] < 0) continue;
      int x, y;
      PolarToIntXY(x, y, cx - 6, cy - 6, row.Angle / 57.29577951308232, radii[k]);
      Graph->DrawBodyGlyphShrunk(40, types[k], x, y);
    }
  }
}

void TDrawChart::DrawDialScale(int cx, int cy, int X, int Y, int R, int W, int H, TColor textColour) {
  Tgraph& g = *Graph;
  g.TextAlign = TA_CENTER;
  double t = Event->Work.Dial90PointerPosition;
  for (int i = 0; i < 90; ++i) {
    const int inner = i % 10 == 0 ? H - X : i % 5 == 0 ? H - W : H;
    const QPointF a = DialPoint(cx, cy, t, inner), b = DialPoint(cx, cy, t, R);
    g.Line(float(a.x()), float(a.y()), float(b.x()), float(b.y()));
    if (i % 5 == 0) {
      g.FontNumber = 8;
      const TColor kept = g.PenColor;
      g.PenColor = textColour;
      // Numbers on the upper half turn the other way, so that none reads upside down;
      // they hang from one text height further out to keep the same band of the ring.
      const bool upper = std::sin(t / 57.29577951308232) > 1e-9;
      g.TextRotation = RoundEven(10 * t) + (upper ? -900 : 900);
      const QPointF p = DialPoint(cx, cy, t, upper ? Y + g.ToWorldF(float(g.TextHeight(QStringLiteral("45")))) : Y);
      g.TextOutF(QString::number(i <= 45 ? i : 90 - i), float(p.x()), float(p.y()));
      g.PenColor = kept;
      g.TextRotation = 0;
    }
    t += 4;
  }
  g.FontNumber = 8;
  g.TextAlign = 0;
}

double TDrawChart::DialBodyAngle(int point) {
  if (Vars.ChartType == 4) {
    double position, unused;
    Dial90Pair(*Event, point, 31, unused, position);
    return position / 57.29577951308232;
  }
  return Event->GetLongitude(point) / 57.29577951308232;
}

void TDrawChart::DrawDialBodies(int cx, int cy, int R) {
  Tgraph& g = *Graph;
  const int16_t keptScale = Vars.PlaneScale;
  struct Restore {
    int16_t scale;
    ~Restore() { Vars.PlaneScale = scale; }
  } restore{keptScale};
  Vars.PlaneScale = int16_t(keptScale - 3);
  TextBackColor = 15;
  const int step = RoundEven(Vars.PlaneScale * 26.0 / 20.0);
  FillEmptyPositions(*Event);
  const int n = DrawnBodyCount;
  std::vector<double> radius(size_t(std::max(n, DrawnBodies.Count())), R);
  std::vector<bool> moved(radius.size(), false);
  const int m = std::min(n, DrawnBodies.Count());
  const auto& items = DrawnBodies.Items();
  auto distance = [&](int a, int b) {
    double pa, pb;
    Dial90Pair(*Event, items[size_t(a)].Body, items[size_t(b)].Body, pb, pa);
    return DialDistance(pa, pb);
  };
  // Bodies closer than 8 dial degrees never share a radius: the later one steps in.
  if (m > 0)
    for (int pass = 0; pass < 3; ++pass)
      for (int a = m - 1; a >= 0; --a)
        for (int b = m - 1; b >= 0; --b) {
          if (b == a || distance(a, b) >= 8) continue;
          while (radius[size_t(b)] == radius[size_t(a)]) {
            radius[size_t(a)] -= step;
            moved[size_t(a)] = true;
          }
          for (int c = m - 1; c > b; --c)
            if (c != a && radius[size_t(c)] == radius[size_t(a)] && distance(c, a) < 8 && !moved[size_t(c)])
              radius[size_t(a)] -= step;
        }
  for (int a = 0; a < m; ++a)
    for (int b = a + 1; b < m; ++b)
      if (radius[size_t(a)] == radius[size_t(b)] && distance(a, b) < 8) radius[size_t(a)] -= step;
  // The rule counts dial degrees only, so a body can still stand on the degree label of
  // its neighbour a step further out (the labels hang below the glyphs, whatever the
  // angle): the later body steps in again while its glyph or label would meet one
  // placed before it.
  const std::vector<TWRect> signBoxes = DialSignBoxes(Elements, cx, cy);
  std::vector<TWRect> rects(size_t(std::max(m, 0)));
  auto rectAt = [&](int k) {
    g.GlyphScaling = true;
    int x, y;
    PolarToIntXY(x, y, cx, cy, DialBodyAngle(items[size_t(k)].Body), radius[size_t(k)]);
    TWRect rect;
    GlyphRect(items[size_t(k)], x, y, rect, false, false);
    g.GlyphScaling = false;
    return rect;
  };
  for (int k = 0; k < m; ++k) {
    rects[size_t(k)] = rectAt(k);
    for (int tries = 0; tries < 8 && radius[size_t(k)] - step > R / 3; ++tries) {
      bool meets = false;
      for (int j = 0; j < k && !meets; ++j) meets = RectsIntersect(rects[size_t(k)], rects[size_t(j)]);
      for (size_t j = 0; j < signBoxes.size() && !meets; ++j) meets = RectsIntersect(rects[size_t(k)], signBoxes[j]);
      if (!meets) break;
      radius[size_t(k)] -= step;
      rects[size_t(k)] = rectAt(k);
    }
  }
  for (int k = 0; k < m; ++k) {
    const TRecUsed& item = items[size_t(k)];
    const TWRect& rect = rects[size_t(k)];
    switch (item.ListKind) {
      case K_Fixed: DrawFixedStarGlyph(item.Body, rect, false, -1.0, 0); break;
      case k_Special: DrawFixedStarGlyph(item.Body, rect, true, -1.0, 0); break;
      case K_Uranians: DrawUranianGlyph(item.Body, rect, 0); break;
      case K_Nodes: DrawNodeGlyph(item.Body, rect); break;
      case K_Black: DrawBlackPointGlyph(item.Body, rect); break;
      default: DrawBodyGlyph(item.ListKind, item.Body, rect, cx, cy, k, -1.0); break;
    }
  }
}

void TDrawChart::DrawDialBodyTicks(int cx, int cy, int X, int Y) {
  for (int p = 0; p <= 29; ++p) {
    if (!IsActivePoint(p)) continue;
    double position, unused;
    Dial90Pair(*Event, p, 31, unused, position);
    const QPointF a = DialPoint(cx, cy, position, Y), b = DialPoint(cx, cy, position, X);
    Graph->Line(float(a.x()), float(a.y()), float(b.x()), float(b.y()));
  }
}

void TDrawChart::DrawDialMidpoints(int cx, int cy, int X, int Y) {
  const double pointer = Event->Work.Dial90PointerLongitude;
  const double d = Event->Work.Dial90PointerPosition;
  for (int i = 0; i <= 29; ++i)
    for (int j = 1; j <= 29; ++j) {
      if (i == j || !IsActivePoint(i) || !IsActivePoint(j)) continue;
      int code = 51;
      if (!MidpointAspect(code, pointer, Event->GetLongitude(i), Event->GetLongitude(j))) continue;
      if (!((code >= 1 && code <= 4) || (code >= 11 && code <= 14))) continue;
      double di, dj;
      Dial90Pair(*Event, i, j, dj, di);
      const int style = code == 1 ? 0 : 2;
      const QPointF pi = DialPoint(cx, cy, di, X), pj = DialPoint(cx, cy, dj, X);
      StyledLine(style, 12, float(pi.x()), float(pi.y()), float(pj.x()), float(pj.y()), code);
      const QPointF yi = DialPoint(cx, cy, di, Y), yj = DialPoint(cx, cy, dj, Y);
      StyledLine(style, 12, float(pi.x()), float(pi.y()), float(yi.x()), float(yi.y()), code);
      StyledLine(style, 12, float(pj.x()), float(pj.y()), float(yj.x()), float(yj.y()), code);
      const QPointF middle((pi.x() + pj.x()) / 2, (pi.y() + pj.y()) / 2), target = DialPoint(cx, cy, d, X);
      StyledLine(style, 12, float(middle.x()), float(middle.y()), float(target.x()), float(target.y()), code);
    }
}

void TDrawChart::DrawDialSigns(int cx, int cy, int R) {
  Tgraph& g = *Graph;
  for (int k = 1; k <= 12; ++k) {
    int x, y;
    DialSignPlace(k, cx, cy, R, x, y);
    const QString text = QStringLiteral(" ") + QChar(SignGlyphCode(k)) + QStringLiteral(" ");
    g.DrawRotatedGlyphText(0, -12, nullptr, x + 1, y + 1, 15, text);
    g.DrawRotatedGlyphText(0, -12, nullptr, x, y, Vars.signeColor[size_t(k)], text);
  }
  g.TextAlign = 0;
}

// ---------------------------------------------------------------------------
// Pointer stepping

int TDrawChart::StepSelectedBody(bool forward) {
  // The list is sorted from angle 0: the dial order.
  const double keptRotation = RotationAngle;
  RotationAngle = 0;
  if (HasOuterRings)
    BuildDrawnBodiesMulti();
  else
    BuildDrawnBodies();
  auto& items = DrawnBodies.Items();
  const int count = std::min<int>(DrawnBodyCount, int(items.size()));
  RotationAngle = keptRotation;
  if (count <= 0) return -1;
  items.resize(size_t(count));
  for (TRecUsed& item : items)
    item.Longitude = Dial90Position(*Event, Event->GetListedLongitude(true, item.Body, item.ListKind));
  std::stable_sort(items.begin(), items.end(), [](const TRecUsed& a, const TRecUsed& b) {
    const bool outerA = a.ListKind >= 5 && a.ListKind <= 7, outerB = b.ListKind >= 5 && b.ListKind <= 7;
    if (outerA != outerB) return !outerA;
    return a.Longitude < b.Longitude;
  });
  // A stored index outside the rebuilt list stands for the first body.
  const int s = Event->Work.Dial90PointerIndex >= 0 && Event->Work.Dial90PointerIndex < count ? Event->Work.Dial90PointerIndex : 0;
  const double a = items[size_t(s)].Longitude;
  int n = 0;
  double b = 0;
  while (b < a && n < count) {
    b = items[size_t(n)].Longitude;
    if (b == a && (items[size_t(n)].Body == 10 || items[size_t(n)].Body == 11)) ++n;
    ++n;
  }
  if (n <= count - 1 && items[size_t(n)].Longitude == a) ++n;
  --n;
  int t = forward ? n + 1 : n - 1;
  if (t < 0) t = count - 1;
  if (t >= count) t = 0;
  SelectedBodyLongitude = Event->GetListedLongitude(true, items[size_t(t)].Body, items[size_t(t)].ListKind);
  return t;
}
