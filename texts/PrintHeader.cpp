// The printed page header of a chart.
#include "texts/PrintHeader.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/ChartRecords.h"
#include "foundation/DatedPlace.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"
#include "foundation/StringUtils.h"

#include <QRegularExpression>

QString FillPrintHeaderTemplate(QString templ, const QList<std::pair<QString, QString>>& values) {
  // The page-setup codes of the printing layer have no place in a page.
  templ.remove(QStringLiteral("&b"), Qt::CaseInsensitive);
  templ.remove(QStringLiteral("&d"), Qt::CaseInsensitive);
  QStringList alternatives;
  for (const auto& [key, value] : values) alternatives << QRegularExpression::escape(key);
  const QRegularExpression any(alternatives.join(u'|'), QRegularExpression::CaseInsensitiveOption);
  return ReplaceEachMatch(templ, any, [&values](const QRegularExpressionMatch& m) {
    for (const auto& [key, value] : values)
      if (m.captured().compare(key, Qt::CaseInsensitive) == 0) return value;
    return QString();
  });
}

QString ChartPrintHeaderHtml(const TEphem& chart, const QString& caption, int variant) {
  const QString templ =
      LoadFileToStr(LangResPath(variant == 1 ? QStringLiteral("headerprint.txt") : QStringLiteral("headerprint2.txt")));
  if (templ.isEmpty()) return QString();
  TTrueDate date = chart.Date;
  const QString place = GetPlaceStr(date, 0) + QStringLiteral(", ") + GetPlaceStr(date, 3) + u' ';
  return FillPrintHeaderTemplate(
      templ, {{QStringLiteral("-Nom-"), QStringLiteral("<span class=\"pweight\">") + HtmlEscape(chart.Names[D_nom]) +
                                            QStringLiteral("</span>")},
              {QStringLiteral("-type-"), HtmlEscape(ChartKindName(chart.Kind))},
              {QStringLiteral("-date-"), HtmlEscape(FormatIn(date, 0, 5))},
              {QStringLiteral("-lieu-"), HtmlEscape(place)},
              {QStringLiteral("-Domif-"),
               HtmlEscape(FormatResTextNum(2310, HouseSystemName(EphemHouseSystem(chart), false)))},
              {QStringLiteral("-Zod-"), HtmlEscape(ZodiacNameText(Vars.SVPUsed))},
              {QStringLiteral("-Ts-"), HtmlEscape(chart.Names[Tp_sideral])},
              {QStringLiteral("-printedby-"), HtmlEscape(DocumentInfoLinePlain())},
              {QStringLiteral("<!--picture_kind-->"), caption},
              {QStringLiteral("-Coords-"), HtmlEscape(GetPlaceStr(date, 1) + u' ' + GetPlaceStr(date, 2))},
              {QStringLiteral("-decgmt-"), HtmlEscape(GetResText(QStringLiteral("hdr_decgmt")) + u' ' + GetPlaceStr(date, 4))},
              {QStringLiteral("%fntname%"), HtmlEscape(Vars.fontchart)}});
}
