/*
 * Turns one text rule into lists of houses, planets and a divisional chart, then reads those lists
 * against a chart to pick significators and write an HTML account of them. ParseRule must come
 * before Evaluate, since it fills the member arrays that BuildHtml walks; Evaluate itself takes no
 * rule number. BuildHtml adds to two shared sets, Significators and LeadingSignificators, and
 * later stages test them so that a point already written is not written again. Point 31 means
 * "none" throughout, because 0 is a real point.
 */
#include "analysis/SignificatorHierarchy.h"

#include "analysis/Analyse.h"
#include "analysis/AnalysisHtml.h"
#include "chart/ChartRulers.h"
#include "chart/IndianChart.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"

#include <algorithm>

namespace {

// The divisional field of a rule to the chart type of DivChartName.
int DivisionalType(const QString& field) {
  // The result is the position in this table plus one, so "D2" gives 1, "D9" gives 8 and "D60"
  // gives 19. The match is exact, and any other text gives 0.
  static const int numbers[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 16, 20, 24, 27, 30, 40, 45, 60};
  for (int i = 0; i < 19; ++i)
    if (field == QStringLiteral("D%1").arg(numbers[i])) return i + 1;
  return 0;
}

// The texts that name the houses in the rules: house n is text 16521 + n.
constexpr int kHouseNameTexts = 16521;
QString HouseText(int n) { return GetResTextNum(kHouseNameTexts + n); }
// The name of house n in the first houses of a rule: "I" for the first.
QString HouseFieldName(int n) { return n == 1 ? QStringLiteral("I") : HouseText(n); }

}  // namespace

// Points 0 to 6 and the nodes 10 and 11 come back unchanged. The 31 of "no ruler" also falls under
// the "above 6" test and stays 31.
int TraditionalSignificator(int p) {
  if (p == 9) return 4;
  if (p == 7) return 6;
  if (p == 8) return 5;
  if (p > 6 && p != 10 && p != 11) return 31;
  return p;
}

THierarchieSignificateurs::THierarchieSignificateurs(bool sorted, TAstroEvent& chart) : Chart(chart) {
  const std::optional<QString> text = ReadTextFile(LangResPath5(QStringLiteral("hierarchie_significateurs.cfg")));
  if (text)
    for (const QString& line : text->split(u'\n'))
      if (!line.trimmed().isEmpty()) Rules << line.trimmed();
  // Sorting changes what number each rule has, so it is done once here, before any caller uses an
  // index.
  if (sorted) Rules.sort();
  Planets.fill(31);
}

QString THierarchieSignificateurs::RuleName(int n) const {
  if (n < 0 || n >= Rules.size()) return QString();
  const QString& line = Rules[n];
  // A line without the separator is a name in full; an index out of range gives an empty name.
  const int at = int(line.indexOf(QStringLiteral("; ")));
  return at < 0 ? line : line.left(at);
}

