#include "analysis/FindCitiesPage.h"

#include "foundation/FileUtils.h"
#include "foundation/HtmlUtils.h"
#include "foundation/StringUtils.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// A city name as the list keeps it (commas of the atlas written as U+00B8) to the page.
QString ShownCityName(const QString& name) { return QString(name).replace(QChar(0x00B8), u','); }

// The plain text of a cell: markup removed, references decoded; nothing else is read.
QString CellText(const QString& html) {
  static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
  static const QRegularExpression ref(QStringLiteral("&(#x[0-9a-fA-F]{1,6}|#[0-9]{1,7}|[a-zA-Z]{2,8});"));
  QString text = html;
  text.remove(tag);
  return ReplaceEachMatch(text, ref, [](const QRegularExpressionMatch& m) {
    const QString name = m.captured(1);
    QString decoded;
    bool ok = false;
    if (name.startsWith(u'#')) {
      const bool hex = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive);
      const char32_t code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
      if (ok && code > 0 && code <= 0x10FFFF) decoded = QString::fromUcs4(&code, 1);
    } else if (name == QLatin1String("amp")) {
      decoded = QStringLiteral("&");
    } else if (name == QLatin1String("lt")) {
      decoded = QStringLiteral("<");
    } else if (name == QLatin1String("gt")) {
      decoded = QStringLiteral(">");
    } else if (name == QLatin1String("quot")) {
      decoded = QStringLiteral("\"");
    } else if (name == QLatin1String("apos")) {
      decoded = QStringLiteral("'");
    } else if (name == QLatin1String("nbsp")) {
      decoded = QStringLiteral(" ");
    } else {
      decoded = HtmlToAccents(m.captured(0));
    }
    return decoded;
  }).simplified();
}

QString DecodeFile(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  QStringDecoder ansi("windows-1252");
  if (ansi.isValid()) return ansi.decode(bytes);
  return QString::fromLatin1(bytes);
}

