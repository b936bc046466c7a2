#include "ephemerides/FullEphemeris.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "drawing/DrawGraph.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/BodyGlyphs.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "texts/HtmlFragments.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLastPoint = 18;

int SignIndex(double longitude) { return SignOfLongitude(longitude); }  // 1..12
// 0 fire, 1 earth, 2 air, 3 water.
int ElementOf(double longitude) { return (SignIndex(longitude) - 1) % 4; }
// 0 cardinal, 1 fixed, 2 mutable.
int ModalityOf(double longitude) { return (SignIndex(longitude) - 1) % 3; }
// 0 angular, 1 succedent, 2 cadent.
int HouseKindOf(int house) { return house <= 0 ? -1 : (house - 1) % 3; }

// Whole numbers with the edition's thousands separator.
QString Thousands(double value) {
  return QLocale(Language() == LangFrench ? QLocale::French : QLocale::English).toString(qint64(std::llround(value)));
}

QString DistanceText(TAstroEvent& chart, int q) {
  if (q >= 15 && q <= 17) return QStringLiteral("&#8212;");
  const double km = chart.Chart.Points[size_t(q)].Distance * KmPerAu;
  if (Vars.UniteDistances == 1) return Thousands(km * 0.621371192237) + QStringLiteral(" mi.");
  return Thousands(km) + QLatin1Char(' ') + GetResTextNum(83);
}

QString RulershipText(TAstroEvent& chart, int q) {
  if (q > 9) return QString();
  const double x = chart.GetLongitude(q);
  int text = 0;
  if (IsExalted(q, x))
    text = 85;
  else if (IsInDomicile(q, x) || IsInSecondDomicile(q, x))
    text = -1;
  if (!Vars.NoUseExils && IsInDetriment(q, x)) text = 86;
  if (IsInFall(q, x)) text = 87;
  if (text == 0) return QStringLiteral("&nbsp;");
  // Text 84 of the numbered texts names another thing here: the domicile has a key of its own.
  const QString label = text < 0 ? GetResText(QStringLiteral("fe_domicile")) : GetResTextNum(text);
  return QStringLiteral("%1 (%2)").arg(label, SignGlyphHtml(SignIndex(x)));
}

QString DecanLines(TAstroEvent& chart, int q) {
  QString lines;
  const std::vector<int> own = FullEphemOwnDecans(chart);
  if (std::find(own.begin(), own.end(), q) == own.end()) return lines;
  lines += CachedPointGlyphHtml(q);
  if (q <= 1) lines += QStringLiteral("&nbsp;");
  lines += QLatin1Char(' ') + GetResTextNum(53) + QStringLiteral("<br />\r\n");
  return lines;
}

QString ChartBlock(TAstroEvent& chart) {
  const TFullEphemCounts n = FullEphemCountsOf(chart);
  auto cell = [](int count, const QString& text, const QString& extra = QString()) {
    return QStringLiteral("   <td width=\"25%\" %1 style=\"padding: 3px\">\r\n       %2 %3</td>\r\n")
        .arg(extra)
        .arg(count)
        .arg(text.toLower());
  };
  QString s = QStringLiteral("   <table class=\"infoselem\" width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\">\r\n   <tr >\r\n");
  for (int i = 0; i < 4; ++i) s += cell(n.Elements[size_t(i)], GetResTextNum(88 + i));
  s += QStringLiteral("   </tr>\r\n   <tr >\r\n");
  for (int i = 0; i < 3; ++i)
    s += cell(n.Modalities[size_t(i)], GetResTextNum(19900 + i), i == 2 ? QStringLiteral("colspan=\"2\"") : QString());
  s += QStringLiteral("   </tr>\r\n   <tr >\r\n");
  for (int i = 0; i < 3; ++i)
    s += cell(n.Houses[size_t(i)], GetResTextNum(19903 + i), i == 2 ? QStringLiteral("colspan=\"2\"") : QString());
  s += QStringLiteral("   </tr>\r\n  </table>\r\n<br /><div>");
  auto line = [](const QString& label, const QString& value) {
    return QStringLiteral("<div class=\"diversL\">") + label + QStringLiteral("&nbsp;</div><div class=\"diversR\">") +
           value + QStringLiteral("</div>\r\n");
  };
  const TEphem& e = chart.Chart;
  s += line(GetResTextNum(74), LongitudeGlyphSpan(e.VernalPoint));
  s += line(GetResTextNum(75), LongitudeGlyphSpan(FloatMod(e.Ayanamsa, 360.0)));
  s += line(GetResTextNum(77), QStringLiteral("%1 s").arg(RoundHalfEven(e.Nutation * 206264.80624709635516)));
  s += line(GetResTextNum(76), QLatin1Char(' ') + QString::number(e.Date.Jjulien(), 'g', 13));
  s += line(GetResTextNum(73), FormatSignedDms(e.Obliquity * 180.0 / M_PI));
  s += QStringLiteral("</div>\r\n");
  return s;
}

}  // namespace

