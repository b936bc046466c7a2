// The bodies of a second chart as a ring of glyphs beside the main chart's ring,
// spread where they would overlap and joined to their true longitudes by short
// pointer lines: the point-list ring of the superimposed wheel (kind 41) and the
// ring of the second chart drawn as the main one (kind 62).
#include "drawing/DrawChart.h"

#include "chart/ChartStars.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/KeptValue.h"

#include <algorithm>

namespace {

// The number of ordered pairs of active points 0..29 of a list closer than 7 degrees.
int CrowdingCount(TAstroEvent& ev, int list) {
  int c = 0;
  for (int i = 0; i <= 29; ++i)
    for (int j = 0; j <= 29; ++j) {
      if (i == j || !IsActivePoint(i) || !IsActivePoint(j)) continue;
      double d = std::fabs(ev.GetListedLongitude(true, i, list) - ev.GetListedLongitude(true, j, list));
      if (d > 350) d = 360 - d;
      if (d < 7) ++c;
    }
  return c;
}

QPointF PolarAround(double x0, double y0, double longitude, double rotation, double r) {
  const double a = (longitude - rotation) / 57.29577951308232;
  return {x0 + r * std::cos(a), y0 - r * std::sin(a)};
}

}  // namespace

void TDrawChart::DrawListGlyphRing(int cx, int cy, int X, int R, bool grey, int list) {
  Tgraph& g = *Graph;
  TKeptValue<int> noFill(g.NoFill, 1);
  TKeptValue<TColor> back(TextBackColor, g.FillColor);
  struct GreyOff {
    ~GreyOff() { GreyMode = false; }
  } greyOff;
  double h = 4.0;
  const int c = CrowdingCount(*Event, list);
  if (c > 20) h = 3.3;
  std::array<TWRect, 30> rect{};
  std::array<double, 30> working{};
  std::array<double, 30> longitude{};
  for (int i = 0; i <= 29; ++i) {
    working[size_t(i)] = R;
    if (!IsActivePoint(i)) continue;
    longitude[size_t(i)] = Event->GetListedLongitude(true, i, list);
    const QPointF q = PolarAround(cx + 8, cy + 13, longitude[size_t(i)], RotationAngle, R);
    rect[size_t(i)] = {RoundEven(q.x() - h), RoundEven(q.y() - h - 3), RoundEven(q.x() + h), RoundEven(q.y() + h + 2)};
  }
  // Six passes: a higher-numbered point gives way to a lower-numbered one, stepping
  // inward by the whole distance from the ring to its working radius each time.
  for (int pass = 0; pass < 6; ++pass)
    for (int s = 29; s >= 1; --s)
      for (int t = s - 1; t >= 0; --t) {
        int guard = 0;
        while (IsActivePoint(s) && IsActivePoint(t) && rect[size_t(s)].Left > 0 && rect[size_t(s)].Top > 0 &&
               RectsIntersect(rect[size_t(s)], rect[size_t(t)]) && ++guard < 500) {
          working[size_t(s)] -= 1;
          const double l = Event->GetListedLongitude(false, s, list);
          const QPointF a = PolarAround(cx, cy, l, RotationAngle, R), b = PolarAround(cx, cy, l, RotationAngle, working[size_t(s)]);
          rect[size_t(s)].Offset(RoundEven(b.x() - a.x()), RoundEven(b.y() - a.y()));
        }
      }
  g.PenColor = 0x888888;
  GreyMode = grey && Vars.DrawGrayNatalPlanes;
  for (int i = 0; i <= 29; ++i) {
    if (!IsActivePoint(i)) continue;
    const double l = Event->GetListedLongitude(false, i, list);
    const QPointF a = PolarAround(cx, cy, l, RotationAngle, X), b = PolarAround(cx, cy, l, RotationAngle, X - h);
    g.Line(float(a.x()), float(a.y()), float(b.x()), float(b.y()));
  }
  const int size = c > 10 ? 35 : 30;
  for (int i = 0; i <= 29; ++i) {
    if (!IsActivePoint(i)) continue;
    const TWRect& r = rect[size_t(i)];
    g.DrawBoldGlyphShrunk(size, i, float(r.Left - 3), float(r.Top - 3));
    if (ShowPositionDegrees()) {
      const TAngleParts place =
          SplitLongitude(longitude[size_t(i)], Vars.DegresAddMinutes ? TShownTo::Minute : TShownTo::Degree);
      QString label = QString::number(place.Degrees) + QStringLiteral("\u00B0");
      if (Vars.DegresAddMinutes) label += QString::asprintf(" %.2d\u2019", place.Minutes);
      const int keptFont = g.FontNumber;
      g.FontNumber = 37;
      g.TextAlign = TA_CENTER | TA_BOTTOM;
      g.PenColor = 0;
      g.TextOutF(label, float(r.Left - 3), float(r.Bottom - 12));
      g.TextAlign = TA_LEFT;
      g.FontNumber = keptFont;
    }
    if (HotSpots && !IsPrinting && !IsPrintImage) {
      QRect device;
      device.setCoords(g.ToDevice(float(r.Left - 8)), g.ToDevice(float(r.Top - 13)), g.ToDevice(float(r.Right - 8)),
                       g.ToDevice(float(r.Bottom - 13)));
      QString hint;
      Event->PointHint(list, i, hint, 0);
      AddHotSpot(i, list, hint, device, PointElementId(i, list));
    }
  }
}

