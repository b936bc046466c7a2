/*
 * Works out the Ashtakavarga counts of a chart, reduces them in two stages, draws them as small
 * square or round pictures and puts those pictures into an HTML page. The page builder reads the
 * shared selection, has the pictures written as PNG files, and replaces the template's markers by
 * their file addresses. For a single point the counts go first through the triplicity reduction
 * and its result through the pair reduction, so the second stage must never run on the raw counts.
 * The sum chart is drawn unreduced. All sign arrays are indexed from 0 while signs are numbered
 * from 1.
 */
#include "texts/AshtakavargaCharts.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/IndianChart.h"
#include "chart/IndianTables.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Names.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

// Handed out by reference: assigning to the result changes which page the next build shows. It
// starts on the sarva chart.
int& AshtakavargaPageSelection() {
  static int selection = -1;
  return selection;
}

// A selection absent from the order, such as 7 when the node is not counted, is taken as position
// 0, the sarva chart. With only the Ascendant counted, a step of 1 from 6 goes straight to 8.
int StepAshtakavargaSelection(int selection, int step) {
  std::vector<int> order{-1, 0, 1, 2, 3, 4, 5, 6};
  if (Vars.UseRahuInAshta) order.push_back(7);
  if (Vars.UseAscInAshta) order.push_back(8);
  auto it = std::find(order.begin(), order.end(), selection);
  const int at = it == order.end() ? 0 : int(it - order.begin());
  const int n = int(order.size());
  // The remainder of a negative number is negative in C++, hence the added n. With both extras
  // counted n is 9, and stepping back from position 0 gives (-1 + 9) % 9 = 8, the last entry.
  return order[size_t(((at + step) % n + n) % n)];
}

// Writes only the three entries of its own signs, so the caller needs one call per element to fill
// the array. Counts of 5, 3 and 4 become 2, 0 and 1, while 0, 3 and 4 stay as they are.
void TrikonaReduction(const TSignValues& counts, TSignValues& values, int signA, int signB, int signC) {
  const size_t a = size_t(signA - 1), b = size_t(signB - 1), c = size_t(signC - 1);
  const int x = counts[a], y = counts[b], z = counts[c];
  // Tested before the zero case; three equal non-zero counts, say 4, 4, 4, are cleared here.
  if (x == y && y == z) {
    values[a] = values[b] = values[c] = 0;
  } else if (x == 0 || y == 0 || z == 0) {
    values[a] = x, values[b] = y, values[c] = z;
  } else {
    const int low = std::min({x, y, z});
    values[a] = x - low, values[b] = y - low, values[c] = z - low;
  }
}

// Reads only the reduced counts and writes only the signs of its own pair, so the six types can
// run in any order. A type outside 1 to 6 leaves the values untouched.
void EkadhipatyaReduction(const TSignValues& reduced, const std::array<int, 12>& occupants, TSignValues& values,
                          int pairType) {
  static constexpr int kPairs[5][2] = {{1, 8}, {2, 7}, {3, 6}, {9, 12}, {10, 11}};
  if (pairType == 6) {
    values[3] = reduced[3];
    values[4] = reduced[4];
    return;
  }
  if (pairType < 1 || pairType > 5) return;
  const size_t b = size_t(kPairs[pairType - 1][0] - 1), c = size_t(kPairs[pairType - 1][1] - 1);
  const int rb = reduced[b], rc = reduced[c];
  const bool ob = occupants[b] > 0, oc = occupants[c] > 0;
  int vb = rb, vc = rc;
  if ((ob && oc) || rb == 0 || rc == 0) {
    // Both signs occupied, or one of them already empty: no reduction.
  } else if (!ob && !oc) {
    // Both empty: equal counts are removed, else the larger comes down to the smaller.
    if (rb == rc)
      vb = vc = 0;
    else
      vb = vc = std::min(rb, rc);
  } else {
    // One occupied: the empty sign loses its points when it holds as many or fewer,
    // else it comes down to the occupied sign's count.
    const int occupied = ob ? rb : rc;
    // A reference to whichever result belongs to the empty sign, so the occupied sign keeps its
    // count. With 3 in the occupied sign, an empty sign holding 5 comes down to 3, and one holding
    // 2 falls to 0.
    int& empty = ob ? vc : vb;
    empty = empty <= occupied ? 0 : occupied;
  }
  values[b] = vb;
  values[c] = vc;
}

