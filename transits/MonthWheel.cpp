// The month wheel of the calendar: the current chart design drawn for the chart, then
// the paths of the moving bodies over the month, one day ring per day from the centre
// out, a dashed line to each natal position and the glyphs at both ends.
#include "transits/MonthCalendar.h"

#include "drawing/DrawChart.h"
#include "drawing/DrawPalette.h"
#include "drawing/GlyphCodes.h"
#include "foundation/Folders.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

int g_wheelCounter = 0;

// The colour of a point's path: its palette colour, orange where that colour would not
// show on the wheel's background.
QColor PathColour(int point) {
  const TColor c = PaletteColor(Vars.PlanesColors[size_t(point)]);
  if (c == PaletteColor(14) || c == PaletteColor(15) || c == RGBColor(255, 255, 128)) return QColor(255, 158, 0);
  return ToQColor(c);
}

}  // namespace

QImage TWinCalendar::DrawMonthWheel(bool print) {
  const int s = 470;
  const int side = s - int(std::lround(s / 10.0));
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(QColor(0xA3, 0xD7, 0xF2));
  TListPlanesPos hotSpots;
  const uint8_t keptDesign = Vars.ChartType;
  const TPointSet keptPoints = ActivePointSet();
  double ringStep = 0;
  double rotation = 180;
  float scale = 1;
  {
    TDrawChart wheel(&hotSpots, nullptr, &image, &Event);
    wheel.Graph->ResetScale();
    if (print) {
      wheel.Graph->SetScale(wheel.Graph->GetScale() * 3);
      const int printed = int(std::lround(s * wheel.Graph->GetScale()));
      image = QImage(printed, printed, QImage::Format_ARGB32);
      image.fill(Qt::white);
    } else {
      wheel.Graph->SetScale(wheel.Graph->GetScale() * 0.9f);
    }
    scale = wheel.Graph->GetScale();
    wheel.RotationAngle = rotation;
    wheel.DayCount = std::max(1, int(DayPositions.size()));
    if (image.width() > 0) {
      // The short-term transits design: its day rings carry the paths.
      Vars.ChartType = 10;
      QString model;
      wheel.GetModelName(model);
      wheel.LoadModel(model);
      wheel.Draw(int(image.width() / 2 / scale), int(image.height() / 2 / scale), 0);
      Vars.ChartType = keptDesign;
    }
    ringStep = wheel.DayRingStep;
    if (ringStep == 0) ringStep = 170.0 / wheel.DayCount;
  }
  WheelRingStep = ringStep;
  WheelScale = scale;
  if (image.width() > 0) {
    const double cx = image.width() / 2.0, cy = image.height() / 2.0;
    auto at = [&](double longitude, double radius) {
      const double a = (longitude - rotation) / 57.29577951308232;
      return QPointF(cx + scale * radius * std::cos(a), cy - scale * radius * std::sin(a));
    };
    const TOptionsTransits& o = *Transits->Options;
    TPointSet moving = 0;
    for (int p = 0; p <= 29; ++p)
      if (o.MovingBodies(p)) moving |= PointBit(p);
    const int rows = int(DayPositions.size());
    const int rings = std::max(1, rows);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (rows > 1)
      for (int p = 0; p <= 25; ++p) {
        if (!PointInSet(moving, p)) continue;
        painter.setPen(QPen(PathColour(p), 1, Qt::DashLine));
        painter.drawLine(QPointF(cx, cy), at(Event.GetLongitude2(p), rings * ringStep + 4));
      }
    for (int p = 0; p <= 25; ++p) {
      if (!PointInSet(moving, p) || p == 15 || p == 16 || p == 17 || rows < 2) continue;
      QPainterPath path(at(DayPositions[0][size_t(p)], ringStep));
      for (int j = 1; j <= rows - 2; ++j) path.lineTo(at(DayPositions[size_t(j)][size_t(p)], (j + 1) * ringStep));
      painter.setPen(QPen(PathColour(p), 2));
      painter.drawPath(path);
    }
    painter.end();
    if (rows > 1) {
      // The glyphs at the natal position and at the end of each path.
      TDrawChart glyphs(nullptr, nullptr, &image, &Event);
      glyphs.Graph->SetScale(scale);
      auto world = [&](QPointF pixel) { return QPointF(pixel.x() / scale - 6, pixel.y() / scale - 6); };
      for (int p = 0; p <= 25; ++p) {
        if (p == 15 || p == 16 || p == 17 || !PointInSet(keptPoints, p) || !PointInSet(moving, p)) continue;
        const int code = PointGlyphCode(p);
        const QPointF natal = world(at(Event.GetLongitude2(p), 177));
        glyphs.Graph->DrawGlyphShrunk(30, code, float(natal.x()), float(natal.y()));
        const QPointF end = world(at(DayPositions[size_t(rows - 2)][size_t(p)], 186));
        glyphs.Graph->DrawGlyphShrunk(24, code, float(end.x()), float(end.y()));
      }
    }
  }
  ActivePointSet() = keptPoints;
  const QString base = QStringLiteral("__TempFile__imageChart%1").arg(g_wheelCounter++);
  if (print) {
    PrintImageFile = LangResPath(base + QStringLiteral(".jpg"));
    image.save(PrintImageFile, "JPEG");
  } else {
    ImageFile = base + QStringLiteral(".png");
    image.save(LangResPath(ImageFile), "PNG");
  }
  return image;
}
