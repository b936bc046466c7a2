// The compact positions table and the planet-state table of the printed chart
// page, and the detailed text of one point (its position, house, strength and
// divisional dignities) used by the point pages.
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/IndianChart.h"
#include "chart/Nakshatras.h"
#include "drawing/DrawGraph.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/AppSettings.h"
#include "foundation/FontSizeStyles.h"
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

// Position in the sign, with the retrograde mark after it.
QString PointTablePosition(const TPointEntry& point, double longitude) {
  QString text = QStringLiteral("&nbsp; ") + DmsHtml(SplitLongitude(longitude, TShownTo::Second));
  if (point.Speed < 0) text += QStringLiteral("&nbsp;") + RetrogradeMarkHtml();
  return text;
}

QString NatureName(TTypePlane nature) {
  switch (nature) {
    case Malefique: return GetResTextNum(2197);
    case Benefique: return GetResTextNum(2196);
    case MP: return GetResTextNum(2199);
    case MMP: return GetResTextNum(2198);
    default: return GetResTextNum(2195);
  }
}

// The active points among display positions 0..30.
std::vector<int> TablePointsInOrder() {
  std::vector<int> points;
  for (int position = 0; position <= 30; ++position) {
    const int p = IndianOrderPoint(position);
    if (p >= 0 && p < PointCount && IsPointActive(p)) points.push_back(p);
  }
  return points;
}

}  // namespace

void TConstructInfos::AddCompactPositionsTable(bool noSave) {
  if (!Chart) return;
  TAstroEvent& c = *Chart;
  struct Tinf {
    QString position, latitude, glyph, sign;
  };
  std::vector<Tinf> entries;
  for (int p : TablePointsInOrder()) {
    const double lon = c.GetLongitude(p);
    entries.push_back({PointTablePosition(c.Chart.Points[p], lon),
                       FormatLatitudeDms(c.Chart.LocalSpace, c.GetDeclination(p)), LittlePointGlyphHtml(p, 0),
                       LittleSignGlyphHtml(SplitLongitude(lon, TShownTo::Second).Sign)});
  }
  // Two columns of at least fourteen rows; more active points make the columns longer.
  const int rows = std::max<int>(14, int(entries.size() + 1) / 2);
  const Tinf blank{QStringLiteral("&nbsp;"), QStringLiteral("&nbsp;"), QStringLiteral("&nbsp;"),
                   QStringLiteral("&nbsp;")};
  entries.resize(size_t(rows) * 2, blank);
  const QString cellOpen =
      QStringLiteral("       <td align=\"left\" style=\"") + FontSizeStyle8() + QStringLiteral(" line-height:120%\">");
  auto cell = [&](const QString& text) { return cellOpen + text + QStringLiteral("</td>"); };
  Builder.Clear();
  Builder.AddLine(HtmlTableOpenTag(QStringLiteral("100%"), QStringLiteral("\"0\""), QString()));
  for (int j = 0; j < rows; ++j) {
    Builder.AddLine(QStringLiteral("   <tr style=\"font-size:%1px; font-family: Verdana\" colspan=\"12\">")
                        .arg(ScaleToScreen(7, false)));
    for (const Tinf* e : {&entries[size_t(j)], &entries[size_t(j + rows)]}) {
      if (e != &entries[size_t(j)]) Builder.AddLine(cell(QString()));
      Builder.AddLine(cell(e->glyph) + cell(e->sign) + cell(e->position) + cell(e->latitude));
    }
    Builder.AddLine(QStringLiteral("   </tr>"));
  }
  Builder.AddLine(QStringLiteral("</table>"));
  if (!noSave) SaveToFile();
}