std::pair<TSignValues, TSignValues> ReduceAshtakavarga(const TSignValues& counts, const std::array<int, 12>& occupants) {
  TSignValues trikona{};
  // Signs of one element lie four apart: 1, 5, 9, then 2, 6, 10, and so on. All four must be done
  // before the pairs, which join signs of different elements.
  for (int s = 1; s <= 4; ++s) TrikonaReduction(counts, trikona, s, s + 4, s + 8);
  TSignValues pairs{};
  // The five pairs and the Cancer and Leo type cover each of the twelve signs exactly once, so no
  // entry is left at its initial 0 by omission.
  for (int type = 1; type <= 6; ++type) EkadhipatyaReduction(trikona, occupants, pairs, type);
  return {trikona, pairs};
}

namespace {

const QColor kLineColour(0x22, 0x9A, 0xFF);

// The zodiac characters are consecutive in Unicode, from U+2648 for sign 1 to U+2653 for sign 12.
// The variation selector U+FE0E asks for the plain text form instead of an emoji.
QString SignSymbol(int sign) { return QString(QChar(char16_t(0x2647 + sign))) + QChar(0xFE0E); }

void DrawCentred(QPainter& p, const QPointF& at, const QString& text) {
  const QRectF box(at.x() - 40, at.y() - 20, 80, 40);
  p.drawText(box, Qt::AlignCenter, text);
}

}  // namespace

