// The square charts of Indian astrology. The South Indian chart keeps the signs in
// fixed cells of a 4 x 4 grid (Pisces in the top-left corner, the signs running
// clockwise) and puts the bodies in the cells of their signs; the North Indian chart
// keeps the houses in fixed places (house 1 the top diamond, counter-clockwise) and
// puts the bodies in their whole-sign houses from the Ascendant.
#include "drawing/DrawChart.h"

#include "chart/ChartRulers.h"
#include "chart/ChartStrengths.h"
#include "chart/Ashtakavarga.h"
#include "chart/IndianChart.h"
#include "foundation/gui/TextureSprites.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"

#include <algorithm>

namespace {

int WrapSignNumber(int n) { return n < 13 ? n : n - 12; }

// The text of a longitude's degree in its sign, with or without the arc minutes.
QString DegreeInSign(double lon, bool minutes) {
  const TAngleParts a = SplitLongitude(lon, minutes ? TShownTo::Minute : TShownTo::Degree);
  return minutes ? QString::asprintf("%.2d\u00B0 %.2d'", a.Degrees, a.Minutes) : QString::asprintf("%.2d\u00B0 ", a.Degrees);
}

// The Moon glyph's phase for the square charts: the elongation in eighths (8 = none).
int SquareMoonPhase(TAstroEvent& ev) {
  if (!Vars.PhaseLune) return 8;
  double e = SunMoonElongation(ev);
  if (e < 0) e += 360;
  const int p = RoundEven(e / 45);
  return p >= 8 ? 0 : p;
}

// Sign 1..12 of a longitude.
int SignOf(double lon) { return SignOfLongitude(FloatMod(lon, 360)); }

}  // namespace

QPoint TDrawChart::SouthIndianCell(int sign) {
  static const QPoint cells[13] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3},
                                   {2, 3}, {1, 3}, {0, 3}, {0, 2}, {0, 1}, {0, 0}};
  return sign >= 1 && sign <= 12 ? cells[sign] : QPoint(0, 0);
}

// ---------------------------------------------------------------------------
// South Indian chart

void TDrawChart::PrepareSouthIndianChart() {
  Square.Division = Event->Chart.VariantType;
  Graph->PenColor = 0;
  Square.SignLabelSet.fill(false);
  Square.SignLabelPos.fill(QPoint(-100, -100));
  const int a = Event->GetSign(16);
  for (int h = 1; h <= 12; ++h) Square.HouseSign[size_t(h)] = WrapSignNumber(a + h - 1);
  Square.SignBodyCount.fill(0);
  for (int p = 0; p <= 31; ++p)
    if (IsPointActive(p)) {
      const int s = Event->GetSign(p);
      if (s >= 1 && s <= 12) ++Square.SignBodyCount[size_t(s)];
    }
}

void TDrawChart::DrawIndianFrame(int x, int y, int m, int c) {
  Graph->FrameRect(float(x - m), float(y - m), float(x + m + 4 * c), float(y + m + 4 * c));
}

void TDrawChart::DrawSouthIndianBackground(int x, int y, int W, int H, TColor colour, TspriteImage* sprite) {
  Tgraph& g = *Graph;
  const int c = H;
  const int ascSign = Event->GetSign(16);
  for (int s = 1; s <= 12; ++s) {
    const QPoint cell = SouthIndianCell(s);
    const float left = float(x + cell.x() * c), top = float(y + cell.y() * c);
    if (Vars.Cartesobre) {
      const TColor keptPen = g.PenColor, keptFill = g.FillColor;
      g.PenColor = 8;
      g.FillColor = 15;
      g.Rectangle(left, top, left + c, top + c);
      g.PenColor = keptPen;
      g.FillColor = keptFill;
    } else {
      if (sprite && sprite->HasPicture())
        if (QPainter* dc = g.GetDC()) sprite->TileRect(*dc, QRectF(left * g.Scale, top * g.Scale, c * g.Scale, c * g.Scale), g.Scale);
      g.PenColor = colour;
      g.FrameRect(left, top, left + c, top + c);
    }
    // The Ascendant's cell is marked by a stroke across its top-left corner.
    if (s == ascSign) {
      g.PenColor = colour;
      g.Line(left + W - 5, top + 3, left + 2, top + c - 3);
    }
  }
}

