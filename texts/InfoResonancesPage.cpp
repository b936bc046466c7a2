// The aspect resonances page (kind 60): two points at nearly the same degree of their
// signs keep meeting in the divisional charts; for each such pair the page names the
// birth-chart aspect and the divisions D2..D30 where the pair is conjunct or opposed.
#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartStrengths.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"
#include "foundation/AppSettings.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

#include <cmath>
#include <set>

namespace {

// The arrays below have one more slot than this, so that a chart type indexes its own block
// directly; slot 0 stays empty.
constexpr int kDivisions = 16;  // chart types 1..16: D2 .. D30

// The chart's divisional type and its own aspect list, put back however the page ends.
class TKeptAspects {
public:
  // Takes full copies, so it must be built before the first division is computed. The chart is
  // held by reference and has to outlive this object.
  explicit TKeptAspects(TAstroEvent& chart)
      : chart_(chart), variant_(chart.Chart.VariantType), aspects_(chart.Aspects), count_(chart.Work.AspectCount),
        signature_(chart.Work.AspectSignature) {}
  ~TKeptAspects() {
    chart_.Chart.VariantType = variant_;
    chart_.Aspects = aspects_;
    chart_.Work.AspectCount = count_;
    chart_.Work.AspectSignature = signature_;
  }

private:
  TAstroEvent& chart_;
  int32_t variant_;
  std::vector<TAsp> aspects_;
  int32_t count_;
  QString signature_;
};

// The chart's aspects computed with divisional type `type`.
void AspectsInDivision(TAstroEvent& chart, int type, std::vector<TAsp>& block, int& count) {
  // Leaves the chart set to this type with its list replaced, so a caller needs a TKeptAspects
  // around its calls. The signature and refresh mark are reset before computing because the type
  // has just changed.
  chart.Chart.VariantType = type;
  chart.Work.AspectSignature.clear();
  chart.Work.AspectRefresh = -1;
  chart.ComputeAspects();
  chart.CopyAspectsTo(block, count);
}

// Puts a stored list back without computing it again. The caller sets VariantType to the matching
// type itself, or the list and the chart would disagree.
void UseAspects(TAstroEvent& chart, const std::vector<TAsp>& block, int count) {
  chart.Aspects = block;
  chart.Work.AspectCount = count;
}

// A pair close in degree, with First below Second, and the strongest aspect it has in the birth
// chart.
struct TCandidate {
  int First, Second, Type;
};

}  // namespace

QString DivisionLinkHtml(int type, bool shortName) {
  QString name = DivChartName(type);
  if (shortName) {
    // "D9 Navamsa (partners)" → "D9 Navamsa": the words before the explanation.
    const qsizetype open = name.indexOf(QStringLiteral(" ("));
    // Without a parenthesis the last word is dropped: "D9 Navamsa" is cut at index 2 and gives
    // "D9". A name with no space gives -1 and stays whole, so the link text is not emptied.
    const qsizetype cut = open >= 0 ? open : name.lastIndexOf(u' ');
    if (cut > 0) name = name.left(cut);
  }
  return QStringLiteral("<a href=\"MSG CHANGEDC %1\">").arg(type) + name + QStringLiteral("</a>");
}

bool IsResonanceCandidate(double longitude1, double longitude2) {
  // The gap is taken within the signs and wraps at their border. Longitudes 29.5 and 61 lie at
  // 29.5 and 1 degrees of their signs: the gap of 28.5 is above 27.8, so they count as 1.5 degrees
  // apart.
  const double g = std::fabs(std::fmod(longitude1, 30.0) - std::fmod(longitude2, 30.0));
  return g < 2.2 || g > 27.8;
}

