#include "chartfiles/ChartProperties.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartRoutines.h"
#include "chart/PointHints.h"
#include "foundation/DatedPlace.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/StringUtils.h"
#include "foundation/TextCodec.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cmath>

namespace {

void AddRow(QStringList& lines, const QString& label, const QString& value, bool bold = false) {
  lines << QStringLiteral("  <tr>") << QStringLiteral("    <td class=\"tdg\">")
        << QStringLiteral("      <p>") + label + QStringLiteral("</p>") << QStringLiteral("    </td>")
        << QStringLiteral("    <td class=\"tdd\">")
        << (bold ? QStringLiteral("      <p style=\"font-weight: bold\">") : QStringLiteral("      <p>")) + value +
               QStringLiteral("</p>")
        << QStringLiteral("    </td>") << QStringLiteral("  </tr>");
}

}  // namespace

QString CreationDateText(double days) {
  if (days == 0) return GetResText(QStringLiteral("Dinf_11"));
  const QDateTime origin(QDate(1899, 12, 30), QTime(0, 0));
  const double now = double(origin.date().daysTo(QDate::currentDate()));
  // Some files counted days from year 1.
  if (days > now + 100) days -= 693594.0;
  const qint64 whole = qint64(std::floor(days));
  const QDateTime t = origin.addDays(whole).addMSecs(qint64(std::lround((days - double(whole)) * 86400000.0)));
  if (Vars.FormatHour == 1) return t.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss AP"));
  return t.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QStringList BuildPropertiesLines(TEphem& chart) {
  QStringList lines;
  // The page shows the chart's comment, a text of the user's: it runs only the program's scripts.
  lines << QStringLiteral("<HTML>") << QStringLiteral("<HEAD>") + BoxPagePolicy(BoxPageNonce())
        << QStringLiteral("<TITLE>") + GetResText(QStringLiteral("Dinf_9")) + QStringLiteral("</TITLE>")
        << QStringLiteral("<meta charset=\"utf-8\">")
        << QStringLiteral("<link rel=\"stylesheet\" href=\"css/StyleZUL.css\">") << QStringLiteral("</head>")
        << QStringLiteral("<style>")
        << QStringLiteral(".tdg { white-space: nowrap; width: 3.4cm; background-color: #d9effa; border: 1px solid #BBBBBB; }")
        << QStringLiteral(".tdd { white-space: nowrap; border: 1px solid #BBBBBB; padding-left: 2mm; }")
        << QStringLiteral(".mtable { padding: 2px; width: 100%; border-collapse: collapse; border: 1px solid #BBBBBB; "
                          "background-image: url(images/blur_planes.jpg); }")
        << QStringLiteral("</style>")
        << QStringLiteral("<body style=\"background-color: #D4DEE3; margin-left: 2px; margin-top: 2px\">")
        << QStringLiteral("<table border=\"1\" class=\"mtable\">");
  TTrueDate& date = chart.Date;
  AddRow(lines, GetResText(QStringLiteral("Dinf_1")), HtmlEscape(chart.Names[D_nom].trimmed()), true);
  AddRow(lines, GetResText(QStringLiteral("Dinf_2")),
         GetResText(chart.Sex != 0 ? QStringLiteral("Dinf_4") : QStringLiteral("Dinf_3")));
  AddRow(lines, GetResTextKey(QStringLiteral("2904")), FormatIn(date, 0, 2));
  AddRow(lines, GetResText(QStringLiteral("Dinf_5")), FormatIn(date, 1, 2));
  AddRow(lines, GetResTextKey(QStringLiteral("2781")), HtmlEscape(GetPlaceStr(date, 0)));
  AddRow(lines, GetResTextKey(QStringLiteral("2784")), HtmlEscape(GetPlaceStr(date, 3)));
  AddRow(lines, GetResText(QStringLiteral("Dinf_6")), GetPlaceStr(date, 1) + QLatin1Char(' ') + GetPlaceStr(date, 2));
  const TAngleParts h = SplitAngle(ChartOffsetHours(date), TShownTo::Second);
  AddRow(lines, GetResTextKey(QStringLiteral("2786")),
         FormatResTextKey(QStringLiteral("2328"), h.Negative ? -h.Degrees : h.Degrees, h.Minutes, h.Seconds));
  AddRow(lines, GetResTextKey(QStringLiteral("2787")), SiderealTimeText(chart.SiderealTime));
  QString zodiac;
  AppendZodiacName(zodiac);
  AddRow(lines, GetResText(QStringLiteral("Dinf_7")), zodiac);
  const int system = (chart.Kind >= 136 && chart.Kind <= 138) ? 11 : EphemHouseSystem(chart);
  AddRow(lines, GetResText(QStringLiteral("DInf_8")), HouseSystemName(system, ShowHouseSystemNote(chart)).trimmed());
  double ayanamsa = chart.Ayanamsa;
  if (std::fabs(ayanamsa) < 1e-7) ayanamsa = GetAyanamsa(date.Jjulien());
  if (ayanamsa > 180) ayanamsa -= 360;
  AddRow(lines, GetResTextKey(QStringLiteral("2789")), std::isfinite(ayanamsa) ? DegreesToDmsText(ayanamsa) : QString());
  AddRow(lines, GetResText(QStringLiteral("Dinf_10")), CreationDateText(chart.CreationDate));
  QString comment = HtmlEscape(chart.Names[d_commentaire]);
  comment.replace(QLatin1Char('\n'), QLatin1String("<br>"));
  lines << QStringLiteral("</table>") << QStringLiteral("<p>") + comment + QStringLiteral("</p>")
        << QStringLiteral("</body>") << QStringLiteral("</html>");
  return lines;
}

QString WritePropertiesPage(TEphem& chart) {
  // One page per running program, replaced at each call.
  const QString path =
      LanguageFolder() + QStringLiteral("__TempFile__Infoshtmls_%1.htm").arg(QCoreApplication::applicationPid());
  return WriteTextFile(path, BuildPropertiesLines(chart).join(QStringLiteral("\r\n"))) ? path : QString();
}
