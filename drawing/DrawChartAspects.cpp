// The aspect element of a design (kind 16): the aspect lines or the midpoint
// pictures inside the aspect circle, or the marker a chart page asks for (an Arabic
// part's needle, a midpoint with its tree, one aspect).
#include "drawing/DrawChart.h"

#include "chart/ChartKindNames.h"
#include "chart/IndianChart.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/AppSettings.h"

namespace {

// The marker colours: the needle's light blue, the tree's slate.
constexpr TColor kNeedleColour = 0x00E2C9A1;
constexpr TColor kTreeColour = 0x00665640;
constexpr TColor kConjunctionFill = 0x0099AAFF;

bool IsHardMidpointType(int t) { return (t >= 1 && t <= 4) || (t >= 11 && t <= 14); }

}  // namespace

bool TDrawChart::GlyphRingRadiusOnDemand() {
  if (GlyphRingRadius == 0)
    for (int i = 0; i < ElementCount && i < int(Elements.size()); ++i) {
      const int kind = Elements[size_t(i)].Figure;
      if (kind == 9 || kind == 15 || kind == 35 || kind == 44) {
        GlyphRingRadius = Elements[size_t(i)].X - Vars.PlaneScale;
        break;
      }
    }
  return AspectCircleRadius != 0 && GlyphRingRadius != 0;
}

void TDrawChart::DrawAspectElement(const TRecChart& e, int cx, int cy) {
  try {
    AspectCircleRadius = e.R;
    TChartPageMarker marker;
    const bool windowCurrent = DrawingHost().CurrentWindowMarker(marker);
    if (windowCurrent) {
      if (marker.ShowPartNeedle)
        DrawPartNeedle(marker.MarkLongitude);
      else if (marker.ShowMidpoint)
        DrawMidpointAxis(marker.MarkPointA, marker.MarkPointB);
      else if (marker.ShowAspect)
        DrawHighlightedAspect(marker.MarkPointA, marker.MarkPointB, marker.MarkAspectOrigin, marker.MarkAspectType);
    }
    if (Reduced) return;
    if (windowCurrent && (Event->Chart.ExtraViewFlag || IsBuildingDcPage || marker.Any())) return;
    Tgraph& g = *Graph;
    g.PenColor = TColor(e.Color);
    g.FillColor = TColor(e.BkColor);
    g.PenWidth = float(e.Thick);
    if (Vars.DrawAspectInsteadMidPoints)
      DrawAspectLines(cx, cy, e.R + 1);
    else
      DrawMidpointPictures(cx, cy, e.R + 1);
  } catch (...) {
    // A failing aspect element leaves the rest of the wheel to be drawn.
  }
}

void TDrawChart::DrawAspectLines(int cx, int cy, int radius) {
  Tgraph& g = *Graph;
  TAppSettings& app = AppSettings();
  const bool keptFaster = app.DrawFaster;
  app.DrawFaster = false;
  const std::vector<TAsp> keptAspects = Event->Aspects;
  const int32_t keptCount = Event->Work.AspectCount;
  // The list and the setting come back however the drawing ends.
  struct Restore {
    TDrawChart& chart;
    TAppSettings& app;
    bool faster;
    const std::vector<TAsp>& aspects;
    int32_t count;
    ~Restore() {
      chart.Event->Aspects = aspects;
      chart.Event->Work.AspectCount = count;
      app.DrawFaster = faster;
    }
  } restore{*this, app, keptFaster, keptAspects, keptCount};
  if (IsDerivedDrawing() && Vars.Charts_kind >= 2 && Vars.Charts_kind <= 4 && OuterWheelMode && !HasSecondRing) {
    radius -= 37;
    const TColor kept = g.PenColor;
    g.PenColor = RGBColor(101, 157, 225);
    g.Circle(true, cx, cy, radius);
    g.PenColor = kept;
  }
  Event->ComputeRadixAspects();
  const TEphem* current = DrawingHost().CurrentChartEphem();
  const int selected = current ? current->SelectedPoint : -1;
  for (int i = 0; i <= 43; ++i) {
    if (!IsActivePoint(i) || !Vars.PlanesAspected[size_t(i)]) continue;
    for (int j = i; j <= 43; ++j) {
      if (i == j || !IsActivePoint(j) || !Vars.PlanesAspected[size_t(j)]) continue;
      if ((AspectLinesMode == 0 || AspectLinesMode == 1) && i != selected && j != selected) continue;
      DrawPairAspectLines(cx, cy, i, j, radius);
    }
  }
}

