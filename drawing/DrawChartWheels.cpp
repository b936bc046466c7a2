// Rings of glyphs with pointer lines back to the true positions: the tick ring of
// the chart's bodies (kind 9) and the rings of wheels 2 to 4 (kinds 41-43, 46-48),
// the outer-ring rule that decides which of them a drawing shows, and the ring of
// the second chart drawn as the main one (kind 62).
#include "drawing/DrawChart.h"

#include "foundation/AngleArithmetic.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/KeptValue.h"

#include <algorithm>

namespace {

struct WheelSlot {
  TWRect Rect;
  double Working = 0;  // degrees
  double Longitude = 0;
  int ListKind = 0;
  double TrueAngle = 0;  // degrees
  int Body = 0;
  int Ref = 0;          // kind 9: index in the drawn-bodies list; else the point
  bool Fixed = false;   // kind 9: the Ascendant and MC keep their places
  bool Obstacle = false;  // kind 9: a box along an angle's arrow, not drawn
};

TWRect RectOfSize(const TWRect& place, int width, int height, bool keepBottom) {
  TWRect r;
  r.Left = place.Left;
  r.Right = place.Left + width;
  if (keepBottom) {
    r.Bottom = place.Bottom;
    r.Top = place.Bottom - height;
  } else {
    r.Top = place.Top;
    r.Bottom = place.Top + height;
  }
  return r;
}

TColor BodyColour(int body, int listKind) {
  const TColor entry = body >= 0 && body < PointCount ? Vars.PlanesColors[size_t(body)] : 0;
  if (entry == 0xFFFF || listKind == K_Fixed || listKind == k_Special) return RGBColor(255, 192, 0);
  return entry;
}

}  // namespace

