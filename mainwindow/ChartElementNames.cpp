#include "mainwindow/ChartElementNames.h"

#include "foundation/ChartRecords.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"

#include <QRegularExpression>
#include <algorithm>

QString NormalizeElementName(const QString& text) {
  QString name = text;
  name.replace(u'_', u' ');
  static const QRegularExpression house(QStringLiteral("^h(\\d{1,4})$"), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = house.match(name.trimmed());
  if (m.hasMatch()) {
    const int n = m.captured(1).toInt();
    if (n >= 1 && n <= 12) return GetResTextNum(n + 16357).toLower();
  }
  return name;
}

namespace {

QString Comparable(const QString& name) { return FoldLowerForSearch(NormalizeElementName(name)).trimmed(); }

int PointOfName(const QString& name) {
  const QString wanted = Comparable(name);
  if (wanted.isEmpty()) return P_None;
  for (int p = 0; p < PointCount; ++p)
    if (Comparable(PointElementId(p, 4)) == wanted) return p;
  return P_None;
}

int SignOfName(const QString& name) {
  const QString wanted = Comparable(name);
  for (int s = 1; s <= 12; ++s)
    if (FoldLowerForSearch(ZodiacSignName(s)) == wanted) return s;
  return -1;
}

}  // namespace

std::optional<TDispositorDrop> ReadDispositorDrop(const QString& fileName) {
  const int start = int(fileName.indexOf(QLatin1String("deposer "), 0, Qt::CaseInsensitive));
  if (start < 0) return std::nullopt;
  const QString text = fileName.mid(start + 8);
  const int on = int(text.indexOf(QLatin1String(" sur "), 0, Qt::CaseInsensitive));
  if (on < 0) return std::nullopt;
  QString first = text.left(on).trimmed(), second = text.mid(on + 5, 100).trimmed();
  for (QString* name : {&first, &second}) {
    if (name->compare(QLatin1String("noeud sud"), Qt::CaseInsensitive) == 0) *name = QStringLiteral("noeud_sud");
    for (const char* kind : {"K_Fixed", "K_Uranians", "K_Nodes", "K_Black", "K_Planes", "K_NatalPlanes", "K_Triple",
                             "K_Quadri", "k_Special"})
      name->remove(u'_' + QLatin1String(kind), Qt::CaseInsensitive);
    name->remove(QLatin1String("Maison_"), Qt::CaseInsensitive);
    for (const char* wheel : {"_0", "_1", "_2", "_3"}) name->remove(QLatin1String(wheel));
  }
  first.remove(QLatin1String("_C2"), Qt::CaseInsensitive);
  second.replace(u'_', u' ');
  const int a = PointOfName(first), b = PointOfName(second);
  if (a == P_None) return std::nullopt;
  TDispositorDrop drop;
  if (b == P_None) {
    drop.signOrHouse = SignOfName(second);
    if (drop.signOrHouse < 0) drop.signOrHouse = SignOfName(first);
  }
  drop.larger = std::max(a, b);
  drop.smaller = std::min(a, b);
  // A house cusp dropped on: its house.
  if (drop.larger > 31 && drop.larger != P_None) drop.signOrHouse = drop.larger - 19;
  return drop;
}
