/*
 * Builds the HTML files that get printed, by putting content into template pages of the language
 * folder and writing the result back to that folder. Page files and in-memory texts share one
 * fixed output name, whereas PageForPrinting returns a page with a head unchanged and wraps a bare
 * fragment into a new file of its own. The templates pass through the page policy helpers on the
 * way.
 */
#include "printing/HtmlPrintPages.h"

#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/PagePolicy.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

const QString kDocumentBody = QStringLiteral("<body id=\"basedocument\">");

// The name is fixed, so a later document takes the place of the earlier one.
QString WritePrintTarget(const QString& text) {
  const QString target = LangResPath(QStringLiteral("__tempfile__print.htm"));
  SaveStrToFile(target, text);
  return target;
}

// The text of a file, or nothing with `error` set when it cannot be read.
bool ReadWholeText(const QString& path, QString& text, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("%1: %2").arg(path, f.errorString());
    return false;
  }
  // The file is opened just to learn whether it can be read and to get the error text;
  // LoadFileToStr then does the reading.
  f.close();
  text = LoadFileToStr(path);
  return true;
}

}  // namespace

QString WrapIntoBasePage(const QString& base, const QString& content, const QString& title, bool bodyId) {
  QString text = base;
  // The content goes in first, so the title and body replacements below also act on markers inside
  // it.
  text.replace(QStringLiteral("*tble*"), content, Qt::CaseInsensitive);
  text.replace(QStringLiteral("****title****"), title, Qt::CaseInsensitive);
  if (bodyId) text.replace(QStringLiteral("<body>"), kDocumentBody, Qt::CaseInsensitive);
  text.replace(QStringLiteral("<body leftmargin=\"10\" topmargin=\"10\" >"), kDocumentBody, Qt::CaseInsensitive);
  return text;
}

// The printed copy of a page: the base carries the page's policy when the page carries one
// (its scripts, which the copy takes along, run there), else a policy of its own.
QString PrintBase(const QString& baseName, const QString& content) {
  const QString path = LangResPath(baseName);
  const QString nonce = PageNonceOf(content);
  if (nonce.isEmpty()) return ReadPageTemplate(path);
  const QString base = LoadFileToStr(path);
  return WithTemplatePolicy(path, base, nonce);
}

QString WriteHtmlPrintDocument(const QString& pageFile, bool bodyId, const QString& title) {
  // The match is case-sensitive and looks at the whole path, not just the file name.
  const QString baseName = pageFile.contains(QLatin1String("book_ephem__print")) ? QStringLiteral("basefmhtml.htm")
                                                                                  : QStringLiteral("basehtml.htm");
  const QString content = LoadFileToStr(FileUrlToPath(pageFile));
  return WritePrintTarget(WrapIntoBasePage(PrintBase(baseName, content), content, title, bodyId));
}

QString WriteHtmlPrintText(const QString& html, const QString& title) {
  QString text = ReadPageTemplate(LangResPath(QStringLiteral("basehtml.htm")));
  text.replace(QStringLiteral("*tble*"), html, Qt::CaseInsensitive);
  text.replace(QStringLiteral("****title****"), title, Qt::CaseInsensitive);
  return WritePrintTarget(text);
}

// "Aspects" becomes "Aspects &b-&p-".
QString PrintHeaderForTitle(const QString& title) { return title + QStringLiteral(" &b-&p-"); }

// Decoding comes first, so a tag written with references, such as "&lt;b&gt;", is removed as well.
QString PlainPageSetupLine(const QString& line) { return StripHtmlTags(DecodeHtmlRefs(line)); }

QString PageForPrinting(const QString& pageFile, QString* error) {
  const QString path = FileUrlToPath(pageFile);
  QString text;
  if (!ReadWholeText(path, text, error)) return QString();
  // Only the bare tag counts, in upper or lower case; a page without it is treated as a fragment.
  if (text.toLower().contains(QLatin1String("<head>"))) return path;
  QString base;
  if (!ReadWholeText(LangResPath(QStringLiteral("basePrintWindowsInfos.htm")), base, error)) return QString();
  // The policy is applied to the template alone, before the fragment is inserted.
  base = WithTemplatePolicy(LangResPath(QStringLiteral("basePrintWindowsInfos.htm")), base);
  base.replace(QStringLiteral("<doc>"), text, Qt::CaseInsensitive);
  QString wrapped;
  // Draws numbers from 0 to 456707 until the name is free, so an existing copy is not overwritten.
  do {
    wrapped = LangResPath(QStringLiteral("reprint_%1.html").arg(QRandomGenerator::global()->bounded(456708)));
  } while (QFileInfo::exists(wrapped));
  if (!SaveStrToFile(wrapped, base)) {
    // On a failed write the error is just the path.
    if (error) *error = wrapped;
    return QString();
  }
  return wrapped;
}
