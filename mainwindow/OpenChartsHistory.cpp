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

QString CanonicalOrEmpty(const QString& path) {
  const QFileInfo info(path);
  return info.exists() ? info.canonicalFilePath() : QString();
}

}  // namespace

QStringList& HistoryList() {
  static QStringList list;
  return list;
}

QString ChartOfTheMomentEntry() { return GetResTextNum(2004); }

QString OpenChartsPath() { return LangResPath2(QStringLiteral("opencharts.cfg")); }

QStringList ReadOpenChartsFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes = file.readAll();
  QString text;
  // The Windows program wrote the file in UTF-16 with a byte-order mark; ours are UTF-8.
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

bool SameHistoryEntry(const QString& a, const QString& b) {
  if (a.compare(b, Qt::CaseInsensitive) == 0) {
    // Two files that differ only in case are two files where the file system says so.
    const QString ca = CanonicalOrEmpty(a), cb = CanonicalOrEmpty(b);
    return ca.isEmpty() || cb.isEmpty() || ca == cb;
  }
  const QString ca = CanonicalOrEmpty(a), cb = CanonicalOrEmpty(b);
  return !ca.isEmpty() && ca == cb;
}

void PutFirstInHistory(const QString& path) {
  QStringList& h = HistoryList();
  for (int i = 0; i < h.size(); ++i) {
    if (!SameHistoryEntry(h.at(i), path)) continue;
    h.swapItemsAt(0, i);
    return;
  }
  h.prepend(path);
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
