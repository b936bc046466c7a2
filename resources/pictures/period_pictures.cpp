#include "period_pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>

namespace {

const QColor kPeriodInk(32, 55, 77);
const QColor kPeriodGold(201, 164, 84);

// The rounded plate of a period button; under the mouse it warms to gold.
void PeriodPlate(QPainter& p, const QSizeF& size, bool over) {
  QLinearGradient g(0, 0, 0, size.height());
  g.setColorAt(0, over ? QColor(255, 247, 222) : QColor(251, 249, 244));
  g.setColorAt(1, over ? QColor(232, 204, 140) : QColor(222, 215, 200));
  p.setBrush(g);
  p.setPen(QPen(over ? QColor(150, 112, 40) : QColor(150, 140, 120), 1.2));
  p.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 6, 6);
}

// A table `depth` levels deep: each level a row of bars, every bar of a level cut into
// shorter ones below it, as a main period holds its sub-periods.
QImage DepthButton(int depth, bool over) {
  QImage image(44, 42, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  PeriodPlate(p, image.size(), over);
  const double left = 7, width = 30, top = 8, step = 7.5;
  const QColor shades[4] = {kPeriodInk, QColor(70, 104, 136), QColor(116, 148, 176), QColor(160, 184, 204)};
  for (int level = 0; level < depth; ++level) {
    const int pieces = 1 << level;
    const double w = width / pieces;
    p.setPen(Qt::NoPen);
    p.setBrush(level == 0 && over ? QColor(150, 96, 20) : shades[level]);
    for (int k = 0; k < pieces; ++k)
      p.drawRoundedRect(QRectF(left + k * w + 0.6, top + level * step, w - 1.2, 5), 1.5, 1.5);
  }
  return image;
}

// A calendar sheet inside a circling arrow: the dates brought into the running cycle.
QImage CycleButton(bool over) {
  QImage image(60, 57, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  PeriodPlate(p, image.size(), over);
  const QPointF c(30, 28.5);
  const QRectF ring(c.x() - 19, c.y() - 19, 38, 38);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(over ? QColor(150, 96, 20) : kPeriodGold, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawArc(ring, 100 * 16, 300 * 16);
  // The arrow head at the end of the arc (40 degrees past the top, clockwise sense of the sweep).
  const double a = (100 + 300) * M_PI / 180;
  const QPointF tip(c.x() + 19 * std::cos(a), c.y() - 19 * std::sin(a));
  QPainterPath head;
  head.moveTo(tip + QPointF(6, -3));
  head.lineTo(tip + QPointF(-2, -7));
  head.lineTo(tip + QPointF(-1, 3));
  head.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(over ? QColor(150, 96, 20) : kPeriodGold);
  p.drawPath(head);
  // The sheet: a red band with its two rings, and a grid of days, one of them marked.
  const QRectF sheet(c.x() - 10, c.y() - 9, 20, 19);
  p.setPen(QPen(kPeriodInk, 1.2));
  p.setBrush(QColor(253, 252, 248));
  p.drawRoundedRect(sheet, 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(176, 48, 40));
  p.drawRect(QRectF(sheet.left() + 0.6, sheet.top() + 0.6, sheet.width() - 1.2, 4.5));
  p.setBrush(kPeriodInk);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) {
      const QRectF day(sheet.left() + 2.5 + col * 4, sheet.top() + 7 + row * 3.8, 2.6, 2.4);
      if (row == 1 && col == 2) {
        p.setBrush(QColor(176, 48, 40));
        p.drawEllipse(day.adjusted(-0.8, -0.8, 0.8, 0.8));
        p.setBrush(kPeriodInk);
      } else {
        p.drawRect(day);
      }
    }
  return image;
}

bool SavePeriodPicture(const QImage& image, const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "myrel_pictures: cannot write %s\n", qPrintable(path));
  return false;
}

const char* const kDepthNames[4] = {"periodeprincipale", "Sousperiode", "interperiode", "interinterperiode"};

}  // namespace

bool DrawPeriodPictures(const QString& folder) {
  bool ok = true;
  for (int depth = 1; depth <= 4; ++depth)
    for (int over = 0; over <= 1; ++over)
      ok = SavePeriodPicture(DepthButton(depth, over == 1), folder + QStringLiteral("images/%1%2.png")
                                                                        .arg(QLatin1String(kDepthNames[depth - 1]))
                                                                        .arg(over ? QStringLiteral("_1") : QString())) &&
           ok;
  ok = SavePeriodPicture(CycleButton(false), folder + QStringLiteral("images/btns_UsePeriodesOnDate.png")) && ok;
  ok = SavePeriodPicture(CycleButton(true), folder + QStringLiteral("images/btns_UsePeriodesOnDate_l.png")) && ok;
  return ok;
}
