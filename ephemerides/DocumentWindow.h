#pragma once
// What every document window of the ephemerides and chart-table menus shares: its own
// copy of the chart, its page written from a template of the language folder under a
// numbered name, shown in its tab or reloaded there, the common page commands (close,
// help, copy, save, links to the resource folders) and, when it closes, the removal of
// the pages it wrote and of no other file.
//
// The main window registers the window (TThemesList::AddWindowInSlot), gives it the
// stable id of its record (AttachToWindow), opens its tab and hands it the commands of
// its page; the window talks back by message only.
#include "foundation/WindowObject.h"
#include "platform/MessageQueue.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TAstroEvent;

// Placeholder and the text that replaces every occurrence of it, letter case ignored.
using TPlaceholders = std::vector<std::pair<QString, QString>>;

// Every occurrence of each placeholder, in the order given, without regard to case.
void FillPlaceholders(QString& page, const TPlaceholders& values);
// The template of the language folder; nothing, after the error box "_6122" naming its
// path, when it cannot be read.
std::optional<QString> LoadPageTemplate(const QString& name);

class TDocumentWindow : public TWindowObject {
public:
  ~TDocumentWindow() override;
  TDocumentWindow(const TDocumentWindow&) = delete;
  TDocumentWindow& operator=(const TDocumentWindow&) = delete;

  TAstroEvent* Chart() override { return Event.get(); }
  QString IdentifyingText() const override { return Title; }
  // The id of the window's record: the window names itself by it in its messages.
  void AttachToWindow(TWindowId id) { WindowId = id; }

  // The page registered for the window's tab (the first page it showed).
  QString RegisteredPage() const { return FirstPage; }
  // Every page file this window wrote and still keeps.
  const QStringList& OwnFiles() const { return Files; }

  QString Title;
  // The page file written last.
  QString PageFile;
  int HelpContext = 0;
  bool Creating = true;
  TWindowId WindowId = 0;
  std::unique_ptr<TAstroEvent> Event;

protected:
  // A window on its own copy of `chart` (all its wheels).
  TDocumentWindow(const TAstroEvent& chart, const QString& title, int helpContext);

  // The one way a document window writes a page: `templateName` of the language folder
  // with `values` filled in (`edit` may change the text further), saved as
  // "__TempFile__" + `stem` + the next number of `counter` + `suffix` + ".htm" beside the
  // templates (a name this window wrote before is written again; another's never).
  // Returns the page's path, or nothing when the template or the file failed (the user
  // has been told; nothing else changes).
  std::optional<QString> WritePage(const QString& templateName, const TPlaceholders& values, const QString& stem,
                                   int& counter, const std::function<void(QString&)>& edit = {},
                                   const QString& suffix = QString());
  // The same for a text already built.
  std::optional<QString> WritePageText(const QString& text, const QString& stem, int& counter,
                                       const QString& suffix = QString());
  // The same for a file the window's page loads or prints (a table, a print copy): the
  // window's own page stays the page it shows.
  std::optional<QString> WritePartText(const QString& text, const QString& stem, int& counter);
  // Shows the page written last: the first page becomes the page of the window's tab,
  // which the main window opens on registering it; a later one goes into the tab, by
  // `reloadScript` run in the page when given (a frame page loading its inner page),
  // else by the tab navigating to it (WM_SETTABPAGE names it as the tab's page).
  void ShowPage(const QString& reloadScript = QString());
  // The commands every document window answers: "close" (`closeWord`), "help",
  // "clipboard", "saveas", and links into the resource folders. True when taken.
  bool HandleCommonCommand(const QString& url, const QString& closeWord = QStringLiteral("close"));
  // Asks the main window to close this window (WM_CLOSEDOCTAB with its id). Nothing of
  // the window may be touched after the message has been handled.
  void PostClose();

private:
  QString FirstPage;
  QStringList Files;
};
