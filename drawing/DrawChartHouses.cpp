// House cusps of the wheel: the main house ring, the lunar-house ring computed from
// the prenatal lunations, the inner house rings of the chart and of the second
// chart, and the arrow and circle that mark the angles.
#include "drawing/DrawChart.h"

#include "foundation/DatedPlace.h"
#include "foundation/Day1900.h"
#include "foundation/JulianDate.h"
#include "foundation/KeptValue.h"

namespace {

bool IsAngle(int n) { return n == 1 || n == 4 || n == 7 || n == 10; }

// Cusps 1..12 of a ring (entry 0 unused): of the chart (list 4) or of the second chart
// (list 5); a divisional chart uses equal houses from its first cusp.
std::array<double, 13> CuspSet(TAstroEvent& ev, int list) {
  std::array<double, 13> c{};
  for (int n = 1; n <= 12; ++n) c[size_t(n)] = ev.GetListedLongitude(true, 32 + n - 1, list);
  if (ev.Chart.VariantType != 0)
    for (int n = 2; n <= 12; ++n) c[size_t(n)] = FloatMod(c[1] + 30.0 * (n - 1), 360);
  return c;
}

}  // namespace

void TDrawChart::ComputeLunarHouses() {
  TTrueDate& date = Event->Chart.Date;
  const double kept = date.Jjulien();
  date.SetJjulien(GetLocalJulDay(date) + 31);
  const double d = DateTimeToDay1900(date.Day(), date.Month(), date.Year(), date.Hour(), date.Minutes(),
                                     date.Seconds() + Event->DeltaTSeconds());
  Event->Work.EphemerisDay = d;
  TPointEntry newMoon, fullMoon;
  Event->PrecedingLunations(newMoon, fullMoon, d);
  const double r = newMoon.Longitude;
  const double nm = Event->Chart.Points[28].Longitude, fm = Event->Chart.Points[29].Longitude;
  static const double waxing[12] = {8.5, 17.5, 27, 37, 47.5, 58.5, 70, 82, 94.5, 107.5, 121, 135};
  static const double waning[12] = {135, 121, 107.5, 94.5, 82, 70, 58.5, 47.5, 37, 27, 17.5, 8.5};
  LunarCusps[1] = nm;
  for (int i = 0; i < 12; ++i) LunarCusps[size_t(2 + i)] = FloatMod(nm + waxing[i], 360);
  LunarCusps[14] = FloatMod(fm - 44.5, 360);
  LunarCusps[15] = fm;
  LunarCusps[16] = FloatMod(fm + 44.5, 360);
  for (int i = 0; i < 12; ++i) LunarCusps[size_t(17 + i)] = FloatMod(r - waning[i], 360);
  date.SetJjulien(kept);
}

void TDrawChart::DrawLunarHouseLines(int cx, int cy, int X, int Y, int, TColor colour, int) {
  Tgraph& g = *Graph;
  TKeptValue<int32_t> variant(Event->Chart.VariantType, 0);
  HouseRingX = X;
  HouseRingY = Y;
  HouseLabelRadius = HasSecondRing || HasOuterOnly ? Y : Y + 18;
  for (int i = 1; i <= 28; ++i) {
    g.PenColor = colour;
    const double l = Event->ToChartZodiac(LunarCusps[size_t(i)]);
    const QPointF p1 = PointOf(cx, cy, l, X - 1), p2 = PointOf(cx, cy, l, Y + 2);
    if (i == 1 || i == 8 || i == 15 || i == 22)
      g.Line(p1.x(), p1.y(), p2.x(), p2.y());
    else
      StyledLine(0, g.PenColor, p1.x(), p1.y(), p2.x(), p2.y(), -1);
    g.PenColor = colour;
  }
}