void TDrawChart::DrawPairAspectLines(int cx, int cy, int p1, int p2, int radius) {
  if (p1 == p2) return;
  const bool kept = Vars.TraceAspectsNatals;
  if (AspectLinesMode == 1) Vars.TraceAspectsNatals = true;
  struct Restore {
    bool value;
    ~Restore() { Vars.TraceAspectsNatals = value; }
  } restore{kept};
  const int count = std::min<int>(Event->Work.AspectCount, int(Event->Aspects.size()));
  for (int n = 0; n < count; ++n) {
    const TAsp a = Event->Aspects[size_t(n)];
    const bool pair = (a.Point1 == p1 && a.Point2 == p2) || (a.Point1 == p2 && a.Point2 == p1);
    if (!pair || a.AspectType < 0 || a.AspectType > 50 || !Vars.AspectsUsed[size_t(a.AspectType)]) continue;
    switch (a.PairKind) {
      case 1:
        if (Vars.TraceAspectsNatals && p1 == a.Point1)
          DrawAspectLine(cx, cy, a.AspectType2, radius, Event->GetLongitude2(p1), Event->GetLongitude(p2));
        break;
      case 2:
        if (Vars.TraceAspectsNatals && p2 == a.Point2)
          DrawAspectLine(cx, cy, a.AspectType2, radius, Event->GetLongitude(p1), Event->GetLongitude2(p2));
        break;
      case 0:
        if (Vars.ShowRadixAspectsOnChart)
          DrawAspectLine(cx, cy, a.AspectType, radius, Event->GetLongitude2(p1), Event->GetLongitude2(p2));
        else
          DrawAspectLine(cx, cy, a.AspectType, radius, Event->GetLongitude(p1), Event->GetLongitude(p2));
        break;
      default: break;
    }
  }
}

void TDrawChart::DrawAspectLine(int cx, int cy, int type, int radius, double l1, double l2) {
  if (type < 0 || type > 50) return;
  Tgraph& g = *Graph;
  const TColor keptPen = g.PenColor;
  const int style = Vars.LineAspectsType[size_t(type)];
  g.PenWidth = 2.0f;
  g.PenColor = Vars.aspectsColor[size_t(type)];
  if (type == 1) {
    g.PenWidth = 1.0f;
    g.SetFillStyle(2, 4);
  }
  if ((type >= 5 && type <= 8) || type == 31 || type == 32) g.PenWidth = 3.0f;
  if (Event->Chart.LocalSpace) RotationAngle = 0;
  if (type == 0 || type == 1) radius -= 3;
  const double r = radius - 1;
  const QPointF p1 = PointOf(cx, cy, l1, r), p2 = PointOf(cx, cy, l2, r);
  if (type == 1) {
    g.PenWidth = 0.6f;
    g.PenColor = 1;
    g.SetFillStyle(1, kConjunctionFill);
    g.FilledCircle(float(p1.x()), float(p1.y()), 1.5f);
  } else {
    StyledLine(style, g.GetPenColor(), float(p1.x()), float(p1.y()), float(p2.x()), float(p2.y()), type);
    if (Vars.LinesAspectsWithSymbols && type >= 0) {
      const double mx = std::min(p1.x(), p2.x()) + std::fabs(p1.x() - p2.x()) / 2;
      const double my = std::min(p1.y(), p2.y()) + std::fabs(p1.y() - p2.y()) / 2;
      g.FillColor = 15;
      g.PenColor = 15;
      g.FilledCircle(float(mx), float(my), 4.0f);
      const int16_t keptAlign = g.TextAlign;
      g.TextAlign = TA_CENTER;
      g.DrawBodyGlyphShrunk(55, type, float(mx - 3), float(my - 3));
      g.TextAlign = keptAlign;
    }
  }
  g.SetLineStyle(0, 1, 1.0f);
  g.PenColor = keptPen;
  g.PenWidth = 1.0f;
}

