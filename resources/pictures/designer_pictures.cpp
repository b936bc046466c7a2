#include "designer_pictures.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <cmath>
#include <functional>

namespace {

const QColor kIconInk(32, 55, 77);
const QColor kIconGold(190, 140, 50);

// One 16 by 16 icon of an element family.
QImage Icon(const std::function<void(QPainter&)>& draw) {
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kIconInk, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  draw(p);
  return image;
}

QPointF Polar(double r, double degrees) {
  const double a = degrees * M_PI / 180;
  return {8 + r * std::cos(a), 8 - r * std::sin(a)};
}

const std::function<void(QPainter&)> kIcons[12] = {
    // 0 circles and discs
    [](QPainter& p) {
      p.setBrush(QColor(214, 226, 240));
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      p.drawEllipse(QPointF(8, 8), 3, 3);
    },
    // 1 a texture in a square
    [](QPainter& p) {
      p.setBrush(QColor(236, 224, 196));
      p.drawRect(QRectF(2, 2, 12, 12));
      p.setPen(QPen(kIconGold, 1));
      for (int k = 0; k < 3; ++k) p.drawLine(QPointF(3, 5 + 3 * k), QPointF(13, 4 + 3 * k));
    },
    // 2 a degree scale
    [](QPainter& p) {
      p.drawArc(QRectF(1.5, 1.5, 13, 13), 0, 360 * 16);
      for (int d = 0; d < 360; d += 30) p.drawLine(Polar(6.5, d), Polar(d % 90 == 0 ? 3.5 : 5, d));
    },
    // 3 houses
    [](QPainter& p) {
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      for (int d : {0, 60, 120, 180, 240, 300}) p.drawLine(QPointF(8, 8), Polar(6.5, d));
    },
    // 4 planets: a ring with a glyph-like dot and its leader line
    [](QPainter& p) {
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      p.setBrush(kIconGold);
      p.setPen(QPen(kIconGold, 1));
      p.drawEllipse(Polar(4, 45), 1.8, 1.8);
      p.drawEllipse(Polar(4, 200), 1.8, 1.8);
      p.drawLine(Polar(6.5, 45), Polar(5.6, 45));
    },
    // 5 signs: twelve sectors, every other one shaded
    [](QPainter& p) {
      p.setPen(Qt::NoPen);
      for (int s = 0; s < 12; ++s) {
        p.setBrush(s % 2 ? QColor(196, 216, 238) : QColor(236, 214, 170));
        p.drawPie(QRectF(1.5, 1.5, 13, 13), s * 30 * 16, 30 * 16);
      }
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
    },
    // 6 sign boundaries
    [](QPainter& p) {
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      p.setPen(QPen(kIconInk, 1, Qt::DotLine));
      for (int d = 0; d < 360; d += 30) p.drawLine(Polar(2.5, d), Polar(6.5, d));
    },
    // 7 aspects: a triangle and a square inside the circle
    [](QPainter& p) {
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      p.setPen(QPen(QColor(40, 110, 200), 1));
      p.drawPolygon(QPolygonF({Polar(6, 90), Polar(6, 210), Polar(6, 330)}));
      p.setPen(QPen(QColor(200, 50, 40), 1));
      p.drawLine(Polar(6, 30), Polar(6, 150));
    },
    // 8 (no family)
    [](QPainter&) {},
    // 9 the dial of 90 degrees with its pointer
    [](QPainter& p) {
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      p.setPen(QPen(QColor(200, 50, 40), 1.4));
      p.drawLine(QPointF(8, 8), Polar(6, 70));
    },
    // 10 day rings
    [](QPainter& p) {
      for (double r : {2.0, 4.0, 6.0}) p.drawEllipse(QPointF(8, 8), r, r);
    },
    // 11 the square Indian charts
    [](QPainter& p) {
      p.drawRect(QRectF(1.5, 1.5, 13, 13));
      p.drawLine(QPointF(1.5, 1.5), QPointF(14.5, 14.5));
      p.drawLine(QPointF(14.5, 1.5), QPointF(1.5, 14.5));
      p.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(14.5, 8), QPointF(8, 14.5), QPointF(1.5, 8)}));
    },
};

// A warm laid paper: a fine grain with faint horizontal chain lines, for a textured disc.
QImage LaidPaper() {
  QImage image(256, 256, QImage::Format_RGB32);
  QRandomGenerator random(20261215);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const int grain = int(random.bounded(7)) - 3;
      const int chain = y % 16 == 0 ? -6 : 0;
      image.setPixel(x, y, qRgb(240 + grain + chain, 230 + grain + chain, 206 + grain + chain));
    }
  return image;
}

}  // namespace

bool DrawDesignerPictures(const QString& folder) {
  QDir().mkpath(folder + QStringLiteral("images"));
  bool ok = true;
  for (int i = 0; i < 12; ++i)
    ok = Icon(kIcons[i]).save(folder + QStringLiteral("images/designer_icon%1.png").arg(i), "PNG") && ok;
  ok = LaidPaper().save(folder + QStringLiteral("images/paper2.jpg"), "JPG", 90) && ok;
  return ok;
}