void TDrawChart::DrawHouseRing(int cx, int cy, int X, int Y, int W, TColor colour, int) {
  Tgraph& g = *Graph;
  HouseRingX = W;
  HouseRingY = Y;
  TKeptValue<int32_t> portion(Vars.PortionOfDc, 0);
  const float keptWidth = g.PenWidth;
  const auto c = CuspSet(*Event, 4);
  auto line = [&](int n, double from, double to) {
    const QPointF a = PointOf(cx, cy, c[size_t(n)], from), b = PointOf(cx, cy, c[size_t(n)], to);
    g.Line(a.x(), a.y(), b.x(), b.y());
  };
  for (int n = 1; n <= 12; ++n) {
    RefreshDC();
    g.PenColor = colour;
    if (IsAngle(n)) continue;
    g.PenWidth = 1.0f;
    g.PenStyle = 0;
    line(n, X - 1, Y + 2);
  }
  g.PenWidth = keptWidth;
  TKeptValue<int32_t> variant(Event->Chart.VariantType, 0);
  for (int n = 1; n <= 12; ++n) {
    const double a = (c[size_t(n)] - RotationAngle) / 57.29577951308232;
    if (IsAngle(n)) {
      g.PenWidth = 2.0f;
      g.PenColor = colour;
      line(n, Y + 2, n == 1 || n == 10 ? W : W - 1);
      HouseLabelRadius = W;
      g.PenWidth = 1.0f;
    } else {
      double d = Event->GetCusp(n) - Event->GetHouseBoundary(n);
      if (d < 0) d += 360;
      // Houses that begin before their cusp show the cusp in the ring's second colour.
      if (d > 0.2) {
        g.PenColor = TColor(HouseParam);
        g.PenStyle = 0;
        line(n, X - 1, Y + 2);
      }
    }
    g.PenColor = colour;
    const QPointF atW = PointOf(cx, cy, c[size_t(n)], W);
    if (n == 1 || n == 10) {
      const QPointF at = PointOf(cx, cy, c[size_t(n)], HouseLabelRadius);
      DrawAngleArrow(colour, at.x(), at.y(), a, 18);
    } else if (n == 7) {
      DrawAngleArrow(colour, atW.x(), atW.y(), a + M_PI, 12);
    } else if (n == 4) {
      const QPointF at = PointOf(cx, cy, c[size_t(n)], W + 3);
      DrawAngleMark(colour, float(at.x()), float(at.y()));
    }
  }
}

void TDrawChart::DrawHouseLines(int cx, int cy, int X, int Y, int W, TColor, TColor bkColour, int, bool second) {
  Tgraph& g = *Graph;
  int threshold = AspectRingRadius + 1;
  if (IsDerivedDrawing() && Vars.Charts_kind >= 2 && Vars.Charts_kind <= 4 && OuterWheelMode && !HasSecondRing)
    threshold = AspectRingRadius - 36;
  if (X <= threshold) return;
  const float keptWidth = g.PenWidth;
  const auto c = CuspSet(*Event, second ? 5 : 4);
  auto line = [&](double longitude, double from, double to) {
    const QPointF a = PointOf(cx, cy, longitude, from), b = PointOf(cx, cy, longitude, to);
    g.Line(a.x(), a.y(), b.x(), b.y());
  };
  for (int n = 1; n <= 12; ++n) {
    const double l = c[size_t(n)];
    const double a = (l - RotationAngle) / 57.29577951308232;
    g.PenStyle = 0;
    if (second) {
      g.PenWidth = 1.0f;
      g.PenColor = TColor(HouseParam);
      line(Event->GetHouseBoundary2(n), X, Y);
    }
    if (IsAngle(n)) {
      g.PenWidth = second ? 1.0f : 2.0f;
      g.PenColor = bkColour;
      line(l, n == 1 || n == 10 ? W : W - 13, Y);
      g.PenWidth = second ? 0.5f : 1.0f;
    } else {
      g.PenWidth = 0.8f;
      g.PenColor = TColor(HouseParam);
      line(l, X, Y);
    }
    if (n == 1 || n == 10) {
      const QPointF at = PointOf(cx, cy, l, W);
      DrawAngleArrow(bkColour, at.x(), at.y(), a, 6);
    } else if (n == 7) {
      const QPointF at = PointOf(cx, cy, l, W - 13);
      DrawAngleArrow(bkColour, at.x(), at.y(), a + M_PI, 12);
    } else if (n == 4) {
      const QPointF at = PointOf(cx, cy, l, W - 6);
      DrawAngleMark(bkColour, float(at.x()), float(at.y()));
    }
  }
  g.PenWidth = keptWidth;
}

void TDrawChart::DrawAngleArrow(TColor colour, double x, double y, double angle, double size) {
  Tgraph& g = *Graph;
  const double px = RoundEven(x), py = RoundEven(y);
  auto polar = [&](double a, double d) {
    return QPoint(g.ToDevice(float(RoundEven(px + d * std::cos(a)))), g.ToDevice(float(RoundEven(py - d * std::sin(a)))));
  };
  const QPoint points[4] = {polar(angle, 2 * size / 3), polar(angle + 2.6179938779914944, size),
                            QPoint(g.ToDevice(float(px)), g.ToDevice(float(py))), polar(angle + 3.6651914291880923, size)};
  g.FillColor = colour;
  const TColor kept = g.PenColor;
  g.PenColor = colour;
  if (g.PixelTarget())
    g.FillPolygonAA({points[0], points[1], points[2], points[3]}, colour);
  else
    g.FillPolygon(points, 4);
  g.PenColor = kept;
}

void TDrawChart::DrawAngleMark(TColor colour, float x, float y) {
  Graph->PenColor = colour;
  Graph->FillColor = TextBackColor;
  Graph->Circle(true, x, y, 8.0f);
}
