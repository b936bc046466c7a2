/*
 * Turns a page into a set of files that can travel by mail and hands them to the mail program.
 * PrepareMailPage cleans the page on disk, then CollectMailResources copies its pictures and
 * backgrounds to temporary names and points the page at them. The resulting semicolon-separated
 * list goes to SendMailFiles, which reduces it to existing files with distinct names, zips them if
 * asked, and passes a draft to the mail client. The outcome comes back through a callback.
 */
#include "printing/MailPages.h"

#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/IniFile.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "platform/MailClient.h"
#include "platform/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

// A new temporary name of the language folder, taken at once (an empty file) so
// that the next one asked differs even when the copy onto it fails.
QString TakeTempName(const QString& suffix) {
  const QString path = NewTempHtmlName(suffix);
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.close();
  return path;
}

// Where the file named in a page reference is found: a path inside the
// program's resources as it stands, else in the language folder, else in its
// pictures folder.
QString MailSourceOf(const QString& reference) {
  QString source = reference;
  if (!reference.toLower().contains(QLatin1String("ressources"))) source = LangResPath(reference);
  // The fallback keeps only the file name: "a/b/sun.png" is looked for as "images/sun.png". The
  // path returned may still not exist; CopyForMail checks that.
  if (!QFileInfo::exists(source)) source = LangResPath(QStringLiteral("images/") + QFileInfo(reference).fileName());
  return source;
}

// When the source is not a file, nothing is copied and the target stays the empty file made by
// TakeTempName.
void CopyForMail(const QString& source, const QString& target) {
  if (QFileInfo(source).isFile()) CopyFileOverwrite(source, target);
}

bool IsRemoteReference(const QString& value) {
  const QString v = value.trimmed().toLower();
  return v.startsWith(QLatin1String("http:")) || v.startsWith(QLatin1String("https:")) ||
         v.startsWith(QLatin1String("data:"));
}

}  // namespace

