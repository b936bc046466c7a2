/*
 * Turns the address a page navigates to into a command relative to the language folder, and reads
 * from such a command the height and width that a page reports.
 */
#include "foundation/PageAddress.h"

#include "foundation/Folders.h"

#include <QUrl>

QString PageCommandOfAddress(const QUrl& url) {
  QString address = QUrl::fromPercentEncoding(url.toEncoded());
  const QString folderUrl = QUrl::fromPercentEncoding(QUrl::fromLocalFile(LanguageFolder()).toEncoded());
  if (address.startsWith(folderUrl, Qt::CaseInsensitive)) address = address.mid(folderUrl.size());
  return address;
}

bool ReadPageSizeReport(const QString& command, int& height, int& width) {
  const qsizetype at = command.indexOf(QLatin1String("scroll_"), 0, Qt::CaseInsensitive);
  if (at < 0) return false;
  const QString rest = command.mid(at + 7);
  const qsizetype mark = rest.indexOf(QChar(0x00A7));
  bool okHeight = false, okWidth = false;
  // From "scroll_450§620" rest is "450§620", so the height is 450, the mark stands at 3 and the
  // width is 620.
  height = rest.left(3).toInt(&okHeight);
  width = mark < 0 ? 0 : rest.mid(mark + 1, 13).toInt(&okWidth);
  return okHeight && okWidth && height > 0 && width > 0;
}