void THierarchieSignificateurs::ParseRule(int n) {
  // Everything is cleared before the index is checked, so a bad index leaves an empty rule and not
  // the previous one.
  Planets.fill(31);
  FirstHouses.fill(0);
  SecondHouses.fill(0);
  for (auto& set : PointsByHouse) set.reset();
  DivisionalChart = 0;
  if (n < 0 || n >= Rules.size()) return;
  const QString& line = Rules[n];
  const int firstSemicolon = int(line.indexOf(u';'));
  // Two characters are skipped, the semicolon and the space after it.
  QString rest = firstSemicolon < 0 ? QString() : line.mid(firstSemicolon + 2).trimmed();

  // The first houses, in increasing order.
  int count = 0;
  for (int h = 1; h <= 12 && !rest.isEmpty(); ++h) {
    const int semi = int(rest.indexOf(u';'));
    // Only the field at the front of the text is compared, and it is cut off when it matches. The
    // first field that fits no remaining house stays in front for the next stage.
    if (semi >= 0 && rest.left(semi).trimmed() == HouseFieldName(h)) {
      FirstHouses[count++] = uint8_t(h);
      rest = rest.mid(semi + 1).trimmed();
    }
  }
  // A rule that ends here leaves PointsByHouse empty, as the points are placed only further down.
  if (rest.isEmpty()) return;
  // The points standing in each house.
  for (int p = 0; p <= 29; ++p) {
    if (!IsPointActive(p)) continue;
    const int h = HouseOfPoint2(Chart, p);
    if (h >= 1 && h <= 12) PointsByHouse[h - 1].set(p);
  }
  // The second houses.
  count = 0;
  for (int h = 1; h <= 12 && !rest.isEmpty(); ++h) {
    const int semi = int(rest.indexOf(u';'));
    const QString field = semi >= 0 ? rest.left(semi) : rest.left(rest.size() - 1);
    // Case is ignored here but not in the first list, so a house written in another case is passed
    // over there and taken here.
    if (field.trimmed().compare(HouseText(h), Qt::CaseInsensitive) == 0) {
      SecondHouses[count++] = uint8_t(h);
      rest = (semi >= 0 ? rest.mid(semi + 1) : QString()).trimmed();
    }
  }
  if (rest.isEmpty()) return;
  // The planets, in any order, each once, at most nine.
  count = 0;
  for (int j = 0; j <= 30 && count < 9 && !rest.isEmpty(); ++j) {
    if (!IsPointActive(j)) continue;
    const int semi = int(rest.indexOf(u';'));
    // A planet name counts only when a semicolon follows it.
    if (semi < 0 || rest.left(semi).trimmed() != PlanetName(j)) continue;
    if (std::find(Planets.begin(), Planets.end(), uint8_t(j)) != Planets.end()) continue;
    Planets[count++] = uint8_t(j);
    rest = rest.mid(semi + 1).trimmed();
    // Starting again from point 0 lets the names come in any order. The loop still ends, since
    // each restart has used up one field and filled one of the nine slots.
    j = -1;
  }
  // The divisional chart.
  rest = rest.trimmed();
  // The last field carries one closing character. With "Theme; I; D9." the text left here is
  // "D9.", which becomes "D9" and gives 8.
  if (!rest.isEmpty()) rest.chop(1);
  DivisionalChart = DivisionalType(rest.trimmed());
}

int THierarchieSignificateurs::RulerOfHouse(int h) {
  int r = CuspRuler(Chart, h);
  // The second ruler is asked for only when the cusp has no first one.
  if (r == 31) r = CuspSecondRuler(Chart, h);
  return r == 31 ? 31 : TraditionalSignificator(r);
}

void THierarchieSignificateurs::DivisionalLines(int p) {
  TAnalysisHtml& html = AnalysisHtml();
  QStringList dignified, fallen;
  for (int t = 3; t <= 19; ++t) {
    const TStatePlane& st = Chart.Second.States[p];
    // A division missing from the list counts as code 2, which enters neither list below.
    const int code = t - 1 < int(st.VargaDignity.size()) ? st.VargaDignity[t - 1] : 2;
    if ((code == 0 || code == 3 || code == 4) && st.StateScore >= 0) dignified << DivChartName(400 + t);
    if (code == 1) fallen << DivChartName(400 + t);
    // The scope lasts for one turn of the loop, so the Ascendant below is read while division t is
    // in force.
    TVariantScope scope(Chart, t);
    const double asc = Chart.GetLongitude(16);
    int ruler = DomicileRulerOf(asc);
    if (ruler == 31) ruler = SecondDomicileRulerOf(asc);
    if (ruler == p) Output << html.TextSpanLine(html.PointGlyph(p) + QStringLiteral(" : ") + DivChartName2(t));
  }
  if (!dignified.isEmpty()) Output << html.TextSpanLine(FormatResTextNum(2137, dignified.join(QStringLiteral(", "))));
  if (!fallen.isEmpty()) Output << html.TextSpanLine(FormatResTextNum(2138, fallen.join(QStringLiteral(", "))));
}

void THierarchieSignificateurs::Evaluate() {
  // BuildHtml clears these two sets only when the rule has a divisional chart above 1, so they are
  // emptied here for the other rules.
  DivisionalDignitySet.reset();
  DivisionalExaltationSet.reset();
  BuildHtml();
}