namespace {

struct RingEntry {
  int Point = 0;
  int List = 0;
  double Longitude = 0;
  TWRect Rect;
  double Working = 0;
};

}  // namespace

static std::vector<RingEntry> g_ringEntries;

void TDrawChart::SwapRingEntries(int a, int b) {
  for (int list : {int(K_Planes), int(K_NatalPlanes)}) {
    auto find = [&](int point) {
      return std::find_if(g_ringEntries.begin(), g_ringEntries.end(),
                          [&](const RingEntry& e) { return e.Point == point && e.List == list; });
    };
    auto ea = find(a), eb = find(b);
    if (ea != g_ringEntries.end() && eb != g_ringEntries.end()) std::iter_swap(ea, eb);
  }
}

void TDrawChart::DrawSecondChartRing(int cx, int cy, int X, int R, bool grey, int list) {
  Tgraph& g = *Graph;
  TKeptValue<int> noFill(g.NoFill, 1);
  const int c = CrowdingCount(*Event, list);
  TKeptValue<int16_t> scale(Vars.PlaneScale, c > 28 ? 10 : c > 20 ? 12 : 13);
  TKeptValue<TColor> back(TextBackColor, g.FillColor);
  struct Off {
    TDrawChart& chart;
    ~Off() {
      chart.SecondRingActive = false;
      GreyMode = false;
    }
  } off{*this};
  double h = Vars.PlaneScale / 20.0 * 9.5;
  std::vector<RingEntry>& entries = g_ringEntries;
  entries.clear();
  auto add = [&](int point, int entryList, bool ownChart) {
    RingEntry e;
    e.Point = point;
    e.List = entryList;
    e.Longitude = Event->GetListedLongitude(ownChart, point, entryList);
    entries.push_back(e);
  };
  for (int p = 0; p <= 29; ++p)
    if (IsActivePoint(p)) add(p, SecondAsMain ? K_NatalPlanes : K_Planes, true);
  SecondRingActive = true;
  const int kind = Event->GetChartKind();
  if (!IsInKindSet(kind) && !Event->Chart.LocalSpace && StarsAllowed(*Event)) {
    const bool own = !SecondAsMain;
    for (int i = 0; i < 8; ++i)
      if (Vars.UseUranians[size_t(i)]) add(i, K_Uranians, own);
    for (int i = 0; i < 36; ++i)
      if (Vars.UseFixedStars[size_t(i)]) add(i, K_Fixed, own);
    for (int i = 0; i < 10; ++i)
      if (Vars.UseBlackPoints[size_t(i)]) add(i, K_Black, own);
    for (int i = 0; i < 10; ++i)
      if (Vars.UseNodesPlanes[size_t(i)]) add(i, K_Nodes, own);
    if (ShowsFixedStars(*Event))
      for (int i = 0; i < Event->Chart.RisingStarCount; ++i) add(i, k_Special, own);
  }
  SwapRingEntries(16, 0);
  SwapRingEntries(17, 1);
  int J = RoundEven(h);
  if (Vars.DegresDessines && ShowPositionDegrees()) J = RoundEven(h + (Vars.DegresAddMinutes ? 5.5 : 2.5));
  const int widen = Vars.PlaneScale < 13 ? -2 : 0;
  h += 0.5;
  for (RingEntry& e : entries) {
    const QPointF q = PolarAround(cx - 1, cy + 2, e.Longitude, RotationAngle, R);
    e.Working = R;
    const double s = (e.Point >= 12 && e.Point <= 14) || (e.Point >= 23 && e.Point <= 25) ? 0.5 : 0;
    const bool shortPoint = (e.List == K_Planes || e.List == K_NatalPlanes) &&
                            (e.Point == 10 || e.Point == 11 || e.Point == 15 || e.Point == 16 || e.Point == 17);
    if (shortPoint)
      e.Rect = {RoundEven(q.x() - (J - 1)) - widen, RoundEven(q.y() - h - 1 + s), RoundEven(q.x() + (J - 1)) + widen,
                RoundEven(q.y() + h - s)};
    else if (e.List == K_Uranians)
      e.Rect = {RoundEven(q.x() - (J - 1)) - widen, RoundEven(q.y() - h - 3), RoundEven(q.x() + (J - 1)) + widen,
                RoundEven(q.y() + h + 2)};
    else if (e.List == K_Fixed || e.List == k_Special)
      e.Rect = {RoundEven(q.x() - J) - widen, RoundEven(q.y() - h + 2), RoundEven(q.x() + J) + widen, RoundEven(q.y() + h - 1)};
    else
      e.Rect = {RoundEven(q.x() - (J - 1)) - widen, RoundEven(q.y() - h - 3.6 + s), RoundEven(q.x() + (J - 1)) + widen,
                RoundEven(q.y() + h + 1 - s)};
  }
  // Three passes: the earlier entry of an overlapping pair steps inward.
  const int n = int(entries.size());
  for (int pass = 0; pass < 3; ++pass) {
    int guard = 0;
    int offIdx = 0;
    while (offIdx < n - 1 && guard < 100000) {
      int m = offIdx + 1;
      bool restart = false;
      while (m <= n - 1) {
        RingEntry& a = entries[size_t(offIdx)];
        const RingEntry& b = entries[size_t(m)];
        if (a.Rect.Left > 0 && a.Rect.Top > 0 && RectsIntersect(a.Rect, b.Rect)) {
          while (RectsIntersect(a.Rect, b.Rect) && ++guard < 100000) {
            a.Working -= 0.6;
            const QPointF pa = PolarAround(cx, cy, a.Longitude, RotationAngle, b.Working),
                          pb = PolarAround(cx, cy, a.Longitude, RotationAngle, a.Working);
            a.Rect.Offset(RoundEven(pb.x() - pa.x()), RoundEven(pb.y() - pa.y()));
          }
          restart = true;
          break;
        }
        ++m;
      }
      offIdx = restart ? 0 : offIdx + 1;
    }
  }
  // Pointer lines and dignity discs.
  {
    TKeptValue<uint8_t> keptKind(Event->Chart.Kind, Event->Chart.Kind);
    const int secondKind = Event->Second.Kind;
    GreyMode = grey && Vars.DrawGrayNatalPlanes &&
               ((kind != 107 && kind != 109) || (secondKind != 107 && secondKind != 109));
    for (const RingEntry& e : entries) {
      g.PenWidth = 0.5f;
      g.PenColor = 0x00FF9933;
      const QPointF p = PolarAround(cx, cy, e.Longitude, RotationAngle, X), q = PolarAround(cx, cy, e.Longitude, RotationAngle, X - 4);
      if (e.List == K_Planes || e.List == K_NatalPlanes) {
        if (e.List == K_NatalPlanes) Event->Chart.Kind = 107;
        DrawDignityDisc(e.Point, Vars.PlaneScale - 2, e.Rect.CentreX(), e.Rect.CentreY(), e.Longitude, false);
      }
      if (GreyMode) g.PenColor = 0;
      g.Line(float(p.x()), float(p.y()), float(q.x()), float(q.y()));
    }
  }
  for (int k = 0; k < n; ++k) {
    const RingEntry& e = entries[size_t(k)];
    switch (e.List) {
      case K_Fixed: DrawFixedStarGlyph(e.Point, e.Rect, false, -1.0, 1); break;
      case k_Special: DrawFixedStarGlyph(e.Point, e.Rect, true, -1.0, 1); break;
      case K_Uranians: DrawUranianGlyph(e.Point, e.Rect, 1); break;
      case K_Nodes: DrawNodeGlyph(e.Point, e.Rect); break;
      case K_Black: DrawBlackPointGlyph(e.Point, e.Rect); break;
      default: DrawBodyGlyph(e.List, e.Point, e.Rect, cx, cy, k, -1.0); break;
    }
  }
}