void TDrawChart::DrawSouthIndianHousesSigns(int x, int y, int X, int Y, int W, int H) {
  Tgraph& g = *Graph;
  const int keptFont = g.FontNumber;
  const int16_t keptAlign = g.TextAlign;
  g.FontNumber = 36;
  const int houseSystem = GetHouseSystem(*Event);
  const bool divisional = Square.Division != 0;
  const int ascSign = Event->GetSign(16);
  int o = 0;
  if (houseSystem == 11 || divisional) {
    o = divisional ? ascSign : SignOf(Event->GetHouseBoundary(1)) - ascSign;
    if (o < 0) o += 12;
  }
  auto houseHotSpot = [&](int house, const QRect& device) {
    QString hint;
    Event->PointHint(4, 31 + house, hint, 0);
    AddHotSpot(31 + house, K_Planes, hint, device, QStringLiteral("maison_") + HouseElementId(house));
  };
  int cx = x, cy = y;
  for (int i = 0; i < 12; ++i) {
    const int s = i == 0 ? 12 : i;
    const int count = Square.SignBodyCount[size_t(s)];
    if (houseSystem == 11 && Vars.OptionChartDrawHouses) {
      int house;
      if (!divisional) {
        house = HousePosition(*Event, FloatMod((s + o - 1) * 30.0 + 5, 360));
      } else {
        house = s - ascSign + 1;
        if (house < 1) house += 12;
      }
      const QString label = HouseName(house);
      g.TextAlign = TA_RIGHT;
      const float lx = float(cx + W - 8), ly = float(cy + H - 12);
      if (count < 8 && (!divisional || Vars.DrawHouseNameinDiv)) {
        g.PenColor = 0;
        g.TextOutF(label, lx, ly);
      }
      const int w = g.TextWidth(label), h = g.TextHeight(label);
      houseHotSpot(house, QRect(QPoint(g.ToDevice(lx) - w, g.ToDevice(ly)), QSize(w, h)));
      if (Vars.OptionChartDrawSigns) {
        Square.SignLabelPos[size_t(s)] = QPoint(cx + W - 20, cy + H - 24);
        Square.SignLabelSet[size_t(s)] = true;
      }
    } else {
      const double cellStart = (s - 1) * 30.0;
      int acc = 0;
      for (int h = 12; h >= 1 && Vars.OptionChartDrawHouses; --h) {
        const double start = divisional ? (Square.HouseSign[size_t(h)] - 1) * 30.0 : Event->GetHouseBoundary(h);
        if (start < cellStart || start >= cellStart + 30) continue;
        const double lon = Event->GetLongitude(31 + h);
        const bool show = ShowPositionDegrees() && Vars.NameHouseWithDegree;
        QString label;
        if (show)
          label = HouseName(h) + QStringLiteral(" / ") +
                  (count > 6 ? DegreeInSign(lon, false) : DegreeInSign(lon, true));
        else if (!divisional || Vars.DrawHouseNameinDiv)
          label = HouseName(h);
        g.TextAlign = TA_RIGHT;
        const float lx = float(cx + W - 8 - acc), ly = float(RoundEven(cy + H - H / 5.0 + 8));
        if (count < 8) {
          g.PenColor = 0;
          g.TextOutF(label, lx, ly);
        }
        const int w = g.TextWidth(label), th = g.TextHeight(label);
        houseHotSpot(h, QRect(QPoint(g.ToDevice(lx) - w, g.ToDevice(ly)), QSize(w, th)));
        // Labels of two cusps in one sign stand apart by a small gap: run together,
        // "II" and "III" would read as one numeral.
        acc += g.ToWorld(float(w)) + 5;
      }
      if (Vars.OptionChartDrawSigns) {
        Square.SignLabelPos[size_t(s)] = QPoint(cx + X, cy + Y);
        Square.SignLabelSet[size_t(s)] = true;
      }
    }
    if (i < 3)
      cx += W;
    else if (i < 6)
      cy += H;
    else if (i < 9)
      cx -= W;
    else
      cy -= H;
  }
  g.TextAlign = TA_LEFT;
  if (Vars.OptionChartDrawSigns) {
    for (int s = 1; s <= 12; ++s) {
      if (!Square.SignLabelSet[size_t(s)] || Square.SignBodyCount[size_t(s)] >= 8) continue;
      const QPoint p = Square.SignLabelPos[size_t(s)];
      g.DrawSignGlyphShrunk(30, s, float(p.x()), float(p.y()));
      AddHotSpot(s, K_Signes, ZodiacSignName(s), g.IntRectToDevice(p.x() - 10, p.y() - 3, p.x() + 10, p.y() + 13),
                 SignElementId(s));
    }
  }
  g.FontNumber = keptFont;
  g.TextAlign = keptAlign;
}

