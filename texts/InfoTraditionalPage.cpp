// The traditional astrology page (kind 32): warnings about the chart's options, the
// rulers of the moment, hyleg and alcocoden, the dignities and almutens tables, the
// transits around the chart's date and the state of every active point, in five
// divisions that the tab menu of "menuHA.txt" shows one at a time.
#include "analysis/HylegAlcocoden.h"
#include "calculators/ChartQueries.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "chart/DegreeDignities.h"
#include "chart/PlanetaryHours.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/FontSizeStyles.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/KeptValue.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"

#include <cmath>

namespace {

TTransitAspectsWriter& TransitWriter() {
  static TTransitAspectsWriter writer = nullptr;
  return writer;
}

QString WarningParagraph(const QString& text) { return QStringLiteral("<p class=\"warning\">") + text + QStringLiteral("</p>"); }

QString RulerRow(const QString& label, const QString& value) {
  return Format(QStringLiteral("<tr><td width=\"30%%\" nowrap=\"nowrap\"><p>%s&nbsp;</p></td><td nowrap=\"nowrap\"><p>%s</p></td></tr>"),
                label, value);
}

QString GlyphOrBlank(int point) { return point == 31 ? QStringLiteral("&nbsp;") : CachedPointGlyphHtml(point); }

}  // namespace

void SetTransitAspectsWriter(TTransitAspectsWriter writer) { TransitWriter() = writer; }

QStringList TraditionalStateKeys(TAstroEvent& chart, int point, int& receptionPartner) {
  QStringList keys;
  const double L = chart.GetLongitude(point);
  TDignities d;
  DignitiesOfPoint(chart, point, d);
  receptionPartner = MutualReceptionPartner(chart, point);
  if (receptionPartner == 31 || receptionPartner < 0) receptionPartner = 31;
  else keys << QStringLiteral("rmut");
  if (d.Domicile == point) keys << QStringLiteral("inDom");
  if (d.Exaltation == point) keys << QStringLiteral("inExalt");
  if (d.Triplicity == point) keys << QStringLiteral("inTrip");
  if (d.Term == point) keys << QStringLiteral("inTerm");
  if (d.Face == point) keys << QStringLiteral("inDec");
  if (chart.IsRetrograde(point)) keys << QStringLiteral("Retrg");
  if (IsInFall(point, L)) keys << QStringLiteral("inFall");
  if (IsInDetriment(point, L)) keys << QStringLiteral("inExil");
  if (keys.isEmpty() && point < 7) keys << QStringLiteral("pereg");
  const int degree = int(std::trunc(L));
  if (degree >= 195 && degree <= 225) keys << QStringLiteral("incombustw");
  double orb = 0;
  if (IsCombust(chart, point, orb)) keys << QStringLiteral("isCombust");
  if (point == 1 && IsMoonVoidOfCourse(chart)) keys << QStringLiteral("videcourse");
  const double inSign = std::fmod(L, 30.0);
  if (inSign < 3.5) keys << QStringLiteral("begSi");
  else if (inSign > 26.5) keys << QStringLiteral("endSi");
  return keys;
}

void TConstructInfos::AddTransitAspects(TAstroEvent& chart, double julDay) {
  if (TransitWriter()) Builder.AddLine(TransitWriter()(chart, julDay));
  else Builder.AddLine(HtmlParagraph(GetResText(QStringLiteral("trNoSearch"))));
}

