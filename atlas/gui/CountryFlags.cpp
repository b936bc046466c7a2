#include "atlas/gui/CountryFlags.h"

#include "atlas/DataModule.h"

#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

QPixmap CountryFlag(const QString& iso, const QSize& size) {
  if (iso.size() < 2 || size.isEmpty()) return {};
  const QString code = iso.left(2).toLower();
  if (!code.at(0).isLetter() || !code.at(1).isLetter()) return {};
  const QString path = DataModule2().DataFolder() + QStringLiteral("flags/") + code + QStringLiteral(".svg");
  if (!QFileInfo::exists(path)) return {};
  QSvgRenderer svg(path);
  if (!svg.isValid()) return {};
  // 4:3 within the size given, centred.
  QSize flag(size.width(), size.width() * 3 / 4);
  if (flag.height() > size.height()) flag = QSize(size.height() * 4 / 3, size.height());
  QPixmap picture(flag);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  svg.render(&painter, QRectF(0, 0, flag.width(), flag.height()));
  painter.setPen(QColor(0, 0, 0, 80));
  painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
  return picture;
}
