/*
 * Gives a document window its life cycle: it copies the chart, writes pages from templates under
 * fresh names, shows them in a tab, answers common page commands and deletes its files at the end.
 * A derived window calls WritePage or WritePageText, which set PageFile, and then ShowPage, which
 * puts that file on screen. Files records what was written, for name reuse and for removal.
 */
#include "ephemerides/DocumentWindow.h"

#include "chart/AstroEvent.h"
#include "foundation/DocumentPageActions.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringUtils.h"
#include "platform/WindowMessages.h"

#include <QFile>
#include <QFileInfo>

void FillPlaceholders(QString& page, const TPlaceholders& values) {
  // Replacements run one after the other, so text inserted by an earlier pair is searched by later
  // ones. An empty placeholder is skipped because Qt would insert the text between all characters.
  for (const auto& [placeholder, text] : values)
    if (!placeholder.isEmpty()) page.replace(placeholder, text, Qt::CaseInsensitive);
}

std::optional<QString> LoadPageTemplate(const QString& name) {
  const QString path = LangResPath(name);
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
    ShowErrorBox(FormatResTextKey(QStringLiteral("6122"), path));
    return std::nullopt;
  }
  // The file was opened just to learn whether it can be read; ReadPageTemplate does the reading.
  file.close();
  return ReadPageTemplate(path);
}

TDocumentWindow::TDocumentWindow(const TAstroEvent& chart, const QString& title, int helpContext)
    : Title(title), HelpContext(helpContext), Event(std::make_unique<TAstroEvent>()) {
  Event->LoadEphems(&chart.Chart, &chart.Second, chart.Wheel3, chart.Wheel4, chart.Wheel5);
}

TDocumentWindow::~TDocumentWindow() {
  // The pages this window wrote, and only those: another window's pages stay on screen.
  for (const QString& file : Files) QFile::remove(file);
  PostNoChartCheck();
}

std::optional<QString> TDocumentWindow::WritePageText(const QString& text, const QString& stem, int& counter,
                                                      const QString& suffix) {
  // A new name for every build: the page on screen is never written over.
  QString path;
  // The counter moves past each name tried. With files 3 and 4 written by another window, a
  // counter of 3 yields file 5 and is left at 6.
  do {
    path = LangResPath(QStringLiteral("__TempFile__%1%2%3.htm").arg(stem).arg(counter).arg(suffix));
    ++counter;
  } while (QFileInfo::exists(path) && !Files.contains(path));
  if (!SaveStrToFile(path, text)) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), path));
    return std::nullopt;
  }
  if (!Files.contains(path)) Files << path;
  PageFile = path;
  return path;
}

std::optional<QString> TDocumentWindow::WritePartText(const QString& text, const QString& stem, int& counter) {
  // WritePageText sets PageFile, so the old value is put back. The part still enters Files and is
  // removed with the window.
  const QString shown = PageFile;
  std::optional<QString> path = WritePageText(text, stem, counter);
  PageFile = shown;
  return path;
}

std::optional<QString> TDocumentWindow::WritePage(const QString& templateName, const TPlaceholders& values,
                                                  const QString& stem, int& counter,
                                                  const std::function<void(QString&)>& edit,
                                                  const QString& suffix) {
  std::optional<QString> page = LoadPageTemplate(templateName);
  if (!page) return std::nullopt;
  FillPlaceholders(*page, values);
  // The edit sees the text with its placeholders already filled.
  if (edit) edit(*page);
  return WritePageText(*page, stem, counter, suffix);
}

void TDocumentWindow::ShowPage(const QString& reloadScript) {
  if (FirstPage.isEmpty()) {
    // The main window opens the tab on this page when it registers the window.
    FirstPage = PageFile;
    return;
  }
  if (!reloadScript.isEmpty()) {
    RunScriptInMain(reloadScript);
    return;
  }
  // Replacing the location adds no entry to the browsing history, so going back does not lead to
  // the superseded page.
  const QString url = PathToFileUrl(PageFile);
  RunScriptInMain(QStringLiteral("window.location.replace(%1);").arg(JsStringLiteral(url)));
  SendToMain(WM_SETTABPAGE, 0, url);
}

void TDocumentWindow::PostClose() {
  PostToMain(WM_CLOSEDOCTAB, QVariant::fromValue(WindowId), QVariant::fromValue(WindowId));
}

bool TDocumentWindow::HandleCommonCommand(const QString& url, const QString& closeWord) {
  // The address is lowered before the tests, so closeWord must be given in lower case. The first
  // word found wins.
  const QString c = url.toLower();
  TDocumentPageActions* actions = DocumentPageActions();
  if (c.contains(closeWord)) {
    PostClose();
  } else if (c.contains(QLatin1String("help"))) {
    if (actions) actions->ShowHelp(HelpContext);
  } else if (c.contains(QLatin1String("clipboard"))) {
    if (actions) actions->CopyPage();
  } else if (c.contains(QLatin1String("saveas"))) {
    if (actions) actions->SavePageAs(StripHtmlTags(HtmlToAccents(Title)) + QStringLiteral(".html"));
  } else {
    // Not a page command; the result tells the caller whether it is a resource link.
    return IsResourceFolderUrl(url);
  }
  return true;
}
