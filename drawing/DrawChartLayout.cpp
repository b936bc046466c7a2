// Which glyphs a wheel carries and where each goes so that none overlaps: the
// design scan, the drawn-bodies lists, the glyph rectangles and the two layouts of
// the main glyph ring (angular relaxation, radial stacking).
#include "drawing/DrawChart.h"
#include "drawing/NatalBodiesOnWheel.h"

#include "chart/ChartStars.h"
#include "chart/IndianChart.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"

#include <algorithm>

bool NatalBodiesOnWheel = false;

// ---------------------------------------------------------------------------
// Design scan

void TDrawChart::ScanDesign() {
  HasSecondRing = HasOuterRings = HasFullPageGraph = OuterWheelMode = HasOuterOnly = false;
  for (int i = 0; i < ElementCount && i < int(Elements.size()); ++i) {
    const TRecChart& e = Elements[size_t(i)];
    switch (e.Figure) {
      case 16: AspectRingRadius = e.R; break;
      case 62: HasSecondRing = true; break;
      case 41:
      case 48:
        if (e.Figure == 41) HasOuterRings = true;
        OuterWheelMode = Vars.Charts_kind >= 2 && Vars.Charts_kind <= 4;
        break;
      case 42:
      case 44: HasOuterRings = true; break;
      case 63:
        HasOuterRings = true;
        OuterWheelMode = true;
        HasOuterOnly = true;
        break;
      default:
        // The square Indian charts fill the whole page; their layout is their own.
        if (e.Figure >= 52 && e.Figure <= 59) {
          HasFullPageGraph = true;
          Square.North = e.Figure >= 56;
          return;
        }
        break;
    }
  }
}

// ---------------------------------------------------------------------------
// Drawn bodies

namespace {

bool AngleKindsBothDrawn(int kind) {
  return kind == 131 || (kind >= 137 && kind <= 143) || kind == 152 || kind == 161 || kind == 163 || kind == 166 ||
         kind == 169 || kind == 172 || kind == 177;
}

int CountFlags(const auto& flags) { return int(std::count(flags.begin(), flags.end(), true)); }

// The Ascendant and MC in or out of a point set by their options (the 90-degree dial
// always draws them; kinds built on two charts show both).
TPointSet WithAngleRules(TPointSet set, int design, int kind, bool noAnglesOnDesign13) {
  if (design != 4) {
    if (!Vars.DrawAscOnChart || (noAnglesOnDesign13 && design == 13)) set &= ~PointBit(16);
    if (!Vars.DrawMCOnChart || (noAnglesOnDesign13 && design == 13)) set &= ~PointBit(17);
  }
  if (AngleKindsBothDrawn(kind)) set |= PointBit(16) | PointBit(17);
  return set;
}

}  // namespace

bool TDrawChart::WheelTest(int point, int wheel) {
  if (!IsActivePoint(point)) return false;
  if (point == 16 && Vars.NatalDomif) return false;
  if (OuterWheelMode && wheel == 2) return false;
  const double threshold = Vars.EraseSamePlaneOnMultiCharts ? 1.5 : wheel == 4 ? 0.00000014 : 0.000014;
  const double own = Event->GetListedLongitude(true, point, wheel + 3);
  auto differs = [&](int list) { return AngularDistance(own, Event->GetListedLongitude(true, point, list)) > threshold; };
  if (!differs(4)) return false;
  if (wheel >= 3 && !OuterWheelMode && !differs(5)) return false;
  if (wheel == 4 && !differs(6)) return false;
  return true;
}

