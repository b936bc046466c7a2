// The dominants pages (kinds 28, 29, 36 and 66): the dominant planets of the chart
// by the scored method, after Volguine and by the planetary states, each with its
// weighted aspects and its signs in order of strength.
#include "analysis/Domvaskor.h"
#include "chart/AstroEvent.h"
#include "chart/DomVolguine.h"
#include "chart/Dominante.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/KeptValue.h"
#include "foundation/ResTexts.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

namespace {

// Serves the different aspect types of the scoring methods; each needs PlanetA, AspectCode and
// PlanetB. The argument last is the index of the final row to show, not a count.
template <typename Aspect>
void AddWeightedAspectTable(TStringsBuilder& b, const std::vector<Aspect>& aspects, int last) {
  b.AddLine(HtmlTableOpenTag(QStringLiteral("84"), QStringLiteral("\"0\""), QString()));
  // The second test keeps a last beyond the end of the list from reading past it; a last of -1
  // gives a table without rows.
  for (int i = 0; i <= last && i < int(aspects.size()); ++i) {
    const Aspect& a = aspects[size_t(i)];
    b.AddLine(QStringLiteral("<tr>"));
    b.AddLine(QStringLiteral("    <td witdh=\"28\">") + CachedPointGlyphHtml(a.PlanetA) + QStringLiteral("</td>"));
    b.AddLine(QStringLiteral("    <td witdh=\"28\">") + AspectGlyphHtml(a.AspectCode) + QStringLiteral("</td>"));
    b.AddLine(QStringLiteral("    <td witdh=\"28\">") + CachedPointGlyphHtml(a.PlanetB) + QStringLiteral("</td>"));
    b.AddLine(QStringLiteral("</tr>"));
  }
  b.AddLine(QStringLiteral("</table>"));
}

// The sign glyphs of entries `from` to `to` (either way), each followed by a blank.
QString SignLine(const std::array<TSignScore, 13>& signs, int from, int to) {
  QString line;
  // Both ends are included. From 12 to 1 the step is -1 and the loop stops on reaching 0; from 1
  // to 12 it stops on reaching 13. Both ends must be valid indexes of the array, 0 to 12.
  const int step = from <= to ? 1 : -1;
  for (int s = from; s != to + step; s += step) line += SignGlyphHtml(signs[size_t(s)].Sign) + QStringLiteral(" ");
  return line;
}

// Ten cells of width 27 fill the 270 given to the ranking tables.
QString RankCell(const QString& content) { return QStringLiteral("<td width=\"27\" align=\"middle\">") + content + QStringLiteral("</td>"); }

}  // namespace

// Leaves the ranking in VolguineTop and the detail in VolguineData for the page to read. Without a
// chart both keep their earlier contents.
void TConstructInfos::ComputeVolguineDominants() {
  if (!Chart) return;
  // Holds the chart's own variant and puts it back when the function ends, so the change below
  // lasts only for the calculation.
  TKeptValue<int32_t> type(Chart->Chart.VariantType);
  Chart->Chart.VariantType = 0;
  const TDomVolguine result(*Chart);
  VolguineTop = {};
  for (int i = 0; i < 10; ++i) VolguineTop[size_t(i)] = {result.Ranking[size_t(i)].Point, float(result.Ranking[size_t(i)].Score)};
  VolguineData = result.Detail;
}

// Works like ComputeVolguineDominants, with the variant set to 0 while the scores are calculated.
// Without a chart ScoredDominants is left as it was.
void TConstructInfos::ComputeScoredDominants() {
  if (!Chart) return;
  TKeptValue<int32_t> type(Chart->Chart.VariantType);
  Chart->Chart.VariantType = 0;
  const TDominante result(*Chart);
  ScoredDominants = result.Scores;
}

// Recalculates on each call, so the page follows the chart as it is now and not an earlier result.
bool TConstructInfos::BuildVolguineDominantsPage() {
  if (!Chart) return false;
  ComputeVolguineDominants();
  TStringsBuilder& b = Builder;
  b.AddLine(HtmlPageHeader(GetResTextNum(2507), QString(), true, QString()));
  b.AddLine(HtmlH2(GetResTextNum(2512)));
  b.AddLine(HtmlH4(GetResTextNum(622)));
  b.AddLine(HtmlTableOpenTag(QStringLiteral("270"), QStringLiteral("\"0\""), QString()));
  b.Add(QStringLiteral("<tr>"));
  for (int i = 0; i < 10; ++i) b.Add(RankCell(CachedPointGlyphHtml(VolguineTop[size_t(i)].Point)));
  b.AddLine(QStringLiteral("</tr>"));
  b.Add(QStringLiteral("<tr>"));
  // The cast drops the fraction and the format pads to two digits: 12.9 shows as 12 and 7.4 as 07.
  for (int i = 0; i < 10; ++i)
    b.Add(RankCell(Format(QStringLiteral("<p>%.2d</p>"), int(VolguineTop[size_t(i)].Strength))));
  b.AddLine(QStringLiteral("</tr>"));
  b.AddLine(QStringLiteral("</table>"));
  b.AddLine(HtmlH4(GetResTextNum(623)));
  AddWeightedAspectTable(b, VolguineData.Aspects, VolguineData.LastAspect);
  b.AddLine(HtmlH4(GetResTextNum(624)));
  b.AddLine(LineNormalParagraphTag() + SignLine(VolguineData.Signs, 1, 12) + QStringLiteral("</p>"));
  return FinishPage();
}

