// The positions of the points at the present moment, at the place and with the
// settings of the chart in hand: the page of the current ephemeris (kind 64).
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/IndianChart.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/KeptValue.h"
#include "foundation/FormatText.h"
#include "foundation/JulianDate.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"

#include <cmath>

QString PositionCellsHtml(TAstroEvent& chart, int point) {
  const double lon = chart.GetLongitude(point);
  const TAngleParts x = SplitLongitude(lon, TShownTo::Second);
  return Format(QStringLiteral("<td>%.2d&deg;</td><td>&nbsp;%s&nbsp;</td><td>%.2d&#8217;</td><td>%.2d&#8221;</td>"
                               "<td>%s&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</td>"),
                x.Degrees, SignGlyphHtml(x.Sign), x.Minutes, x.Seconds,
                chart.Chart.Points[point].Speed < 0 ? RetrogradeMarkHtml() : QString());
}

QString BuildCurrentEphemerisPage(const TEphem& record, double localJulDay) {
  auto now = std::make_unique<TAstroEvent>();
  CopyEphem(&record, &now->Chart);
  TTrueDate& date = now->Chart.Date;
  date.LastLocalJulDay = 0;
  date.SetTrueJulDay(localJulDay > 0 ? localJulDay : NowAtPlace(date));
  date.SetJjulien(date.TrueJulDay);
  date.SetJjulien(GetLocalJulDay(date));
  TAstroEvent::InvalidateZodiacCache();
  // Not a return search: nothing of one may shape this chart. A search under way gets its
  // switch back when the page is written.
  TKeptValue<bool> returnSearch(Vars.BOOLarray[3]);
  Vars.BOOLarray[3] = false;
  now->Compute();

  QString page = ReadPageTemplate(LangResPath(QStringLiteral("BaseEphemThmJour.htm")));
  page = ReplaceText(page, QStringLiteral("<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">"),
                     QStringLiteral("<table border=\"0\" width=\"50%\">"), true);
  page = ReplaceText(page, QStringLiteral("<!--date-->"), QStringLiteral("<br />") + FormatJulDayText(2, date.TrueJulDay),
                     true);
  QString rows;
  // Display positions stop at 29: the lunation points 30 and 31 have no "now".
  for (int position = 0; position <= 29; ++position) {
    const int p = IndianOrderPoint(position);
    if (!IsPointActive(p)) continue;
    rows += QStringLiteral("<tr valign=\"middle\" align=\"center\">\r\n   <td width=\"22\">\r\n       ") +
            CachedPointGlyphHtml(p) + QStringLiteral("&nbsp;\r\n   </td>\r\n") + PositionCellsHtml(*now, p) +
            QStringLiteral("\r\n</tr>\r\n");
  }
  page = ReplaceText(page, QStringLiteral("<!--table-->"), rows, true);
  AbsolutizeHtmlRefs(page);
  const QString path = InfoPanelPageFile(64, QString(), QString());
  SaveStrToFile(path, page);
  return path;
}