void TDrawChart::BuildBodies(bool multi) {
  DrawnBodyCount = 0;
  const int kind = Event->GetChartKind();
  const bool localSpace = Event->Chart.LocalSpace;
  const bool comparison = IsInKindSet(kind) && !(multi && (kind == 143 || kind == 166));
  const bool extras = !comparison && !localSpace && StarsAllowed(*Event) && !(multi && Reduced);
  const int design = Vars.ChartType;
  const TPointSet saved = ActivePointSet();
  // An animation that has not chosen its points yet shows the chart's own.
  const TPointSet transitSet = Vars.RecTransChart.UPlanes ? TPointSet(Vars.RecTransChart.UPlanes) : saved;
  const bool transitPoints = Vars.RecTransChart.active || Reduced;
  try {
    if (!localSpace && IsInKindSet(kind) && Vars.Charts_kind == 3) Event->GetWheelLongitude(0, 3);
    if (transitPoints) ActivePointSet() = transitSet;
    ActivePointSet() = WithAngleRules(ActivePointSet(), design, kind, multi);
    int count = 0;
    for (int p = 0; p <= 29; ++p)
      if (IsActivePoint(p)) ++count;
    const bool specials = ShowsFixedStars(*Event) && (multi || !Vars.RecTransChart.active);
    if (extras) {
      count += CountFlags(Vars.UseUranians) + CountFlags(Vars.UseFixedStars) + CountFlags(Vars.UseBlackPoints) +
               CountFlags(Vars.UseNodesPlanes);
      if (specials) count += Event->Chart.RisingStarCount;
    }
    const bool outerWheels = multi && kind != 122 && !localSpace && design != 4 && IsDerivedDrawing();
    if (multi && outerWheels) {
      for (int w = 2; w <= 4; ++w) {
        if (w == 2 && !(Vars.Charts_kind >= 2 && Vars.Charts_kind <= 4)) continue;
        if (w == 3 && !(Vars.Charts_kind == 3 || Vars.Charts_kind == 4)) continue;
        if (w == 4 && Vars.Charts_kind != 4) continue;
        for (int p = 0; p <= 29; ++p)
          if (WheelTest(p, w)) ++count;
      }
    }
    if (!multi && kind != 122 && !(Vars.Charts_kind >= 3 && Vars.Charts_kind <= 6)) {
      DisposeEphem(Event->Wheel3);
      DisposeEphem(Event->Wheel4);
    }
    if (kind == 122) {
      if (!Event->Wheel3) NewEphemCopy(&Event->Chart, Event->Wheel3);
      for (int p = 0; p <= 29; ++p)
        if (IsActivePoint(p) && count < 200) count += 2;
      if (Event->Wheel3) Event->Wheel3->Kind = 156;
      Event->Chart.Kind = 122;
    }
    count = std::min(count, 200);
    ActivePointSet() = saved;
    DrawnBodies.Clear();
    // Which points are appended: the chart's own set with the angle rules (the
    // animation's points when it runs, in the several-wheels variant).
    TPointSet appended = WithAngleRules(saved, design, kind, true);
    if (multi && transitPoints) appended = transitSet;
    auto add = [&](int body, int list) {
      TRecUsed item;
      item.Body = body;
      item.ListKind = uint8_t(list);
      item.Longitude = Event->GetListedLongitude(true, body, list);
      DrawnBodies.AddItem(item);
    };
    if (multi) {
      for (int p = 29; p >= 0; --p)
        if (PointInSet(appended, p)) add(p, K_Planes);
      if (outerWheels || kind == 122) {
        for (int w = 2; w <= 4; ++w) {
          const bool wanted = kind == 122 ? w <= 3
                              : w == 2    ? Vars.Charts_kind >= 2 && Vars.Charts_kind <= 4
                              : w == 3    ? Vars.Charts_kind == 3 || Vars.Charts_kind == 4
                                          : Vars.Charts_kind == 4;
          if (!wanted) continue;
          for (int p = 29; p >= 0; --p)
            if (WheelTest(p, w) || (kind == 122 && IsActivePoint(p))) add(p, w + 3);
        }
      }
    } else {
      for (int p = 0; p <= 29; ++p)
        if (PointInSet(appended, p)) add(p, K_Planes);
      // The layout asks for the natal chart with this one: its bodies share the ring.
      if (NatalBodiesOnWheel && !comparison)
        for (int p = 0; p <= 29; ++p)
          if (PointInSet(appended, p)) {
            add(p, K_NatalPlanes);
            ++count;
          }
    }
    if (extras) {
      for (int i = 0; i < 8; ++i)
        if (Vars.UseUranians[size_t(i)]) add(i, K_Uranians);
      for (int i = 0; i < 36; ++i)
        if (Vars.UseFixedStars[size_t(i)]) add(i, K_Fixed);
      for (int i = 0; i < 10; ++i)
        if (Vars.UseBlackPoints[size_t(i)]) add(i, K_Black);
      for (int i = 0; i < 10; ++i)
        if (Vars.UseNodesPlanes[size_t(i)]) add(i, K_Nodes);
      if (specials)
        for (int i = 0; i < Event->Chart.RisingStarCount; ++i) add(i, k_Special);
    }
    if (multi) {
      // Every appended body is laid out: the list grows with what the wheels hold.
      DrawnBodyCount = DrawnBodies.Count();
    } else {
      DrawnBodyCount = std::min(count, DrawnBodies.Count());
      if (HotSpots) {
        HotSpots->Count = 0;
        HotSpots->Reset(DrawnBodyCount);
      }
    }
  } catch (...) {
    ActivePointSet() = saved;
    ShowErrorBox(GetResText(multi ? QStringLiteral("err_init") : QStringLiteral("err_init2")));
    throw;
  }
}

