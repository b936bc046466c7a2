// The two information pages that describe a chart in sentences: the personality
// analysis (the chart's analysis report in a page) and the analysis of one point
// (its aspects, its details and a description of its house, ruler, dignities and
// lunar mansion).
#include "analysis/Synastry.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "chart/IndianChart.h"
#include "chart/Nakshatras.h"
#include "chart/PlanetStates.h"
#include "foundation/FileUtils.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

namespace {

// Puts the chart back on the divisional or harmonic type it showed.
class TKeepChartType {
public:
  // Keeps the VariantType found at construction, and the destructor writes it back on each way out
  // of the scope, early returns included. The code between may therefore set the type to 0 freely.
  explicit TKeepChartType(TAstroEvent& chart) : chart_(chart), kept_(chart.Chart.VariantType) {}
  ~TKeepChartType() { chart_.Chart.VariantType = kept_; }
  // Copying is barred because a second keeper would write the same type back again at the end of
  // its own scope, over any value set in the meantime.
  TKeepChartType(const TKeepChartType&) = delete;
  TKeepChartType& operator=(const TKeepChartType&) = delete;

private:
  // Held by reference, so the chart must outlive the keeper.
  TAstroEvent& chart_;
  int32_t kept_;
};

QString AnalysisParagraph(const QString& text) { return HtmlParagraph(text, QStringLiteral("style=\"line-height:160%\"")); }

bool StartsWithVowel(const QString& name) {
  // The empty test comes first because at(0) needs at least one character. An empty name counts as
  // not starting with a vowel.
  return !name.isEmpty() && QStringLiteral("AEIOU").contains(name.at(0));
}

}  // namespace

QString MansionLink(const QString& name, int point) { return LunarMansionLink(name, point); }

// Builds one phrase for each house whose code is 3 or 4, in house order 1 to 12, and joins them
// with commas. Other codes add nothing, so a point with no such house gives an empty string.
QString HouseDignitiesText(TAstroEvent& chart, bool sidereal, int point) {
  const auto houses = HouseDignities(chart, point, false);
  QStringList phrases;
  for (int i = 1; i <= 12; ++i) {
    if (houses[size_t(i)].Code == 3)
      phrases << FormatResTextNum(sidereal ? 2379 : 2378, HouseName(i));
    else if (houses[size_t(i)].Code == 4)
      phrases << FormatResTextNum(sidereal ? 2381 : 2380, HouseName(i));
  }
  QString text = phrases.join(QStringLiteral(", "));
  // The phrases are joined into one sentence, so just the first letter of the whole is raised. The
  // empty test protects at(0).
  if (!text.isEmpty()) text[0] = UpCaseNoAccent(text.at(0));
  return text.trimmed();
}

// The analysis lines and the title go into the page unescaped, so the caller must hand over
// finished HTML.
bool TConstructInfos::BuildPersonalityAnalysisPage(const QStringList& analysis, const QString& title,
                                                   const QString& file) {
  Builder.Clear();
  Builder.AddLine(HtmlPageHeader(GetResTextNum(2141), QString(), true, QString()));
  Builder.AddLine(QStringLiteral("<h3>") + title + QStringLiteral("</h3>"));
  for (const QString& line : analysis) Builder.AddLine(line);
  Builder.AddLine(QStringLiteral("</body></HTML>"));
  // SaveToFile takes no path, so the name is stored in the member before the call.
  // BuildPlanetAnalysisPage instead expects FileName to be set beforehand and gives up when it is
  // empty.
  FileName = file;
  return SaveToFile();
}

bool TConstructInfos::BuildPlanetAnalysisPage() {
  if (!Chart || FileName.isEmpty()) return false;
  TAstroEvent& c = *Chart;
  Builder.Clear();
  const int point = DescribedPoint();
  Builder.AddLine(HtmlPageHeader(GetResTextNum(2252), QString(), true, QString()));
  Builder.AddLine(QStringLiteral("<h3>") + GetResTextNum(30001) + QStringLiteral("</h3>"));
  if (c.Chart.VariantType != 0) AddChartTypeHeading();
  AddAspectTableHeader();
  // Writes the rows of the chart's SelectedPoint, while the sections further down describe the
  // point from DescribedPoint. It leaves the table open, hence the closing tag that follows.
  FinishAspectTable();
  Builder.AddLine(QStringLiteral("</table>"));
  c.RecomputeAspects();
  AddPointDetails(false, point);
  {
    // The type is 0 just for this computation. The closing brace runs the destructor, so the shown
    // type is back before the next block takes its own copy.
    TKeepChartType type(c);
    c.Chart.VariantType = 0;
    ComputeAshtakavarga(c);
  }
  {
    TKeepChartType type(c);
    c.Chart.VariantType = 0;
    // With the type at 0 here, the type heading inside AddPlanetAnalysis is not written a second
    // time; the one near the top of this page was written under the real type.
    AddPlanetAnalysis(true, point);
    Builder.AddLine(QStringLiteral("<p>&nbsp;</p>"));
  }
  return SaveToFile();
}