void TConstructInfos::AddPlanetStatesTable(bool mansions) {
  if (!Chart) return;
  TAstroEvent& c = *Chart;
  Builder.AddLine(
      QStringLiteral("\r\n<table width=\"100%\" align=\"left\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"));
  const QString cellOpen = QStringLiteral("<td align=\"left\" style=\"") + FontSizeStyle8() +
                           QStringLiteral("; font-weight: normal; line-height:120%\">");
  auto cell = [&](const QString& text) { return cellOpen + text + QStringLiteral("</td>"); };
  const std::vector<int> points = TablePointsInOrder();
  if (!points.empty()) {
    QString header = QStringLiteral("<tr style=\"font-weight: bold; ") + FontSizeStyle8() +
                     QStringLiteral(" line-height:125%\">");
    QStringList titles{GetResTextNum(2368), GetResText(QStringLiteral("_st_3")), GetResText(QStringLiteral("_st_0")),
                       GetResText(QStringLiteral("_st_4")), GetResText(QStringLiteral("_st_6"))};
    if (mansions) titles << GetResTextNum(2370) << GetResTextNum(2371) << GetResTextNum(2372);
    titles << GetResTextNum(2373) << GetResTextNum(2374) << GetResTextNum(2369);
    for (const QString& t : titles) header += QStringLiteral("<td align=\"left\">") + t + QStringLiteral("</td>");
    Builder.AddLine(header + QStringLiteral("</tr>"));
  }
  // A table of the printed page: the sixteen strongest-known points at most.
  int written = 0;
  for (int p : points) {
    if (written++ == 16) break;
    const double lon = c.GetLongitude(p);
    const TStatePlane& state = c.Chart.States[size_t(p)];
    QString row = QStringLiteral("<tr style=\"font-size:%1px; font-weight: normal; line-height:120%\">")
                      .arg(ScaleToScreen(7, false));
    row += cell(LittlePointGlyphHtml(p, 0)) + cell(PlanetName(p)) + cell(ZodiacSignName(SplitLongitude(lon, TShownTo::Second).Sign)) +
           cell(PointTablePosition(c.Chart.Points[p], lon)) + cell(FormatLatitudeDms(false, c.GetDeclination(p)));
    if (mansions) {
      const TNakshatra mansion = NakshatraOf(lon);
      row += cell(LittlePointGlyphHtml(mansion.lord, 0)) + cell(QString::number(mansion.nakshatra)) +
             cell(mansion.name);
    }
    const QString score = Format(QStringLiteral("%.2d "), state.StateScore);
    row += cell(NatureName(state.Nature)) + cell(GetResTextNum(state.StateScore < 0 ? 2376 : 2375)) +
           cell(score.startsWith(u'-') ? score : QStringLiteral("&nbsp;") + score);
    Builder.AddLine(row + QStringLiteral("</tr>"));
  }
  Builder.AddLine(QStringLiteral("<tr><td colspan=\"12\" style=\"") + FontSizeStyle8() + QStringLiteral("\">") +
                  FormatResTextNum(2377, PlanetTypeAdjective(Benefique), PlanetTypeAdjective(Malefique),
                                   PlanetTypeAdjective(Neutre)) +
                  QStringLiteral("</td></tr>"));
  Builder.AddLine(QStringLiteral("</table>"));
}

bool TConstructInfos::AddPointDetailsPage(int point) { return AddPointDetails(true, point); }