void TDrawChart::BuildDrawnBodies() { BuildBodies(false); }
void TDrawChart::BuildDrawnBodiesMulti() { BuildBodies(true); }

int TDrawChart::DrawnBodyIndex(int body, int listKind) const {
  const auto& items = DrawnBodies.Items();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].Body == body && items[i].ListKind == listKind) return int(i);
  return -1;
}

// ---------------------------------------------------------------------------
// Glyph rectangles

void TDrawChart::GlyphRect(const TRecUsed& item, int x, int y, TWRect& rect, bool bare, bool compact) {
  const double s = Vars.PlaneScale / 20.0;
  const bool labels = (IsPrinting || Vars.DegresDessines) && ShowPositionDegrees() && !compact && !bare;
  const bool minutes = Vars.DegresAddMinutes;
  const bool abbrev = Vars.UseAbrevForNamePlanes;
  const int body = item.Body;
  int w = 0, h = 0;
  switch (item.ListKind) {
    case K_Fixed:
    case k_Special:
      if (compact) {
        w = RoundEven(4.5 * s);
        h = w + 4;
      } else {
        w = RoundEven(5 * s);
        h = w - 4;
      }
      if (Vars.DrawNameFixedStars) w += abbrev ? 6 : 12;
      if (minutes) w += 2;
      if (compact && abbrev) w += 1;
      break;
    case K_Uranians:
    case K_Planes:
      w = RoundEven(10 * s);
      h = compact ? w + 2 : w - 4;
      if (item.ListKind == K_Planes && !IsPrinting && !Vars.DegresDessines) {
        h += 1;
        w += 4;
      }
      if (minutes) w += 4;
      if (item.ListKind == K_Planes && (body == 10 || body == 11 || body == 15 || body == 16 || body == 17 ||
                                        body == 28 || body == 29))
        h -= 2;
      if (item.ListKind == K_Uranians && Vars.DrawNameUranians) {
        w += minutes ? 4 : 2;
        if (abbrev) h += 1;
      }
      break;
    case K_Nodes:
      if (compact) {
        w = h = 5;
      } else {
        w = 5;
        h = 7;
        if (Vars.DrawNameNodes) w += abbrev ? 5 : 17;
        if (minutes) w += 2;
      }
      break;
    case K_Black:
      if (compact) {
        w = h = RoundEven(5 * s) - 2;
      } else {
        w = RoundEven(5 * s) + 3;
        h = RoundEven(5 * s) + 5;
        if (Vars.DrawNameBlackPoints) w += abbrev ? 5 : 17;
        if (minutes) w += 2;
      }
      break;
    default: {  // the bodies of wheels 2 to 4
      if (compact) {
        w = RoundEven(4 * s) + 3;
      } else if (labels) {
        const int keptFont = Graph->FontNumber;
        Graph->FontNumber = 40;
        const QString sample = minutes ? QStringLiteral("22\u00B0 22 R") : QStringLiteral("22\u00B0 R");
        w = Graph->ToWorld(Graph->TextWidth(sample)) / 2;
        Graph->FontNumber = keptFont;
      } else {
        w = RoundEven(4 * s) + 4;
      }
      const bool variant = (body >= 12 && body <= 14) || (body >= 23 && body <= 25);
      h = RoundEven(4 * s) - (variant ? 5 : 1);
      break;
    }
  }
  rect = {x - w, y - h, x + w, y + h};
  if (labels && !compact) {
    rect.Top -= 7;
    rect.Bottom += 7;
  } else if (!compact && !bare) {
    rect.Bottom += RoundEven(3 * s);
  }
}