// Works on the text in memory and saves it over the page at the end. The page must lie in the
// language folder, because the list is rebuilt from bare names in that folder.
void CollectMailResources(const QString& pageFile, QString& fileList) {
  QStringList needed{pageFile};
  QString text = LoadFileToStr(pageFile);

  struct Shared {
    const char* name;
    const char* suffix;
  };
  static constexpr Shared kShared[] = {{"StyleZULInterp.css", ".css"}, {"fond.jpg", ".jpg"}, {"blanc.jpg", ".jpg"}};
  for (const Shared& s : kShared) {
    const qsizetype at = text.indexOf(QLatin1String(s.name), 0, Qt::CaseInsensitive);
    if (at < 0) continue;
    // The quotes on either side of the name bound the whole value, so in "css/StyleZULInterp.css"
    // the folder is replaced too. A name without quotes around it is left alone.
    const qsizetype open = text.lastIndexOf(u'"', at);
    const qsizetype close = text.indexOf(u'"', at + 1);
    if (open < 0 || close < 0) continue;
    const QString value = text.mid(open + 1, close - open - 1);
    const QString copy = TakeTempName(QLatin1String(s.suffix));
    text.replace(open + 1, close - open - 1, QFileInfo(copy).fileName());
    CopyForMail(MailSourceOf(FileUrlToPath(value)), copy);
    needed << copy;
  }

  static const QString kDoubleBlank = QStringLiteral("<img  src=\"");
  // Position at + 4 is the first of the two blanks; removing it leaves a tag that no longer
  // matches, so the loop ends.
  for (qsizetype at; (at = text.indexOf(kDoubleBlank, 0, Qt::CaseInsensitive)) >= 0;) text.remove(at + 4, 1);

  for (qsizetype img = text.indexOf(QLatin1String("<img "), 0, Qt::CaseInsensitive); img >= 0;) {
    const qsizetype src = text.indexOf(QLatin1String("src=\""), img, Qt::CaseInsensitive);
    if (src < 0) break;
    // The opening quote is the fifth character of the match, hence + 4.
    const qsizetype open = src + 4;
    const qsizetype close = text.indexOf(u'"', open + 1);
    if (close < 0) break;
    const QString value = text.mid(open + 1, close - open - 1);
    // A picture from the web or inside the page needs no file.
    if (!IsRemoteReference(value) && !value.isEmpty()) {
      const QString old = FileUrlToPath(UrlDecodeText(value));
      // QFileInfo gives the suffix without its dot, so the dot is added again; a name without a
      // suffix gets none.
      const QString suffix = QFileInfo(old).suffix();
      const QString copy = TakeTempName(suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
      // Each local picture tag gets its own copy, so a picture shown twice is sent under two
      // names.
      text.replace(open + 1, close - open - 1, QFileInfo(copy).fileName());
      CopyForMail(MailSourceOf(old), copy);
      needed << copy;
    }
    // Resumes just after the start of this src, ahead of the replaced value, so a change in its
    // length does not upset the search, and the current tag is not found again.
    img = text.indexOf(QLatin1String("<img "), src + 2, Qt::CaseInsensitive);
  }

  // References into the language folder keep their bare names: the archive is flat.
  const QString folder = LanguageFolder();
  // The address form goes first: once the plain path inside it were removed, it would no longer
  // match and its beginning would stay in the page.
  text.remove(PathToFileUrl(folder), Qt::CaseInsensitive);
  text.remove(folder, Qt::CaseInsensitive);
  SaveStrToFile(pageFile, text);

  for (const QString& file : needed) fileList += LangResPath(QFileInfo(file).fileName()).trimmed() + u';';
}

QString PrepareMailPage(const QString& pageFile, bool mailTitle) {
  QString text = LoadFileToStr(pageFile);
  RemoveLinks(text);
  // The style sheet goes into the archive beside the page under its own name.
  const QString styleFile = LangResPath(QStringLiteral("css/StyleZUL.css"));
  const QString styleName = QFileInfo(styleFile).fileName();
  text.replace(QStringLiteral("css/styleZUL.css"), styleName, Qt::CaseInsensitive);
  if (mailTitle) text.replace(QStringLiteral("****title****"), QStringLiteral("Mail"), Qt::CaseInsensitive);
  // Must be saved before the next step, since CollectMailResources reads the page from disk again.
  SaveStrToFile(pageFile, text);
  QString files;
  CollectMailResources(pageFile, files);
  // The style sheet is listed at its place in the css folder, without a temporary copy; zipping
  // reduces it to the bare name the page now uses.
  return files + styleFile + u';';
}

QString MailIniPath() { return LangResPath(QStringLiteral("Mail.ini")); }
QString MailIniSection() { return QStringLiteral("USER"); }

QString MailWebAddress() {
  // Trimming makes a value of blanks count as unset.
  return TIniFile(MailIniPath()).ReadString(MailIniSection(), QStringLiteral("Web"), QString()).trimmed();
}

QString MailBodyText(const QStringList& chartHeaderLines, bool help) {
  QString body;
  for (const QString& line : chartHeaderLines) body += line + QStringLiteral("\r\n");
  const QString web = MailWebAddress();
  // The address brings its own trailing blank, so leaving it out does not double the space before
  // the info line.
  body += QStringLiteral("\r\n") + GetResTextKey(QStringLiteral("createwith")) + u' ' + AppName() + u' ' +
          (web.isEmpty() ? QString() : web + u' ') + DocumentInfoLinePlain() + QStringLiteral("\r\n");
  if (help) body += MailFooterText(true);
  return body;
}

QString ZipMailFiles(const QString& fileList, QString* error) {
  std::vector<TZipEntry> entries;
  // The archive has no folders, so names must be distinct; MailFilesAsListed sees to that.
  for (const QString& file : MailFilesAsListed(fileList)) entries.push_back({QFileInfo(file).fileName(), file, {}});
  const QString archive = TakeTempName(QStringLiteral(".zip"));
  if (!WriteZipArchive(archive, entries, error)) {
    // TakeTempName has already created the file, so a failed archive has to be deleted.
    QFile::remove(archive);
    return QString();
  }
  return archive;
}

QStringList MailFilesAsListed(const QString& fileList) {
  QStringList files;
  QSet<QString> names;
  for (const QString& raw : fileList.split(u';')) {
    const QString file = raw.trimmed();
    // Also drops the empty piece after the list's final semicolon.
    if (file.isEmpty() || !QFileInfo(file).isFile()) continue;
    // Names are compared in lower case and the first one wins: of "a/Sun.png;b/sun.png" only
    // a/Sun.png stays.
    const QString name = QFileInfo(file).fileName().toLower();
    if (names.contains(name)) continue;
    names.insert(name);
    files << file;
  }
  return files;
}

void SendMailWithAttachments(const QString& fileList, const QString& subject, const QString& body,
                             std::function<void(const TMailHandoff&)> done) {
  SendMailFiles(fileList, subject, body, true, std::move(done));
}

void SendMailFiles(const QString& fileList, const QString& subject, const QString& body, bool zipped,
                   std::function<void(const TMailHandoff&)> done) {
  QStringList attachments;
  if (zipped) {
    QString error;
    const QString archive = ZipMailFiles(fileList, &error);
    // A failed archive ends the sending here: the user sees the error, and the callback still
    // hears of it.
    if (archive.isEmpty()) {
      ShowErrorBox(FormatResText(QStringLiteral("mailziperr"), error));
      if (done) done(TMailHandoff{false, QString(), error});
      return;
    }
    attachments = {archive};
  } else {
    attachments = MailFilesAsListed(fileList);
  }
  TMailDraft draft;
  draft.subject = subject;
  draft.body = body;
  draft.body.remove(QStringLiteral("&b&d"), Qt::CaseInsensitive);
  draft.attachments = attachments;
  QString drafts = GetMyDocumentsFolder();
  // The language folder takes the draft when no documents folder is known.
  if (drafts.isEmpty()) drafts = LanguageFolder();
  // The callback is captured by copy, so it stays valid even if the result arrives after this
  // function has returned. A saved draft is reported in preference to an error, and the message is
  // shown before the callback runs.
  HandMailToClient(draft, drafts, [done](const TMailHandoff& result) {
    if (!result.emlPath.isEmpty())
      ShowInfoBox(FormatResText(QStringLiteral("maildraftsaved"), QDir::toNativeSeparators(result.emlPath)));
    else if (!result.toClient)
      ShowErrorBox(FormatResText(QStringLiteral("mailclienterr"), result.error));
    if (done) done(result);
  });
}
