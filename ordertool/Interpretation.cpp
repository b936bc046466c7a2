#include "ordertool/Interpretation.h"

#include "foundation/AngleArithmetic.h"
#include "foundation/StringUtils.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

QStringList InterpretationSegments(const QString& text) {
  QStringList parts = text.split(QChar(0x00A6));
  parts.removeFirst();
  return parts;
}

QString SignImageDiv(int point, int sign) {
  QString offset;
  switch (point) {
    case kArtSun: offset = QStringLiteral("0px"); break;
    case kArtMoon: offset = QStringLiteral("-152px"); break;
    case kArtMercury: offset = QStringLiteral("-230px"); break;
    case kArtVenus: offset = QStringLiteral("-308px"); break;
    case kArtMars: offset = QStringLiteral("-383px"); break;
    case kArtJupiter: offset = QStringLiteral("-460px"); break;
    case kArtSaturn: offset = QStringLiteral("-535px"); break;
    default: offset = QStringLiteral("-79px"); break;
  }
  return QStringLiteral(
             "<div style=\"float: left; position: relative; overflow: hidden; background-image: "
             "url(images/s%1.png); background-repeat : no-repeat;  background-position-x: 0px; "
             "background-position-y: %2; width: 79px; height: 79px;\">&nbsp;</div>")
      .arg(sign, 2, 10, QLatin1Char('0'))
      .arg(offset);
}

QString InterpInfosParagraph(const QString& name, const QString& birthDate, const QString& city,
                             const QString& country) {
  return QStringLiteral("<p><span style=\"font-weight: bold\">") + name.toHtmlEscaped() +
         QStringLiteral("</span><br />\r\n") + birthDate.toHtmlEscaped() + QStringLiteral("\r\n<br />\r\n") +
         QStringLiteral("%1, %2 ").arg(city.toHtmlEscaped(), country.toHtmlEscaped()) +
         QStringLiteral("\r\n<br />\r\n</p>");
}

TInterpretationPage WriteInterpretationPage(const TOrderToolSettings& s, const TCommande& order,
                                            const TArtworkChart& chart, bool withAscendant,
                                            const QString& birthDate, const QString& country,
                                            const QString& outputFolder) {
  TInterpretationPage out;
  QString segmentsText;
  ReadToolText(s.folder + QStringLiteral("devedizuvur.html"), &segmentsText);
  const QStringList segments = InterpretationSegments(segmentsText);
  QString base;
  bool utf8 = true;
  if (!ReadToolText(s.folder + QStringLiteral("interp_base.html"), &base, &utf8)) {
    out.error = QStringLiteral("interp_base.html: missing");
    return out;
  }
  QStringList page;
  page << ReplaceText(base, QStringLiteral("<?>"), order.OrderNo.toHtmlEscaped(), true);
  QString preamble;
  ReadToolText(s.folder + QStringLiteral("premambule.html"), &preamble);
  preamble = ReplaceText(preamble, QStringLiteral("<?infos?>"),
                         InterpInfosParagraph(chart.name, birthDate, order.BirthCity, country), true);
  preamble = ReplaceText(preamble, QStringLiteral("<!--titre-->"), s.titleInt.toHtmlEscaped(), true);
  page << preamble;
  auto segment = [&](int block, int point) {
    const int sign = SignOfLongitude(chart.Longitude(point));
    const int k = 12 * block + sign - 1;
    const QString text = k < segments.size() ? segments[k] : QString();
    return ReplaceText(text, QStringLiteral("<image>"), SignImageDiv(point, sign), true);
  };
  const int points[7] = {kArtSun, kArtMoon, kArtMercury, kArtVenus, kArtMars, kArtJupiter, kArtSaturn};
  for (int block = 0; block < 7; ++block) {
    if (withAscendant && points[block] == kArtMercury) page << segment(7, kArtAsc);
    page << segment(block, points[block]);
  }
  if (!withAscendant)
    page << QStringLiteral("<script>document.getElementById(\"ascendant\").style.display = \"none\";</script>");
  page << QStringLiteral("</body></html>");
  const QString text = page.join(QStringLiteral("\r\n"));
  out.bytes = utf8 ? text.toUtf8() : QStringEncoder(QStringEncoder::Latin1).encode(text);
  const QString stem = QDir(outputFolder).filePath(OrderBaseName(order));
  out.htmlPath = stem + QStringLiteral(".html");
  out.pdfPath = stem + QStringLiteral(".pdf");
  TSaveFile f(out.htmlPath);
  if (!f.open(QIODevice::WriteOnly) || f.write(out.bytes) != out.bytes.size() || !f.commit()) {
    out.error = QStringLiteral("%1: cannot be written").arg(out.htmlPath);
    return out;
  }
  out.ok = true;
  return out;
}
