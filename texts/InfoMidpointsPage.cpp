// The pages of a point among pairs of points: its midpoints with the others, the
// points that frame it in the zodiac, and the midpoints each point stands on.
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartRulers.h"
#include "chart/IndianChart.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/FormatText.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

#include <cmath>
#include <vector>

namespace {

// The active points 0..29 in display order.
std::vector<int> ActivePointsInOrder() {
  std::vector<int> points;
  for (int position = 0; position <= 29; ++position) {
    const int p = IndianOrderPoint(position);
    if (p >= 0 && p <= 29 && IsPointActive(p)) points.push_back(p);
  }
  return points;
}

QString FramingParagraph(int before, int point, int after) {
  return LineNormalParagraphTag() + CachedPointGlyphHtml(before) + QStringLiteral(" - ") + CachedPointGlyphHtml(point) +
         QStringLiteral(" - ") + CachedPointGlyphHtml(after) + QStringLiteral("</p>");
}

// One cell of the midpoint-aspects table: s/l = q and the aspect; the glyphs of
// the second chart of a derived chart underlined.
QString MidpointCell(const QString& s, const QString& l, const QString& q, int aspect, bool pairUnderlined,
                     bool pointUnderlined) {
  const auto glyphCell = [](const QString& glyph, bool underlined, bool nowrap) {
    if (!underlined) return QStringLiteral("<td width=\"30\">") + glyph + QStringLiteral("</td>\r\n");
    return (nowrap ? QStringLiteral("<td width=\"30\" nowrap=\"nowrap\"><u>") : QStringLiteral("<td width=\"30\"><u>")) +
           glyph + QStringLiteral("</u></td>\r\n");
  };
  return QStringLiteral("\r\n<table width=\"50%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr>\r\n") +
         glyphCell(s, pairUnderlined, true) + QStringLiteral("<td width=\"15\">/</td>\r\n") +
         glyphCell(l, pairUnderlined, false) + QStringLiteral("<td >=</td>\r\n") + glyphCell(q, pointUnderlined, false) +
         QStringLiteral("<td>") + AspectGlyphHtml(aspect) + QStringLiteral("</td>\r\n</tr>\r\n</table>\r\n");
}

}  // namespace

int TConstructInfos::DescribedPoint() {
  // 31 is the chart's mark for "no point chosen".
  int& selected = Chart->Chart.SelectedPoint;
  if (selected == 31 || selected < 0 || selected >= PointCount) selected = 0;
  return selected;
}

void TConstructInfos::AddPointPageHead(const QString& key, int point) {
  Builder.AddLine(HtmlPageHeader(FormatResText(key, PlanetName(point)), QString(), true, QString()));
  Builder.AddLine(QStringLiteral("<h3>") + FormatResText(key, CachedPointGlyphHtml(point)) + QStringLiteral("</h3>"));
  Builder.AddLine(QStringLiteral("<br style=\"font:2pt\">"));
  if (Chart->Chart.VariantType != 0) AddChartTypeHeading();
}

bool TConstructInfos::BuildMidpointsPage() {
  Builder.Clear();
  if (Chart && !FileName.isEmpty()) {
    TAstroEvent& c = *Chart;
    const int a = DescribedPoint();
    AddPointPageHead(QStringLiteral("_i1"), a);
    GlyphCursorPointer() = true;
    Builder.AddLine(HtmlTableOpenTag(QStringLiteral("100%"), QStringLiteral("\"0\""), QString()));
    for (int p : ActivePointsInOrder()) {
      if (p == a) continue;
      const double m = MidPointOf(c.GetLongitude(p), c.GetLongitude(a));
      const TAngleParts inSign = SplitLongitude(m, TShownTo::Second);
      const QString link = Format(QStringLiteral("<a href =\"msg mipoints %.2d-%.2d\">"), a, p);
      Builder.AddLine(QStringLiteral("<tr>"));
      Builder.AddLine(QStringLiteral("    <td>&nbsp;&nbsp;") + link + CachedPointGlyphHtml(p) +
                      QStringLiteral("</a>&nbsp;</td>"));
      Builder.AddLine(Format(QStringLiteral("    <td>%s %.2d&deg;</a></td>"), link, inSign.Degrees));
      Builder.AddLine(QStringLiteral("    <td>") + link + SignGlyphHtml(inSign.Sign) + QStringLiteral("</a></td>"));
      Builder.AddLine(Format(QStringLiteral("    <td>%s %.2d&#8217;</a></td>"), link, inSign.Minutes));
      Builder.AddLine(Format(QStringLiteral("    <td width=\"80%%\">%s %.2d&#8221;</a></td>"), link, inSign.Seconds));
      Builder.AddLine(QStringLiteral("</tr>"));
    }
    Builder.AddLine(QStringLiteral("</table>"));
    GlyphCursorPointer() = false;
    Builder.AddLine(LineNormalParagraphTag() + QStringLiteral("&nbsp;</p>"));
    if (!IsDialOrSquareModel())
      Builder.AddLine(LineNormalParagraphTag() + QStringLiteral("<a href=\"MSG RedrawAllAspect\">") + GetResTextNum(2149) +
                      QStringLiteral("</a></p>"));
  }
  return SaveToFile();
}

