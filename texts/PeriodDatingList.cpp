// The dates page of the period dating: each aspect a return or a progression forms in its
// year, with the day on which it is exact.
#include "texts/ConstructInfos.h"

#include "chart/ListAspectsRs.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "texts/HtmlFragments.h"

#include <cmath>

namespace {

QString Cell(const char* cls, const QString& content) {
  return QStringLiteral("        <div class=\"%1\">").arg(QLatin1String(cls)) + content + QStringLiteral("</div>\r\n");
}

QString PointCell(int point, bool natal) {
  const QString glyph = CachedPointGlyphHtml(point);
  return Cell("tdL30", natal ? QStringLiteral("<span class=\"underline\">") + glyph + QStringLiteral("</span>") : glyph);
}

QString PeriodDatingRowHtml(const TAsp& a) {
  QString row = QStringLiteral("    <div class=\"divtr\">\r\n");
  row += PointCell(a.Point1, a.PairKind == 1);
  row += Cell("tdL30", AspectGlyphHtml(a.AspectType));
  row += PointCell(a.Point2, a.PairKind == 2);
  row += Cell("tdR50", QStringLiteral("%1%").arg(int(std::lround(a.Strength)), 2, 10, QLatin1Char('0')));
  row += Cell("tdR80", WeekdayNameOfJulDay(a.TrueJulDay) + QStringLiteral("&nbsp;"));
  row += Cell("tdR500", FormatJulDayText(0, a.TrueJulDay));
  row += QStringLiteral("   </div>\r\n");
  return row;
}

}  // namespace

bool TConstructInfos::BuildPeriodDatingList(const TListAspectsRs& list) {
  // The rows are blocks side by side; their widths are the page's own.
  Builder.AddLine(QStringLiteral(
      "<style>.divtr{clear:both;overflow:hidden}.divtr div{float:left;padding:1px 4px}.tdL30{width:30px}"
      ".tdR50{width:50px;text-align:right}.tdR80{width:80px;text-align:right}.tdR500{width:300px;text-align:right}"
      ".underline{text-decoration:underline}</style>"));
  Builder.AddLine(HtmlH3(GetResTextNum(2527)));
  for (int i = 0; i < list.Count(); ++i) {
    TAsp a;
    if (list.GetAspect(i, a)) Builder.Add(PeriodDatingRowHtml(a));
  }
  Builder.AddLine(QStringLiteral("<div style=\"clear:both\">&nbsp;</div>") +
                  AccentsToHtml(GetResTextPara(QStringLiteral("undelpos"))));
  Builder.AddLine(QStringLiteral("</body></html>"));
  return FinishPage();
}