bool TConstructInfos::BuildAspectResonancesPage() {
  if (!Chart || FileName.isEmpty()) return false;
  TAstroEvent& chart = *Chart;
  TStringsBuilder& b = Builder;
  b.Clear();
  QString back = StartupValues().ChangeChartLinkHtml;
  // The fallback link uses the same command as the division links, with type 0 for the birth
  // chart.
  if (back.isEmpty())
    back = QStringLiteral("<p><a href=\"MSG CHANGEDC 0\">") + GetResTextNum(2150) + QStringLiteral("</a></p>");
  b.AddLine(HtmlPageHeader(GetResTextNum(2057), QString(), true, QString()));
  b.AddLine(HtmlH3(GetResTextNum(2547)));
  b.AddLine(back);
  b.AddLine(GetResTextNumPara(2548));

  {
    // The braces set the life of this object: the chart gets its type and aspects back before the
    // page is finished.
    const TKeptAspects kept(chart);
    std::vector<TAsp> birth;
    int birthCount = 0;
    AspectsInDivision(chart, 0, birth, birthCount);
    std::array<std::vector<TAsp>, kDivisions + 1> blocks;
    std::array<int, kDivisions + 1> counts{};
    // The sixteen lists are computed once here, because the loops below need them again for up to
    // 930 ordered pairs of points.
    for (int k = 1; k <= kDivisions; ++k) AspectsInDivision(chart, k, blocks[size_t(k)], counts[size_t(k)]);
    // The candidates are judged on birth chart longitudes and aspects, so type 0 and its list must
    // be in place first.
    chart.Chart.VariantType = 0;
    UseAspects(chart, birth, birthCount);

    std::vector<TCandidate> candidates;
    for (int r = 0; r <= 16; ++r)
      for (int s = r + 1; s <= 16; ++s)
        if (IsActivePoint(r) && IsActivePoint(s) && IsResonanceCandidate(chart.GetLongitude(r), chart.GetLongitude(s)))
          candidates.push_back({r, s, StrongestAspect(chart, r, s, false)});

    const QString glyphFont = QStringLiteral("font-family :") + Vars.fontchart + u';';
    for (int r = 0; r <= 30; ++r) {
      for (int s = 0; s <= 30; ++s) {
        if (r == s || !IsActivePoint(r) || !IsActivePoint(s)) continue;
        // The set holds a division once, however it was found, and hands the links over in rising
        // order.
        std::set<int> divisions;
        for (int k = 1; k <= kDivisions; ++k) {
          chart.Chart.VariantType = k;
          UseAspects(chart, blocks[size_t(k)], counts[size_t(k)]);
          const int h = StrongestAspect(chart, r, s, false);
          if (h != 1 && h != 2) continue;
          // In the stored order of the pair a conjunction or an opposition counts as it is. In the
          // reverse order it counts when it differs from the birth aspect.
          for (const TCandidate& c : candidates)
            if ((c.First == r && c.Second == s) || (c.Second == r && c.First == s && c.Type != h)) divisions.insert(k);
        }
        if (divisions.empty()) continue;
        // The loop above left the last division in place; the aspect named in the line is the
        // birth chart's.
        chart.Chart.VariantType = 0;
        UseAspects(chart, birth, birthCount);
        const int h0 = StrongestAspect(chart, r, s, false);
        if (h0 == 51) continue;
        QStringList links;
        for (int k : divisions) links << DivisionLinkHtml(k, true);
        const QString list = links.join(QStringLiteral(", "));
        const QString t1 = FormatResTextNum(2549, CachedPointGlyphHtml(s), AspectGlyphHtml(h0), CachedPointGlyphHtml(r), list);
        QString t2 = FormatResTextNum(2549, CachedPointGlyphHtml(r), AspectGlyphHtml(h0), CachedPointGlyphHtml(s), list);
        t2.replace(QStringLiteral("<a href"), QStringLiteral("<a style=\"font-size:8pt; font-weight:300\" href"));
        const QString line = QStringLiteral("<span style=\"") + glyphFont + u' ' + FontSizeStyle8() + QStringLiteral("\">") + t2 +
                             QStringLiteral("</span><br />");
        // The pair seen from its other point is the same line: it is written once.
        QString t1Styled = t1;
        // Lines are stored with styled links, so the swapped text needs the same styling before it
        // can match one. For points 2 and 5, the visit with r = 5 builds here the text already
        // written at r = 2 if the divisions agree.
        t1Styled.replace(QStringLiteral("<a href"), QStringLiteral("<a style=\"font-size:8pt; font-weight:300\" href"));
        if (!b.Contains(line) && !b.Contains(t1) && !b.Contains(t1Styled)) b.AddLine(line);
      }
    }
  }
  b.AddLine(back);
  return FinishPage();
}