void TDrawChart::DrawHighlightedAspect(int a, int b, uint8_t origin, int type) {
  Tgraph& g = *Graph;
  g.PenColor = 7;
  g.FillColor = 0xFFFFFF;
  int r = AspectCircleRadius;
  if (IsDerivedDrawing() && Vars.Charts_kind >= 2 && Vars.Charts_kind <= 4) r -= 27;
  g.FilledCircle(CentreX, CentreY, r);
  double l1, l2;
  if (origin == 1) {
    l1 = Event->GetLongitude2(a);
    l2 = Event->GetLongitude(b);
  } else if (origin == 2) {
    l1 = Event->GetLongitude(a);
    l2 = Event->GetLongitude2(b);
  } else {
    l1 = Event->GetLongitude(a);
    l2 = Event->GetLongitude(b);
  }
  DrawAspectLine(CentreX, CentreY, type, AspectCircleRadius, l1, l2);
}

void TDrawChart::DrawPartNeedle(double longitude) {
  if (!GlyphRingRadiusOnDemand()) return;
  Tgraph& g = *Graph;
  const float keptScale = g.Scale;
  g.FillColor = 0xFFFFFF;
  g.PenColor = kNeedleColour;
  g.FilledCircle(CentreX, CentreY, AspectCircleRadius + 2);
  const double a = (longitude - RotationAngle) / 57.29577951308232;
  const QPointF tip = PointOf(CentreX, CentreY, longitude, AspectCircleRadius);
  g.PenColor = kNeedleColour;
  g.Line(CentreX, CentreY, float(tip.x()), float(tip.y()));
  if (!Vars.PointInCenterOfChart) {
    g.PenColor = kNeedleColour;
    g.FilledCircle(CentreX, CentreY, 4.0f);
    g.FillColor = kNeedleColour;
    g.FilledCircle(CentreX, CentreY, 2.0f);
  }
  const QPointF head = PointOf(CentreX, CentreY, longitude, AspectCircleRadius - 3);
  DrawAngleArrow(kNeedleColour, head.x(), head.y(), a, 18);
  g.Scale = keptScale;
}

void TDrawChart::DrawMidpointAxis(int a, int b) {
  if (!GlyphRingRadiusOnDemand()) return;
  if (Vars.ChartType == 2 || (Vars.ChartType >= 4 && Vars.ChartType <= 7)) return;
  const double m = MidPointOf(Event->GetLongitude(b), Event->GetLongitude(a));
  DrawMidpointTree(CentreX, CentreY, b, AspectCircleRadius + 1, m);
}