// The three steps the ring layouts share: separation of overlapping neighbours by
// turning them apart one degree at a time, then the bodies given back to the places
// in their angular order so that no two pointer lines cross.
namespace {

void SortByWorking(std::vector<WheelSlot>& ring) {
  std::stable_sort(ring.begin(), ring.end(), [](const WheelSlot& a, const WheelSlot& b) { return a.Working < b.Working; });
}

// Separates the ring; `rebuild` puts a slot's rectangle at its working angle.
// `pairCap` ends a pass once one pair needed that many moves (0: no cap).
template <typename Rebuild>
void Separate(std::vector<WheelSlot>& ring, Rebuild rebuild, int pairCap) {
  const int n = int(ring.size());
  SortByWorking(ring);
  for (int passes = 0; passes <= 100; ++passes) {
    bool moved = false;
    bool stop = false;
    for (int i = 0; i < n && !stop; ++i)
      for (int j = i + 1; j < n && !stop; ++j) {
        int moves = 0;
        while (RectsIntersect(ring[size_t(i)].Rect, ring[size_t(j)].Rect)) {
          WheelSlot& a = ring[size_t(i)];
          WheelSlot& b = ring[size_t(j)];
          if (a.Fixed && b.Fixed) break;
          double wa = a.Working, wb = b.Working;
          bool aAhead;
          if (std::fabs(wa - wb) > 320) {
            wa = Mod360(wa);
            wb = Mod360(wb);
          }
          if (std::fabs(wa - wb) > 320)
            aAhead = wa <= wb;  // across 0/360
          else
            aAhead = wa > wb;
          // A body meeting a fixed glyph or arrow keeps to its own side of that angle.
          if (a.Fixed != b.Fixed) {
            const WheelSlot& body = a.Fixed ? b : a;
            const WheelSlot& mark = a.Fixed ? a : b;
            const bool bodyAhead = Mod360(body.TrueAngle - mark.TrueAngle) < 180;
            aAhead = a.Fixed ? !bodyAhead : bodyAhead;
          }
          // A fixed glyph stays; the other turns away from it.
          if (!a.Fixed) a.Working += aAhead ? 1 : -1;
          if (!b.Fixed) b.Working += aAhead ? -1 : 1;
          rebuild(a);
          rebuild(b);
          moved = true;
          ++moves;
          if (pairCap > 0 && moves > pairCap) {
            stop = true;
            break;
          }
          if (pairCap == 0 && moves > 1000) break;
        }
      }
    if (!moved) break;
    SortByWorking(ring);
  }
}

// Gives the k-th place in angular order the k-th body in true-angle order; each
// rectangle keeps its place's left edge and its top (bottom past 180 degrees).
void Reassign(std::vector<WheelSlot>& ring) {
  std::vector<WheelSlot> bodies = ring;
  std::stable_sort(bodies.begin(), bodies.end(), [](const WheelSlot& a, const WheelSlot& b) { return a.TrueAngle < b.TrueAngle; });
  SortByWorking(ring);
  for (size_t k = 0; k < ring.size(); ++k) {
    WheelSlot& place = ring[k];
    const WheelSlot& body = bodies[k];
    place.Rect = RectOfSize(place.Rect, body.Rect.Width(), body.Rect.Height(), Mod360(place.Working) > 180);
    place.Longitude = body.Longitude;
    place.ListKind = body.ListKind;
    place.TrueAngle = body.TrueAngle;
    place.Body = body.Body;
    place.Ref = body.Ref;
    place.Fixed = body.Fixed;
  }
}

// Whether the box comes within `clearance` of the segment from radius r1 to r2 at the
// angle (degrees) around (cx, cy).
bool RectNearRadius(const TWRect& r, int cx, int cy, double angle, double r1, double r2, double clearance) {
  const double a = angle / 57.29577951308232, c = std::cos(a), s = std::sin(a);
  for (double d = r1; d <= r2; d += 1.0) {
    const double x = cx + d * c, y = cy - d * s;
    const double dx = std::max({r.Left - x, 0.0, x - r.Right}), dy = std::max({r.Top - y, 0.0, y - r.Bottom});
    if (dx * dx + dy * dy < clearance * clearance) return true;
  }
  return false;
}

// The working angle (degrees) beside the arrow of an angle's cusp drawn at `radius`
// (an arrow head of size 18: from 16 units inside that radius to 12 outside, 9 either
// side of the line); `place` puts the glyph's box at a working angle.
// `side` is -1 to turn clockwise, +1 counter-clockwise.
template <typename Place>
double BesideAngleArrow(double trueAngle, int side, int radius, Place place, int cx, int cy, TWRect& rect) {
  double working = trueAngle;
  for (double turn = 0; turn <= 40; turn += 0.5) {
    working = trueAngle + side * turn;
    place(working, rect);
    if (!RectNearRadius(rect, cx, cy, trueAngle, radius - 18, radius + 14, 10)) break;
  }
  return working;
}

}  // namespace

void TDrawChart::OuterWheelGlyphRect(int x, int y, TWRect& rect) {
  const double s = Vars.PlaneScale / 20.0;
  const int h = RoundEven(4 * s);
  if (Vars.DegresDessines && ShowPositionDegrees()) {
    const int keptFont = Graph->FontNumber;
    Graph->FontNumber = 36;
    const QString sample = Vars.DegresAddMinutes ? QStringLiteral("22\u00B022R") : QStringLiteral("22\u00B0R");
    const int w = int(Graph->ToWorldF(float(Graph->TextWidth(sample))) / 2);
    Graph->FontNumber = keptFont;
    rect = {x - w, y - h - 2, x + w, y + h + 2};
  } else {
    const int w = RoundEven(4 * s) + 1;
    rect = {x - w, y - h, x + w, y + h + RoundEven(3 * s)};
  }
}

// ---------------------------------------------------------------------------
// Kind 9: the chart's bodies outside the zodiac ring

