// The planetary configurations page (kind 30): the shape of the ten planets around the
// zodiac judged from the gaps between neighbours, the signs and houses where they
// crowd, and the aspect figures of the chart (grand trine, grand cross, T-square...).
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

#include <algorithm>
#include <cmath>

namespace {

// The type of the aspect of entry `a` read from `from` to the other point: the member
// of its pair (120° or 240°...) that the forward arc between the two points is nearer.
int DirectedType(TAstroEvent& chart, const TAsp& a, int from) {
  const int base = AspectBaseType(a.AspectType);
  if (base <= 2 || base + 1 >= kAspectTypeCount) return base;
  const int to = a.Point1 == from ? a.Point2 : a.Point1;
  const double arc = ForwardArc(chart.GetLongitude(to), chart.GetLongitude(from));
  const auto distance = [&](int t) {
    const double d = std::fabs(arc - AspectAngle(t));
    return std::min(d, 360.0 - d);
  };
  return distance(base) <= distance(base + 1) ? base : base + 1;
}

struct TFigureSearch {
  TAstroEvent& chart;
  const std::vector<int>& pattern;
  int chainLength;
  std::vector<const TAsp*> aspects;  // entries of the chart's own points
  std::vector<int> figure;

  // The point the entry leads to from `from` with aspect type `type`; -1 when it does not.
  int Leads(const TAsp& a, int from, int type) const {
    if (a.Point1 != from && a.Point2 != from) return -1;
    if (DirectedType(chart, a, from) != type) return -1;
    return a.Point1 == from ? a.Point2 : a.Point1;
  }
  bool Extend(int step) {
    const int from = figure.back();
    if (step == chainLength) {
      for (const TAsp* a : aspects)
        if (Leads(*a, from, pattern[size_t(step)]) == figure.front()) return true;
      return false;
    }
    for (const TAsp* a : aspects) {
      const int to = Leads(*a, from, pattern[size_t(step)]);
      if (to < 0 || std::find(figure.begin(), figure.end(), to) != figure.end()) continue;
      figure.push_back(to);
      if (Extend(step + 1)) return true;
      figure.pop_back();
    }
    return false;
  }
};

}  // namespace

QString DegreeMinuteText(double x) {
  return FormatDegMin(x);
}

QString ChartShapeTextKey(const std::array<double, 10>& longitudes, double* largestGap) {
  std::array<double, 10> lon = longitudes;
  std::sort(lon.begin(), lon.end());
  std::array<double, 10> gaps{};
  for (int i = 0; i < 9; ++i) gaps[size_t(i)] = ForwardArc(lon[size_t(i + 1)], lon[size_t(i)]);
  gaps[9] = ForwardArc(lon[0], lon[9]);
  const double M = *std::max_element(gaps.begin(), gaps.end());
  if (largestGap) *largestGap = M;
  const int i1 = int(std::find(gaps.begin(), gaps.end(), M) - gaps.begin());
  // The second wide gap: the largest of the others, by its place in longitude order.
  int i2 = -1;
  for (int i = 0; i < 10; ++i)
    if (i != i1 && (i2 < 0 || gaps[size_t(i)] > gaps[size_t(i2)])) i2 = i;
  std::array<double, 10> sorted = gaps;
  std::sort(sorted.begin(), sorted.end());
  const double G1 = sorted[9], G2 = sorted[8], G3 = sorted[7];
  if (M < 70) return QStringLiteral("_2451");
  if (G1 > 105 && G2 > 105) return QStringLiteral("dessp3");
  if (G1 > 60 && G2 > 60 && G3 > 60) return QStringLiteral("dessp2");
  if (G1 > 60 && G2 > 60) {
    const int apart = std::abs(i1 - i2);
    return std::min(apart, 10 - apart) <= 3 ? QStringLiteral("_2456") : QStringLiteral("dessp1");
  }
  if (M >= 70 && M <= 108) return QStringLiteral("_2452");
  if (M > 240) return QStringLiteral("_2453");
  if (M >= 108 && M <= 135) return QStringLiteral("_2453");
  if (M >= 170 && M <= 210) return QStringLiteral("_2454");
  if (M >= 230 && M <= 250) return QStringLiteral("_2455");
  return QStringLiteral("_2457");
}

std::vector<std::vector<int>> FindConfigurations(TAstroEvent& chart, const std::vector<int>& pattern, int chainLength) {
  std::vector<std::vector<int>> found;
  TFigureSearch search{chart, pattern, chainLength, {}, {}};
  for (const TAsp& a : chart.AspectList())
    if (a.PairKind == 0) search.aspects.push_back(&a);
  for (int s = 0; s <= 29; ++s) {
    if (!IsPointActive(s)) continue;
    search.figure = {s};
    if (search.Extend(0)) found.push_back(search.figure);
  }
  return found;
}

