#pragma once
// The print window of HTML pages: the page is loaded into a browser in a small
// window of its own and, once loaded, printed with the program's page setup
// (margins, a header line with the page's title, a footer line with the
// practice line and the date). Nothing is printed before the user confirms: the
// print dialog when the system has a printer, else a dialog choosing the PDF
// file to write. The window stays open until the user closes it; closing gives
// the user's page setup back.

#include "foundation/PageSetup.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QPageSize;
class QPrinter;
class QPushButton;
class TBrowserView;

class THtmlPrinterObject : public QWidget {
  Q_OBJECT
public:
  // Opens the print window over `pageFile` (a path or a "file:///" address); a
  // bare fragment is first put into the information windows' base page. An empty
  // header prints the page title and number. Null, after an error box, when the
  // page cannot be read.
  static THtmlPrinterObject* Create(QWidget* owner, const QString& header, const QString& footer,
                                    const QString& printBackground, const QString& pageFile);
  ~THtmlPrinterObject() override;

  // The page actually loaded (after wrapping).
  QString PageFile() const { return pageFile_; }
  QString Header() const { return header_; }
  QString Footer() const { return footer_; }
  bool Pending() const { return pending_; }
  TBrowserView* Browser() const { return browser_; }

  // Starts printing once: later calls change nothing.
  void StartPrint();

  // Where printing goes when the system has no printer: the PDF file the user chose
  // in the save dialog (empty: cancelled). Replaceable for the program's own tools.
  static QString AskPdfFile(QWidget* parent, const QString& title);

signals:
  // The page was printed (or written to `pdfFile`), or printing failed; not
  // emitted when the user cancelled.
  void printed(bool ok, const QString& pdfFile);
  // The user cancelled the dialog: nothing was printed.
  void printCancelled();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  THtmlPrinterObject(QWidget* owner, const QString& header, const QString& footer, const QString& printBackground,
                     const QString& pageFile);
  void PrintTo(QPrinter* printer, const QString& pdfFile);
  // The print's page setup in place of the user's, and the user's given back.
  void HoldPageSetup();
  void ReleasePageSetup();

  QString header_, footer_, background_, pageFile_;
  bool pending_ = true;
  bool setupHeld_ = false;
  bool closed_ = false;
  bool printing_ = false;  // the browser is writing the sheets
  TBrowserView* browser_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  std::unique_ptr<QPrinter> printer_;
};

// Puts a page file into the base page under the current window's title and opens
// the print window over it: every sheet is headed by `pageTitle` and its number
// ("notfirstline": no header), backgrounds printed when `printBackground` says
// "yes"; `bodyId` gives the page's body the document's print fonts.
THtmlPrinterObject* PrintDocumentPage(QWidget* owner, const QString& pageTitle, const QString& pageFile,
                                      const QString& printBackground, bool bodyId, const QString& windowTitle);
// The same with the window's title heading the sheets and backgrounds printed.
THtmlPrinterObject* PrintHtmlDocument(QWidget* owner, const QString& pageFile, bool bodyId, const QString& title);
// The same for an HTML text held in memory.
THtmlPrinterObject* PrintHtmlText(QWidget* owner, const QString& html, const QString& title);

// The sheets of a PDF the browser laid out (`laidOut`) put on the printer, or into the
// PDF file `pdfFile` without one, each under the header and above the footer of the
// page setup `values`, numbered ("&p", "&P"). False when nothing could be written.
bool NumberSheets(const QString& laidOut, QPrinter* printer, const QString& pdfFile, const TPageSetupValues& values,
                  const TPageContext& page, const QPageSize& size);

// Installs the print window and the mail hand-over as the service of the lower windows.
void InstallHtmlPrintMailService();