bool TConstructInfos::BuildEnclosuresPage() {
  Builder.Clear();
  if (Chart && !FileName.isEmpty()) {
    TAstroEvent& c = *Chart;
    const int a = DescribedPoint();
    AddPointPageHead(QStringLiteral("_i2"), a);
    TEnclosures enclosures{};
    ComputeEnclosures(c, enclosures);
    if (a >= 0 && a <= 29 && enclosures[size_t(a)].Point == a) {
      const TEnclosure& e = enclosures[size_t(a)];
      Builder.AddLine(FramingParagraph(e.Before, a, e.After));
      // The record's "framing" points leave out the secondary points; its
      // "traditional" ones keep the nine planets of the Indian tradition.
      const bool planetsFilled = e.TraditionalPoint == a;
      if (planetsFilled && (e.TraditionalBefore != e.Before || e.TraditionalAfter != e.After)) {
        Builder.AddLine(QStringLiteral("<h4>") + GetResText(QStringLiteral("_i3")) + QStringLiteral("</h4>"));
        Builder.AddLine(FramingParagraph(e.TraditionalBefore, a, e.TraditionalAfter));
      }
      const uint8_t planetBefore = planetsFilled ? e.TraditionalBefore : e.Before;
      const uint8_t planetAfter = planetsFilled ? e.TraditionalAfter : e.After;
      if (e.PlanetPoint == a && (e.PlanetBefore != planetBefore || e.PlanetAfter != planetAfter)) {
        Builder.AddLine(QStringLiteral("<h4>") + GetResText(QStringLiteral("_i4")) + QStringLiteral("</h4>"));
        Builder.AddLine(FramingParagraph(e.PlanetBefore, a, e.PlanetAfter));
      }
    }
  }
  const bool saved = SaveToFile();
  return saved && Chart && !FileName.isEmpty();
}

bool TConstructInfos::BuildMidpointAspectsPage() {
  Builder.Clear();
  if (!Chart) {
    SaveToFile();
    return false;
  }
  TAstroEvent& c = *Chart;
  Builder.AddLine(QStringLiteral("<h2>") + GetResTextNum(2190) + QStringLiteral("</h2>"));
  Builder.AddLine(FormatResTextPara(QStringLiteral("oconfig"), FormatSignedDms(Vars.OrbeConfigurations)));
  if (c.Chart.VariantType != 0) AddChartTypeHeading();
  const std::vector<int> points = ActivePointsInOrder();
  const bool derived = c.IsDerivedChart();
  for (int q : points) {
    Builder.AddLine(QStringLiteral("<h3>") + FormatResTextNum(2191, CachedPointGlyphHtml(q)) + QStringLiteral("</h3>"));
    Builder.AddLine(QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
    int counter = 1;
    const auto addCell = [&](const QString& cell) {
      if (counter % 2 == 1)
        Builder.AddLine(QStringLiteral("<tr><td>") + cell + QStringLiteral("</td>"));
      else
        Builder.AddLine(QStringLiteral("<td>") + cell + QStringLiteral("</td></tr>"));
      ++counter;
    };
    for (size_t i = 0; i < points.size(); ++i) {
      for (size_t j = 0; j < points.size(); ++j) {
        const int s = points[i], l = points[j];
        if (s >= l) continue;
        int code = 51;
        const QString gs = CachedPointGlyphHtml(s), gl = CachedPointGlyphHtml(l), gq = CachedPointGlyphHtml(q);
        if (MidpointAspect(code, c.GetLongitude(q), c.GetLongitude(s), c.GetLongitude(l)))
          addCell(MidpointCell(gs, gl, gq, code, false, false));
        if (!derived) continue;
        if (MidpointAspect(code, c.GetLongitude2(q), c.GetLongitude(s), c.GetLongitude(l)))
          addCell(MidpointCell(gs, gl, gq, code, false, true));
        if (MidpointAspect(code, c.GetLongitude(q), c.GetLongitude2(s), c.GetLongitude2(l)))
          addCell(MidpointCell(gs, gl, gq, code, true, false));
      }
    }
    if (counter % 2 == 0) Builder.AddLine(QStringLiteral("<td>&nbsp;</td></tr>"));
    Builder.AddLine(QStringLiteral("</table>"));
    if (counter == 1)
      Builder.AddLine(LineNormalParagraphTag() + FormatResTextNum(2192, CachedPointGlyphHtml(q)) + QStringLiteral("</p>"));
  }
  return SaveToFile();
}
