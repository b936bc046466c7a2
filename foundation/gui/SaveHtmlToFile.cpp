#include "foundation/gui/SaveHtmlToFile.h"
#include "foundation/gui/FileDialogs.h"

#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/TextCodec.h"
#include "platform/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

QString CurrentChartPicture;

namespace {

QString FileDialog(const TSaveFileRequest& r) {
  // "Name (*.htm)|*.htm;*.html" into Qt's "Name (*.htm *.html)".
  const QString label = r.filter.section(QLatin1Char('|'), 0, 0);
  QStringList patterns = r.filter.section(QLatin1Char('|'), 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  const QString name = label.section(QLatin1Char('('), 0, 0).trimmed();
  TFileDialog dialog(nullptr, r.title, r.folder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' '))));
  dialog.setDefaultSuffix(r.defaultSuffix);
  if (!r.proposedName.isEmpty())
    dialog.selectFile(r.proposedName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return QString();
  return dialog.selectedFiles().constFirst();
}

TSaveFileDialog& SaveDialog() {
  static TSaveFileDialog dialog = FileDialog;
  return dialog;
}

QString DocumentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

}  // namespace

TSaveFileDialog SetSaveFileDialog(TSaveFileDialog dialog) {
  TSaveFileDialog previous = SaveDialog();
  SaveDialog() = dialog ? std::move(dialog) : FileDialog;
  return previous;
}

TSaveHtmlToFile::TSaveHtmlToFile(const QString& pagePath, const QString& target) { Run(pagePath, target); }

void TSaveHtmlToFile::Run(const QString& pagePath, const QString& target) {
  sourceFolder_ = QFileInfo(target.isEmpty() ? pagePath : target).absolutePath() + QLatin1Char('/');
  ChosenFile = target;
  if (ChosenFile.isEmpty()) {
    ChosenFile = SaveDialog()({GetResText(QStringLiteral("saveas")),
                               GetResText(QStringLiteral("saveashtml")) + QStringLiteral(" (*.htm)|*.htm;*.html"),
                               QStringLiteral("htm"), DocumentsFolder(), QString()});
    if (ChosenFile.isEmpty())
      return;
  }
  const QFileInfo chosen(ChosenFile);
  const auto page = ReadTextFile(pagePath);
  if (!page) {
    QFile file(pagePath);
    ShowErrorBox(file.exists() ? FormatResText(QStringLiteral("exp_readfail"), pagePath,
                                               file.open(QIODevice::ReadOnly) ? QString() : file.errorString())
                               : FormatResText(QStringLiteral("exp_notfound"), pagePath));
    return;
  }
  PageText = *page;
  PageFolder = chosen.absolutePath() + QLatin1Char('/') + chosen.completeBaseName() + QLatin1Char('/');
  if (!QDir().mkpath(PageFolder)) {
    ShowErrorBox(FormatResText(QStringLiteral("exp_folderfail"), PageFolder));
    return;
  }
  CopyStyleFiles();

  // References into the source folder become relative to the page folder.
  for (const QString& url : {PathToFileUrl(sourceFolder_), QStringLiteral("file://") + sourceFolder_})
    PageText.replace(url, QString(), Qt::CaseInsensitive);
  const QString savedPage = PageFolder + chosen.fileName();
  if (!WriteTextFile(savedPage, PageText)) {
    ShowErrorBox(FormatResText(QStringLiteral("exp_writefail"), savedPage));
    return;
  }
  const QString forward = QStringList{
      QStringLiteral("<!DOCTYPE HTML><html><head><script language=\"JavaScript\" type=\"text/JavaScript\">"),
      QStringLiteral("<!--"),
      QStringLiteral("\tfunction relocation()"),
      QStringLiteral("\t{"),
      QStringLiteral("\t\twindow.location.href =") + JsStringLiteral(PathToFileUrl(savedPage)) + QLatin1Char(';'),
      QStringLiteral("\t}"),
      QStringLiteral("-->"),
      QStringLiteral("</script>"),
      QStringLiteral("<body onload=\"relocation();\"> "),
      GetResText(QStringLiteral("nomod")),
      QString(),
      QStringLiteral("</body></html>"),
  }.join(QLatin1Char('\n')) + QLatin1Char('\n');
  if (!WriteTextFile(ChosenFile, forward)) {
    ShowErrorBox(FormatResText(QStringLiteral("exp_writefail"), ChosenFile));
    return;
  }
  WrittenFiles << savedPage;
  Saved = true;
  if (SysQuestionBox(GetResText(QStringLiteral("saveaszip")) + QLatin1Char('?')) == mrYes)
    WriteArchive();
}

