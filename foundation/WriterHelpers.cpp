#include "foundation/WriterHelpers.h"

QString UnaccentLowerLetters(const QString& text) {
  static const QString from = QStringLiteral("àâäèéêïûü");
  static const QString to = QStringLiteral("aaaeeeiuu");
  QString out = text;
  for (QChar& c : out) {
    const qsizetype i = from.indexOf(c);
    if (i >= 0) c = to[i];
  }
  return out;
}

QString FrenchPointPreposition(int point) {
  switch (point) {
    case 0: case 10: case 11: case 17: case 26: case 27: return QStringLiteral(" au ");
    case 16: return QStringLiteral(" à l'");
    default: return QStringLiteral(" à ");
  }
}
