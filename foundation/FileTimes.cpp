#include "foundation/FileTimes.h"

#include <QFileInfo>
#include <QTimeZone>

QDateTime FileCreationDateTime(const QString& path) {
  const QDateTime unreadable(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
  const QFileInfo info(path);
  if (!info.exists()) return unreadable;
  QDateTime t = info.birthTime();
  if (!t.isValid()) t = info.lastModified();
  return t.isValid() ? t.toUTC() : unreadable;
}