// ---------------------------------------------------------------------------
// Order of the drawn bodies

bool TDrawChart::DrawnBodyBefore(const TRecUsed& a, const TRecUsed& b) const {
  const bool outerA = a.ListKind >= 5 && a.ListKind <= 7, outerB = b.ListKind >= 5 && b.ListKind <= 7;
  if (outerA != outerB) return !outerA;
  return Mod360(a.Longitude - RotationAngle) < Mod360(b.Longitude - RotationAngle);
}

// ---------------------------------------------------------------------------
// Angular relaxation of the main ring (kinds 15 and 35)

namespace {

struct RingSlot {
  TWRect Rect;
  // What the glyph and its degree label cover: the rectangle, then the label's boxes,
  // and the rectangle around them all.
  std::vector<TWRect> Boxes;
  TWRect Bounds;
  double Radians = 0;
  double Display = 0;  // degrees
  double Working = 0;  // degrees
  int Body = 0;
  int ListKind = 0;
};

}  // namespace

void TDrawChart::LayoutGlyphRing(int cx, int cy, int X, int Y, int W, int H, TColor colour) {
  Tgraph& g = *Graph;
  const double s = Vars.PlaneScale / 20.0;
  const int r = std::max(X, 80) + 10 - Vars.PlaneScale / 2;
  auto& items = DrawnBodies.Items();
  std::stable_sort(items.begin(), items.end(), [this](const TRecUsed& a, const TRecUsed& b) { return DrawnBodyBefore(a, b); });
  DrawnBodyCount = std::max(DrawnBodyCount, int(items.size()));
  const int n = std::min(DrawnBodyCount, int(items.size()));
  const bool dial = Vars.ChartType == 4;
  auto ringRect = [&](const RingSlot& slot, int x, int y) {
    const int hw = RoundEven(10 * s);
    int hh = hw;
    if ((slot.Body >= 12 && slot.Body <= 14) || (slot.Body >= 23 && slot.Body <= 25)) hh -= 3;
    if (slot.ListKind == K_Uranians && Vars.DrawNameUranians) hh += 2;
    return TWRect{x - hw, y - hh, x + hw, y + hh};
  };
  auto dialRadians = [&](int body) {
    double pos, unused;
    Dial90Pair(*Event, body, 31, unused, pos);
    return pos / 57.29577951308232;
  };
  std::vector<RingSlot> places(static_cast<size_t>(n));
  // The chart's and wheel 2's bodies write their degree labels towards the centre along
  // the working angle: those labels are spread with the glyphs, so that none is written
  // over another glyph or label.
  const bool labels = (IsPrinting || Vars.DegresDessines) && ShowPositionDegrees();
  auto footprint = [&](RingSlot& slot) {
    if (labels && (slot.ListKind == K_Planes || slot.ListKind == K_NatalPlanes))
      slot.Boxes = PlaceLabel(slot.Rect, slot.Body, Mod360(slot.Working) / 57.29577951308232).Boxes;
    else
      slot.Boxes.assign(1, slot.Rect);
    slot.Bounds = slot.Rect;
    for (const TWRect& b : slot.Boxes) {
      slot.Bounds.Left = std::min(slot.Bounds.Left, b.Left);
      slot.Bounds.Top = std::min(slot.Bounds.Top, b.Top);
      slot.Bounds.Right = std::max(slot.Bounds.Right, b.Right);
      slot.Bounds.Bottom = std::max(slot.Bounds.Bottom, b.Bottom);
    }
  };
  auto rebuild = [&](RingSlot& slot) {
    const double radians = dial ? dialRadians(slot.Body) : slot.Working / 57.29577951308232;
    int x, y;
    PolarToIntXY(x, y, cx, cy, radians, r);
    slot.Rect = ringRect(slot, x, y);
    footprint(slot);
  };
  // The same answer as IntersectRect on each pair of boxes, tested inline: the
  // relaxation asks it for every pair after every move.
  auto overlap = [](const TWRect& p, const TWRect& q) {
    return p.Left < q.Right && q.Left < p.Right && p.Top < q.Bottom && q.Top < p.Bottom;
  };
  auto meet = [&](const RingSlot& a, const RingSlot& b) {
    if (!overlap(a.Bounds, b.Bounds)) return false;
    for (const TWRect& p : a.Boxes)
      for (const TWRect& q : b.Boxes)
        if (overlap(p, q)) return true;
    return false;
  };
  for (int i = 0; i < n; ++i) {
    TRecUsed& item = items[size_t(i)];
    RingSlot& slot = places[size_t(i)];
    const double a = Mod360(item.Longitude - RotationAngle);
    item.Angle = a;
    slot.Display = slot.Working = a;
    slot.Body = item.Body;
    slot.ListKind = item.ListKind;
    slot.Radians = dial ? dialRadians(item.Body) : a / 57.29577951308232;
    int x, y;
    PolarToIntXY(x, y, cx, cy, slot.Radians, r);
    slot.Rect = ringRect(slot, x, y);
    footprint(slot);
  }
  // Passes of relaxation: overlapping neighbours (glyph or label) turn apart 0.2 degree
  // at a time, at most 1001 rebuilding moves a pass. Two passes can leave a crowded
  // chart's glyphs on top of each other, so the passes go on while any pair still
  // overlaps (at most twenty).
  auto anyOverlap = [&]() {
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b < n; ++b)
        if (meet(places[size_t(a)], places[size_t(b)])) return true;
    return false;
  };
  for (int pass = 0; pass < 20 && n > 1 && (pass < 2 || anyOverlap()); ++pass) {
    int moves = 0;
    bool restart = true;
    while (restart) {
      restart = false;
      for (int sIdx = n - 1; sIdx >= 0 && !restart; --sIdx) {
        const int oStart = sIdx == n - 1 ? sIdx - 1 : n - 1;
        for (int o = oStart; o >= 0; --o) {
          if (o == sIdx) continue;
          RingSlot& a = places[size_t(sIdx)];
          RingSlot& b = places[size_t(o)];
          if (!meet(a, b)) continue;
          const double step = std::fabs(b.Display - a.Display) < 340 ? 0.2 : -0.2;
          a.Working = Mod360(a.Working + step);
          b.Working = Mod360(b.Working - step);
          if (moves > 1000) break;
          ++moves;
          rebuild(a);
          rebuild(b);
          restart = true;
          break;
        }
      }
    }
  }
  // Dignity discs behind the chart's and wheel 2's bodies.
  if (!Event->Chart.LocalSpace)
    for (const RingSlot& slot : places) {
      if (slot.ListKind == K_Planes)
        DrawDignityDisc(slot.Body, Vars.PlaneScale - 2, slot.Rect.CentreX(), slot.Rect.CentreY(), Event->GetLongitude(slot.Body), false);
      else if (slot.ListKind == K_NatalPlanes)
        DrawDignityDisc(slot.Body, RoundEven(0.64 * Vars.PlaneScale), slot.Rect.CentreX(), slot.Rect.CentreY(),
                        Event->GetLongitude(slot.Body), false);
    }
  for (int i = 0; i < n; ++i) {
    const RingSlot& slot = places[size_t(i)];
    // The tick at the true angle and the leader to the glyph's place.
    const double trueA = slot.Display / 57.29577951308232, workA = slot.Working / 57.29577951308232;
    const float tx1 = g.ToDeviceF(float(cx + Y * std::cos(trueA))), ty1 = g.ToDeviceF(float(cy - Y * std::sin(trueA)));
    const float tx2 = g.ToDeviceF(float(cx + W * std::cos(trueA))), ty2 = g.ToDeviceF(float(cy - W * std::sin(trueA)));
    const float lx = g.ToDeviceF(float(cx + H * std::cos(workA))), ly = g.ToDeviceF(float(cy - H * std::sin(workA)));
    g.BlendedLine(tx1, ty1, tx2, ty2, colour);
    g.BlendedLine(tx2, ty2, lx, ly, colour);
    double direction = Mod360(slot.Working) / 57.29577951308232;
    switch (slot.ListKind) {
      case K_Fixed: DrawFixedStarGlyph(slot.Body, slot.Rect, false, direction, 0); break;
      case k_Special: DrawFixedStarGlyph(slot.Body, slot.Rect, true, direction, 0); break;
      case K_Uranians: DrawUranianGlyph(slot.Body, slot.Rect, 0); break;
      case K_Nodes: DrawNodeGlyph(slot.Body, slot.Rect); break;
      case K_Black: DrawBlackPointGlyph(slot.Body, slot.Rect); break;
      case K_Planes:
      case K_NatalPlanes: DrawBodyGlyph(slot.ListKind, slot.Body, slot.Rect, cx, cy, i, direction); break;
      default: DrawBodyGlyph(slot.ListKind, slot.Body, slot.Rect, cx, cy, i, -1.0); break;
    }
  }
}