QImage DrawAshtakavargaChart(int style, int ascSign, const TSignValues& values, double scale, int unit,
                             bool signGlyphs) {
  // The 3 extra pixels leave room for the outline around the drawing, which starts at (1, 1). With
  // scale 1 and unit 40 the image is 163 pixels wide and the drawing 160.
  const int side = int(std::lround(scale * 4 * unit)) + 3;
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kLineColour, 1));
  QFont font = p.font();
  // The text follows the image size but never drops under 7 pixels: a round chart 83 pixels wide
  // would otherwise get 6.
  font.setPixelSize(std::max(7, int(side / (style == 6 || style == 7 ? 11.0 : 12.0))));
  p.setFont(font);
  const double w = side - 3;
  const QPointF o(1, 1);
  const auto value = [&](int sign) { return QString::number(values[size_t((sign - 1 + 12) % 12)]); };
  // Counts houses as whole signs from the Ascendant's sign, which is house 1. With sign 10 rising,
  // house 5 is (9 + 4) % 12 + 1 = 2.
  const auto signAt = [&](int house) { return (ascSign - 1 + house - 1) % 12 + 1; };
  if (style == 6) {
    // The North-Indian square: the houses run counter-clockwise from the top diamond.
    p.drawRect(QRectF(o, QSizeF(w, w)));
    p.drawLine(o, o + QPointF(w, w));
    p.drawLine(o + QPointF(w, 0), o + QPointF(0, w));
    // The midpoints of the sides form a diamond which, with the two diagonals, cuts the square
    // into four inner fields and eight triangles, one for each house.
    const QPointF mid[4] = {o + QPointF(w / 2, 0), o + QPointF(w, w / 2), o + QPointF(w / 2, w), o + QPointF(0, w / 2)};
    p.drawPolygon(mid, 4);
    static constexpr double kCentres[12][2] = {{0.5, 0.27}, {0.25, 0.1}, {0.1, 0.25}, {0.27, 0.5},
                                               {0.1, 0.75}, {0.25, 0.9}, {0.5, 0.73}, {0.75, 0.9},
                                               {0.9, 0.75}, {0.73, 0.5}, {0.9, 0.25}, {0.75, 0.1}};
    p.setPen(Qt::black);
    for (int h = 1; h <= 12; ++h) {
      const int sign = signAt(h);
      const QPointF at = o + QPointF(kCentres[h - 1][0] * w, kCentres[h - 1][1] * w);
      DrawCentred(p, at, unit >= 31 && signGlyphs ? value(sign) + u' ' + SignSymbol(sign) : value(sign));
    }
  } else if (style == 7) {
    // The South-Indian square: the signs stay in their cells, Pisces in the top-left corner.
    static constexpr int kCells[12][2] = {{1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3},
                                          {2, 3}, {1, 3}, {0, 3}, {0, 2}, {0, 1}, {0, 0}};
    // Cells are given as column and row in a four by four grid whose middle stays free. The
    // Ascendant's sign plays no part in this layout.
    const double c = w / 4;
    for (int sign = 1; sign <= 12; ++sign) {
      const QRectF cell(o + QPointF(kCells[sign - 1][0] * c, kCells[sign - 1][1] * c), QSizeF(c, c));
      p.setPen(kLineColour);
      p.drawRect(cell);
      p.setPen(Qt::black);
      const bool glyph = unit > 40 && signGlyphs;
      DrawCentred(p, cell.center(), glyph ? value(sign) + u'\n' + SignSymbol(sign) : value(sign));
    }
  } else {
    // The round chart: the Ascendant's sign on the left, the signs counter-clockwise.
    const QPointF centre = o + QPointF(w / 2, w / 2);
    const double outer = w / 2, inner = w / 12;
    p.drawEllipse(centre, outer, outer);
    p.drawEllipse(centre, inner, inner);
    p.setPen(kLineColour);
    for (int k = 0; k < 12; ++k) {
      // Angles start at the left and grow by 30 degrees. The sine is negated because y runs
      // downwards in the image; without that the signs would run clockwise.
      const double a = M_PI + k * M_PI / 6;
      p.drawLine(centre + QPointF(inner * std::cos(a), -inner * std::sin(a)),
                 centre + QPointF(outer * std::cos(a), -outer * std::sin(a)));
    }
    p.setPen(Qt::black);
    for (int h = 1; h <= 12; ++h) {
      const int sign = signAt(h);
      // Half a sector, fifteen degrees, inside the sector's start.
      const double a = M_PI + (h - 1) * M_PI / 6 + M_PI / 12;
      const double r = outer * 0.62;
      DrawCentred(p, centre + QPointF(r * std::cos(a), -r * std::sin(a)),
                  unit > 30 && signGlyphs ? value(sign) + u'\n' + SignSymbol(sign) : value(sign));
    }
  }
  return image;
}

bool AshtakavargaChartImage(TAstroEvent& chart, int left, int top, QString& path, double scale,
                            const TSignValues& values, const QString& name, int unitW, int unitH) {
  (void)left;
  (void)top;
  (void)unitW;
  static int counter = 0;
  // The South-Indian layout shows sign glyphs only when the option asks for them. The other
  // layouts always request them, but the drawing still drops them when the unit is too small, as
  // with 20.
  const QImage image =
      DrawAshtakavargaChart(Vars.ChartType, chart.GetSign(16), values, scale, unitH, Vars.ChartType != 7 || Vars.OptionChartDrawSigns);
  path = LangResPath3(QStringLiteral("__TempFile___print%1_Ashta_%2.png").arg(++counter).arg(name));
  return image.save(path, "PNG");
}