bool TConstructInfos::BuildTraditionalAstrologyPage() {
  if (!Chart) return false;
  TAstroEvent& chart = *Chart;
  TStringsBuilder& b = Builder;
  const TMomentRulers rulers = MomentRulers(chart);
  {
    // Every way out closes the last table and division and gives the chart its type back.
    TKeptValue<int32_t> type(chart.Chart.VariantType);
    struct TCloser {
      TStringsBuilder& b;
      ~TCloser() {
        b.AddLine(QStringLiteral("</table>"));
        b.AddLine(QStringLiteral("</div>"));
      }
    } closer{b};
    chart.Chart.VariantType = 0;

    b.AddLine(HtmlH1(GetResText(QStringLiteral("TAstroA")) + QStringLiteral("<span style=\"") + TextFontSizeStyle() +
                     QStringLiteral("\">") + GetResText(QStringLiteral("xvii")) + QStringLiteral("</span>")));
    if (Vars.Opts[0]) b.AddLine(WarningParagraph(GetResText(QStringLiteral("warnsid"))));
    if (Vars.UseARPosition) b.AddLine(WarningParagraph(GetResText(QStringLiteral("warnAR"))));
    b.AddLine(GetResTextPara(Vars.DignitiesMethod != 0 ? QStringLiteral("trad_ptoly") : QStringLiteral("trad_iberz")));
    TDignities asc;
    DignitiesOfPoint(chart, 16, asc);
    const int H = rulers.Hour;
    if (H != asc.Domicile && H != asc.Exaltation && H != asc.Triplicity && H != asc.Term && H != asc.Face &&
        H != asc.Almuten && H != asc.CoAlmuten)
      b.AddLine(WarningParagraph(GetResText(QStringLiteral("warnradi"))));
    b.AddLine(LoadFileToStr(LangResPath(QStringLiteral("menuHA.txt"))));

    b.AddLine(QStringLiteral("<div id=\"tHA2\">"));
    b.AddLine(HtmlH2(GetResTextNum(2410)));
    b.AddLine(HtmlTableOpenTag(QStringLiteral("100%"), QStringLiteral("\"0\""), QString()));
    b.AddLine(RulerRow(GetResText(QStringLiteral("MasDay")), GlyphOrBlank(rulers.Day)));
    b.AddLine(RulerRow(GetResText(QStringLiteral("MasMon")), GlyphOrBlank(rulers.Month)));
    b.AddLine(RulerRow(GetResText(QStringLiteral("MasYear")), GlyphOrBlank(rulers.Year)));
    b.AddLine(RulerRow(GetResText(QStringLiteral("MasHour")),
                       H == 31 ? HtmlEscape(SunDayText(rulers.HourStatus, true)) : GlyphOrBlank(H)));
    int hyleg = 31, alcocoden = 31;
    FindHylegAndAlcocoden(chart, hyleg, alcocoden);
    b.AddLine(RulerRow(GetResText(hyleg == 31 ? QStringLiteral("hylegNo") : QStringLiteral("hylegIs")), GlyphOrBlank(hyleg)));
    b.AddLine(RulerRow(GetResText(alcocoden == 31 ? QStringLiteral("alcocNo") : QStringLiteral("alcocIs")),
                       GlyphOrBlank(alcocoden)));
    b.AddLine(QStringLiteral("</table>"));
    b.AddLine(QStringLiteral("</div>"));

    b.AddLine(QStringLiteral("<div id=\"tHA1\">"));
    AddDignitiesTable();
    b.AddLine(QStringLiteral("</div>"));
    b.AddLine(QStringLiteral("<div id=\"tHA3\">"));
    AddAlmutensTable();
    b.AddLine(QStringLiteral("</div>"));
    b.AddLine(QStringLiteral("<div id=\"tHA4\">"));
    AddTransitAspects(chart, chart.Chart.Date.GetTrueJulDay());
    b.AddLine(QStringLiteral("</div>"));

    b.AddLine(QStringLiteral("<div id=\"tHA5\" style=\"text-align: center\">"));
    b.AddLine(HtmlH3(GetResText(QStringLiteral("anaplane"))));
    b.AddLine(QStringLiteral("<table border=\"1\"  class=\"tablestyleborder\" align=\"center\">"));
    const auto headCell = [](const QString& tip, const QString& caption) {
      return QStringLiteral("    <td><p align=\"center\" Title = \"") + HtmlEscape(tip) + QStringLiteral("\">") + caption +
             QStringLiteral("</p></td>");
    };
    b.AddLine(QStringLiteral("<tr>"));
    b.AddLine(headCell(GetResText(QStringLiteral("anapla")), QStringLiteral("P")));
    b.AddLine(headCell(GetResTextNum(2445), GetResText(QStringLiteral("talm"))));
    b.AddLine(headCell(GetResText(QStringLiteral("statp")), GetResText(QStringLiteral("Tana"))));
    b.AddLine(QStringLiteral("</tr>"));
    for (int p = 0; p <= 43; ++p) {
      if (!IsPointActive(p)) continue;
      TDignities d;
      DignitiesOfPoint(chart, p, d);
      QString almutens = GlyphOrBlank(d.Almuten);
      if (d.CoAlmuten != 31) almutens += CachedPointGlyphHtml(d.CoAlmuten);
      int partner = 31;
      QString state;
      for (const QString& key : TraditionalStateKeys(chart, p, partner)) {
        if (key == QStringLiteral("rmut")) state += FormatResText(key, CachedPointGlyphHtml(partner)) + QStringLiteral(". ");
        else if (key == QStringLiteral("Retrg")) state += QStringLiteral(" ") + GetResText(key) + QStringLiteral(". ");
        else state += GetResText(key) + QStringLiteral(". ");
      }
      b.AddLine(QStringLiteral("<tr><td valign=\"top\" align=\"center\">") + CachedPointGlyphHtml(p) +
                QStringLiteral("</td><td valign=\"top\" align=\"center\">") + almutens + QStringLiteral("</td><td><p>") +
                state + QStringLiteral("</p></td></tr>"));
    }
  }
  return FinishPage();
}