void TDrawChart::DrawSouthIndianAshtakavarga(int x, int y) {
  ComputeAshtakavarga(*Event);
  Square.AshtakavargaTableCount = int(SarvashtakavargaRows().size());
  for (int s = 1; s <= 12; ++s) Square.AshtakavargaTotal[size_t(s)] = SarvashtakavargaTotal(Event->Chart, s);
  Square.SignSlotOffset.fill(QPoint(0, 0));
  // The marks go by the sidereal sign of each cusp, as the tables were computed; two
  // cusps in one sign stack 30 units apart in its cell (the marks use fixed 100-unit cells).
  for (int h = 1; h <= 12; ++h) {
    int s;
    {
      TSiderealSwitch sidereal(true);
      s = SignOf(Event->GetCuspLongitude(h));
    }
    const QPoint cell = SouthIndianCell(s);
    QPoint& slot = Square.SignSlotOffset[size_t(s)];
    DrawAshtakavargaMark(h, x + cell.x() * 100 + 8 + slot.x(), y + cell.y() * 100 + 13 + slot.y());
    slot.setY(slot.y() + 30);
  }
}

void TDrawChart::DrawAshtakavargaMark(int house, int x, int y) {
  Tgraph& g = *Graph;
  const TColor keptPen = g.PenColor, keptFill = g.FillColor;
  const int keptFont = g.FontNumber, keptNoFill = g.NoFill;
  const int16_t keptAlign = g.TextAlign;
  const float keptWidth = g.PenWidth;
  int s;
  {
    TSiderealSwitch sidereal(true);
    s = SignOf(Event->GetCuspLongitude(house));
  }
  const int cls = AshtakavargaClass(Square.AshtakavargaTotal[size_t(s)], Square.AshtakavargaTableCount);
  // From the weakest sign (dark green, then reds) to the strongest (cyan, then greens).
  static const TColor kClassColours[9] = {0x105210, 0x0000BF, 0x0000FF, 0xBF00BF, 0xFF3131,
                                          0xDEAD52, 0xFFFF00, 0x31BD31, 0x00FF00};
  const TColor colour = kClassColours[std::clamp(cls, 0, 8)];
  // The mark: the house's number on a disc of its sign's class colour.
  const float mx = float(x + 10), my = float(y + 6);
  g.NoFill = 0;
  g.PenColor = colour;
  g.FillColor = colour;
  g.PenWidth = 1;
  g.FilledCircle(mx, my, 11);
  g.FontNumber = 12;
  g.TextAlign = TA_CENTER;
  g.PenColor = cls == 6 || cls == 8 ? 0 : 0xFFFFFF;
  g.TextOutF(HouseName(house), mx, my - 6);
  if (house == 1) {
    Square.FirstHouseMark = QPointF(mx, my);
    Square.FirstHouseColour = colour;
  }
  // The first house's mark is ringed once all are drawn, so that the Ascendant's house
  // stands out among the twelve.
  if (house == 12) {
    g.PenColor = Square.FirstHouseColour;
    g.PenWidth = 1.5f;
    g.Circle(false, float(Square.FirstHouseMark.x()), float(Square.FirstHouseMark.y()), 14);
  }
  Square.AshtakavargaMarkRect[size_t(house)] = g.IntRectToDevice(x - 3, y - 7, x + 23, y + 19);
  g.PenColor = keptPen;
  g.FillColor = keptFill;
  g.FontNumber = keptFont;
  g.NoFill = keptNoFill;
  g.TextAlign = keptAlign;
  g.PenWidth = keptWidth;
}

