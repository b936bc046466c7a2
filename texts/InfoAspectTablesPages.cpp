// Two tables of the chart's aspects seen from another angle: the valorised planets
// (kind 33: each point's strongest close aspect to a key point of the chart) and the
// distances (kind 61: every aspect with the arc between its points, its orb, strength
// and motion, the smallest arc first).
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/IndianChart.h"
#include "chart/KeyAspects.h"
#include "chart/OrbSets.h"
#include "foundation/AppSettings.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

#include <cmath>

namespace {

// Puts a u element inside the classed span, whereas UnderlineSpan relies on the class alone.
QString Underlined(bool on, const QString& html) {
  return on ? QStringLiteral("<span class=\"underline\"><u>") + html + QStringLiteral("</u></span>") : html;
}

// A glyph of the second chart in a table of two charts.
QString UnderlineSpan(bool on, const QString& html) {
  return on ? QStringLiteral("<span class=\"underline\">") + html + QStringLiteral("</span>") : html;
}

// Shell sort with gaps from (count - 1) / 2 down, passes until no exchange.
template <typename OutOfOrder>
void AspectShellSort(std::vector<TAsp>& list, int count, OutOfOrder outOfOrder) {
  // Ten entries give gaps of 4, 2 and 1. The test passed in must be strict: one that answers true
  // for two equal entries would exchange them forever in the inner loop.
  for (int gap = (count - 1) / 2; gap > 0; gap /= 2) {
    bool exchanged;
    do {
      exchanged = false;
      // The bound keeps i + gap at count - 1 at most, so count must not exceed the size of the
      // list.
      for (int i = 0; i <= count - gap - 1; ++i)
        if (outOfOrder(list[size_t(i)], list[size_t(i + gap)])) {
          std::swap(list[size_t(i)], list[size_t(i + gap)]);
          exchanged = true;
        }
    } while (exchanged);
  }
}

// The pattern must hold exactly three integer fields, filled in the order degrees, minutes,
// seconds.
QString ArcText(const char* pattern, double x) {
  const TAngleParts a = SplitAngle(x, TShownTo::Second);
  return Format(QString::fromLatin1(pattern), a.Degrees, a.Minutes, a.Seconds);
}

}  // namespace

// Gives the shorter arc between the two points, from 0 to 180, whichever comes first. From 350 to
// 20 the difference is -330, which becomes 30; from 10 to 200 it is 190, folded to 170. A single
// correction of 360 is made, so both longitudes must lie between 0 and 360.
double AspectDistance(const TAsp& a) {
  double d = a.Longitude2 - a.Longitude1;
  if (d < 0) d += 360;
  // Our aspect records keep no direction flag: the arc is always read folded, at most 180°.
  if (d > 180) d = 360 - d;
  return d;
}

// Two entries are exchanged when the earlier one has the larger arc, so the list rises from the
// closest pair to the widest.
void SortAspectsByDistance(std::vector<TAsp>& list, int count) {
  AspectShellSort(list, count, [](const TAsp& a, const TAsp& b) { return AspectDistance(a) > AspectDistance(b); });
}

// The comparison runs the other way from the distance sort: the entry with the larger orb moves to
// the front.
void SortAspectsByOrb(std::vector<TAsp>& list, int count) {
  AspectShellSort(list, count, [](const TAsp& a, const TAsp& b) { return a.Orb < b.Orb; });
}

