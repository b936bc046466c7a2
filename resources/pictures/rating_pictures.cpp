#include "rating_pictures.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

namespace {

// From a muted red (worst) through ochre to a deep green (best), t in 0..1.
QColor ScaleColour(double t) {
  const QColor low(178, 58, 48), mid(206, 160, 60), high(52, 132, 76);
  auto mix = [](const QColor& a, const QColor& b, double u) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * u), float(a.greenF() + (b.greenF() - a.greenF()) * u),
                            float(a.blueF() + (b.blueF() - a.blueF()) * u));
  };
  return t < 0.5 ? mix(low, mid, t * 2) : mix(mid, high, (t - 0.5) * 2);
}

QImage Canvas(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// A ring of eight segments, `level` of them lit in the colour of the level.
QImage LevelGauge(int level) {
  QImage image = Canvas(44, 44);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF ring(5, 5, 34, 34);
  const QColor lit = ScaleColour(level / 8.0);
  for (int k = 0; k < 8; ++k) {
    // Clockwise from the top, a small gap between segments.
    const int start = int((90 - k * 45 - 2) * 16), span = -41 * 16;
    p.setPen(QPen(k < level ? lit : QColor(218, 212, 200), 6, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(ring, start, span);
  }
  p.setPen(QColor(32, 55, 77));
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(14);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRectF(0, 0, 44, 44), Qt::AlignCenter, QString::number(level));
  return image;
}

// The strength of a transit, k = 0 (supportive) .. 3 (demanding): a disc from green to
// red holding as many short bars as the level, so that it reads without colour too.
QImage StrengthMark(int k) {
  QImage image = Canvas(16, 16);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(32, 55, 77), 1));
  p.setBrush(ScaleColour(1.0 - k / 3.0));
  p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
  p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
  const double x0 = 8 - (k + 1) * 1.5;
  for (int i = 0; i <= k; ++i) p.drawLine(QPointF(x0 + 3 * i + 1.5, 5), QPointF(x0 + 3 * i + 1.5, 11));
  return image;
}

bool SavePng(const QImage& image, const QString& path) {
  QDir().mkpath(path.left(path.lastIndexOf(u'/')));
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "myrel_pictures: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

namespace {

// The light of a day of the lunar calendar: a small traffic light with the lamp of its
// colour lit (red, orange, green, blue) or none (black: no value for the day).
QImage CalendarLight(const QColor& lamp, int lit) {
  QImage image = Canvas(14, 30);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(32, 55, 77), 1));
  p.setBrush(QColor(58, 62, 70));
  p.drawRoundedRect(QRectF(0.5, 0.5, 13, 29), 3, 3);
  for (int k = 0; k < 3; ++k) {
    p.setPen(Qt::NoPen);
    p.setBrush(k == lit ? lamp : QColor(96, 100, 108));
    p.drawEllipse(QRectF(3, 2.5 + k * 8.5, 8, 8));
  }
  return image;
}

}  // namespace

bool DrawCalendarLights(const QString& folder) {
  struct Light {
    const char* name;
    QColor lamp;
    int lit;
  };
  const Light lights[] = {{"rouges", QColor(206, 52, 44), 0},
                          {"oranges", QColor(236, 146, 40), 1},
                          {"verts", QColor(58, 168, 84), 2},
                          {"bleus", QColor(60, 120, 214), 2},
                          {"noirs", QColor(0, 0, 0), -1}};
  bool ok = true;
  for (const Light& l : lights)
    ok = SavePng(CalendarLight(l.lamp, l.lit), folder + QStringLiteral("css/img/feux_%1.png").arg(QLatin1String(l.name))) &&
         ok;
  return ok;
}

bool DrawRatingPictures(const QString& folder) {
  bool ok = DrawCalendarLights(folder);
  for (int level = 0; level <= 8; ++level)
    ok = SavePng(LevelGauge(level), folder + QStringLiteral("images/de_%1.png").arg(level)) && ok;
  for (int k = 0; k < 4; ++k)
    ok = SavePng(StrengthMark(k), folder + QStringLiteral("images/icons%1.png").arg(k + 1)) && ok;
  return ok;
}