void TSaveHtmlToFile::WriteArchive() {
  const QFileInfo chosen(ChosenFile);
  QString archive = SaveDialog()({GetResText(QStringLiteral("saveAsZip")),
                                  GetResText(QStringLiteral("zipf")) + QStringLiteral(" (*.zip)|*.zip;"),
                                  QStringLiteral("zip"), DocumentsFolder(),
                                  chosen.absolutePath() + QLatin1Char('/') + chosen.completeBaseName() +
                                      QStringLiteral(".zip")});
  if (archive.isEmpty())
    return;
  const QFileInfo info(archive);
  archive = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".zip");
  // Entries keep their place below the chosen file's folder ("Mars/Mars.htm",
  // "Mars/paper.jpg"), so the archive unpacks into the same page folder.
  const QDir base(chosen.absolutePath());
  std::vector<TZipEntry> entries;
  for (const QString& file : WrittenFiles)
    entries.push_back({base.relativeFilePath(file), file, {}});
  QString error;
  if (!WriteZipArchive(archive, entries, &error)) {
    ShowErrorBox(FormatResText(QStringLiteral("exp_zipfail"), archive, error));
    return;
  }
  ArchiveFile = archive;
}

bool TSaveHtmlToFile::CopyFile(const QString& source, const QString& target, bool failIfExists) {
  if (!QFileInfo(source).isFile())
    return false;
  if (QFileInfo::exists(target)) {
    if (failIfExists)
      return false;
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
      return true;
  }
  // The previous copy stays whole until the new one replaces it.
  if (!CopyFileOverwrite(source, target))
    return false;
  QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                               QFileDevice::ReadOther);
  if (!WrittenFiles.contains(target))
    WrittenFiles << target;
  return true;
}

void TSaveHtmlToFile::CopyStyleFiles() {
  const struct {
    const char* from;
    const char* to;
  } styles[] = {{"css/stylezulinterp.css", "stylezulinterp.css"},
                {"css/styleZUL.css", "styleZUL.css"},
                {"css/paper.jpg", "paper.jpg"},
                {"css/FBlanc.jpg", "fblanc.jpg"}};
  for (const auto& s : styles)
    CopyFile(LangResPath(QString::fromLatin1(s.from)), PageFolder + QString::fromLatin1(s.to), false);
  if (!CurrentChartPicture.isEmpty())
    CopyFile(CurrentChartPicture, PageFolder + QFileInfo(CurrentChartPicture).fileName(), false);
  // The page finds its style sheets beside it, where they were copied.
  static const QRegularExpression styleRef(QStringLiteral("(href\\s*=\\s*\")[^\"]*[/\\\\](stylezulinterp\\.css|styleZUL\\.css)\""),
                                           QRegularExpression::CaseInsensitiveOption);
  PageText.replace(styleRef, QStringLiteral("\\1\\2\""));
  RelinkImages();
}

void TSaveHtmlToFile::RelinkImages() {
  QString& t = PageText;
  t.replace(QStringLiteral("images\\blanc.jpg"), QStringLiteral("paper.jpg"), Qt::CaseInsensitive);
  t.replace(QStringLiteral("images/blanc.jpg"), QStringLiteral("paper.jpg"), Qt::CaseInsensitive);
  for (char d = '0'; d <= '9'; ++d)
    t.replace(QStringLiteral("%3") + QLatin1Char(d), QString(QLatin1Char(d)), Qt::CaseInsensitive);
  t.replace(QStringLiteral("width=\"580\" height=\"580\""), QString(), Qt::CaseInsensitive);

  int from = 0;
  while ((from = t.indexOf(QStringLiteral("<img "), from, Qt::CaseInsensitive)) >= 0) {
    const int tagEnd = t.indexOf(QLatin1Char('>'), from);
    const int src = t.indexOf(QStringLiteral("src=\""), from, Qt::CaseInsensitive);
    if (src < 0 || (tagEnd >= 0 && src > tagEnd)) {
      from += 5;
      continue;
    }
    const int valueStart = src + 5;
    const int valueEnd = t.indexOf(QLatin1Char('"'), valueStart);
    if (valueEnd < 0)
      break;
    const QString value = t.mid(valueStart, valueEnd - valueStart);
    // FileUrlToPath also decodes the percent codes of the name.
    const QString path = FileUrlToPath(value);
    const QString fileName = QFileInfo(path).fileName();
    if (fileName.isEmpty()) {
      from = valueEnd;
      continue;
    }
    // The picture itself when the reference names an existing file, else the
    // file of that name in the language folder (with the reference's subfolder).
    QString source = QFileInfo(path).isAbsolute() && QFileInfo(path).isFile() ? path : LangResPath(path);
    if (!QFileInfo(source).isFile())
      source = LangResPath(fileName);
    CopyFile(source, PageFolder + fileName, false);
    t.replace(valueStart, valueEnd - valueStart, HtmlEscape(fileName));
    from = valueStart + fileName.size();
  }
}