// Builds the row as one string because BuildDistancesPage compares whole rows to drop duplicates.
// PairKind 1 marks the first point and 2 the second; any other value leaves both glyphs unmarked.
QString DistanceRowHtml(const TAsp& a) {
  const QString cell = QStringLiteral("        <td align=\"left\" valign=\"middle\">");
  const QString arcCell =
      QStringLiteral("        <td align=\"left\" valign=\"middle\" style=\"padding-right: 1mm; padding-left: 1mm\"><p>");
  QString row = QStringLiteral("    <tr>\r\n");
  row += cell + UnderlineSpan(a.PairKind == 1, CachedPointGlyphHtml(a.Point1)) + QStringLiteral("</td>\r\n");
  row += cell + AspectGlyphHtml(a.AspectType) + QStringLiteral("</td>\r\n");
  row += cell + UnderlineSpan(a.PairKind == 2, CachedPointGlyphHtml(a.Point2)) + QStringLiteral("</td>\r\n");
  // The arc can reach 180, so its degrees are written with three digits, as in 007, while the orb
  // gets two.
  row += arcCell + ArcText("%.3d&deg;&nbsp;%.2d&#8217;&nbsp;%.2d&#8221;", AspectDistance(a)) + QStringLiteral("</p></td>\r\n");
  row += arcCell + ArcText("%.2d&deg;&nbsp;%.2d&#8217;&nbsp;%.2d&#8221;", a.Orb) + QStringLiteral("</p></td>\r\n");
  // The strength is rounded to a whole number with at least two digits: 7.4 is written 07. The
  // percent sign is added outside the pattern, where Format cannot read it as a field.
  row += QStringLiteral("        <td align=\"left\" valign=\"middle\" style=\"padding-left: 1mm\"><p>") +
         Format(QStringLiteral("%.2d"), int(std::lround(a.Strength))) + QStringLiteral("%</p></td>\r\n");
  row += QStringLiteral("        <td align=\"left\" valign=\"middle\" style=\"padding-left: 1mm\">") +
         (a.Applying ? QStringLiteral("A") : QStringLiteral("S")) + QStringLiteral("</td>\r\n");
  row += QStringLiteral("   </tr>");
  return row;
}

bool TConstructInfos::BuildValorisedPlanetsPage(bool recompute, const QString& extraText) {
  if (!Chart) return false;
  TAstroEvent& chart = *Chart;
  // Without recompute the page shows the PointValuations already in the chart, so the caller must
  // know that they are current.
  if (recompute) CollectKeyAspects(chart);
  TStringsBuilder& b = Builder;
  b.AddLine(HtmlPageHeader(GetResTextNum(2184), QString(), true, QString()));
  if (!extraText.isEmpty()) b.AddLine(extraText);
  b.AddLine(HtmlH3(GetResTextNum(2184)));
  b.AddLine(QStringLiteral("<br style=\"font:2pt\">"));
  b.AddLine(HtmlTableOpenTag(QStringLiteral("254"), QStringLiteral("\"0\""), QString()));
  for (int j = 0; j <= 29; ++j) {
    // The loop counts display positions, and IndianOrderPoint turns each into a point number. The
    // range test on the next line must precede the read of PointValuations, which is indexed by
    // that number.
    const int a = IndianOrderPoint(j);
    if (a < 0 || a >= PointCount || !IsPointActive(a)) continue;
    const TPointValuation& v = chart.Chart.PointValuations[size_t(a)];
    // A mark of 0 gives the point no row.
    if (v.Mark == 0) continue;
    b.AddLine(QStringLiteral("<tr>"));
    // The row names the other point first and the valorised one after the text. Each glyph has its
    // own flag for the second chart, so either, both or neither may be underlined.
    b.AddLine(QStringLiteral("    <td width=\"32\">") + Underlined(v.OtherFromSecond, CachedPointGlyphHtml(v.OtherPoint)) +
              QStringLiteral("</td>"));
    b.AddLine(QStringLiteral("    <td width=\"79\">") + GetResTextNum(2185) + QStringLiteral("</td>"));
    b.AddLine(QStringLiteral("    <td width=\"32\">") + Underlined(v.ThisFromSecond, CachedPointGlyphHtml(a)) + QStringLiteral("</td>"));
    b.AddLine(QStringLiteral("    <td width=\"32\">") + AspectGlyphHtml(v.AspectType) + QStringLiteral("</td>"));
    b.AddLine(QStringLiteral("    <td width=\"79\">") + Format(QStringLiteral(" %.2d"), v.Strength) + QStringLiteral("%</td>"));
    b.AddLine(QStringLiteral("</tr>"));
  }
  b.AddLine(QStringLiteral("</table>"));
  return FinishPage();
}