void TDrawChart::LayoutTickRing(int R, int cx, int cy, int X, int Y, int W, int H, TColor colour, double rotation) {
  if (R < 60 || X < 60 || Y < 60) return;
  Tgraph& g = *Graph;
  const int ringRadius = R - 10 + Vars.PlaneScale / 2;
  auto& items = DrawnBodies.Items();
  DrawnBodyCount = std::min(DrawnBodyCount, int(items.size()));
  auto rebuild = [&](WheelSlot& slot) {
    if (slot.Fixed) return;
    int x, y;
    PolarToIntXY(x, y, cx, cy, slot.Working / 57.29577951308232, slot.Fixed ? HouseLabelRadius : ringRadius);
    GlyphRect(items[size_t(slot.Ref)], x, y, slot.Rect, false, false);
  };
  std::vector<WheelSlot> ring;
  std::vector<WheelSlot> angles;
  for (int i = 0; i < DrawnBodyCount; ++i) {
    const TRecUsed& item = items[size_t(i)];
    WheelSlot slot;
    slot.Working = slot.TrueAngle = Mod360(item.Longitude - rotation);
    slot.Longitude = item.Longitude;
    slot.ListKind = item.ListKind;
    slot.Body = item.Body;
    slot.Ref = i;
    const bool angle = item.Body == 16 || item.Body == 17;
    int x, y;
    PolarToIntXY(x, y, cx, cy, slot.Working / 57.29577951308232, angle ? HouseLabelRadius : ringRadius);
    GlyphRect(item, x, y, slot.Rect, false, false);
    if (angle) {
      // The Ascendant and MC stand at the house ring and keep their places; the
      // separation moves the other glyphs off them. The cusp's arrow head ends on that
      // radius, so the glyph turns clockwise until its box clears the arrow.
      // It takes the side of the arrow with fewer bodies within 12 degrees.
      int before = 0, after = 0;
      for (int j = 0; j < DrawnBodyCount; ++j) {
        if (items[size_t(j)].Body == 16 || items[size_t(j)].Body == 17) continue;
        const double d = Mod360(items[size_t(j)].Longitude - item.Longitude + 180) - 180;
        if (d < 0 && d > -12) ++before;
        if (d >= 0 && d < 12) ++after;
      }
      const int side = after < before ? 1 : -1;
      slot.Working = BesideAngleArrow(slot.TrueAngle, side, HouseLabelRadius, [&](double working, TWRect& rect) {
        int ax, ay;
        PolarToIntXY(ax, ay, cx, cy, working / 57.29577951308232, HouseLabelRadius);
        GlyphRect(item, ax, ay, rect, false, false);
      }, cx, cy, slot.Rect);
      slot.Fixed = true;
      angles.push_back(slot);
    }
    ring.push_back(slot);
  }
  // The arrows of the Ascendant and MC run through the ring: boxes along each, fixed
  // and never drawn, turn the bodies off them as off the angles' glyphs.
  for (const WheelSlot& angle : angles)
    for (double d = ringRadius - 16; d <= HouseLabelRadius + 12; d += 6) {
      const int half = d >= HouseLabelRadius - 16 ? 9 : 3;
      int x, y;
      PolarToIntXY(x, y, cx, cy, angle.TrueAngle / 57.29577951308232, int(d));
      WheelSlot arrow;
      arrow.Working = arrow.TrueAngle = angle.TrueAngle;
      arrow.Rect = {x - half, y - half, x + half, y + half};
      arrow.Fixed = arrow.Obstacle = true;
      arrow.Body = -1;
      ring.push_back(arrow);
    }
  Separate(ring, rebuild, 0);
  {
    // The angles take no part in the reassignment of the bodies.
    std::vector<WheelSlot> moving;
    for (const WheelSlot& s : ring)
      if (!s.Fixed) moving.push_back(s);
    std::vector<WheelSlot> fixed;
    for (const WheelSlot& s : ring)
      if (s.Fixed) fixed.push_back(s);
    Reassign(moving);
    // A body given a wider place than its own may reach a fixed box again.
    moving.insert(moving.end(), fixed.begin(), fixed.end());
    Separate(moving, rebuild, 0);
    ring.clear();
    for (const WheelSlot& s : moving)
      if (!s.Obstacle) ring.push_back(s);
  }
  for (const WheelSlot& slot : ring)
    if (slot.ListKind == K_Planes)
      DrawDignityDisc(slot.Body, Vars.PlaneScale - RoundEven(Vars.PlaneScale / 10.0), slot.Rect.CentreX(),
                      slot.Rect.CentreY(), slot.Longitude, false);
  for (const WheelSlot& slot : ring) {
    try {
      if (!slot.Fixed) {
        const double t = slot.TrueAngle / 57.29577951308232, w = slot.Working / 57.29577951308232;
        g.PenColor = BodyColour(slot.Body, slot.ListKind);
        g.PenWidth = 0.2f;
        g.Line(float(cx + X * std::cos(t)), float(cy - X * std::sin(t)), float(cx + Y * std::cos(t)), float(cy - Y * std::sin(t)));
        g.Line(float(cx + Y * std::cos(t)), float(cy - Y * std::sin(t)), float(cx + H * std::cos(w)), float(cy - H * std::sin(w)));
        g.PenWidth = 1.0f;
      }
      switch (slot.ListKind) {
        case K_Fixed: DrawFixedStarGlyph(slot.Body, slot.Rect, false, -1.0, 0); break;
        case k_Special: DrawFixedStarGlyph(slot.Body, slot.Rect, true, -1.0, 0); break;
        case K_Uranians: DrawUranianGlyph(slot.Body, slot.Rect, 0); break;
        case K_Nodes: DrawNodeGlyph(slot.Body, slot.Rect); break;
        case K_Black: DrawBlackPointGlyph(slot.Body, slot.Rect); break;
        default: DrawBodyGlyph(slot.ListKind, slot.Body, slot.Rect, cx, cy, slot.Ref, -1.0); break;
      }
    } catch (...) {
      // One glyph that fails leaves the others to be drawn.
    }
  }
}