std::vector<int> FullEphemSortedPoints(TAstroEvent& chart) {
  std::vector<std::pair<double, int>> entries;
  for (int q = 0; q <= kLastPoint; ++q)
    if (q != 15 && IsPointActive(q)) entries.emplace_back(chart.GetLongitude(q), q);
  // Equal longitudes keep point order, as the page has always shown them.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> points;
  for (const auto& e : entries) points.push_back(e.second);
  return points;
}

QString FullEphemEnclosure(TAstroEvent& chart, const std::vector<int>& sorted, int point) {
  if (!IsPointActive(point)) return GetResTextPara(QStringLiteral("notused"));
  if (sorted.empty()) return CachedPointGlyphHtml(point);
  const int count = int(sorted.size());
  const auto it = std::find(sorted.begin(), sorted.end(), point);
  // A point outside the list (the Part of Fortune) stands after its end.
  const int k = it == sorted.end() ? count : int(it - sorted.begin());
  const int before = k == 0 ? count - 1 : k - 1;
  const int after = k + 1 >= count ? 0 : k + 1;
  return CachedPointGlyphHtml(sorted[size_t(before)]) + QStringLiteral("&nbsp;") + CachedPointGlyphHtml(point) +
         QStringLiteral("&nbsp;") + CachedPointGlyphHtml(sorted[size_t(after)]);
}

std::vector<int> FullEphemOwnDecans(TAstroEvent& chart) {
  static constexpr int kOrder[7] = {4, 0, 3, 2, 1, 6, 5};  // Mars, Sun, Venus, Mercury, Moon, Saturn, Jupiter
  std::vector<int> planets;
  for (int k = 0; k < 7; ++k) {
    const int p = kOrder[k];
    const int decan = int(std::floor(FloatMod(chart.GetLongitude(p), 360.0) / 10.0));  // 0..35
    if (decan % 7 == k) planets.push_back(p);
  }
  return planets;
}

TFullEphemCounts FullEphemCountsOf(TAstroEvent& chart) {
  TFullEphemCounts n;
  for (int q = 0; q <= 29; ++q) {
    if (!IsPointActive(q)) continue;
    const double x = chart.GetLongitude(q);
    if (std::isnan(x)) continue;
    if (q <= kLastPoint) ++n.Elements[size_t(ElementOf(x))];
    ++n.Modalities[size_t(ModalityOf(x))];
    const int kind = HouseKindOf(HouseOfPoint(chart, q));
    if (kind >= 0) ++n.Houses[size_t(kind)];
  }
  return n;
}