void TConstructInfos::SearchConfiguration(const QString& title, const std::vector<std::vector<int>>& patterns,
                                          int chainLength) {
  QStringList rows;
  for (const std::vector<int>& pattern : patterns)
    for (const std::vector<int>& figure : FindConfigurations(*Chart, pattern, chainLength)) {
      QString cells = QStringLiteral("<td width=\"36\" height=\"22\"><p>") + AspectGlyphHtml(pattern[0]) +
                      QStringLiteral("</p></td>");
      for (int p : figure) cells += Format(QStringLiteral("<td width=\"30\" height=\"22\">%s</td>"), CachedPointGlyphHtml(p));
      if (Builder.GetText().contains(QStringLiteral("    ") + cells)) continue;
      bool repeated = false;
      for (const QString& r : rows) repeated = repeated || r.contains(cells);
      if (repeated) continue;
      rows << QStringLiteral("<tr>\r\n     ") + cells + QStringLiteral("\r\n</tr>");
    }
  if (rows.isEmpty()) return;
  Builder.AddLine(HtmlH3(title) + QStringLiteral("\r\n<table width=\"126\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
  for (const QString& r : rows) Builder.AddLine(r);
  Builder.AddLine(QStringLiteral("</table>"));
}

bool TConstructInfos::BuildPlanetaryConfigurationsPage() {
  if (!Chart) return false;
  TAstroEvent& chart = *Chart;
  TStringsBuilder& b = Builder;
  b.AddLine(HtmlPageHeader(GetResTextNum(2057), QString(), true, QString()));
  b.AddLine(HtmlH3(GetResTextNum(2449)));
  std::array<double, 10> lon{};
  for (int p = 0; p < 10; ++p) lon[size_t(p)] = chart.GetLongitude(p);
  double M = 0;
  const QString shape = ChartShapeTextKey(lon, &M);
  b.AddLine(HtmlParagraph(FormatResTextNum(2450, DegreeMinuteText(M))));
  b.AddLine(HtmlParagraph(GetResText(shape)));

  std::array<int, 13> signs{}, houses{};
  for (int p = 0; p < 10; ++p) {
    ++signs[size_t(SignOfLongitude(lon[size_t(p)]))];
    const int h = HouseOfPointByCusps(chart, true, p);
    if (h >= 1 && h <= 12) ++houses[size_t(h)];
  }
  int fullSign = 1, fullHouse = 1;
  for (int s = 1; s <= 12; ++s) {
    if (signs[size_t(s)] >= 5) b.AddLine(FormatResTextNum(2458, SignGlyphHtml(s)) + QStringLiteral("<br />"));
    if (signs[size_t(s)] > signs[size_t(fullSign)]) fullSign = s;
  }
  if (signs[size_t(fullSign)] > 1)
    b.AddLine(HtmlParagraph(FormatResTextNum(2459, SignTextByNum(fullSign), SignGlyphHtml(fullSign), signs[size_t(fullSign)])));
  for (int h = 1; h <= 12; ++h) {
    if (houses[size_t(h)] >= 5)
      b.AddLine(TextSpanOpenTag() + FormatResTextNum(2458, HouseName(h)) + QStringLiteral("</span><br />"));
    if (houses[size_t(h)] > houses[size_t(fullHouse)]) fullHouse = h;
  }
  if (houses[size_t(fullHouse)] > 1)
    b.AddLine(HtmlParagraph(FormatResTextNum(2460, HouseName(fullHouse), houses[size_t(fullHouse)])));

  for (const TConfigurationFigure& f : ConfigurationFigures())
    SearchConfiguration(GetResTextNum(f.Title), f.Patterns, f.ChainLength);
  return FinishPage();
}

const std::vector<TConfigurationFigure>& ConfigurationFigures() {
  // Each pattern closes the circle: its directed angles add up to whole turns (360 degrees,
  // or 720 for a figure read the other way round). The yod (2470) is the quincunx pair joined
  // by a sextile. The quintile kite (2475) is the quintile triangle (2468: 144, 72, 144) with
  // the point opposite its apex, which halves the quintile side into two deciles (36 degrees),
  // as the kite (2473) halves the trine side of a grand trine into two sextiles: 144 + 36 +
  // 36 + 144. Read as two biquintiles and two quintiles (144 + 72 + 72 + 144 = 432) it could
  // never close.
  static const std::vector<TConfigurationFigure> figures = {
      {2461, {{5, 5, 5}}, 2},
      {2462, {{3, 3, 3, 3}}, 3},
      {2463, {{3, 3, 2}}, 2},
      {2464, {{5, 7, 2}, {6, 8, 2}}, 2},
      {2465, {{19, 23, 2}, {20, 24, 2}}, 2},
      {2466, {{13, 11, 2}, {14, 12, 2}}, 2},
      {2467, {{9, 31, 2}, {10, 32, 2}}, 2},
      {2468, {{19, 17, 19}}, 2},
      {2469, {{13, 3, 13}}, 2},
      {2470, {{9, 7, 9}, {10, 8, 10}}, 2},
      {2471, {{5, 7, 5, 7}}, 3},
      {2472, {{13, 11, 13, 11}}, 3},
      {2473, {{5, 7, 7, 5}}, 3},
      {2475, {{19, 23, 23, 19}}, 3},
      {2476, {{9, 31, 31, 9}}, 3},
  };
  return figures;
}