// ---------------------------------------------------------------------------
// Radial stacking (kinds 44, 60, 61 and 63)

void TDrawChart::LayoutGlyphsRadial(int step, int cx, int cy, int ringRadius, int tickFrom, int tickTo, TColor tickColour) {
  Tgraph& g = *Graph;
  auto& items = DrawnBodies.Items();
  auto toFront = [&](int body, size_t place) {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].Body == body) {
        if (place < items.size()) std::swap(items[i], items[place]);
        return;
      }
  };
  toFront(16, 0);
  toFront(17, 1);
  ringRadius += 10 - Vars.PlaneScale / 2;
  const bool dial = Vars.ChartType == 4;
  struct Slot {
    int Item = 0;
    double Angle = 0;  // radians, the true angle
    double Radius = 0;
    TWRect Rect;
  };
  std::vector<Slot> places;
  auto angleOf = [&](const TRecUsed& item) {
    if (dial) {
      double pos, unused;
      Dial90Pair(*Event, item.Body, 31, unused, pos);
      return pos / 57.29577951308232;
    }
    return (item.Longitude - RotationAngle) / 57.29577951308232;
  };
  auto rectAt = [&](const Slot& slot, double radius) {
    double x, y;
    PolarToXY(x, y, cx, cy, slot.Angle, radius);
    TWRect r;
    GlyphRect(items[size_t(slot.Item)], RoundEven(x), RoundEven(y), r, false, false);
    return r;
  };
  for (int i = 0; i < int(items.size()); ++i) {
    const TRecUsed& item = items[size_t(i)];
    if (SecondRingActive && item.ListKind != K_NatalPlanes) continue;
    if (HasOuterOnly && item.ListKind == K_NatalPlanes) continue;
    Slot slot;
    slot.Item = i;
    slot.Angle = angleOf(item);
    slot.Radius = item.ListKind == K_Planes && (item.Body == 16 || item.Body == 17) ? HouseLabelRadius : ringRadius;
    slot.Rect = rectAt(slot, slot.Radius);
    places.push_back(slot);
  }
  const int n = int(places.size());
  auto shrunk = [](TWRect r) { return TWRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}; };
  int limit = n - 1;
  struct Hit {
    int J = -1;
    TWRect Area;
    bool LeftOf = false, Above = false;
  };
  auto search = [&](int p, const TWRect& rect) {
    Hit hit;
    const TWRect a = shrunk(rect);
    for (int j = 0; j <= limit && j < n; ++j) {
      if (j == p) continue;
      TWRect area;
      if (IntersectRect(area, a, shrunk(places[size_t(j)].Rect))) {
        hit.J = j;
        hit.Area = area;
        hit.LeftOf = rect.Left < places[size_t(j)].Rect.Left;
        hit.Above = rect.Top < places[size_t(j)].Rect.Top;
        limit = j;
        return hit;
      }
    }
    limit = n - 1;
    return hit;
  };
  int p = 0;
  int guard = 0;
  while (p < n - 1 && guard < 200000) {
    bool moved = false;
    Hit hit = search(p, places[size_t(p)].Rect);
    while (hit.J >= 0 && ++guard < 200000) {
      Slot& slot = places[size_t(p)];
      slot.Radius += 3 * step;
      moved = true;
      if (hit.Area.Width() < 4) {
        TWRect trial = slot.Rect;
        trial.Offset(hit.LeftOf ? -2 : 2, 0);
        Hit next = search(p, trial);
        if (next.J >= 0 && next.Area.Height() < 4) {
          trial.Offset(0, next.Above ? -2 : 2);
          next = search(p, trial);
        }
        if (next.J < 0) {
          slot.Rect = trial;
          break;
        }
        hit = next;
        slot.Rect = rectAt(slot, slot.Radius);
        continue;
      }
      slot.Rect = rectAt(slot, slot.Radius);
      hit = search(p, slot.Rect);
    }
    p = moved ? 0 : p + 1;
  }
  for (const Slot& slot : places) {
    const TRecUsed& item = items[size_t(slot.Item)];
    if (item.ListKind == K_Planes)
      DrawDignityDisc(item.Body, Vars.PlaneScale - 5, slot.Rect.CentreX(), slot.Rect.CentreY() - 5, item.Longitude, false);
    else if (item.ListKind == K_NatalPlanes)
      DrawDignityDisc(item.Body, RoundEven(0.64 * Vars.PlaneScale), slot.Rect.CentreX(), slot.Rect.CentreY() - 5,
                      item.Longitude, true);
  }
  const TColor tick = Event->Chart.LocalSpace && !IsPrinting ? TColor(15) : tickColour;
  for (Slot& slot : places) {
    const TRecUsed& item = items[size_t(slot.Item)];
    // A glyph pushed out goes back to its ring when its place there has become free.
    const TWRect home = rectAt(slot, ringRadius);
    bool free = true;
    for (const Slot& other : places)
      if (RectsIntersect(home, other.Rect)) free = false;
    if (free) slot.Rect = home;
    g.PenColor = tickColour;
    const double c = std::cos(slot.Angle), s = std::sin(slot.Angle);
    g.BlendedLine(g.ToDeviceF(float(cx + tickFrom * c)), g.ToDeviceF(float(cy - tickFrom * s)),
                  g.ToDeviceF(float(cx + tickTo * c)), g.ToDeviceF(float(cy - tickTo * s)), tick);
    switch (item.ListKind) {
      case K_Fixed:
        if (!Vars.RecTransChart.active) DrawFixedStarGlyph(item.Body, slot.Rect, false, -1.0, 0);
        break;
      case k_Special:
        if (!Vars.RecTransChart.active) DrawFixedStarGlyph(item.Body, slot.Rect, true, -1.0, 0);
        break;
      case K_Uranians: DrawUranianGlyph(item.Body, slot.Rect, 0); break;
      case K_Nodes: DrawNodeGlyph(item.Body, slot.Rect); break;
      case K_Black: DrawBlackPointGlyph(item.Body, slot.Rect); break;
      default: DrawBodyGlyph(item.ListKind, item.Body, slot.Rect, cx, cy, slot.Item, -1.0); break;
    }
  }
}