// Scripts and styles are dropped whole before any row is read, so that no text of theirs
// can pass for a cell.
QString WithoutScripts(QString text) {
  static const QRegularExpression blocks(QStringLiteral("<(script|style)\\b[^>]*>.*?</\\1\\s*>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression open(QStringLiteral("<(script|style)\\b.*"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
  text.remove(blocks);
  text.remove(open);  // an unclosed script runs to the end of the file
  return text;
}

QStringList Cells(const QString& row) {
  static const QRegularExpression cell(QStringLiteral("<td\\b[^>]*>(.*?)</td\\s*>"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
  QStringList cells;
  for (auto it = cell.globalMatch(row); it.hasNext();) cells << it.next().captured(1);
  return cells;
}

bool ToInt(const QString& text, int& value) {
  bool ok = false;
  value = CellText(text).toInt(&ok);
  return ok;
}

}  // namespace

QString FindCitiesRowsHtml(const std::vector<TAList>& entries, bool mailMode, const QString& noResult,
                           const QString& showChart, const QString& showMap) {
  QString rows;
  if (entries.empty()) {
    rows += QStringLiteral("<tr>\r\n     <td><img src=\"css/img/earth-2.png\"/></td>\r\n"
                           "     <td><p>&nbsp;</p></td>\r\n     <td><p>&nbsp;</p></td>\r\n"
                           "     <td colspan=\"3\"><p>%1</p></td>\r\n</tr>\r\n")
                .arg(HtmlEscape(noResult));
    return rows;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const TAList& e = entries[i];
    const QString style = i % 2 == 1 ? QStringLiteral(" style=\"background-color: #e1eeff\" ") : QString();
    rows += QStringLiteral("<tr>\r\n");
    if (e.Score != 0 || e.CityIndex != 0 || !e.City.isEmpty()) {
      if (mailMode) {
        rows += QStringLiteral("     <td> </td>\r\n     <td> </td>\r\n");
      } else {
        rows += QStringLiteral("     <td><a href = \"rs_%1,%2\"><img border=\"0\" src=\"images/carte3.png\" alt=\"%3\" "
                               "title=\"%3\"/></a></td>\r\n")
                    .arg(e.CountryNumber)
                    .arg(e.CityIndex)
                    .arg(HtmlEscape(showChart));
        rows += QStringLiteral("     <td><a href = \"world_%1,%2\"><img border=\"0\" src=\"css/img/earth-2.png\" "
                               "alt=\"%3\" title=\"%3\"/></a></td>\r\n")
                    .arg(e.CountryNumber)
                    .arg(e.CityIndex)
                    .arg(HtmlEscape(showMap));
      }
      rows += QStringLiteral("     <td class=\"rank\"%1>%2</td>\r\n").arg(style).arg(i + 1);
      rows += QStringLiteral("     <td class=\"score\"%1 style=\"white-space: nowrap;\">&nbsp;%2&nbsp;</td>\r\n")
                  .arg(style)
                  .arg(e.Score);
      rows += QStringLiteral("     <td class=\"country\"%1>%2</td>\r\n").arg(style, HtmlEscape(e.Country));
      rows += QStringLiteral("     <td class=\"city\"%1>%2</td>\r\n").arg(style, HtmlEscape(ShownCityName(e.City)));
    }
    rows += QStringLiteral("</tr>\r\n");
  }
  return rows;
}

QString FindCitiesPageHtml(const QString& pageTemplate, const QString& infosHtml, const QString& rowsHtml) {
  QString page = pageTemplate;
  page.replace(QStringLiteral("<infos>"), infosHtml, Qt::CaseInsensitive);
  page.replace(QStringLiteral("<!--tablevalues-->"), rowsHtml, Qt::CaseInsensitive);
  return page;
}

QByteArray LocateFileBytes(const std::vector<TAList>& entries, const QString& title) {
  QString page = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>\n"
                                "<table id=\"locate\">\n<tr><th>score</th><th>country</th><th>country name</th>"
                                "<th>city</th><th>city name</th></tr>\n")
                     .arg(HtmlEscape(title));
  for (const TAList& e : entries)
    // One substitution: a "%1" in a country or a city is text, never a place for the next value.
    page += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>\n")
                .arg(QString::number(e.Score), QString::number(e.CountryNumber), HtmlEscape(e.Country),
                     QString::number(e.CityIndex), HtmlEscape(e.City));
  page += QStringLiteral("</table>\n</body></html>\n");
  return page.toUtf8();
}

std::optional<std::vector<TAList>> ReadLocateFile(const QByteArray& bytes, QString* error) {
  auto fail = [error](const char* why) -> std::optional<std::vector<TAList>> {
    if (error) *error = QString::fromLatin1(why);
    return std::nullopt;
  };
  const QString text = WithoutScripts(DecodeFile(bytes));
  static const QRegularExpression tableStart(QStringLiteral("<table\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression rowRe(QStringLiteral("<tr\\b[^>]*>(.*?)</tr\\s*>"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression link(QStringLiteral("href\\s*=\\s*\"rs_(-?\\d+),(-?\\d+)\""),
                                       QRegularExpression::CaseInsensitiveOption);
  // The table of places: ours ("locate") or, in an older saved page, the one that holds
  // the "rs_" links.
  const bool ours = text.contains(QLatin1String("id=\"locate\""), Qt::CaseInsensitive);
  qsizetype start = -1;
  if (ours) {
    start = text.indexOf(QLatin1String("id=\"locate\""), 0, Qt::CaseInsensitive);
  } else {
    const qsizetype firstLink = text.indexOf(link);
    if (firstLink < 0) return fail("no table of places");
    start = text.lastIndexOf(tableStart, firstLink);
    if (start < 0) return fail("no table of places");
  }
  const qsizetype end = text.indexOf(QLatin1String("</table"), start, Qt::CaseInsensitive);
  if (end < 0) return fail("the table of places is cut short");
  const QString table = text.mid(start, end - start);
  std::vector<TAList> rows;
  for (auto it = rowRe.globalMatch(table); it.hasNext();) {
    const QString row = it.next().captured(1);
    const QStringList cells = Cells(row);
    TAList e;
    if (ours) {
      if (cells.size() != 5) continue;  // the head row
      if (!ToInt(cells[0], e.Score) || !ToInt(cells[1], e.CountryNumber) || !ToInt(cells[3], e.CityIndex))
        return fail("a row of the table is not a place");
      e.Country = CellText(cells[2]);
      e.City = CellText(cells[4]);
    } else {
      const QRegularExpressionMatch m = link.match(row);
      if (!m.hasMatch()) continue;
      e.CountryNumber = m.captured(1).toInt();
      e.CityIndex = m.captured(2).toInt();
      // The cells after the two links: score, country, city (a rank before them in ours).
      if (cells.size() < 5) return fail("a row of the table is not a place");
      const QStringList tail = cells.mid(cells.size() - 3);
      if (!ToInt(tail[0], e.Score)) return fail("a row of the table is not a place");
      e.Country = CellText(tail[1]);
      e.City = CellText(tail[2]);
    }
    rows.push_back(std::move(e));
  }
  return rows;
}

QString BestPlaceFramePageName(const QString& chartName, int year) {
  return QStringLiteral("__TempFile__") + SafeFileKey(chartName + u'_' + QString::number(year)) +
         QStringLiteral("_localization.htm");
}

std::optional<TCityLink> ParseCityLink(const QString& url, const QString& prefix) {
  QString name = url;
  const qsizetype slash = name.lastIndexOf(u'/');
  if (slash >= 0) name = name.mid(slash + 1);
  if (!name.startsWith(prefix, Qt::CaseInsensitive)) return std::nullopt;
  const QStringList parts = name.mid(prefix.size()).split(u',');
  if (parts.size() != 2) return std::nullopt;
  bool okCountry = false, okCity = false;
  TCityLink link{parts[0].trimmed().toInt(&okCountry), parts[1].trimmed().toInt(&okCity)};
  if (!okCountry || !okCity) return std::nullopt;
  return link;
}
