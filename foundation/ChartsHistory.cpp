#include "foundation/ChartsHistory.h"

#include "foundation/ResTexts.h"

#include <QFileInfo>

namespace {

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

bool& HistoryChanged() {
  static bool changed = false;
  return changed;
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
  HistoryChanged() = true;
  for (int i = 0; i < h.size(); ++i) {
    if (!SameHistoryEntry(h.at(i), path)) continue;
    h.swapItemsAt(0, i);
    return;
  }
  h.prepend(path);
}
