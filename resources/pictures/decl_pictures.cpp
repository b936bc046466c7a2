// The sky band behind the declination graph: right ascension across (decreasing to the
// right, as the sky is seen facing south), declination up, the celestial equator, the
// two tropics and the ecliptic. The graph plots its points on it with the same four
// numbers per size: equator row d, offset c, pixels per degree of declination f and of
// right ascension e; the band is 390 degrees of right ascension wide, the last 30
// repeating the first, so that a point wrapping past the left edge lands on the sky.
#include "decl_pictures.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>

namespace {

struct TBand {
  const char* file;
  double d, c, f, e;
};
constexpr TBand kBands[] = {{"decl1000.jpg", 151, 320, 2.85, 890.0 / 360.0},
                            {"decl1200.jpg", 187, 383, 3.3, 1116.0 / 360.0},
                            {"decl1600.jpg", 234, 482, 4.4, 1408.0 / 360.0},
                            {"decl1800.jpg", 274, 560, 5.0, 1636.0 / 360.0}};

double BandX(const TBand& b, double ra, int width) {
  double x = (360.0 - ra) * b.e - 120.0 * b.e - b.c;
  if (x < 0) x += width - 30.0 * b.e;
  return x;
}

QImage Band(const TBand& b) {
  const int width = int(std::lround(390.0 * b.e));
  const int height = int(std::lround(2.0 * b.d));
  QImage image(width, height, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height);
  sky.setColorAt(0, QColor(14, 24, 58));
  sky.setColorAt(0.5, QColor(32, 52, 104));
  sky.setColorAt(1, QColor(14, 24, 58));
  p.fillRect(image.rect(), sky);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(std::max(9, int(b.f * 3.2)));
  p.setFont(font);
  // Declination every 10 degrees, the tropics dashed, the equator bright.
  for (int dec = -30; dec <= 30; dec += 10) {
    const double y = b.d - dec * b.f;
    p.setPen(QPen(dec == 0 ? QColor(230, 210, 120) : QColor(90, 110, 160), dec == 0 ? 1.5 : 0.8));
    p.drawLine(QPointF(0, y), QPointF(width, y));
    p.setPen(QColor(170, 185, 220));
    p.drawText(QPointF(3, y - 2), QStringLiteral("%1%2°").arg(dec > 0 ? QStringLiteral("+") : QString()).arg(dec));
  }
  p.setPen(QPen(QColor(200, 160, 110), 1, Qt::DashLine));
  for (const double tropic : {23.44, -23.44}) p.drawLine(QPointF(0, b.d - tropic * b.f), QPointF(width, b.d - tropic * b.f));
  // Hours of right ascension.
  for (int h = 0; h < 24; ++h) {
    const double x = BandX(b, h * 15.0, width);
    p.setPen(QPen(QColor(70, 90, 140), 0.6));
    p.drawLine(QPointF(x, 0), QPointF(x, height));
    p.setPen(QColor(170, 185, 220));
    p.drawText(QPointF(x + 2, height - 4), QStringLiteral("%1h").arg(h));
  }
  // The ecliptic, broken where it wraps.
  const double eps = 23.4392911 * M_PI / 180.0;
  QPainterPath path;
  double lastX = -1;
  for (int k = 0; k <= 1440; ++k) {
    const double l = k * 0.25 * M_PI / 180.0;
    const double ra = std::fmod(std::atan2(std::cos(eps) * std::sin(l), std::cos(l)) * 180.0 / M_PI + 360.0, 360.0);
    const double dec = std::asin(std::sin(eps) * std::sin(l)) * 180.0 / M_PI;
    const double x = BandX(b, ra, width), y = b.d - dec * b.f;
    if (lastX < 0 || std::fabs(x - lastX) > width / 4.0)
      path.moveTo(x, y);
    else
      path.lineTo(x, y);
    lastX = x;
  }
  p.setPen(QPen(QColor(240, 190, 90), 1.2));
  p.drawPath(path);
  return image;
}

bool Save(const QImage& image, const QString& path, const char* format, int quality = -1) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (image.save(path, format, quality)) return true;
  std::fprintf(stderr, "myrel_pictures: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

bool DrawDeclinationPictures(const QString& folder) {
  bool ok = true;
  for (const TBand& b : kBands)
    ok = Save(Band(b), folder + QStringLiteral("images/") + QLatin1String(b.file), "JPG", 92) && ok;
  QImage gradient(48, 24, QImage::Format_RGB32);
  {
    QPainter p(&gradient);
    QLinearGradient g(0, 0, 0, 24);
    g.setColorAt(0, QColor(236, 241, 252));
    g.setColorAt(1, QColor(188, 204, 236));
    p.fillRect(gradient.rect(), g);
  }
  ok = Save(gradient, folder + QStringLiteral("css/img/degrad-1.jpg"), "JPG", 92) && ok;
  QImage half(32, 32, QImage::Format_ARGB32);
  half.fill(QColor(255, 255, 255, 170));
  ok = Save(half, folder + QStringLiteral("css/img/blanc-trans.png"), "PNG") && ok;
  return ok;
}
