/*
 * Hands files and addresses over to the desktop. Both public functions turn their argument into a
 * URL and meet in one helper, which opens it or shows an error box naming the target.
 */
#include "texts/gui/ShellDocuments.h"

#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "platform/gui/ShellOpen.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>

namespace {

// A web or mail address keeps its scheme; anything else is a file of this computer.
QUrl TargetUrl(const QString& target) {
  // Only the listed schemes count, in any letter case, so "C:/a.pdf" remains a file path instead
  // of becoming a URL of scheme "c".
  static const QRegularExpression scheme(QStringLiteral("^(https?|mailto|ftp|file):"),
                                         QRegularExpression::CaseInsensitiveOption);
  if (scheme.match(target).hasMatch()) return QUrl(target, QUrl::StrictMode);
  return QUrl::fromLocalFile(target);
}

bool OpenOrTell(const QString& target, const QUrl& url) {
  QCoreApplication::processEvents();
  if (ShellOpenUrl(url)) return true;
  ShowErrorBox(FormatResText(QStringLiteral("errse"), target));
  return false;
}

}  // namespace

bool ShellOpenDocument(const QString& target) {
  const QString t = target.trimmed();
  return OpenOrTell(t, TargetUrl(t));
}

bool ShellOpenFromLangFolder(const QString& file) {
  const QString path = LangResPath(file);
  return OpenOrTell(path, QUrl::fromLocalFile(path));
}
