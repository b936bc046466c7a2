#include "mainwindow/OpenChartsHistory.h"

#include "foundation/Folders.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// The examples folder of the user's charts.
QString ExamplesFolder() { return GetResTextNum(2562); }

}  // namespace

QString OpenChartsPath() { return LangResPath2(QStringLiteral("opencharts.cfg")); }

QStringList ReadOpenChartsFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes = file.readAll();
  QString text;
  // A file of the earlier version is UTF-16 with a byte-order mark; ours are UTF-8.
  if (bytes.startsWith("\xFF\xFE")) {
    text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
  } else if (bytes.startsWith("\xFE\xFF")) {
    text = QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
  } else {
    text = DecodeTextBytes(bytes);
  }
  QStringList entries;
  QString previous;
  for (QString line : text.split(u'\n')) {
    line = line.trimmed();
    if (line.isEmpty()) continue;
    if (line.compare(previous, Qt::CaseInsensitive) == 0) continue;
    previous = line;
    line.replace(QStringLiteral("%exemples%"), ExamplesFolder() + u'/', Qt::CaseInsensitive);
    entries << line;
  }
  return entries;
}

bool WriteOpenChartsFile(const QString& path, const QStringList& entries) {
  QString text;
  for (const QString& e : entries) text += e + QStringLiteral("\r\n");
  return WriteTextFile(path, text);
}

void PruneHistory(int maxCount) {
  QStringList& h = HistoryList();
  for (int i = int(h.size()) - 1; i >= 0; --i)
    if (!QFileInfo::exists(h.at(i))) h.removeAt(i);
  while (h.size() > std::max(maxCount, 0)) h.removeLast();
}

QStringList ParseCommandLineCharts(const QStringList& arguments) {
  QString joined;
  for (const QString& a : arguments) joined += a + u' ';
  QStringList entries;
  if (!joined.contains(u';')) {
    const QString one = joined.trimmed();
    if (!one.isEmpty()) entries << one;
    return entries;
  }
  const QStringList pieces = joined.split(u';');
  for (int i = 0; i + 1 < pieces.size(); ++i) {
    const QString p = pieces.at(i).trimmed();
    if (!p.isEmpty()) entries << p;
  }
  return entries;
}
