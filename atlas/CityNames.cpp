#include "atlas/CityNames.h"

#include "foundation/DataModule.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// For a letter the table does not list: its base letter when the Unicode decomposition gives a
// basic Latin one (so that Tromsø, Þórshöfn or Łódź spelled otherwise still meet their rows).
QChar FallbackFold(QChar c) {
  if (c.unicode() < 0x80 || !c.isLetter()) return c;
  switch (c.unicode()) {
  case 0x00F8: case 0x00D8: return QChar(u'O');  // ø Ø
  case 0x00FE: case 0x00DE: return QChar(u'T');  // þ Þ
  case 0x00F0: return QChar(u'D');               // ð
  default: break;
  }
  const QString d = QString(c).normalized(QString::NormalizationForm_KD);
  if (!d.isEmpty() && d[0].unicode() < 0x80 && d[0].isLetter()) return d[0].toUpper();
  return c;
}

}  // namespace

// The fold of the search texts, then the letters its table leaves.
static QString FoldForSearch(const QString& text) {
  QString s = FoldCityName(text);
  for (qsizetype i = 0; i < s.size(); ++i)
    if (s[i].unicode() >= 0x80) s[i] = FallbackFold(s[i]);
  return s;
}

QString NormalizeCityName(const QString& text) {
  QString s = text;
  s.replace(QChar(u'-'), QChar(u' '));
  s = s.trimmed();
  s.replace(QChar(u'/'), QChar(u' '));
  s.replace(QChar(u'\''), QChar(u' '));
  s = FoldForSearch(s);
  // One pass for runs of three blanks, one for pairs: five blanks in a row leave two.
  s.replace(QStringLiteral("   "), QStringLiteral(" "));
  s.replace(QStringLiteral("  "), QStringLiteral(" "));
  return s;
}

double DistanceKm(double lon1, double lat1, double lon2, double lat2) {
  const double c = std::sin(lat2) * std::sin(lat1) + std::cos(lat2) * std::cos(lat1) * std::cos(lon2 - lon1);
  const double cc = std::clamp(c, -1.0, 1.0);
  double s = std::sqrt(1.0 - cc * cc);
  if (s == 0) s = 1e-20;
  const double arc = std::atan(-cc / s) + 2.0 * std::atan(1.0);
  const double km = arc * 3437.74677 * 1.1508 * 1.6093470878864446;
  return std::isfinite(km) ? km : -1.0;
}
