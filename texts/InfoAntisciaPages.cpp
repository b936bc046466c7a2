// The antiscia page (kind 71) and the house and sign occupation pages: each active
// point's mirror across the solstitial axis and its opposite, and how many points
// stand in each house or sign, the most occupied first.
#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

#include <cmath>

// Reflects the longitude about the 90°/270° axis: 10 gives 170, and 90 stays 90.
double AntiscionOf(double longitude) {
  // fmod keeps the sign of its first operand, so a longitude above 180 comes out negative: 200
  // gives -20, which the next line turns into 340.
  const double a = std::fmod(180.0 - longitude, 360.0);
  return a < 0 ? a + 360.0 : a;
}

// The antiscion is never negative, so one fmod is enough to bring the sum back below 360: for 200
// the antiscion is 340, and 340 + 180 = 520 becomes 160.
double ContraAntiscionOf(double longitude) { return std::fmod(AntiscionOf(longitude) + 180.0, 360.0); }

// Sorts slots 1 to 12 by falling count with gaps of 6, 3 and 1; slot 0 is never touched. Entries
// with equal counts may change their order: with counts of 1 in house 1, 1 in house 2 and 2 in
// house 7, the result begins 7, 2, 1.
void SortOccupationEntries(std::array<TOccupationEntry, 13>& entries) {
  int gap = 12;
  while (gap > 1) {
    // The gap is halved before the pass, so the loop condition gap > 1 still lets the final pass
    // with gap 1 run.
    gap /= 2;
    bool swapped;
    do {
      // Passes repeat at the same gap until one makes no exchange. The comparison has to stay
      // strict: if equal counts were exchanged, this would never end.
      swapped = false;
      for (int i = 1; i <= 12 - gap; ++i)
        if (entries[size_t(i)].Count < entries[size_t(i + gap)].Count) {
          std::swap(entries[size_t(i)], entries[size_t(i + gap)]);
          swapped = true;
        }
    } while (swapped);
  }
}

// While counting, slot h belongs to house or sign h. After the sort the slot is only a rank, and
// Number tells which house or sign it holds.
std::array<TOccupationEntry, 13> OccupationEntries(TAstroEvent& chart, bool houses) {
  std::array<TOccupationEntry, 13> entries{};
  // Counts active points from 0 to 22, a shorter range than the 0 to 29 listed on the antiscia
  // page.
  for (int p = 0; p <= 22; ++p) {
    if (!IsPointActive(p)) continue;
    const int h = houses ? HouseOfPoint(chart, p) : SignOfLongitude(chart.GetLongitude(p));
    // A house or sign outside 1 to 12 is dropped, which keeps the index inside the array and slot
    // 0 at zero.
    if (h < 1 || h > 12) continue;
    entries[size_t(h)].Number = h;
    ++entries[size_t(h)].Count;
  }
  // Houses or signs without a point still get their number, so that they appear in the table with
  // a count of 0. This must come before the sort, while the slot index still equals the number.
  for (int i = 1; i <= 12; ++i)
    if (entries[size_t(i)].Number == 0) entries[size_t(i)].Number = i;
  SortOccupationEntries(entries);
  return entries;
}