void THierarchieSignificateurs::BuildHtml() {
  TAnalysisHtml& html = AnalysisHtml();
  Output.clear();
  Significators.reset();
  LeadingSignificators.reset();
  bool found = false;
  int i = 0;
  Output << HtmlH4(GetResTextNum(2141));
  Output << QStringLiteral("<p>");
  if (DivisionalChart > 1) {
    DivisionalDignitySet.reset();
    DivisionalExaltationSet.reset();
    TVariantScope scope(Chart, DivisionalChart);
    const double asc = Chart.GetLongitude(16);
    int ascRuler = DomicileRulerOf(asc);
    if (ascRuler == 31) ascRuler = SecondDomicileRulerOf(asc);
    for (int c = 0; c <= 11; ++c) {
      if (!IsPointActive(c)) continue;
      const auto& dignities = Chart.Second.States[c].VargaDignity;
      const int code = DivisionalChart - 1 < int(dignities.size()) ? dignities[DivisionalChart - 1] : 2;
      // The Ascendant's ruler in this division joins the set whatever its own dignity code.
      if (code == 0 || code == 3 || code == 4 || c == ascRuler) DivisionalDignitySet.set(c);
      // Code 1 is the one DivisionalLines lists as fallen, so this set holds the planets in fall.
      if (code == 1) DivisionalExaltationSet.set(c);
    }
    // The sets have 48 places, and setting a bit beyond them would throw.
    if (ascRuler != 31 && ascRuler < 48) {
      Significators.set(ascRuler);
      LeadingSignificators.set(ascRuler);
      Output << html.TextSpanLine(FormatResTextNum(2140, html.PointGlyph(ascRuler), DivChartName2(DivisionalChart)));
    }
  }
  Output << QStringLiteral("</p>");

  // The main house: its ruler, else the planet aspecting its cusp most strongly.
  // The significator found leads the account, with its standing in the divisions.
  auto lead = [&](int r, const QString& line) {
    Output << QStringLiteral("<p>");
    Output << html.TextSpanLine(line);
    Significators.set(r);
    LeadingSignificators.set(r);
    DivisionalLines(r);
    Output << QStringLiteral("</p>");
    found = true;
  };
  // The index i outlives this loop. It stops on the house that gave the leader, or runs past the
  // last house when none did.
  while (i < 12 && FirstHouses[i] != 0 && !found) {
    const int h = FirstHouses[i];
    int r = RulerOfHouse(h);
    if (r != 31) {
      Output << html.Paragraph(FormatResTextNum(2142, HouseName(h)));
      lead(r, html.PointGlyph(r) + GetResTextNum(2143));
      break;
    }
    std::vector<TAsp> list;
    TAsp first;
    if (StrongestAspectToCusp(Chart, h, list, &first) > 0) {
      // The aspecting point is reduced in the same way as a ruler; if that leaves 31, the next
      // house is tried.
      r = TraditionalSignificator(first.Point1);
      if (r != 31) {
        lead(r, FormatResTextNum(2144, HouseName(h), html.PointGlyph(r)));
        break;
      }
    }
    ++i;
  }
  // The other houses, by their rulers.
  for (; i < 12 && FirstHouses[i] != 0; ++i) {
    const int h = FirstHouses[i];
    const int r = RulerOfHouse(h);
    // The loop above left i on the leading house, which is skipped here: its ruler is already in
    // the set, or it has none and an aspect gave the leader.
    if (r == 31 || Significators.test(r)) continue;
    Output << html.Paragraph(FormatResTextNum(2145, HouseName(h)));
    Output << html.TextSpanLine(html.PointGlyph(r) + GetResTextNum(2146));
    Significators.set(r);
    Output << QStringLiteral("<p>");
    DivisionalLines(r);
    Output << QStringLiteral("</p>");
    found = true;
  }
  // The planets of the rule.
  int j = 0;
  const int first = Planets[0];
  // The rule's first planet leads only when no house gave a significator. Setting j to 1 then
  // keeps the loop below from meeting it again.
  if (!found && first != 31 && !Significators.test(first) && !LeadingSignificators.test(first)) {
    Output << html.TextSpanLine(html.PointGlyph(first) + GetResTextNum(2147));
    Significators.set(first);
    LeadingSignificators.set(first);
    Output << html.TextSpanLine(Chart.Second.States[first].StateText);
    Output << QStringLiteral("<p>");
    DivisionalLines(first);
    Output << QStringLiteral("</p>");
    j = 1;
  }
  for (; j <= 8 && Planets[j] != 31; ++j) {
    const int p = Planets[j];
    if (Significators.test(p) || LeadingSignificators.test(p)) break;
    Output << html.TextSpanLine(html.PointGlyph(p) + GetResTextNum(2148));
    Significators.set(p);
    Output << QStringLiteral("<p>");
    DivisionalLines(p);
    Output << QStringLiteral("</p>");
  }
}