bool TConstructInfos::AddPointDetails(bool page, int point) {
  if (!Chart || point < 0 || point >= PointCount) return false;
  TAstroEvent& c = *Chart;
  const bool horizon = c.Chart.LocalSpace;
  if (page) {
    Builder.Clear();
    Builder.AddLine(HtmlPageHeader(GetResText(QStringLiteral("infopointdetails")), QString(), true, QString()));
  }
  Builder.AddLine(QStringLiteral("<h2>") + CachedPointGlyphHtml(point) + QStringLiteral(" <span class=\"gras\">") +
                  PlanetName(point) + QStringLiteral("</span></h2>"));
  const double lon = c.GetLongitude(point);
  const double dec = c.GetDeclination(point);
  QString house;
  if (point != P_Ascendant) {
    // The house is read with the second chart on the same divisional type as the chart.
    const int32_t keptType = c.Second.VariantType;
    c.Second.VariantType = c.Chart.VariantType;
    house = FormatResTextNum(2214, HouseName(HousePosition(c, lon)));
    c.Second.VariantType = keptType;
  }
  auto positionParagraph = [&](const QString& format, double x, double d, const QString& retro, const QString& inHouse) {
    const TAngleParts inSign = SplitLongitude(x, TShownTo::Second);
    const TAngleParts ad = SplitAngle(d, TShownTo::Second);
    return QStringLiteral("<p style=\"line-height:160%\">") +
           Format(format, inSign.Degrees, SignGlyphHtml(inSign.Sign), inSign.Minutes, inSign.Seconds, retro, ad.Degrees,
                  u' ' + GetResText(ad.Negative ? QStringLiteral("_sud") : QStringLiteral("_nord")) + u' ', ad.Minutes,
                  ad.Seconds, QStringLiteral("&nbsp;") + inHouse.trimmed()) +
           QStringLiteral("</p>");
  };
  if (horizon) {
    Builder.AddLine(QStringLiteral("<p style=\"line-height:160%\">") +
                    FormatResTextNum(2405, FormatSignedDms(lon, 360), FormatSignedDms(dec),
                                     c.Chart.Points[point].Speed < 0 ? GetResTextNum(2113) : QString(), house) +
                    QStringLiteral("</p>"));
  } else {
    Builder.AddLine(positionParagraph(
        QStringLiteral("%.2d&deg;%s %.2d&#8217; %.2d&#8221; %s&nbsp;&nbsp;%.2d&deg;%s%.2d&#8217; %.2d&#8221; %s"), lon,
        dec, c.Chart.Points[point].Speed < 0 ? GetResTextNum(2113) : QString(), house));
  }
  const bool derived = c.IsDerivedChart() && c.GetChartKind() != 109;
  if (derived) {
    const double lon2 = c.GetLongitude2(point);
    Builder.AddLine(QStringLiteral("<p>") + GetResTextNum(2112) + QStringLiteral("</p>"));
    const QString house2 =
        point == P_Ascendant ? QString() : FormatResTextNum(2214, HouseName(HouseOfLongitudeIn2(c, lon2)));
    Builder.AddLine(positionParagraph(
        QStringLiteral("%.2d&deg; %s%.2d&#8217; %.2d&#8221; %s&nbsp;&nbsp;&nbsp;%.2d&deg;%s%.2d&#8217; %.2d&#8221; %s"),
        lon2, c.GetDeclination2(point), c.Second.Points[point].Speed < 0 ? RetrogradeMarkHtml() : QString(), house2));
  }
  const TStatePlane& state = c.Chart.States[size_t(point)];
  const bool weak = state.StateScore < 0;
  if (point == P_Ascendant)
    Builder.AddLine(QStringLiteral("<p>") + GetResTextNum(weak ? 2221 : 2220) + u' ' +
                    QString::number(state.StateScore) + QStringLiteral(" </p>"));
  else
    Builder.AddLine(QStringLiteral("<p>") +
                    FormatResTextNum(2217, PlanetTypeAdjective(state.Nature), GetResTextNum(weak ? 2120 : 2119),
                                     state.StateScore) +
                    QStringLiteral("</p>"));
  QString condition;
  if (state.Combust) {
    condition = FormatResTextNum(2224, QString::number(state.CombustPercent) + u'%');
    if (state.WeakDispositor) condition += GetResTextNum(2225);
  } else if (state.WeakDispositor) {
    condition = GetResTextNum(2226);
  }
  if (!condition.isEmpty()) Builder.AddLine(QStringLiteral("<p>") + condition + QStringLiteral("</p>"));
  AddDivisionalDignityLines(point, derived);
  if (page) return SaveToFile();
  return true;
}

void TConstructInfos::AddDivisionalDignityLines(int point, bool derived) {
  TAstroEvent& c = *Chart;
  if (c.GetChartKind() == 102) return;
  const QString glyph = CachedPointGlyphHtml(point);
  auto typeList = [](auto&& has, int first) {
    QStringList names;
    for (int type = first; type <= 19; ++type)
      if (has(type)) names << DivChartTextLink(DivChartName(type).toLower(), type);
    return names.isEmpty() ? QString() : names.join(QStringLiteral(", ")) + u'.';
  };
  QStringList lines;
  auto addLines = [&](bool second, const QString& prefix) {
    const TVargaDignities v = VargaDignities(c, second, point);
    auto line = [&](int key, const QString& list) {
      if (list.isEmpty()) return;
      const QString text = key == 2401 ? FormatResTextNum(key, glyph, list) : FormatResTextNum(key, glyph) + u' ' + list;
      lines << QStringLiteral("<p style=\"line-height:160%\">") + prefix + text + QStringLiteral("</p>");
    };
    line(2401, typeList([&](int t) { return v.values[size_t(t)] > 0; }, 2));
    line(2402, typeList([&](int t) { return v.dignity.test(size_t(t)); }, 1));
    line(2403, typeList([&](int t) { return v.weakness.test(size_t(t)); }, 1));
    line(2404, typeList([&](int t) { return v.ascendantSign.test(size_t(t)); }, 1));
  };
  if (derived) {
    addLines(true, GetResTextNum(2179) + u' ');
    addLines(false, GetResTextNum(2180) + u' ');
  } else {
    addLines(false, QString());
  }
  // The link back to the birth chart frames the lines; no line, no link.
  if (lines.isEmpty()) return;
  const QString back = StartupValues().ChangeChartLinkHtml;
  Builder.AddLine(back);
  for (const QString& l : lines) Builder.AddLine(l);
  Builder.AddLine(back);
}
