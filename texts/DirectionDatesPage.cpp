#include "texts/DirectionDatesPage.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "texts/HtmlFragments.h"
#include "texts/PrintHeader.h"

#include <algorithm>

namespace {

const QString kEmptyDirectionCell = QStringLiteral(
    "<td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td> <td>&nbsp;&nbsp;</td>");

QString DirectionCell(const TDirectionDate& d, double birth) {
  return QStringLiteral(" <td >") + CachedPointGlyphHtml(d.Significator) + QStringLiteral("</td>") +
         QStringLiteral(" <td >") + AspectGlyphHtml(d.Aspect) + QStringLiteral("</td>") + QStringLiteral(" <td >") +
         CachedPointGlyphHtml(d.Promissor) + QStringLiteral("</td>") +
         QStringLiteral(" <td ><p style=\"text-align: right\">") + FormatJulDayText(0, d.JulDay) +
         QStringLiteral("</p></td>") +
         QString::asprintf(" <td style=\"font-size: 3mm\">&nbsp;(%.1f)</td>", (d.JulDay - birth) / 365.2422) +
         QStringLiteral(" <td>&nbsp;&nbsp;</td>");
}

}  // namespace

QString DirectionDatesHtml(TAstroEvent& event, const std::vector<TDirectionDate>& dates) {
  const double birth = event.Second.Date.GetTrueJulDay();
  QString html = QStringLiteral("<div style=\"padding: 5mm\">\r\n") +
                 AccentsToHtml(ChartPrintHeaderHtml(event.Chart, ChartKindName(151), 1)) +
                 QStringLiteral("\r\n<p>&nbsp;</p>\r\n<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\r\n");
  std::vector<const TDirectionDate*> columns[4];
  for (const TDirectionDate& d : dates) {
    const int c = d.Significator == 17 ? 0 : d.Significator == 16 ? 1 : d.Significator == 0 ? 2 : 3;
    columns[c].push_back(&d);
  }
  size_t rows = 0;
  for (const auto& c : columns) rows = std::max(rows, c.size());
  for (size_t i = 0; i < rows; ++i) {
    html += QStringLiteral("  <tr>\r\n");
    for (const auto& c : columns) html += i < c.size() ? DirectionCell(*c[i], birth) : kEmptyDirectionCell;
    html += QStringLiteral("\r\n  </tr>\r\n");
  }
  html += QStringLiteral("</table>\r\n</div>\r\n");
  return html;
}

bool DirectionDatesPage(TAstroEvent& event, std::vector<TDirectionDate>& dates, QString& fileName) {
  static int counter = 0;
  dates = ComputeDirectionDates(event);
  fileName = LangResPath3(QStringLiteral("__TempFile__-DatesDP%1.htm").arg(counter++));
  return SaveStrToFile(fileName, DirectionDatesHtml(event, dates));
}