// ---------------------------------------------------------------------------
// Kinds 41-43 and 46-48: the rings of wheels 2 to 4

namespace {

void LayOutWheel(TDrawChart& chart, int wheel, int R, int cx, int cy, int X, int Y, int H, TColor colour, double rotation,
                 bool fine) {
  if (R < 60 || X < 60 || Y < 60) return;
  TAstroEvent& ev = *chart.Event;
  Tgraph& g = *chart.Graph;
  const int listKind = wheel >= 2 && wheel <= 4 ? wheel + 3 : K_Planes;
  TKeptValue<bool> grey(Vars.DrawGrayNatalPlanes, Vars.DrawGrayNatalPlanes);
  std::vector<WheelSlot> ring;
  // The fine layout writes each degree label beside its glyph, towards or away from
  // the centre: the rectangles are made as wide as a label, so that labels of
  // neighbours on the top and bottom of the wheel do not run into each other.
  int labelHalf = 0;
  if (fine && (IsPrinting || Vars.DegresDessines)) {
    const int keptFont = g.FontNumber;
    g.FontNumber = 37;
    labelHalf = int(std::ceil(g.ToWorldF(float(g.TextWidth(QStringLiteral("29\u00B0")))) / 2)) + 1;
    g.FontNumber = keptFont;
  }
  auto rebuild = [&](WheelSlot& slot) {
    int x, y;
    PolarToIntXY(x, y, cx, cy, slot.Working / 57.29577951308232, R);
    chart.OuterWheelGlyphRect(x, y, slot.Rect);
    if (slot.Rect.Right - x < labelHalf) {
      slot.Rect.Left = x - labelHalf;
      slot.Rect.Right = x + labelHalf;
    }
  };
  {
    // The fine layout keeps its rectangles free of degree labels.
    TKeptValue<bool> degrees(Vars.DegresDessines, fine ? false : Vars.DegresDessines);
    for (int p = 0; p <= 29; ++p) {
      if (!IsActivePoint(p)) continue;
      WheelSlot slot;
      slot.Longitude = ev.GetListedLongitude(true, p, listKind);
      slot.Working = slot.TrueAngle = Mod360(slot.Longitude - rotation);
      slot.ListKind = listKind;
      slot.Body = slot.Ref = p;
      rebuild(slot);
      ring.push_back(slot);
    }
    Separate(ring, rebuild, 10000);
  }
  Reassign(ring);
  if (!IsPrinting || IsPrintImage) chart.RefreshDC();
  if (wheel == 2 && !fine) {
    // The second chart's house cusps, from the ring down to the aspect circle.
    const TColor kept = g.PenColor;
    g.PenColor = RGBColor(136, 136, 136);
    GreyMode = Vars.DrawGrayNatalPlanes;
    for (int n = 1; n <= 12; ++n) {
      const double a = (ev.GetLongitude2(31 + n) - rotation) / 57.29577951308232;
      const double r2 = chart.AspectCircleRadius - 27;
      g.Line(float(cx + X * std::cos(a)), float(cy - X * std::sin(a)), float(cx + r2 * std::cos(a)), float(cy - r2 * std::sin(a)));
    }
    GreyMode = false;
    g.PenColor = kept;
  }
  for (const WheelSlot& slot : ring) {
    const int keptFont = g.FontNumber;
    if (slot.ListKind >= K_Planes && slot.ListKind <= K_Quadri && (!fine || slot.Body < 12)) {
      const int size = slot.ListKind == K_Planes ? Vars.PlaneScale - RoundEven(Vars.PlaneScale / 10.0)
                                                 : RoundEven(0.64 * Vars.PlaneScale);
      chart.DrawDignityDisc(slot.Body, size, slot.Rect.CentreX(), slot.Rect.CentreY(), slot.Longitude,
                            fine && slot.ListKind == K_NatalPlanes);
    }
    const TColor bodyColour = slot.Body < PointCount && Vars.PlanesColors[size_t(slot.Body)] == 0xFFFF
                                  ? RGBColor(255, 192, 0)
                                  : Vars.PlanesColors[size_t(std::clamp(slot.Body, 0, PointCount - 1))];
    const double t = slot.TrueAngle / 57.29577951308232, w = slot.Working / 57.29577951308232;
    const QPointF t1(cx + X * std::cos(t), cy - X * std::sin(t)), t2(cx + Y * std::cos(t), cy - Y * std::sin(t));
    const QPointF lead(cx + H * std::cos(w), cy - H * std::sin(w));
    if (slot.ListKind == K_NatalPlanes && Vars.DrawGrayNatalPlanes) GreyMode = true;
    if (fine) {
      const TColor grey153 = RGBColor(153, 153, 153);
      g.BlendedLine(g.ToDeviceF(float(t1.x())), g.ToDeviceF(float(t1.y())), g.ToDeviceF(float(t2.x())), g.ToDeviceF(float(t2.y())), grey153);
      g.BlendedLine(g.ToDeviceF(float(t2.x())), g.ToDeviceF(float(t2.y())), g.ToDeviceF(float(lead.x())), g.ToDeviceF(float(lead.y())),
                    grey153);
    } else if (QPainter* dc = g.GetDC()) {
      QPen pen(ToQColor(GreyMode ? GreyOfColor(PaletteColor(bodyColour)) : PaletteColor(bodyColour)));
      pen.setWidth(1);
      dc->setRenderHint(QPainter::Antialiasing, false);
      dc->setPen(pen);
      dc->drawLine(QPointF(g.ToDeviceF(float(t1.x())), g.ToDeviceF(float(t1.y()))), QPointF(g.ToDeviceF(float(t2.x())), g.ToDeviceF(float(t2.y()))));
      dc->drawLine(QPointF(g.ToDeviceF(float(t2.x())), g.ToDeviceF(float(t2.y()))), QPointF(g.ToDeviceF(float(lead.x())), g.ToDeviceF(float(lead.y()))));
    }
    // The glyph at the top centre of its rectangle.
    g.PenColor = colour;
    const bool keptCentred = g.CentredGlyph;
    g.CentredGlyph = true;
    g.DrawBoldGlyphShrunk(fine ? 30 : 35, slot.Body, float(slot.Rect.CentreX()), float(slot.Rect.Top));
    g.CentredGlyph = keptCentred;
    if (IsPrinting || Vars.DegresDessines) {
      const TAngleParts place =
          SplitLongitude(slot.Longitude, Vars.DegresAddMinutes && !fine ? TShownTo::Minute : TShownTo::Degree);
      const int degree = place.Degrees;
      if (!fine) {
        QString label = QString::number(degree) + QStringLiteral("\u00B0");
        if (Vars.DegresAddMinutes) label += QString::asprintf(" %.2d\u2019", place.Minutes);
        g.FontNumber = 35;
        g.TextAlign = TA_CENTER | TA_BOTTOM;
        g.PenColor = 0;
        g.TextOutF(label, float(slot.Rect.CentreX()), float(slot.Rect.Bottom + 3));
      } else {
        const double distance = (Vars.PlaneScale - 3) / 20.0 + (wheel == 4 ? 9.0 : 8.4);
        const double direction = wheel == 4 ? w : w - M_PI;
        g.FontNumber = 37;
        g.TextAlign = TA_CENTER | TA_BOTTOM;
        g.PenColor = colour;
        g.TextOutF(QString::number(degree) + QStringLiteral("\u00B0"), float(slot.Rect.CentreX() + distance * std::cos(direction)),
                   float(slot.Rect.CentreY() - distance * std::sin(direction) + 2));
      }
      g.TextAlign = TA_LEFT;
    }
    if (chart.HotSpots && !IsPrinting && !IsPrintImage) {
      QRect r;
      r.setCoords(g.ToDevice(slot.Rect.Left), g.ToDevice(slot.Rect.Top), g.ToDevice(slot.Rect.Right), g.ToDevice(slot.Rect.Bottom));
      QString hint;
      ev.PointHint(slot.ListKind, slot.Body, hint, 0);
      chart.HintRect = r;
      chart.HotSpots->Add(slot.Body, slot.ListKind, hint, r.left(), r.top(), r.right(), r.bottom(),
                          PointElementId(slot.Body, slot.ListKind));
    }
    g.FontNumber = keptFont;
    GreyMode = false;
  }
}

}  // namespace

