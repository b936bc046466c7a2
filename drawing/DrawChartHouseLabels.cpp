// The house numbers of the wheel: Roman numerals or plain numbers on small
// translucent discs beside the cusps, the cusp's degree further out, a second label
// mid-house with the shifted houses, and the labels' hot spots; the 28 lunar houses.
#include "drawing/DrawChart.h"

#include "drawing/PictureBlend.h"

#include "foundation/AngleArithmetic.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/StringUtils.h"
#include "foundation/KeptValue.h"

namespace {

bool IsAngularHouse(int n) { return n == 1 || n == 4 || n == 7 || n == 10; }

// Draws the twelve labels of one chart's houses; `second` for the second chart's ring.
void DrawTwelveLabels(TDrawChart& chart, int cx, int cy, int R, int H, TColor colour, bool second) {
  Tgraph& g = *chart.Graph;
  TAstroEvent& ev = *chart.Event;
  cy -= 3;
  chart.RefreshDC();
  TKeptValue<int32_t> portion(Vars.PortionOfDc, 0);
  const int list = second ? 5 : 4;
  std::array<double, 14> c{};
  for (int n = 1; n <= 12; ++n) c[size_t(n)] = ev.GetListedLongitude(true, 31 + n, list);
  const bool divisional = ev.Chart.VariantType != 0;
  if (divisional)
    for (int n = 2; n <= 12; ++n) c[size_t(n)] = FloatMod(c[1] + 30.0 * (n - 1), 360);
  c[13] = c[1];
  auto pointAt = [&](double angle, double r) { return QPointF(cx + r * std::cos(angle), cy - r * std::sin(angle)); };
  for (int n = 1; n <= 12; ++n) {
    const int base = IsAngularHouse(n) ? R : H;
    g.TextAlign = TA_CENTER;
    chart.RefreshDC();
    const double a = (c[size_t(n)] - chart.RotationAngle) / 57.29577951308232;
    const QString label = HouseName(n);
    g.FontNumber = 36;
    const int h = g.ToWorld(float(g.TextHeight(label)));
    const int k = h / 2;
    const QPointF p1 = pointAt(a, k + base - 2), p2 = pointAt(a, k + base + 6);
    DrawPngInCircle(chart.BlankPicture, g, p1.x(), p1.y(), 5, 143);
    if (!second && Vars.NameHouseWithDegree) DrawPngInCircle(chart.BlankPicture, g, p2.x(), p2.y(), 5, 143);
    g.PenColor = colour;
    const int16_t keptAlign = g.TextAlign;
    g.TextAlign = TA_CENTER;
    g.TextOutF(label, float(p1.x()), float(p1.y()));
    if (!second && Vars.NameHouseWithDegree && ShowPositionDegrees()) {
      g.FontNumber = 36;
      g.PenColor = colour;
      g.TextOutF(QString::number(SplitLongitude(c[size_t(n)], TShownTo::Degree).Degrees) + QStringLiteral("\u00B0"), float(p2.x()), float(p2.y()));
    }
    if (Vars.ShiftedHousesOn) {
      const double m = MidPointOf(c[size_t(n)] - chart.RotationAngle, c[size_t(n + 1)] - chart.RotationAngle) / 57.29577951308232;
      const QPointF mid = pointAt(m, k + base + 8);
      g.TextOutF(label, float(mid.x()), float(mid.y()));
    }
    if (chart.HotSpots && !IsPrinting && !IsPrintImage) {
      const QPointF p = pointAt(a, k + base);
      QRect r;
      r.setCoords(g.ToDevice(float(p.x() - 10)), g.ToDevice(float(p.y() - 10)), g.ToDevice(float(p.x() + 10)),
                  g.ToDevice(float(p.y() + 10)));
      QString t;
      if (!divisional) {
        int hintList = 4;
        if (second) hintList = 5;
        else if (chart.HouseHotSpotGroup >= 1 && chart.HouseHotSpotGroup <= 3) hintList = 4 + chart.HouseHotSpotGroup;
        ev.PointHint(hintList, 31 + n, t, 0);
      } else {
        const double asc = second ? ev.GetLongitude2(16) : ev.GetLongitude(16);
        const int s = SignOfLongitude(asc);
        t = ZodiacPositionStr((s + n - 2) * 30 + FloatMod(asc, 30));
      }
      chart.HintRect = r;
      const int kind = second ? (divisional ? 4 : 5) : 4;
      chart.HotSpots->Add(31 + n, kind, FormatResText(QStringLiteral("posHouse"), t), r.left(), r.top(), r.right(),
                          r.bottom(), HouseElementId(n));
    }
    g.TextRotation = 0;
    g.TextAlign = keptAlign;
  }
}

}  // namespace

void TDrawChart::DrawHouseNames(int cx, int cy, int R, int H, TColor colour) {
  DrawTwelveLabels(*this, cx, cy, R, H, colour, false);
}

void TDrawChart::DrawSecondHouseNames(int cx, int cy, int R, int H, TColor colour) {
  DrawTwelveLabels(*this, cx, cy, R, H, colour, true);
}

void TDrawChart::DrawLunarHouseNames(int cx, int cy, int R, int H, TColor colour) {
  Tgraph& g = *Graph;
  cy -= 3;
  static const char* const romans[28] = {"I",     "II",   "III",   "IV",   "V",     "VI",     "VII",
                                         "VIII",  "IX",   "X",     "XI",   "XII",   "XIII",   "XIV",
                                         "XV",    "XVI",  "XVII",  "XVIII", "XIX",  "XX",     "XXI",
                                         "XXII",  "XXIII", "XXIV", "XXV",  "XXVI",  "XXVII",  "XXVIII"};
  for (int i = 1; i <= 28; ++i) {
    int base = i == 1 || i == 8 || i == 15 || i == 22 ? R : H;
    const double l = Event->ToChartZodiac(LunarCusps[size_t(i)]);
    const double a = (l - RotationAngle) / 57.29577951308232;
    const QString label = Vars.NoRomansNb ? QString::number(i) : QString::fromLatin1(romans[i - 1]);
    if (i > 24) base += 15;
    const int h = g.ToWorld(float(g.TextHeight(label)));
    const int k = h / 2;
    const QPointF p1(cx + (k + base - 4) * std::cos(a), cy - (k + base - 4) * std::sin(a));
    const QPointF p2(cx + (k + base + 7) * std::cos(a), cy - (k + base + 7) * std::sin(a));
    DrawPngInCircle(BlankPicture, g, p1.x(), p1.y(), 5, 143);
    g.FontNumber = 36;
    g.PenColor = colour;
    const int16_t keptAlign = g.TextAlign;
    g.TextAlign = TA_CENTER;
    g.TextOutF(label, float(p1.x()), float(p1.y()));
    if (Vars.NameHouseWithDegree && ShowPositionDegrees()) {
      DrawPngInCircle(BlankPicture, g, p2.x(), p2.y(), 5, 143);
      g.FontNumber = 36;
      g.PenColor = colour;
      g.TextOutF(QString::number(SplitLongitude(l, TShownTo::Degree).Degrees) + QStringLiteral("\u00B0"), float(p2.x()), float(p2.y()));
    }
    g.TextRotation = 0;
    g.TextAlign = keptAlign;
  }
}