QString BuildFullEphemerisPage(TAstroEvent& chart, QString page, bool forPrint) {
  const std::vector<int> sorted = FullEphemSortedPoints(chart);
  const QString name = chart.Chart.Names[D_nom];
  const QChar first = name.isEmpty() ? QChar() : UpCaseNoAccent(name.at(0));
  const bool vowel = Language() == LangFrench && QStringLiteral("AEIOUY").contains(first) && !first.isNull();
  const QString title = FormatResTextKey(QString::number(vowel ? 20044 : 20043), HtmlEscape(name));
  page.replace(QStringLiteral(">Eph<"), QLatin1Char('>') + title + QLatin1Char('<'), Qt::CaseInsensitive);
  if (forPrint) page.replace(QStringLiteral("background=\"paper.jpg\""), QStringLiteral("background=\"fblanc.jpg\""), Qt::CaseInsensitive);

  auto replaceFirst = [&page](const QString& placeholder, const QString& text) {
    const int at = int(page.indexOf(placeholder, 0, Qt::CaseInsensitive));
    if (at >= 0) page.replace(at, placeholder.size(), text);
  };
  TstringListA header;
  chart.ChartHeaderHtml(true, header, false, false);
  for (int pass = 0; pass < 2; ++pass) {
    for (int q = 0; q <= kLastPoint; ++q) {
      replaceFirst(QStringLiteral("<plane>"), CachedPointGlyphHtml(q));
      if (pass > 0) continue;
      const TPointEntry& p = chart.Chart.Points[size_t(q)];
      const double x = chart.GetLongitude(q);
      replaceFirst(QStringLiteral("<pos>"), QStringLiteral("&nbsp;") + LongitudeGlyphSpan(x) +
                                                (p.Speed >= 0 ? QStringLiteral("  ") : QLatin1Char(' ') + RetrogradeMarkHtml()));
      replaceFirst(QStringLiteral("<magni>"), p.Magnitude > 20 ? QStringLiteral("&#8212;&nbsp;")
                                                                : QString::number(p.Magnitude, 'f', 2) + QStringLiteral("&nbsp;"));
      replaceFirst(QStringLiteral("<decl>"), FormatLatitudeDms(chart.Chart.LocalSpace, chart.GetDeclination(q)) + QStringLiteral("&nbsp;"));
      replaceFirst(QStringLiteral("<helio>"), LongitudeGlyphSpan(p.HelioLongitude) + QStringLiteral("&nbsp;"));
      const int house = HouseOfPoint(chart, q);
      const int kind = HouseKindOf(house);
      replaceFirst(QStringLiteral("<house>"),
                   QStringLiteral("       <div class=\"cusp\">\r\n          <div class=\"cusp1\">") + HouseName(house) +
                       QStringLiteral("&nbsp;</div>\r\n          <div class=\"cusp2\">") +
                       (kind == 1 ? GetResTextNum(97) : kind == 2 ? GetResTextNum(96) : kind == 0 ? GetResTextNum(95) : QString()) +
                       QStringLiteral("</div>\r\n        </div>\r\n"));
      replaceFirst(QStringLiteral("<speed>"), FormatSignedDms(p.Speed) + QStringLiteral("&nbsp;"));
      replaceFirst(QStringLiteral("<ar>"), HoursToHmsText24(p.RightAscension / 15.0) + QStringLiteral("&nbsp;"));
      const int modality = ModalityOf(x);
      replaceFirst(QStringLiteral("<mod>"), GetResTextNum(modality == 2 ? 94 : modality == 1 ? 93 : 92));
      replaceFirst(QStringLiteral("<dist>"), DistanceText(chart, q));
      replaceFirst(QStringLiteral("<infos1>"), QStringLiteral("<div style=\"padding: 2mm\">") + header.join(QString()) +
                                                   QStringLiteral("\r\n</div>"));
      replaceFirst(QStringLiteral("<infos2>"), QStringLiteral("\r\n") + ChartBlock(chart) + QStringLiteral("\r\n"));
      replaceFirst(QStringLiteral("<lat>"), FormatSignedDms(p.Latitude) + QStringLiteral("&nbsp;"));
      replaceFirst(QStringLiteral("<decans>"), DecanLines(chart, q));
      replaceFirst(QStringLiteral("<rule>"), RulershipText(chart, q));
      replaceFirst(QStringLiteral("<elem>"), GetResTextNum(88 + ElementOf(x)));
      replaceFirst(QStringLiteral("<_frame>"), FullEphemEnclosure(chart, sorted, q));
      if (q <= 11)
        replaceFirst(QStringLiteral("<nommmais>"),
                     QStringLiteral("<div class=\"cusp\"><div class=\"cusp4\">") + HouseName(q + 1) +
                         QStringLiteral("&nbsp;</div>\r\n<div class=\"cusp2\">") + LongitudeGlyphSpan(chart.GetLongitude(32 + q)) +
                         QStringLiteral("</div></div>"));
    }
  }
  page.replace(QStringLiteral("%fam%"), QStringLiteral("font-family:") + AstroFontName());
  page.replace(QStringLiteral("%fnt%"), TextFontSizeStyle());
  page.replace(QStringLiteral("-fnt-"), QStringLiteral("font-family: '%1'; font-size: 3.8mm").arg(AstroFontName()));
  page.replace(QStringLiteral("style=\"font-size:8px\""),
               QStringLiteral("style=\"font-size:%1px\"").arg(ScaleToScreen(9, false)));
  return page;
}