bool TConstructInfos::BuildDistancesPage() {
  if (!Chart || FileName.isEmpty()) return false;
  TAstroEvent& chart = *Chart;
  TStringsBuilder& b = Builder;
  b.Clear();
  b.AddLine(HtmlPageHeader(GetResTextNum(2057), QString(), true, QString()));
  b.AddLine(HtmlH3(GetResText(QStringLiteral("TTabDist"))));
  // The list is a local object, so sorting it leaves the order of the chart's own aspect list
  // alone.
  std::vector<TAsp> list = chart.FreshAspects();
  const int count = int(list.size());
  SortAspectsByDistance(list, count);
  const QString headCell = QStringLiteral("    <td width=\"26%\" height=\"25\" align=\"left\"><p class=\"classicwhite\">&nbsp;");
  b.AddLine(QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"padding:2px\">"));
  b.AddLine(QStringLiteral("<thead>"));
  b.AddLine(QStringLiteral("  <tr bgcolor=\"#80A8EA\" height=\"25\">"));
  // The first heading spans three columns because each row opens with point, aspect and point.
  // With arc, orb, strength and motion that makes the seven cells of DistanceRowHtml.
  b.AddLine(QStringLiteral("    <td width=\"26%\" height=\"25\" colspan=\"3\" align=\"Left\"><p class=\"classicwhite\">&nbsp;") +
            GetResTextNum(30001) + QStringLiteral("&nbsp;</p></td>"));
  b.AddLine(headCell + GetResTextNum(2545) + QStringLiteral("&nbsp;</p></td>"));
  b.AddLine(headCell + GetResText(QStringLiteral("Orbes_")) + QStringLiteral("&nbsp;</p></td>"));
  b.AddLine(QStringLiteral("    <td width=\"22%\"  align=\"left\"  height=\"25\" ><p class=\"classicwhite\">&nbsp;%&nbsp;</p></td>"));
  b.AddLine(QStringLiteral("    <td width=\"22%\"  align=\"left\"  height=\"25\" ><p class=\"classicwhite\">&nbsp;T&nbsp;</p></td>"));
  b.AddLine(QStringLiteral("  </tr>"));
  b.AddLine(QStringLiteral("</thead>"));
  b.AddLine(QStringLiteral("<tbody>"));
  for (int i = 0; i < count; ++i) {
    const QString row = DistanceRowHtml(list[size_t(i)]);
    // A row is skipped when the same HTML already stands in the page. Duplicates are thus judged
    // by what is displayed: two aspects whose values differ by less than the shown second or
    // percent merge into one row.
    if (!b.GetText().contains(row)) b.AddLine(row);
  }
  b.AddLine(QStringLiteral("</tbody>"));
  b.AddLine(QStringLiteral("</table>"));
  return FinishPage();
}

namespace {

// A found aspect as its match key: the first point, the type and the second point as
// one character each (their number + 1), then the strength in percent.
struct TRepeatKey {
  // These are the plain point and aspect numbers as the search uses them, and they go unchanged to
  // the glyph functions.
  int First, Type, Second;
  // Kept as finished text, because it is displayed and takes no part in the matching.
  QString Strength;
};

// Pass 0 searches with the orbs of kind 107 in mode 3, any other pass with the orbs of the chart's
// own kind in mode 0. The object returned by Orbes is changed and not restored: it keeps this
// chart and the selected kind.
std::vector<TRepeatKey> PairAspectsOfPass(TAstroEvent& chart, const TPointTable& table, int pass) {
  TOrbes& orbs = Orbes();
  orbs.Event = &chart;
  orbs.SelectForKind(pass == 0 ? 107 : chart.GetChartKind(), true);
  // The cast reads the table as consecutive rows of eight doubles, so a change to the layout of
  // TPointTable must be matched here.
  const auto* raw = reinterpret_cast<const double(*)[8]>(table.data());
  const int mode = pass == 0 ? 3 : 0;
  std::vector<TRepeatKey> keys;
  for (int j = 0; j <= 29; ++j)
    for (int e = j + 1; e <= 29; ++e) {
      if (!IsPointActive(j) || !IsPointActive(e) || !orbs.IsPairAllowed(mode, j, e)) continue;
      int first = j, second = e;
      orbs.FindPairAspects(j, e, raw, mode);
      // When the pair yields nothing in rising order it is tried again the other way round, and
      // first and second are exchanged so that the key records the order that matched.
      if (orbs.FoundCount == 0) {
        first = e;
        second = j;
        orbs.FindPairAspects(e, j, raw, mode);
      }
      // Found belongs to the shared orb object and is used again for the next pair, so its entries
      // are copied into keys at once. If both tries found nothing, the loop does not run.
      for (int i = 0; i < orbs.FoundCount; ++i) {
        const TFoundAspect& f = orbs.Found[size_t(i)];
        // Two digits at least, then padded on the left to three characters, so that 7 becomes "
        // 07%" and 100 becomes "100%".
        QString strength = Format(QStringLiteral("%.2d"), int(std::lround(f.Strength)));
        while (strength.size() < 3) strength.prepend(u' ');
        keys.push_back({first, f.Type, second, strength + QStringLiteral("%")});
      }
    }
  return keys;
}

}  // namespace