void TDrawChart::DrawSecondChartElement(const TRecChart& e) {
  const TEphem kept = Event->Chart;
  const int keptKind = kept.Kind;
  const int secondKind = Event->Second.Kind;
  const int keptX = HouseRingX, keptY = HouseRingY, keptLabel = HouseLabelRadius;
  struct Restore {
    TDrawChart& chart;
    const TEphem& record;
    int x, y, label;
    ~Restore() {
      chart.Event->Chart = record;
      chart.HouseRingX = x;
      chart.HouseRingY = y;
      chart.HouseLabelRadius = label;
      chart.SecondAsMain = false;
    }
  } restore{*this, kept, keptX, keptY, keptLabel};
  Event->Chart.Kind = uint8_t(secondKind);
  if (secondKind != 109) Event->Chart.Points = Event->Second.Points;
  if (keptKind != 107) {
    for (const TRecChart& house : Elements)
      if (house.Figure == 14 || house.Figure == 64) {
        HouseRingX = house.X - 12;
        HouseRingY = house.Y;
      }
  }
  Tgraph& g = *Graph;
  g.PenColor = TColor(e.Color);
  g.FillColor = TColor(e.BkColor);
  g.PenWidth = float(e.Thick);
  GlyphRingRadius = e.X - Vars.PlaneScale;
  SecondAsMain = secondKind == 107;
  DrawSecondChartRing(CentreX, CentreY, e.X, e.R, true, K_NatalPlanes);
}
