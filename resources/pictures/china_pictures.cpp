#include "china_pictures.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

namespace {

// The element of each earthly branch, Rat first: 0 water, 1 earth, 2 wood, 3 fire, 4 metal.
constexpr int kElement[12] = {0, 1, 2, 2, 1, 3, 3, 1, 4, 4, 1, 0};
const QColor kElementColour[5] = {QColor(36, 74, 128), QColor(176, 132, 56), QColor(52, 122, 70),
                                  QColor(178, 52, 40), QColor(128, 134, 142)};

// A medallion in the colour of the sign's element: the twelve double hours as ticks round
// the rim, midnight (the Rat) at the top, the sign's own hour marked, and its hours written
// in the middle.
QImage SignMedallion(int branch) {
  QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QPointF c(24, 24);
  p.setPen(QPen(QColor(201, 164, 84), 2));
  p.setBrush(kElementColour[kElement[branch]]);
  p.drawEllipse(c, 22, 22);
  for (int k = 0; k < 12; ++k) {
    const double a = k * M_PI / 6 - M_PI / 2;
    const QPointF dir(std::cos(a), std::sin(a));
    if (k == branch) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(250, 222, 120));
      p.drawEllipse(c + dir * 17.5, 3.2, 3.2);
    } else {
      p.setPen(QPen(QColor(244, 241, 234), 1.4, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(c + dir * 16, c + dir * 19.5);
    }
  }
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(10);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(255, 255, 255));
  const int from = (23 + 2 * branch) % 24, to = (from + 2) % 24;
  p.drawText(QRectF(8, 12, 32, 12), Qt::AlignCenter, QString::number(from) + QStringLiteral("h"));
  p.drawText(QRectF(8, 24, 32, 12), Qt::AlignCenter, QString::number(to) + QStringLiteral("h"));
  return image;
}

}  // namespace

bool DrawChinaPictures(const QString& folder) {
  QDir().mkpath(folder + QStringLiteral("images"));
  bool ok = true;
  for (int b = 0; b < 12; ++b) {
    const QString path = folder + QStringLiteral("images/china-%1.png").arg(b + 1);
    if (!SignMedallion(b).save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      ok = false;
    }
  }
  return ok;
}
