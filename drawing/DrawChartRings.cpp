// The passive parts of a wheel: textured discs and pictures, the degree scales
// beside the sign ring, the scalloped border, the 36 Gauquelin sectors and the day
// rings of the short-term transit design.
#include "drawing/DrawChart.h"

#include "foundation/AngleArithmetic.h"
#include "foundation/AppSettings.h"
#include "foundation/JulianDate.h"
#include "foundation/gui/TextureSprites.h"

#include <QPainterPath>
#include <swephexp.h>

namespace {

// The device rectangle a sprite tiles: X, Y, W, H world units at the scale.
QRectF TileArea(double x, double y, double w, double h, double scale) { return {x * scale, y * scale, w * scale, h * scale}; }

}  // namespace

void TDrawChart::DrawTexturedDisc(int x, int y, TspriteImage* sprite, int r) {
  Tgraph& g = *Graph;
  if (g.PenWidth > 3.0f) g.PenWidth = 3.0f;
  const float keptScale = g.Scale;
  QPainter* dc = g.GetDC();
  if (dc) {
    dc->save();
    QPainterPath clip;
    clip.addEllipse(QRectF(QPointF(g.ToDevice(x - r), g.ToDevice(y - r)), QPointF(g.ToDevice(x + r), g.ToDevice(y + r))));
    dc->setRenderHint(QPainter::Antialiasing, true);
    dc->setClipPath(clip);
    if (sprite && sprite->HasPicture() && !Vars.Cartesobre) {
      const QRectF area = TileArea(x - r - 10, y - r - 10, 2 * r + 40, 2 * r + 40, g.Scale);
      if (IsExportingImage && ExportBitmap) {
        QPainter exportPainter(ExportBitmap);
        exportPainter.setClipPath(clip);
        sprite->TileRect(exportPainter, area, g.Scale);
      } else {
        sprite->TileRect(*dc, area, g.Scale);
      }
    } else {
      const TColor keptPen = g.PenColor, keptFill = g.FillColor;
      g.FillColor = 15;
      g.PenColor = 15;
      dc->setPen(Qt::NoPen);
      dc->setBrush(ToQColor(15));
      dc->drawRect(QRectF(QPointF(g.ToDeviceF(x - r - 10), g.ToDeviceF(y - r - 10)),
                          QPointF(g.ToDeviceF(x + r + 10), g.ToDeviceF(y + r + 10))));
      g.PenColor = keptPen;
      g.FillColor = keptFill;
    }
    dc->restore();
  }
  g.Scale = keptScale;
  if (g.PenWidth > 0) g.Circle(true, x, y, r);
}

void TDrawChart::DrawPicture(int x, int y, int w, int h, TspriteImage* sprite) {
  Tgraph& g = *Graph;
  const float keptWidth = g.PenWidth;
  if (g.PenWidth > 3.0f) g.PenWidth = 3.0f;
  const float keptScale = g.Scale;
  if (Vars.Cartesobre) {
    const TColor keptPen = g.PenColor, keptFill = g.FillColor;
    g.PenColor = 15;
    g.FillColor = 15;
    g.Rectangle(x, y, w, h);
    g.PenColor = keptPen;
    g.FillColor = keptFill;
  } else {
    if (sprite)
      if (QPainter* dc = g.GetDC()) sprite->TileRect(*dc, TileArea(x, y, w, h, g.Scale), g.Scale);
    g.FrameRect(x, y, w, h);
  }
  g.Scale = keptScale;
  g.PenWidth = keptWidth;
}