// Writes into the current Builder without clearing or saving it, so it can serve as a section of a
// larger page. It also changes the chart: the sign of the point and possibly the strength texts
// are stored in its States.
void TConstructInfos::AddPlanetAnalysis(bool heading, int point) {
  if (!Chart) return;
  TAstroEvent& c = *Chart;
  const bool sidereal = Vars.Opts[0];
  if (heading) Builder.AddLine(QStringLiteral("<h3>") + GetResTextNum(2382) + QStringLiteral("</h3>"));
  if (c.Chart.VariantType != 0) AddChartTypeHeading();
  // A point out of range or without a name is replaced by point 0. The array accesses by point
  // further down rely on this check.
  if (point < 0 || point >= PointCount || PlanetName(point).trimmed().isEmpty()) point = 0;
  // The heading names the point in capitals (accents kept: "VÉNUS"); the sentences name it as
  // a sentence does.
  const QString name = PlanetName(point);
  Builder.AddLine(QStringLiteral("<h3>") + FormatResTextNum(StartsWithVowel(name) ? 2383 : 2384, name.toUpper()) +
                  QStringLiteral("</h3>"));

  const double lon = c.GetLongitude(point);
  const int house = HouseOfPoint(c, point);
  const int sign = SignOfLongitude(lon);
  c.Chart.States[size_t(point)].Sign = sign;
  // The sentence for the Ascendant takes two arguments, name and sign, with no house. Any other
  // point takes three, with the house between them.
  if (point == P_Ascendant)
    Builder.AddLine(AnalysisParagraph(FormatResTextNum(2386, name, ZodiacSignName(sign))));
  else
    Builder.AddLine(AnalysisParagraph(FormatResTextNum(2385, name, HouseName(house), ZodiacSignName(sign))));

  // The strength texts, when the chart computation has not written them.
  if (c.Chart.States[0].StateText.isEmpty()) {
    // The text of point 0 alone decides whether this loop runs. It then fills each active point
    // from 0 to 31, choosing the sentence by the sign of the score: -3 takes 2388, while 0 and 5
    // take 2387.
    for (int p = 0; p <= 31; ++p) {
      if (!IsPointActive(p)) continue;
      TStatePlane& st = c.Chart.States[size_t(p)];
      st.StateText = FormatResTextNum(st.StateScore < 0 ? 2388 : 2387, PlanetTypeAdjective(st.Nature),
                                      IntToHtmlSigned(st.StateScore));
    }
  }

  // The second ruler is asked for when the first lies outside 0 to PointCount - 1. If that one is
  // out of range too, the ruler paragraph is left out, which also keeps the States index valid.
  int ruler = CuspRuler(c, house);
  if (ruler < 0 || ruler >= PointCount) ruler = CuspSecondRuler(c, house);
  if (ruler >= 0 && ruler < PointCount) {
    const QString luminarySpace = point <= 1 ? QStringLiteral("&nbsp;") : QString();
    const QString text = FormatResTextNum(2389, CachedPointGlyphHtml(point), luminarySpace, CachedPointGlyphHtml(ruler),
                                          c.Chart.States[size_t(ruler)].StateText);
    if (!text.isEmpty()) Builder.AddLine(QStringLiteral("<p>") + text + QStringLiteral("</p>"));
  }

  Builder.AddLine(QStringLiteral("<p>") + HouseDignitiesText(c, sidereal, point) + QStringLiteral("</p>"));

  QString dignity;
  // Codes without a case leave the text empty, and then no dignity paragraph is written.
  switch (DignityCode(c, point)) {
    case dcExaltation: dignity = GetResTextNum(2230); break;
    case dcFall: dignity = GetResTextNum(2231); break;
    case dcDomicile: dignity = GetResTextNum(2232); break;
    case dcSecondDomicile: dignity = GetResTextNum(2233); break;
    case dcSameSign: dignity = GetResTextNum(2234); break;
    case dcMutualReception: dignity = GetResText(QStringLiteral("recmut")); break;
    default: break;
  }
  if (!dignity.isEmpty()) Builder.AddLine(QStringLiteral("<p>") + dignity + QStringLiteral("</p>"));

  if (sidereal) {
    const TNakshatra mansion = NakshatraOf(lon);
    const QString glyph = CachedPointGlyphHtml(point);
    // When lord and sub-lord are the same point, the single sentence 2399 covers both. Otherwise
    // 2397 speaks of the lord and 2398 of the sub-lord, the latter with the mansion's name as
    // plain text instead of a link.
    if (mansion.lord == mansion.subLord) {
      Builder.AddLine(AnalysisParagraph(FormatResTextNum(2399, CachedPointGlyphHtml(mansion.lord),
                                                         MansionLink(mansion.name, mansion.lord), glyph)));
    } else {
      Builder.AddLine(AnalysisParagraph(
          FormatResTextNum(2397, CachedPointGlyphHtml(mansion.lord), MansionLink(mansion.name, point), glyph)));
      Builder.AddLine(
          AnalysisParagraph(FormatResTextNum(2398, CachedPointGlyphHtml(mansion.subLord), mansion.name, glyph)));
    }
  }
}
