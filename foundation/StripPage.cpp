#include "foundation/StripPage.h"

#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/PagePolicy.h"

#include <QCoreApplication>

QString WriteStripPage(const QString& heading) {
  QString page = ReadPageTemplate(LangResPath(QStringLiteral("base_worddmap.htm")));
  if (page.isEmpty()) return {};
  page.replace(QStringLiteral("%heading%"), HtmlEscape(heading));
  // One page per strip and per running program (tests run several at once).
  static int written = 0;
  const QString path = LanguageFolder() + QStringLiteral("__tempfile__strip%1_%2.htm")
                                              .arg(QCoreApplication::applicationPid())
                                              .arg(++written);
  return SaveStrToFile(path, page) ? path : QString();
}
