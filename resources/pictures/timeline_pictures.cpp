#include "timeline_pictures.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

namespace {

const QColor kTimelineInk(32, 55, 77);

QImage TimelineIconCanvas() {
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// A sheet with its corner folded and four lines of text.
QImage DocumentIcon() {
  QImage image = TimelineIconCanvas();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kTimelineInk, 1));
  p.setBrush(QColor(252, 250, 244));
  p.drawPolygon(QPolygonF({QPointF(2.5, 0.5), QPointF(10.5, 0.5), QPointF(13.5, 3.5), QPointF(13.5, 15.5),
                           QPointF(2.5, 15.5)}));
  p.drawPolyline(QPolygonF({QPointF(10.5, 0.5), QPointF(10.5, 3.5), QPointF(13.5, 3.5)}));
  p.setPen(QPen(QColor(90, 110, 130), 1));
  for (int k = 0; k < 4; ++k) p.drawLine(QPointF(4.5, 6.5 + 2.5 * k), QPointF(k == 3 ? 8.5 : 11.5, 6.5 + 2.5 * k));
  return image;
}

// A chart wheel: the zodiac ring, its twelve divisions and the horizon.
QImage ChartIcon() {
  QImage image = TimelineIconCanvas();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(8, 8);
  p.setPen(QPen(kTimelineInk, 1.2));
  p.setBrush(QColor(226, 236, 246));
  p.drawEllipse(c, 7, 7);
  p.setBrush(QColor(252, 250, 244));
  p.drawEllipse(c, 4.2, 4.2);
  p.setPen(QPen(kTimelineInk, 0.8));
  for (int k = 0; k < 12; ++k) {
    const double a = k * M_PI / 6;
    p.drawLine(c + QPointF(4.2 * std::cos(a), 4.2 * std::sin(a)), c + QPointF(7 * std::cos(a), 7 * std::sin(a)));
  }
  p.setPen(QPen(QColor(176, 48, 40), 1.2));
  p.drawLine(QPointF(1, 8), QPointF(15, 8));
  return image;
}

// A sheet of text under a magnifying glass: the reading of one aspect.
QImage ReadingIcon() {
  QImage image = DocumentIcon();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(176, 48, 40), 1.6, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(QColor(255, 255, 255, 170));
  p.drawEllipse(QPointF(9.5, 9.5), 3.6, 3.6);
  p.drawLine(QPointF(12.2, 12.2), QPointF(15, 15));
  return image;
}

bool SaveTimelineIcon(const QImage& image, const QString& path) {
  QDir().mkpath(path.left(path.lastIndexOf(u'/')));
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "myrel_pictures: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

bool DrawTimelinePictures(const QString& folder) {
  const bool doc = SaveTimelineIcon(DocumentIcon(), folder + QStringLiteral("css/img/doc.png"));
  const bool chart = SaveTimelineIcon(ChartIcon(), folder + QStringLiteral("css/img/btncarte.png"));
  return doc && chart;
}

bool DrawTransitListPictures(const QString& folder) {
  const bool chart = SaveTimelineIcon(ChartIcon(), folder + QStringLiteral("images/carte3.png"));
  const bool reading = SaveTimelineIcon(ReadingIcon(), folder + QStringLiteral("images/btn_showinterp.png"));
  return chart && reading;
}