void TDrawChart::DrawDegreeScale(int mode, int cx, int cy, int X, int Y, int W, int H, int R) {
  Tgraph& g = *Graph;
  const bool faster = AppSettings().DrawFaster;
  if (mode == 1) g.PenWidth = faster && !IsPrinting ? 1.0f : 0.5f;
  const TColor colour = g.GetPenColor();
  auto point = [&](double a, double r) { return QPointF(cx + r * std::cos(a), cy - r * std::sin(a)); };
  for (int k = 0; k < 360; ++k) {
    const int i = k % 90;
    const double a = RoundEven(std::fmod(SignStart100 + 100.0 * k, 36000.0)) / 100.0 / 57.29577951308232;
    const bool boundary = i == 0 || i == 30 || i == 60;
    const bool five = i % 10 == 5;
    const bool ten = !boundary && i % 10 == 0;
    int length = five ? H : ten ? R : W;
    if (!boundary && !five && !ten && W < 0) continue;
    QPointF from, to;
    if (mode == 0) {
      if (boundary) {
        from = point(a, X);
        to = point(a, Y);
      } else {
        from = point(a, X - length);
        to = point(a, X);
      }
      g.Line(float(from.x()), float(from.y() + 1), float(to.x()), float(to.y() + 1));
      continue;
    }
    if (boundary) {
      from = point(a, Y);
      to = point(a, X);
    } else if (W < 0 && (five || ten)) {
      from = point(a, Y + length);
      to = point(a, X);
    } else {
      from = point(a, Y + length);
      to = point(a, Y);
    }
    from.ry() += 1;
    to.ry() += 1;
    if (faster && IsPrinting)
      g.LineScaled(float(from.x()), float(from.y()), float(to.x()), float(to.y()));
    else
      g.BlendedLine(g.ToDeviceF(float(from.x())), g.ToDeviceF(float(from.y())), g.ToDeviceF(float(to.x())),
                    g.ToDeviceF(float(to.y())), colour);
  }
}

void TDrawChart::DrawScallopedBorder(int cx, int cy, int H, int R, TspriteImage*) {
  Tgraph& g = *Graph;
  if (Vars.Cartesobre) {
    const TColor kept = g.PenColor;
    g.PenColor = 15;
    g.FillColor = 15;
    g.FilledCircle(cx, cy, R);
    g.PenColor = kept;
  }
  g.PenStyle = 0;
  g.Circle(true, cx, cy, R - 1);
  for (int n = 1; n <= 12; ++n) {
    const double l = Event->GetListedLongitude(true, 31 + n, 4);
    const double a = FloatMod((l - RotationAngle) / 57.29577951308232, 2 * M_PI);
    int px, py;
    PolarToIntXY(px, py, cx, cy, a, R);
    if (Vars.Cartesobre) {
      const TColor keptPen = g.PenColor, keptFill = g.FillColor;
      g.PenColor = 15;
      g.FillColor = 15;
      g.FilledCircle(px, py, H);
      g.PenColor = keptPen;
      g.FillColor = keptFill;
    }
    const double degrees = a * 57.29577951308232;
    // The half-circle turned towards the centre.
    g.ArcTransparent(px, py, H, H, float(degrees + 90 - 0.8), float(degrees + 270 - 0.8));
    if (IsPrinting) g.Arc(cx, cy, R, R, float(degrees + 22.5), float(degrees + 7.5));
  }
}

void TDrawChart::DrawGauquelinSectors(int cx, int cy, int X, int Y, int, int, int) {
  Tgraph& g = *Graph;
  const int kind = Event->GetChartKind();
  const bool fromSecond = kind == 102 || kind == 122 || kind == 131 || (kind >= 136 && kind <= 142) || kind == 145 ||
                          kind == 152 || kind == 161 || kind == 163 || kind == 169 || kind == 174;
  TTrueDate& date = fromSecond ? Event->Second.Date : Event->Chart.Date;
  double cusps[37] = {0}, ascmc[10] = {0};
  swe_houses(date.Jjulien(), date.Place.Latitude, date.Place.Longitude, 'G', cusps, ascmc);
  HouseRingX = X;
  HouseRingY = Y;
  HouseLabelRadius = HasSecondRing || HasOuterOnly ? Y : Y + 18;
  g.PenColor = 12;
  const int16_t keptAlign = g.TextAlign;
  g.TextAlign = TA_CENTER;
  for (int n = 1; n <= 36; ++n) {
    const double l = Event->ToChartZodiac(cusps[n]);
    const double a = (l - RotationAngle) / 57.29577951308232;
    const double c = std::cos(a), s = std::sin(a);
    const double oy = cy + 1;
    g.PatternLine(2, 12, float(cx + X * c), float(oy - X * s), float(cx + (Y + 2) * c), float(oy - (Y + 2) * s));
    g.FontNumber = 36;
    const QString number = QString::number(n);
    const double r = X + 2 + g.ToWorldF(float(g.TextWidth(number))) / 2.0;
    g.TextOutF(number, float(cx + r * c - 5), float(oy - r * s));
  }
  g.TextAlign = keptAlign;
}

void TDrawChart::DrawDayRings(int cx, int cy, int X) {
  if (DayCount <= 0) DayCount = 31;
  const int n = DayCount;
  DayRingStep = double(X) / n;
  for (int k = 0; k <= n; ++k) Graph->Circle(Graph->Scale >= 2, cx, cy, float(k * DayRingStep));
}
