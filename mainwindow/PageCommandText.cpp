/*
 * Turns the address a page navigated to into its decoded command text, and packs the fields of a
 * reading request into the map its message carries.
 */
#include "mainwindow/PageCommandText.h"

#include <QUrl>

QString PageCommandText(const QString& url) {
  if (url.isEmpty() || url.startsWith(QLatin1String("about:"), Qt::CaseInsensitive)) return QString();
  const QUrl parsed(url);
  // The path is cut while still percent-encoded, so an encoded slash stays inside its command:
  // "openfname:a%2Fb" as the last part gives "openfname:a/b", where a path decoded first would
  // leave "b".
  QString path = parsed.path(QUrl::FullyEncoded);
  if (path.endsWith(u'/')) path.chop(1);
  const int slash = int(path.lastIndexOf(u'/'));
  QString last = slash >= 0 ? path.mid(slash + 1) : path;
  QString command = QUrl::fromPercentEncoding(last.toUtf8());
  // A query or fragment the page added belongs to the command.
  if (parsed.hasQuery()) command += u'?' + QUrl::fromPercentEncoding(parsed.query(QUrl::FullyEncoded).toUtf8());
  if (parsed.hasFragment()) command += u'#' + QUrl::fromPercentEncoding(parsed.fragment(QUrl::FullyEncoded).toUtf8());
  return command;
}

QVariantMap InterpRequest(int mode, int first, int signOrHouse, int aspect, int second, const QString& title1,
                          const QString& title2) {
  return {{QStringLiteral("mode"), mode},         {QStringLiteral("first"), first},
          {QStringLiteral("sign"), signOrHouse},  {QStringLiteral("aspect"), aspect},
          {QStringLiteral("second"), second},     {QStringLiteral("title1"), title1},
          {QStringLiteral("title2"), title2}};
}