bool TConstructInfos::BuildRepeatedAspectsPage(const QString& extraHtml) {
  if (!Chart) return false;
  TAstroEvent& chart = *Chart;
  TStringsBuilder& b = Builder;
  b.AddLine(HtmlPageHeader(GetResTextNum(2057), QString(), true, QString()));
  if (!extraHtml.isEmpty()) b.AddLine(extraHtml);
  b.AddLine(HtmlH3(GetResTextNum(2540)));
  if (chart.Chart.VariantType != 0) b.AddLine(HtmlH4(QStringLiteral("<b>") + ChartTypeLabel() + QStringLiteral("</b>")));
  TPointTable table;
  // Both passes read this one table, so their results differ through the orbs and the mode, not
  // through the positions.
  chart.BuildPointTable(table);
  b.AddLine(QStringLiteral("<br />") + HtmlTableOpenTag(QStringLiteral("100%"), QStringLiteral("\"0\""), QString()));
  b.AddLine(QStringLiteral("  <tr bgcolor=\"") + AppSettings().HtmlCells + QStringLiteral("\">"));
  b.AddLine(QStringLiteral("    <td colspan=\"4\">"));
  b.AddLine(QStringLiteral("      ") + GetResTextNumPara(2542));
  b.AddLine(QStringLiteral("    </td>"));
  b.AddLine(QStringLiteral("    <td>&nbsp;</td>"));
  b.AddLine(QStringLiteral("    <td colspan=\"4\">"));
  // On a chart of kind 107 both halves carry the same caption, since the two passes then select
  // the orbs of the same kind.
  b.AddLine(QStringLiteral("      ") + GetResTextNumPara(chart.GetChartKind() == 107 ? 2542 : 3541));
  b.AddLine(QStringLiteral("    </td>"));
  b.AddLine(QStringLiteral("  </tr>"));
  // The passes must run one after the other, as they share the orb object. Their results are kept
  // in two separate lists.
  const std::vector<TRepeatKey> natal = PairAspectsOfPass(chart, table, 0);
  const std::vector<TRepeatKey> derived = PairAspectsOfPass(chart, table, 1);
  // Four cells for each side, plus the blank one between them, fill the nine columns set up by the
  // caption row.
  const auto cells = [](const TRepeatKey& k) {
    return Format(QStringLiteral("<td>%s</td> <td>%s</td> <td>%s</td> <td>%s</td>"), CachedPointGlyphHtml(k.First),
                  AspectGlyphHtml(k.Type), CachedPointGlyphHtml(k.Second),
                  TextSpanOpenTag() + k.Strength + QStringLiteral("</span>"));
  };
  bool any = false;
  // A pair matches in either order, so 3 with 5 meets 5 with 3, and the aspect type is not
  // compared. Each combination gets its own row: two aspects of a pair in the first list and one
  // in the second give two rows.
  for (const TRepeatKey& k : natal)
    for (const TRepeatKey& m : derived)
      if ((k.First == m.First && k.Second == m.Second) || (k.First == m.Second && k.Second == m.First)) {
        b.AddLine(QStringLiteral("<tr> ") + cells(k) + QStringLiteral(" <td>&nbsp;</td> ") + cells(m) + QStringLiteral("</tr>"));
        any = true;
      }
  b.AddLine(QStringLiteral("</table>"));
  // An empty table is explained by a sentence of its own; the closing text 2544 follows in both
  // cases.
  if (!any) b.AddLine(GetResTextNumPara(2543));
  b.AddLine(QStringLiteral("<p>&nbsp;</p>"));
  b.AddLine(GetResTextNumPara(2544));
  return FinishPage();
}
