#include "drawing/PictureBlend.h"

#include <QPainterPath>

void DrawPngInCircle(const QImage& picture, Tgraph& context, double x, double y, int radius, uint8_t alpha) {
  if (picture.isNull()) return;
  QPainter* dc = context.GetDC();
  if (!dc) return;
  dc->save();
  QPainterPath clip;
  clip.addEllipse(QRectF(QPointF(context.ToDevice(float(x - radius)), context.ToDevice(float(y + 4 - radius))),
                         QPointF(context.ToDevice(float(x + radius)), context.ToDevice(float(y + 4 + radius)))));
  dc->setRenderHint(QPainter::Antialiasing, true);
  dc->setClipPath(clip);
  const int d = context.ToDevice(2.0f * radius);
  dc->setOpacity(alpha / 255.0);
  dc->drawImage(QRect(context.ToDevice(float(x - radius)), context.ToDevice(float(y + 4 - radius)), d, d), picture);
  dc->restore();
}