void TDrawChart::LayoutWheelRing(int wheel, int R, int cx, int cy, int X, int Y, int, int H, TColor colour, double rotation) {
  LayOutWheel(*this, wheel, R, cx, cy, X, Y, H, colour, rotation, false);
}

void TDrawChart::LayoutWheelRingFine(int wheel, int R, int cx, int cy, int X, int Y, int, int H, TColor colour,
                                     double rotation, bool) {
  LayOutWheel(*this, wheel, R, cx, cy, X, Y, H, colour, rotation, true);
}

// ---------------------------------------------------------------------------
// The outer-ring rule of kinds 41-43 and 46-48

void TDrawChart::DrawOuterRing(const TRecChart& e, int cx, int cy) {
  const int kind = e.Figure;
  if (Vars.ChartType == 10 || SkipsOuterRings()) return;
  const bool derived = IsDerivedDrawing();
  if (kind == 41 || kind == 48) {
    if (!OuterWheelMode && !derived) return;
  } else if (!derived) {
    return;
  }
  const int wheel = kind == 42 || kind == 46 ? 3 : kind == 43 || kind == 47 ? 4 : 2;
  if (wheel == 3 && !Event->Wheel3) return;
  if (wheel == 4 && !Event->Wheel4) return;
  const int ck = Vars.Charts_kind;
  const bool shown = (ck == 2 && (kind == 41 || kind == 48)) || (ck == 3 && (kind == 41 || kind == 42 || kind == 46 || kind == 48)) || ck == 4;
  if (!shown) return;
  Tgraph& g = *Graph;
  TKeptValue<int16_t> scale(Vars.PlaneScale, std::min<int16_t>(Vars.PlaneScale, 15));
  g.PenColor = TColor(e.Color);
  g.FillColor = TColor(e.BkColor);
  g.PenWidth = float(e.Thick);
  GlyphRingRadius = e.X - Vars.PlaneScale;
  const TKeptValue scaling(g.GlyphScaling, true);
  if (wheel == 2 && kind == 41 && HasOuterRings) {
    DrawListGlyphRing(cx, cy, e.X, e.R, true, K_NatalPlanes);
  } else if (wheel == 2 && kind == 48) {
    LayoutWheelRingFine(wheel, e.R, cx, cy, e.X, e.Y, e.W, e.H, TColor(e.Color), RotationAngle, true);
  } else if (derived && !Vars.UselocalSpace) {
    if (kind >= 46)
      LayoutWheelRingFine(wheel, e.R, cx, cy, e.X, e.Y, e.W, e.H, TColor(e.Color), RotationAngle, kind != 47);
    else
      LayoutWheelRing(wheel, e.R, cx, cy, e.X, e.Y, e.W, e.H, TColor(e.Color), RotationAngle);
  }
}