void TDrawChart::DrawSouthIndianBodies(int x, int y, int W, int H) {
  if (Event->Chart.ExtraViewFlag || Event->Chart.SpareFlag) {
    DrawSouthIndianAshtakavarga(x, y);
    return;
  }
  Tgraph& g = *Graph;
  const int keptFont = g.FontNumber;
  const int16_t keptAlign = g.TextAlign;
  const int16_t keptScale = Vars.PlaneScale;
  // The bodies of a sign in ascending longitude, so that a cell reads in zodiac order.
  std::vector<std::pair<double, int>> entries;
  for (int i = 0; i <= 29; ++i)
    if (IsPointActive(i)) entries.emplace_back(Event->GetLongitude(i), i);
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Square.SignSlotOffset.fill(QPoint(0, 0));
  const int qFull = RoundEven(Vars.PlaneScale * 22 / 20.0);
  const bool showDegrees = ShowPositionDegrees();
  for (const auto& [lon, point] : entries) {
    const int s = SignOf(lon);
    Square.CurrentSign = s;
    const QPoint cell = SouthIndianCell(s);
    QPoint& slot = Square.SignSlotOffset[size_t(s)];
    // The glyphs of a sign stack downwards, one every q units while they stay within 60
    // units of the cell's first row, then wrap into a new column 50 units right; a sign
    // with more bodies than the cell holds so has its glyphs, steps and columns shrunk
    // together until they fit.
    const int count = Square.SignBodyCount[size_t(s)];
    double fit = 1.0;
    auto rowsAt = [&](double f) { return 60 / std::max(1, RoundEven(qFull * f)) + 1; };
    auto columnsAt = [&](double f) { return W / std::max(1, RoundEven(50 * f)); };
    while (fit > 0.3 && rowsAt(fit) * columnsAt(fit) < count) fit -= 0.05;
    const int q = RoundEven(qFull * fit);
    const int bx = x + cell.x() * W + 8 + slot.x(), by = y + cell.y() * H + 20 + slot.y();
    Vars.PlaneScale = int16_t(RoundEven(keptScale * fit));
    g.FontNumber = 40;
    g.TextAlign = TA_LEFT;
    g.GlyphScaling = true;
    g.MoonPhase = SquareMoonPhase(*Event);
    const int k = Vars.PlaneScale / 4;
    g.DrawGlyph(point, float(bx + k + 2), float(by + k + 2));
    // The degree label above the glyph; a crowded cell drops the minutes.
    const int ly = by - 16;
    if (showDegrees) {
      const QString mark = Event->IsRetrograde(point) ? QStringLiteral("R") : QString();
      const QString text = Square.SignBodyCount[size_t(s)] > 4 ? DegreeInSign(lon, false) + mark
                                                                   : DegreeInSign(lon, true) + QStringLiteral(" ") + mark;
      g.PenColor = 0;
      g.FontNumber = 40;
      g.TextOutF(text, float(bx + q), float(ly + 4));
    }
    if (!IsPrinting && !IsExportingImage) {
      QString hint;
      Event->PointHint(4, point, hint, 0);
      AddHotSpot(point, K_Planes, hint, g.IntRectToDevice(bx - 4, ly, bx + q, ly + q + 16), PointElementId(point, 4));
    }
    slot.setY(slot.y() + q);
    if (slot.y() > 60) {
      slot.setY(0);
      slot.setX(slot.x() + RoundEven(50 * fit));
    }
    g.GlyphScaling = false;
    g.MoonPhase = 8;
    Vars.PlaneScale = keptScale;
  }
  g.FontNumber = keptFont;
  g.TextAlign = keptAlign;
}

// ---------------------------------------------------------------------------
// North Indian chart

