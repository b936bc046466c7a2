#pragma once
// A document tab of the program: a plain HTML page (a frame page whose inner
// page its own script loads) with the common commands print, help, copy, mail,
// save and close. The controller keeps its own copy of the chart the document was
// made for, writes the tab's page, registers the window in the list of open windows
// (which then owns it) and answers the page's commands.
#include "foundation/WindowObject.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TAstroEvent;

class TDocumentHtml : public TWindowObject {
public:
  ~TDocumentHtml() override;

  // Each opens a document tab and returns its controller, owned by the list of
  // open windows; nullptr when the template or page could not be read or written
  // (the user has been told). `chart` may be null; `kind` indexes WindowKinds().
  // A new numbered copy of "BaseGenDoc.htm" of the language folder, showing `contentPage`.
  static TDocumentHtml* CreateFromBaseTemplate(TAstroEvent* chart, const QString& title, const QString& contentPage,
                                               const QString& caption, int kind, int helpContext);
  // A numbered copy of `basePage` beside it, showing the file named by `contentPage`.
  static TDocumentHtml* CreateFromCopy(TAstroEvent* chart, const QString& title, const QString& basePage,
                                       const QString& contentPage, const QString& caption, int kind,
                                       int helpContext);
  // `pageFile` itself, rewritten in place; `printPage` is what the print command prints.
  static TDocumentHtml* CreateFromFile(TAstroEvent* chart, const QString& title, const QString& pageFile,
                                       const QString& printPage, const QString& caption, int kind, int helpContext);
  // `pageFile` as it stands.
  static TDocumentHtml* CreateOnFile(TAstroEvent* chart, const QString& title, const QString& pageFile,
                                     const QString& caption, int kind, int helpContext);

  // A navigation of the tab's page, as the browser reports it; true when it is
  // cancelled (a command, or a link to nothing).
  bool HandleCommand(const QString& url) override;
  TAstroEvent* Chart() override;
  QString IdentifyingText() const override { return Title; }
  // The page was shown again: its inner page goes back in.
  void PageLoaded() override;

  QString ContentPage;
  QString Title;
  QString Caption;
  QString PageFile;
  QString PrintPage;
  int HelpContext = 0;
  QStringList HeaderLines;
  // Links of the document's own (the reading window's): asked first; true when it took
  // the address, with `cancel` telling whether the navigation stops.
  std::function<bool(const QString& url, bool& cancel)> OwnLinks;
  // Run when the document goes (its tab closed), after its own copy is deleted.
  std::function<void()> OnClosed;

private:
  TDocumentHtml(TAstroEvent* chart, const QString& title, const QString& caption, int helpContext);
  // Registers the window and asks for its tab (through the window service), which runs
  // the page's first scripts (`firstScripts` before `ownScript`).
  TDocumentHtml* Open(std::unique_ptr<TDocumentHtml> self, int kind, const QString& firstScripts,
                      const QString& ownScript);
  void ShowContent(const QString& page, bool resize);

  std::unique_ptr<TAstroEvent> m_chart;
  bool m_hasChart = false;
  QString m_chartData;
  QString m_description;
  // The page file this document wrote and alone may delete.
  QString m_ownCopy;
};

// The number of the next page file a document writes (shared by all documents of the run).
int DocumentPageCounter();
// The path of the last page prepared for mailing.
QString LastMailPage();