void TDrawChart::DrawMidpointTree(int cx, int cy, int excluded, int radius, double m) {
  if (!GlyphRingRadiusOnDemand()) return;
  Tgraph& g = *Graph;
  const float keptScale = g.Scale;
  g.FillColor = 0xFFFFFF;
  g.PenColor = kNeedleColour;
  g.FilledCircle(cx, cy, AspectCircleRadius + 2);
  const double a = (m - RotationAngle) / 57.29577951308232;
  const QPointF tip = PointOf(cx, cy, m, radius - 4);
  g.PenColor = kNeedleColour;
  g.SetLineStyle(4, 0, 1.0f);
  for (int k = 0; k < 4; ++k) {
    const QPointF p = PointOf(cx, cy, m + 45 * k, radius), q = PointOf(cx, cy, m + 45 * k + 180, radius);
    g.Line(float(p.x()), float(p.y()), float(q.x()), float(q.y()));
  }
  g.SetLineStyle(0, 0, 1.0f);
  g.PenColor = kTreeColour;
  std::vector<std::array<double, 44>> table;
  Dial90MidpointMatrix(*Event, 2, table);
  const double d = Dial90Position(*Event, m);
  for (int j = 0; j <= 29; ++j)
    for (int k = j + 1; k <= 29; ++k) {
      if (j == excluded || k == excluded || !IsActivePoint(j) || !IsActivePoint(k)) continue;
      // Close on the dial's circle: values either side of 0/360 are close too.
      double distance = std::fabs(table[size_t(j)][size_t(k)] - d);
      distance = std::min(distance, 360 - distance);
      if (!(distance > 0 && distance < 1.5)) continue;
      const double lj = Event->GetLongitude(j), lk = Event->GetLongitude(k);
      const QPointF pj = PointOf(cx, cy, lj, radius), pk = PointOf(cx, cy, lk, radius);
      const QPointF gj = PointOf(cx, cy, lj, GlyphRingRadius), gk = PointOf(cx, cy, lk, GlyphRingRadius);
      g.Line(float(pj.x()), float(pj.y()), float(pk.x()), float(pk.y()));
      g.Line(float(pj.x()), float(pj.y()), float(gj.x()), float(gj.y()));
      g.Line(float(pk.x()), float(pk.y()), float(gk.x()), float(gk.y()));
    }
  g.SetFillStyle(1, kNeedleColour);
  DrawAngleArrow(kNeedleColour, tip.x(), tip.y(), a, 6);
  g.Scale = keptScale;
}

// ---------------------------------------------------------------------------
// Midpoint pictures of the Sun

void TDrawChart::DrawMidpointPictures(int cx, int cy, int radius) {
  const int last = Vars.AspectHouses ? 43 : 30;
  for (int i = 0; i <= last; ++i)
    for (int j = i; j <= last; ++j) {
      if (j == i) continue;
      if (!IsActivePoint(0) || !IsActivePoint(i) || !IsActivePoint(j)) continue;
      if (!Vars.PlanesAspected[size_t(i)] || !Vars.PlanesAspected[size_t(j)]) continue;
      DrawMidpointPicture(cx, cy, 0, i, j, radius);
    }
}

void TDrawChart::DrawMidpointPicture(int cx, int cy, int f, int i, int j, int radius) {
  int type = 51;
  const double lf = Event->GetLongitude(f), li = Event->GetLongitude(i), lj = Event->GetLongitude(j);
  if (!MidpointAspect(type, lf, li, lj) || !IsHardMidpointType(type)) return;
  Tgraph& g = *Graph;
  const double r = radius - 3;
  const double rho = RotationAngle;
  const int s = SignOfLongitude(rho) - 1;
  const double b = (rho - 30 * s) / 57.29577951308232 + 0.523598775 * s;
  auto at = [&](double l) {
    const double a = l / 57.29577951308232 - b;
    return QPointF(cx + r * std::cos(a), cy - r * std::sin(a));
  };
  const QPointF pi = at(li), pj = at(lj);
  const int style = type == 1 || f == i || f == j ? 0 : 2;
  StyledLine(style, 9, float(pi.x()), float(pi.y()), float(pj.x()), float(pj.y()), type);
  const float mx = float(std::min(pi.x(), pj.x()) + std::fabs(pi.x() - pj.x()) / 2);
  const float my = float(std::min(pi.y(), pj.y()) + std::fabs(pi.y() - pj.y()) / 2);
  StyledLine(0, 9, mx, my, cx, cy, type);
  g.FillColor = 12;
  g.FilledCircle(float(pi.x()), float(pi.y()), 3.0f);
  g.FilledCircle(float(pj.x()), float(pj.y()), 3.0f);
}