namespace {

// The offsets of the twelve houses in the 400-unit square.
const QPoint kHouseOrigin[13] = {{0, 0},     {100, 0},   {0, 0},     {0, 0},     {0, 100},   {0, 200},  {0, 300},
                                 {100, 200}, {200, 300}, {296, 200}, {200, 100}, {296, 0},   {200, 0}};
// Where each house's sign glyph goes, from the square's origin.
const QPoint kSignGlyphPlace[13] = {{0, 0},     {192, 160}, {32, 7},    {10, 30},   {90, 262},  {10, 350}, {40, 380},
                                    {192, 220}, {355, 380}, {375, 350}, {290, 262}, {378, 30},  {350, 7}};

enum HouseShape { Diamond, TopTriangle, BottomTriangle, LeftTriangle, RightTriangle };

HouseShape ShapeOf(int h) {
  switch (h) {
    case 1: case 4: case 7: case 10: return Diamond;
    case 2: case 12: return TopTriangle;
    case 6: case 8: return BottomTriangle;
    case 3: case 5: return LeftTriangle;
    default: return RightTriangle;  // 9, 11
  }
}

std::vector<QPoint> HouseSlotsOf(int h, int P) {
  const int h2 = P / 2;
  std::vector<QPoint> s;
  switch (ShapeOf(h)) {
    case Diamond: {
      const QPoint s0(100 - (P + 25) - h2, 100 - h2), s1(s0.x() + P + 25, s0.y()), s2(s1.x() + P + 25, s0.y());
      const QPoint s3(s0.x(), s0.y() + P + 2), s4(s1.x(), s3.y()), s5(s2.x(), s3.y());
      const QPoint s6(s0.x(), s0.y() - P - 2), s7(s1.x(), s6.y()), s8(s2.x(), s6.y());
      s = {s0, s1, s2, s3, s4, s5, s6, s7, s8, QPoint(s1.x(), s6.y() - P - 2), QPoint(s1.x(), s3.y() + P + 2)};
      break;
    }
    case TopTriangle: {
      const QPoint s0(85 - P - h2, 12), s1(s0.x() + P + 15, 12), s2(s1.x() + P + 13, 12);
      const QPoint s3(s0.x(), 12 + P + 2), s4(s1.x(), s3.y()), s5(s2.x(), s3.y());
      s = {s0, s1, s2, s3, s4, s5, QPoint(s1.x(), s3.y() + P + 2), QPoint(s0.x() - P - 15, 12)};
      break;
    }
    case BottomTriangle: {
      const QPoint s0(70 - P - h2, 90 - P - h2), s1(s0.x() + P + 20, s0.y()), s2(s1.x() + P + 20, s0.y());
      const QPoint s3(s0.x(), s0.y() - P - 2), s4(s1.x(), s3.y()), s5(s2.x(), s3.y());
      const QPoint s6(s1.x(), s3.y() - P - 2);
      const QPoint s7(h == 6 ? s2.x() + P + 20 : s0.x() - P - 20, s6.y());
      s = {s0, s1, s2, s3, s4, s5, s6, s7};
      break;
    }
    case LeftTriangle:
    case RightTriangle: {
      const bool left = ShapeOf(h) == LeftTriangle;
      const int x0 = left ? 7 : 100 - 2 * P;
      s.push_back(QPoint(x0, P + 26));
      for (int k = 1; k <= 4; ++k) s.push_back(QPoint(x0, s.back().y() + P + 4));
      const int x5 = left ? x0 + P + 25 : x0 - P - 25;
      s.push_back(QPoint(x5, s[1].y()));
      s.push_back(QPoint(x5, s[2].y()));
      s.push_back(QPoint(x5, s[3].y()));
      s.push_back(QPoint(left ? x5 + P : x5 - P, s[2].y()));
      break;
    }
  }
  return s;
}

// The slots the k-th entry of a house with n entries uses, in a balanced figure.
std::vector<int> HouseSlotOrderOf(int h, int n) {
  static const std::vector<int> orders[5][8] = {
      {{}, {1}, {7, 4}, {7, 0, 2}, {0, 2, 7, 4}, {4, 0, 1, 2, 7}, {7, 0, 1, 2, 3, 5}, {1, 2, 3, 4, 5, 6, 7}},
      {{}, {4}, {1, 6}, {1, 4, 6}, {1, 3, 5, 6}, {0, 2, 3, 5, 6}, {0, 1, 2, 3, 4, 5}, {}},
      {{}, {4}, {6, 1}, {6, 0, 2}, {6, 4, 0, 2}, {6, 3, 5, 0, 2}, {3, 4, 5, 0, 1, 2}, {}},
      {{}, {2}, {1, 3}, {1, 2, 3}, {1, 2, 3, 6}, {1, 2, 3, 6, 7}, {1, 2, 3, 5, 6, 7}, {}},
      {{}, {2}, {1, 3}, {1, 2, 3}, {1, 2, 3, 6}, {1, 2, 3, 5, 7}, {1, 2, 3, 5, 6, 7}, {}},
  };
  const int shape = int(ShapeOf(h));
  if (n >= 1 && n <= 7 && !orders[shape][n].empty()) return orders[shape][n];
  return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

int HouseLabelCapacityOf(int h) {
  switch (ShapeOf(h)) {
    case Diamond: return 10;
    case LeftTriangle:
    case RightTriangle: return 6;
    default: return 4;
  }
}

}  // namespace

void TDrawChart::PrepareNorthIndianChart() {
  Square.Division = Event->Chart.VariantType;
  Graph->GlyphScaling = true;
  LayoutNorthIndianChart();
}

void TDrawChart::LayoutNorthIndianChart() {
  Square.HouseBodyCount.fill(0);
  Square.Points.clear();
  for (auto& m : Square.HouseMembers) m.clear();
  const bool divisional = Square.Division != 0;
  const int ascSign = Event->GetSign(16);
  const double ascDegree = FloatMod(Event->GetLongitude(16), 30);
  const int last = Vars.OptionChartDrawHouses || GetHouseSystem(*Event) != 11 ? 43 : 29;
  for (int i = 0; i <= last; ++i) {
    if (i == 32 || (i < 32 && !IsPointActive(i))) continue;
    const double lon = divisional && i >= 32 ? FloatMod((ascSign + i - 33) * 30.0 + ascDegree, 360) : Event->GetLongitude(i);
    Square.Points.emplace_back(lon, i);
  }
  // Houses by whole signs from the Ascendant's sign.
  for (int k = 0; k < int(Square.Points.size()); ++k) {
    int house = SignOf(Square.Points[size_t(k)].first + 1e-7) + 1 - ascSign;
    if (house < 1) house += 12;
    Square.HouseMembers[size_t(house)].push_back(k);
    ++Square.HouseBodyCount[size_t(house)];
  }
  const int P = Vars.PlaneScale;
  for (int h = 1; h <= 12; ++h) {
    Square.HouseSlots[size_t(h)] = HouseSlotsOf(h, P);
    Square.HouseLabelCapacity[size_t(h)] = HouseLabelCapacityOf(h);
    // An entry past a house's slots has none: it is left out rather than drawn on another.
    std::vector<int> order = HouseSlotOrderOf(h, Square.HouseBodyCount[size_t(h)]);
    for (int& o : order)
      if (o >= int(Square.HouseSlots[size_t(h)].size())) o = -1;
    Square.HouseSlotOrder[size_t(h)] = std::move(order);
  }
}

void TDrawChart::DrawNorthIndianBackground(int x, int y, int W, int H, TspriteImage* sprite) {
  Tgraph& g = *Graph;
  if (Vars.Cartesobre) {
    const TColor keptPen = g.PenColor, keptFill = g.FillColor;
    g.PenColor = 15;
    g.FillColor = 15;
    g.Rectangle(float(x), float(y), float(x + 4 * W), float(y + 4 * H));
    g.PenColor = keptPen;
    g.FillColor = keptFill;
  } else if (sprite && sprite->HasPicture()) {
    if (QPainter* dc = g.GetDC())
      sprite->TileRect(*dc, QRectF(x * g.Scale, y * g.Scale, 4 * W * g.Scale, 4 * H * g.Scale), g.Scale);
  }
  // The two diagonals and the diamond through the sides' midpoints.
  g.Line(x, y, x + 4 * W, y + 4 * H);
  g.Line(x + 4 * W, y, x, y + 4 * H);
  g.Line(x + 2 * W, y, x, y + 2 * H);
  g.Line(x, y + 2 * H, x + 2 * W, y + 4 * H);
  g.Line(x + 2 * W, y + 4 * H, x + 4 * W, y + 2 * H);
  g.Line(x + 4 * W, y + 2 * H, x + 2 * W, y);
  g.FrameRect(float(x), float(y), float(x + 4 * W - 1), float(y + 4 * H - 1));
}

void TDrawChart::DrawNorthIndianHousesSigns(int x, int y) {
  Tgraph& g = *Graph;
  const int keptFont = g.FontNumber;
  const int16_t keptAlign = g.TextAlign;
  const int16_t keptScale = Vars.PlaneScale;
  const int P = Vars.PlaneScale;
  const int m = P / 2 - 1;
  const bool divisional = Square.Division != 0;
  const int ascSign = Event->GetSign(16);
  const double ascDegree = FloatMod(Event->GetLongitude(16), 30);
  const bool showDegrees = ShowPositionDegrees();
  const int phase = SquareMoonPhase(*Event);
  g.GlyphScaling = true;
  auto forEachEntry = [&](auto&& visit) {
    for (int h = 1; h <= 12; ++h) {
      const auto& members = Square.HouseMembers[size_t(h)];
      const auto& order = Square.HouseSlotOrder[size_t(h)];
      for (size_t k = 0; k < members.size() && k < order.size(); ++k) {
        const int slot = order[k];
        if (slot < 0) continue;
        const QPoint o = kHouseOrigin[h];
        const QPoint s = Square.HouseSlots[size_t(h)][size_t(slot)];
        const auto& [lon, point] = Square.Points[size_t(members[k])];
        visit(h, point, lon, x + o.x() + s.x(), y + o.y() + s.y());
      }
    }
  };
  // Dignity discs first, so that no disc covers a neighbour's glyph.
  forEachEntry([&](int, int point, double lon, int sx, int sy) {
    if (point > 31) return;
    const int r = P >= 26 ? 3 : 0;
    DrawDignityDisc(point, P - RoundEven(P * 2 / 20.0), sx + m, sy + r - 2 + m, lon, false);
  });
  forEachEntry([&](int h, int point, double lon, int sx, int sy) {
    const bool cusp = point > 31;
    if (cusp && !Vars.OptionChartDrawHouses) return;
    g.FontNumber = cusp ? 8 : 27;
    const int gy = sy + (!cusp && P >= 26 ? 3 : 0) + (IsExportingImage ? 4 : 0);
    g.TextAlign = TA_CENTER;
    g.MoonPhase = phase;
    if (cusp)
      g.DrawGlyph(point, float(sx - 2 - (point == 39 ? 3 : 0)), float(gy - m));
    else
      g.DrawGlyph(point, float(sx + m), float(gy + 10 + m));
    g.MoonPhase = 8;
    if (Square.HouseBodyCount[size_t(h)] <= Square.HouseLabelCapacity[size_t(h)] && showDegrees) {
      const QString mark = cusp || !Event->IsRetrograde(point) ? QString() : QStringLiteral("R");
      const TAngleParts a = SplitLongitude(lon, Vars.DegresAddMinutes ? TShownTo::Minute : TShownTo::Degree);
      const QString text = Vars.DegresAddMinutes ? QString::asprintf("%.2d\u00B0 %.2d ", a.Degrees, a.Minutes) + mark
                                                 : QString::asprintf("%.2d\u00B0 ", a.Degrees) + mark;
      g.TextAlign = TA_LEFT;
      g.FontNumber = 40;
      g.PenColor = 0;
      g.TextOutF(text, float(sx + P - 1), float(gy + (cusp ? 1 : 4)));
    }
    Vars.PlaneScale = keptScale;
    if (IsPrinting || IsExportingImage) return;
    QString hint, id;
    if (!cusp) {
      id = PointElementId(point, 4);
      Event->PointHint(4, point, hint, 0);
    } else {
      id = QStringLiteral("maison_") + HouseElementId(point - 31);
      if (divisional)
        hint = GetResText(QStringLiteral("Hous")) + QStringLiteral(" ") +
               ZodiacPositionStr(FloatMod((ascSign + h - 2) * 30.0 + ascDegree, 360));
      else
        Event->PointHint(4, point, hint, 0);
    }
    AddHotSpot(point, K_Planes, hint, g.IntRectToDevice(sx, gy - (cusp ? 0 : 2), sx + 20, gy + 20), id);
  });
  // The sign of each house beside its corner.
  if (Vars.OptionChartDrawSigns) {
    for (int h = 1; h <= 12; ++h) {
      // The houses are whole signs from the Ascendant's (the bodies are placed so), also
      // under a quadrant house system, whose cusp signs would name other signs.
      const int sign = WrapSignNumber(ascSign + h - 1);
      const QPoint p = kSignGlyphPlace[h];
      g.DrawSignGlyphShrunk(25, sign, float(x + p.x()), float(y + p.y()));
      AddHotSpot(sign, K_Signes, ZodiacSignName(sign),
                 g.IntRectToDevice(x + p.x() - 10, y + p.y() - 3, x + p.x() + 10, y + p.y() + 13), SignElementId(sign));
    }
  }
  g.GlyphScaling = false;
  g.FontNumber = keptFont;
  g.TextAlign = keptAlign;
}