bool TConstructInfos::BuildScoredDominantsPage() {
  if (!Chart) return false;
  ComputeScoredDominants();
  // This dereference relies on the call above having filled ScoredDominants, which it does only
  // with a chart; the check at the top must therefore stay first.
  const TDominanteScores& s = *ScoredDominants;
  TStringsBuilder& b = Builder;
  b.AddLine(HtmlPageHeader(GetResTextNum(2507), QString(), true, QString()));
  b.AddLine(HtmlH2(GetResTextNum(2510)));
  // Houses (list 1), angles (list 0), chain of rulers (list 2).
  const std::pair<int, int> lists[3] = {{619, 1}, {620, 0}, {621, 2}};
  // Each pair holds the number of the heading text and the index of the list shown under it.
  for (const auto& [heading, list] : lists) {
    b.AddLine(HtmlH4(GetResTextNum(heading)));
    QString line;
    // Ranks are read from slots 1 to 10; slot 0 is not shown.
    for (int r = 1; r <= 10; ++r) line += CachedPointGlyphHtml(s.Lists[size_t(list)][size_t(r)].Planet) + QStringLiteral(" ");
    b.AddLine(line);
    b.AddLine(QStringLiteral("</p>"));
  }
  b.AddLine(HtmlH4(GetResTextNum(622)));
  b.AddLine(HtmlTableOpenTag(QStringLiteral("270"), QStringLiteral("\"0\""), QString()));
  b.Add(QStringLiteral("<tr>"));
  // Planets and values both come from list 4 at the same rank, which keeps each value under its
  // planet.
  for (int r = 1; r <= 10; ++r) b.Add(RankCell(CachedPointGlyphHtml(s.Lists[4][size_t(r)].Planet)));
  b.AddLine(QStringLiteral("</tr>"));
  b.Add(QStringLiteral("<tr>"));
  for (int r = 1; r <= 10; ++r)
    b.Add(RankCell(QStringLiteral("<span style=\"") + FontSizeStyle9() + QStringLiteral("\" title=\"") + GetResTextNum(2511) +
                   QStringLiteral("\">") + Format(QStringLiteral("&nbsp;%.2d&nbsp;"), s.Lists[4][size_t(r)].Value) +
                   QStringLiteral("</span>")));
  b.AddLine(QStringLiteral("</tr>"));
  b.AddLine(QStringLiteral("</table>"));
  b.AddLine(HtmlH4(GetResTextNum(623)));
  AddWeightedAspectTable(b, s.Aspects, s.LastAspect);
  b.AddLine(HtmlH4(GetResTextNum(624)));
  // Read from 12 down to 1, the reverse of the other two pages.
  b.AddLine(SignLine(s.Signs, 12, 1));
  return FinishPage();
}

// The flag ownEntry changes only the title; the content is the same either way. The result stays
// local and is not kept in a member.
bool TConstructInfos::BuildDomvaskorPage(bool ownEntry) {
  if (!Chart) return false;
  // Here the variant stays 0 until the page is finished, so AddTonalitiesBlock and FinishPage run
  // under it too, and every return restores the former value.
  TKeptValue<int32_t> type(Chart->Chart.VariantType);
  Chart->Chart.VariantType = 0;
  const TDomvaskor result(*Chart);
  TStringsBuilder& b = Builder;
  b.AddLine(HtmlPageHeader(GetResTextNum(2507), QString(), true, QString()));
  b.AddLine(HtmlH2(ownEntry ? GetResTextNum(2508) : GetResText(QStringLiteral("TDom1"))));
  b.AddLine(HtmlH4(GetResTextNum(622)));
  // Supplies the content under the first heading, where the other pages write a ranking table; it
  // is not handed the result calculated above.
  AddTonalitiesBlock();
  b.AddLine(HtmlH4(GetResTextNum(623)));
  b.AddLine(LineNormalParagraphTag() + GetResTextNum(2509) + QStringLiteral("</p>"));
  AddWeightedAspectTable(b, result.Aspects, result.LastAspect);
  b.AddLine(HtmlH4(GetResTextNum(624)));
  b.AddLine(LineNormalParagraphTag() + SignLine(result.Signs, 1, 12) + QStringLiteral("</p>"));
  b.AddLine(QStringLiteral("<p>&nbsp;</p>"));
  return FinishPage();
}
