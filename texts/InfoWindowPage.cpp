#include "texts/InfoWindowPage.h"

#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/TextCodec.h"

#include <QFileInfo>

QString InfoWindowToolbar() {
  return ReadTextFile(LangResPath(QStringLiteral("toolbar_frameinterp.htm"))).value_or(QString()) +
         QStringLiteral("<div class=\"infowindow\">");
}

namespace {

// Every `from` replaced by `to` in any case, the inserted text not searched again.
QString ReplaceAnyCase(const QString& text, const QString& from, const QString& to) {
  QString out;
  int start = 0;
  for (int at = int(text.indexOf(from, 0, Qt::CaseInsensitive)); at >= 0;
       at = int(text.indexOf(from, start, Qt::CaseInsensitive))) {
    out += text.mid(start, at - start) + to;
    start = at + int(from.size());
  }
  return out + text.mid(start);
}

}  // namespace

QString RewriteInfoPage(QString page, const QString& toolbar) {
  page = ReplaceAnyCase(page, QStringLiteral("<!--tools-->"), toolbar);
  // The frame the toolbar opens is closed where the page ends.
  if (page.toLower().contains(QStringLiteral("</html></body>")))
    page = ReplaceAnyCase(page, QStringLiteral("</html>"), QStringLiteral("</div></html>"));
  else
    page = ReplaceAnyCase(page, QStringLiteral("</body>"), QStringLiteral("</div></html></body>"));
  return ReplaceAnyCase(page, QStringLiteral("<div class=\"divbody\">"), QString());
}

QString StarNameOfInfoLink(const QString& url) {
  if (url.contains(QStringLiteral("star.htm"), Qt::CaseInsensitive)) return QString();
  QString name = url.mid(url.lastIndexOf(u'/') + 1);
  if (name.startsWith(QStringLiteral("msg "), Qt::CaseInsensitive) ||
      name.startsWith(QStringLiteral("msg%20"), Qt::CaseInsensitive))
    name = name.mid(name.startsWith(QStringLiteral("msg ")) ? 4 : 6);
  name.replace(QStringLiteral("%20"), QStringLiteral(" "));
  int at = int(name.indexOf(QStringLiteral("stars "), 0, Qt::CaseInsensitive));
  if (at >= 0) {
    name.remove(at, 6);
  } else {
    at = int(name.indexOf(QStringLiteral("star"), 0, Qt::CaseInsensitive));
    if (at < 0) return QString();
    name.remove(at, 5);
  }
  return UrlDecodeLatin1(name).trimmed();
}

QString MansionKeyOfInfoLink(const QString& url) {
  const int at = int(url.indexOf(QStringLiteral("linkdemeures"), 0, Qt::CaseInsensitive));
  if (at < 0) return QString();
  QString key = url.mid(at + 13, 100);
  const int dollar = int(key.indexOf(u'$'));
  if (dollar >= 0) key.truncate(dollar);
  return key;
}

QString ChartPathOfInfoLink(const QString& url) {
  const int at = int(url.indexOf(QStringLiteral("openlink:"), 0, Qt::CaseInsensitive));
  if (at < 0) return QString();
  QString path = url.mid(at + 9);
  path.replace(QStringLiteral("%20"), QStringLiteral(" "));
  return path.trimmed();
}
