// The zodiac on the wheel: the coloured sign sectors, the sign glyphs in three
// placements, twelve dots, and the marks and lines at the sign boundaries.
#include "drawing/DrawChart.h"

#include "drawing/GlyphCodes.h"
#include "drawing/PictureBlend.h"

#include "foundation/AngleArithmetic.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"

namespace {

// The drawing angle (degrees) of a longitude given in hundredths of a degree.
double AngleOfHundredths(double v, double rotation) {
  return RoundEven(FloatMod(v - 100 * rotation, 36000)) / 100.0;
}

char16_t SignLetter(int sign, bool capricornRule) {
  if (capricornRule && sign == 10 && Vars.Capricornestyle != 0) return GlyphCode::CapricornVariant;
  return SignGlyphCode(sign);
}

}  // namespace

void TDrawChart::DrawSignSectors(int cx, int cy, const std::array<TColor, 12>& colours, int Y, int X) {
  Tgraph& g = *Graph;
  for (int k = 1; k <= 12; ++k) {
    std::vector<QPointF> points;
    points.reserve(44);
    auto at = [&](double v, double r) {
      const double a = AngleOfHundredths(v, RotationAngle) / 57.29577951308232;
      points.emplace_back(RoundEven(g.ToDeviceF(float(cx + r * std::cos(a)))), RoundEven(g.ToDeviceF(float(cy - r * std::sin(a)))));
    };
    const double start = 3000.0 * k - 2995;
    at(start, X);
    for (int c = 0; c <= 20; ++c) at(start + 150 * c, X);
    for (int c = 20; c >= 0; --c) at(start + 150 * c, Y);
    at(start, X);
    const TColor kept = g.PenColor;
    g.PenColor = colours[size_t(k - 1)];
    g.FillPolygonAA(points, g.PenColor);
    g.PenColor = kept;
  }
}

namespace {

struct SignRingStyle {
  double Offset;  // hundredths of a degree into the sign
  int HalfSize;   // of the hot spot
  int GlyphSize;
  int Dx, Dy;     // of the glyph from the ring point
};

}  // namespace

static void DrawSignRing(TDrawChart& chart, int cx, int cy, int R, const SignRingStyle& style) {
  Tgraph& g = *chart.Graph;
  const int keptSize = g.GlyphSize;
  for (int i = 0; i < 12; ++i) {
    const double a = AngleOfHundredths(3000.0 * i + style.Offset, chart.RotationAngle);
    int px, py;
    PolarToIntXY(px, py, cx, cy, a / 57.29577951308232, R);
    chart.RefreshDC();
    const int n = SignOfLongitude(FloatMod(a + chart.RotationAngle, 360));
    if (chart.HotSpots && !IsPrinting && !IsPrintImage && !IsExportingImage) {
      QRect r;
      r.setCoords(g.ToDevice(px - style.HalfSize), g.ToDevice(py - style.HalfSize), g.ToDevice(px + style.HalfSize),
                  g.ToDevice(py + style.HalfSize));
      chart.HintRect = r;
      chart.HotSpots->Add(n, K_Signes, QStringLiteral("§§§") + ZodiacSignName(n), r.left(), r.top(), r.right(),
                          r.bottom(), QStringLiteral("§§§") + SignElementId(n));
    }
    g.PenColor = Vars.signeColor[size_t(n)];
    g.FontNumber = 26;
    g.GlyphSize = style.GlyphSize;
    g.TextAlign = TA_CENTER;
    g.TextRotation = 0;
    g.OutTextAt(QString(QChar(SignLetter(n, true))), px + style.Dx, py + style.Dy);
  }
  g.TextAlign = TA_LEFT;
  g.GlyphSize = keptSize;
}

void TDrawChart::DrawSignGlyphs(int cx, int cy, int R) { DrawSignRing(*this, cx, cy, R, {1500, 10, -16, 1, -6}); }

void TDrawChart::DrawSmallSignGlyphs(int cx, int cy, int R) {
  Graph->TextAlign = TA_CENTER;
  DrawSignRing(*this, cx, cy, R, {300, 7, -10, 1, -5});
}

void TDrawChart::DrawCuspSignGlyphs(int cx, int cy, int R) {
  Tgraph& g = *Graph;
  const int keptSize = g.GlyphSize;
  const int16_t keptAlign = g.TextAlign;
  for (int n = 1; n <= 12; ++n) {
    const double l = Event->GetListedLongitude(true, 31 + n, 4);
    int px, py;
    PolarToIntXY(px, py, cx, cy, (l - RotationAngle) / 57.29577951308232, R);
    const int s = SignOfLongitude(l);
    g.GlyphSize = -16;
    g.TextAlign = TA_CENTER;
    g.FontNumber = 25;
    const QString letter(QChar(SignLetter(s, false)));
    g.PenColor = 15;
    g.OutTextAt(letter, px + 2, py - 7);
    g.PenColor = Vars.signeColor[size_t(s)];
    g.OutTextAt(letter, px + 1, py - 8);
    if (HotSpots && !IsPrinting && !IsPrintImage && !IsExportingImage) {
      QRect r;
      r.setCoords(g.ToDevice(px - 7), g.ToDevice(py - 7), g.ToDevice(px + 7), g.ToDevice(py + 7));
      HintRect = r;
      HotSpots->Add(s, K_Signes, ZodiacSignName(s), r.left(), r.top(), r.right(), r.bottom(), SignElementId(s));
    }
  }
  g.TextAlign = keptAlign;
  g.GlyphSize = keptSize;
}

void TDrawChart::DrawSignDots(int cx, int cy, int R, int X) {
  for (int k = 0; k < 12; ++k) {
    const double a = FloatMod(SignStart100 / 100.0 + 3 + 30 * k, 360) / 57.29577951308232;
    Graph->FilledCircle(float(cx + R * std::cos(a)), float(cy - R * std::sin(a)), X);
  }
}

void TDrawChart::DrawSignLimitMarks(int R, int cy, int cx) {
  Tgraph& g = *Graph;
  const int16_t keptAlign = g.TextAlign;
  g.TextAlign = TA_CENTER;
  for (int k = 0; k < 12; ++k) {
    const double a = 30 * k / 57.29577951308232 + SignStartRad;
    const double px = cx + (R - 2) * std::cos(a), py = cy - (R - 2) * std::sin(a);
    RefreshDC();
    DrawPngInCircle(BlankPicture, g, px, py - 4, 5, 143);
    const TColor c = g.GetPenColor();
    const float s = g.Scale;
    g.BlendedLine(float((px - 2) * s), float(py * s), float((px + 2) * s), float(py * s), c);
    g.BlendedLine(float(px * s), float((py - 2) * s), float(px * s), float((py + 2) * s), c);
  }
  g.TextAlign = keptAlign;
}

void TDrawChart::DrawSignLimitLines(int cx, int cy, int Y, int X) {
  Tgraph& g = *Graph;
  const float keptWidth = g.PenWidth;
  g.PenWidth = 1.0f;
  for (int k = 0; k < 12; ++k) {
    const double a = 30 * k / 57.29577951308232 + SignStartRad;
    StyledLine(4, g.PenColor, float(cx + X * std::cos(a)), float(cy - X * std::sin(a)), float(cx + Y * std::cos(a)),
               float(cy - Y * std::sin(a)), -1);
  }
  g.PenWidth = keptWidth;
}