bool TConstructInfos::BuildAntisciaPage() {
  if (!Chart) return false;
  TAstroEvent& chart = *Chart;
  TStringsBuilder& b = Builder;
  b.Clear();
  b.AddLine(HtmlH3(GetResText(QStringLiteral("antTitle"))));
  b.AddLine(QStringLiteral("<table  class=\"tablestyleborder\" width=\"96%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\" "
                           "style=\"border-collapse: collapse; border: 1px solid #BBBBFF\">"));
  b.AddLine(QStringLiteral("<tr><td style=\"padding: 2px\">P</td><td style=\"padding: 1px; white-space: nowrap; \" >") +
            GetResText(QStringLiteral("antPos")) + QStringLiteral("</td><td style=\"padding: 1px\">") +
            GetResText(QStringLiteral("antCol")) + QStringLiteral("</td><td style=\"padding: 1px\">") +
            GetResText(QStringLiteral("contraCol")) + QStringLiteral("</td></tr>"));
  for (int p = 0; p <= 29; ++p) {
    if (!IsPointActive(p)) continue;
    const double x = chart.GetLongitude(p);
    // The four placeholders take the point's glyph, its place, the mirrored place and the opposite
    // of that. The speed goes with the point's own place, as the two derived places are computed
    // from the longitude alone.
    b.AddLine(Format(QStringLiteral("<tr><td style=\"padding: 1px\">%s</td><td style=\"padding: 1px\">%s</td>"
                                    "<td style=\"padding: 1px\">%s</td><td style=\"padding: 1px\">%s</td></tr>"),
                     CachedPointGlyphHtml(p), LongitudeWithSignGlyph(x, chart.Chart.Points[size_t(p)].Speed),
                     LongitudeGlyphSpan(AntiscionOf(x)), LongitudeGlyphSpan(ContraAntiscionOf(x))));
  }
  b.AddLine(QStringLiteral("</table>"));
  return FinishPage();
}

// Serves both the house and the sign page; the flag selects the counting, the titles and the way a
// row is labelled.
bool TConstructInfos::BuildOccupationPage(bool houses, const QString& extraHtml) {
  if (!Chart) return false;
  TStringsBuilder& b = Builder;
  b.Clear();
  b.AddLine(HtmlPageHeader(GetResTextNum(2057), QString(), true, QString()));
  // The extra text is inserted as it stands, ahead of the title, so it must already be HTML.
  if (!extraHtml.isEmpty()) b.AddLine(extraHtml);
  b.AddLine(HtmlH3(GetResText(houses ? QStringLiteral("HOccu") : QStringLiteral("SOccu"))));
  const std::array<TOccupationEntry, 13> entries = OccupationEntries(*Chart, houses);
  b.AddLine(QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
  b.AddLine(QStringLiteral("  <tr>"));
  b.AddLine(QStringLiteral("    <td width =\"20%\" align=\"center\" class=\"boldunder\">") +
            GetResText(houses ? QStringLiteral("Hous") : QStringLiteral("TSigne")) + QStringLiteral("</td>"));
  b.AddLine(QStringLiteral("    <td width =\"80%\" align=\"center\" class=\"boldunder\">") + GetResText(QStringLiteral("NbPlane")) +
            QStringLiteral("</td>"));
  b.AddLine(QStringLiteral("  </tr>"));
  for (int i = 1; i <= 12; ++i) {
    // The index is the rank in the sorted list, so the label has to come from e.Number, not from
    // i.
    const TOccupationEntry& e = entries[size_t(i)];
    b.AddLine(QStringLiteral("  <tr>"));
    if (houses) {
      b.AddLine(QStringLiteral("    <td align=\"center\" >") + HouseName(e.Number) + QStringLiteral("</td>"));
      b.AddLine(QStringLiteral("    <td><p align=\"center\" >") + QString::number(e.Count) + QStringLiteral("</p></td>"));
    } else {
      b.AddLine(QStringLiteral("    <td align=\"center\" width =\"20%\">") + SignGlyphHtml(e.Number) + QStringLiteral("</td>"));
      b.AddLine(QStringLiteral("    <td align=\"center\" width =\"80%\" >") + QString::number(e.Count) + QStringLiteral("</td>"));
    }
    b.AddLine(QStringLiteral("  </tr>"));
  }
  b.AddLine(QStringLiteral(" </table>"));
  return FinishPage();
}

bool TConstructInfos::BuildHouseOccupationPage(const QString& extraHtml) { return BuildOccupationPage(true, extraHtml); }
bool TConstructInfos::BuildSignOccupationPage(const QString& extraHtml) { return BuildOccupationPage(false, extraHtml); }