void AshtakavargaChartImages(TAstroEvent& chart, int point, bool sarva, double scale, QStringList& paths) {
  // Stays in force to the end of the function, so it also covers the sign lookups and the drawing,
  // whereas the variant scope below ends with the computation.
  const TSiderealSwitch sidereal(true);
  {
    const TVariantScope variant(chart, 0);
    ComputeAshtakavarga(chart);
  }
  static int imageCounter = 0;
  QString path;
  if (sarva) {
    TSignValues values{};
    for (int s = 0; s < 12; ++s) values[size_t(s)] = SarvashtakavargaTotal(chart.Chart, s + 1);
    if (AshtakavargaChartImage(chart, 0, 0, path, scale, values,
                               QStringLiteral("Sarvashtakavarga_%1").arg(++imageCounter), 54, 54))
      paths << path;
    return;
  }
  const TPointSet members = AshtakavargaContributors();
  if (!PointInSet(members, point)) return;
  TSignValues counts{};
  for (int s = 0; s < 12; ++s) counts[size_t(s)] = chart.Chart.Ashtakavarga[size_t(CompactPointIndex(point))][size_t(s)];
  std::array<int, 12> occupants{};
  // Only contributors count as occupants. The range test on the sign keeps the array index valid.
  for (int q = 0; q <= 16; ++q) {
    if (!PointInSet(members, q)) continue;
    const int sign = chart.GetSign(q);
    if (sign >= 1 && sign <= 12) ++occupants[size_t(sign - 1)];
  }
  const auto [trikona, pairs] = ReduceAshtakavarga(counts, occupants);
  // The pictures are added as counts, triplicities, pairs, the order in which the page builder
  // takes them by index.
  if (AshtakavargaChartImage(chart, 0, 0, path, scale, counts, QStringLiteral("Ashtaka_%1_").arg(point), 40, 40))
    paths << path;
  if (AshtakavargaChartImage(chart, 0, 0, path, scale, trikona, QStringLiteral("Triplicites_%1_").arg(point), 20, 20))
    paths << path;
  if (AshtakavargaChartImage(chart, 0, 0, path, scale, pairs, QStringLiteral("Paires_%1_").arg(point), 20, 20))
    paths << path;
}

bool TConstructInfos::BuildBhinnaSarvaAshtakavargaPage() {
  if (!Chart) return false;
  const int selection = AshtakavargaPageSelection();
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Pictures are sized for a screen 870 pixels high, which is also the fallback without a screen
  // and then gives scale 1 for the sarva chart.
  const double height = screen ? screen->geometry().height() : 870.0;
  QStringList images;
  QString page;
  const auto url = [](const QString& path) { return PathToFileUrl(path); };
  if (selection < 0) {
    AshtakavargaChartImages(*Chart, -1, true, height / 870.0, images);
    page = ReadPageTemplate(LangResPath(QStringLiteral("BaseSarvAshta.Htm")));
    page.replace(QStringLiteral("<!--Sarv-->"), images.value(0).isEmpty() ? QString() : url(images.value(0)));
  } else {
    // Selections 7 and 8 stand for points 10 and 16; the planets go through the Indian display
    // order.
    const int point = selection == 7 ? 10 : selection == 8 ? 16 : IndianOrderPoint(selection);
    AshtakavargaChartImages(*Chart, point, false, height * 1.2 / 870.0, images);
    page = ReadPageTemplate(LangResPath(QStringLiteral("BaseBimmAshta.htm")));
    const char* marks[3] = {"<!--imgash-->", "<!--imgtrip-->", "<!--imgpaires-->"};
    for (int i = 0; i < 3; ++i)
      page.replace(QLatin1String(marks[i]), images.value(i).isEmpty() ? QString() : url(images.value(i)));
    page.replace(QStringLiteral("<!--strplane-->"), PlanetName(point));
    page.replace(QStringLiteral("<!--aplane-->"), CachedPointGlyphHtml(point));
  }
  page.replace(QStringLiteral("<!--bt1-->"), url(LangResPath(QStringLiteral("images/fll_n.png"))));
  page.replace(QStringLiteral("<!--bt2-->"), url(LangResPath(QStringLiteral("images/flr_n.png"))));
  page.replace(QStringLiteral("<!--fnd-->"), url(LangResPath(QStringLiteral("Fond.jpg"))));
  Builder.Clear();
  Builder.Add(page);
  return FinishPage();
}
