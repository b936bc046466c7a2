#pragma once
// The one printing layer of drawn pages: a print job runs the print dialog (the PDF
// file to write where the system has no printer), brackets a drawing callback with the
// start and end of the printer document, and keeps the job's state (PrintJob, read by
// the drawing); the page furniture puts a header line (time of day, title) and a footer
// line (the footer-line setting, page number) on the pages. Each printer keeps its own
// settings (page size, orientation, duplex, colours, resolution) between sessions.
#include <QString>
#include <functional>

class QFont;
class QPainter;
class QPrinter;
class QSettings;
class QWidget;
class Tgraph;

// What a caller hands to RunPrintJob for one job.
struct TPrintParams {
  QWidget* Owner = nullptr;  // owner of the print dialog
  Tgraph* Graph = nullptr;   // the context the callback draws with; its scale is given back
  QString Title;             // the printer document's name
  std::function<void(void*)> Callback;  // draws every page, starting new pages itself
  void* CallbackArg = nullptr;
  int Orientation = 0;  // 0 portrait, 1 landscape
  QString HeaderText;   // title of the page header
  bool WithHeader = false;
};

// Runs one job. False when nothing was printed: another job running (error box
// "waitprr"), the dialog cancelled, or printing failed (the error shown). `pdfFile`
// receives the PDF written where the system has no printer.
bool RunPrintJob(const TPrintParams& params, QString* pdfFile = nullptr);

// The printer side every job shares (RunPrintJob and the main window's chart print
// job): refused while a job runs (error box of `busyKey`); the dialog with the printer
// last used and its settings; `afterDialog` runs once the dialog closes, whatever the
// answer; then the job state, the page metrics, the side margin (page width / 18), the
// furniture switched on, `draw`, and the document ended. The state is cleared on every
// way out; a drawing error or a document that cannot be written is shown and gives
// false.
bool RunPrinterJob(QWidget* owner, const QString& title, bool landscape, const QString& busyKey,
                   const std::function<void(QPrinter&)>& afterDialog, const std::function<void()>& draw,
                   QString* pdfFile = nullptr);

// Reads the page values of the job's printer: page size, side margin (width / 16),
// pixels per inch, line height of the chart font (10 when the font reports none), the
// footer baseline and the printable bottom.
void InitPrintPageMetrics(QPrinter& printer);
// The header of the current page (the time and the title while HeaderLineOn), then its
// footer; nothing outside a job or without the furniture, nor twice for one title on one
// page.
void PrintPageHeader(const QString& title);
// The footer of the current page, once per page: the footer-line setting without its
// "&b" and "&d" codes at the left, the page number at the right, a rule above.
void PrintPageFooter();
// The printed font's character height: one eightieth of the page width (pixels).
void SetPrintFontHeight(QFont& font);
int GetPrintLineHeight();
// A rule of a quarter of a typographic point at row y, from the side margin + indent
// to the right margin.
void DrawPrintRule(int y, int indent);
// Starts the next page of the running job (the page number follows).
void PrintNewPage();
// Tells the main window that a window closed (it returns to its no-chart state when no
// chart window is left).
void NotifyMainFormWindowClosed();

// Before a print dialog: the printer last chosen (usedPrinter), when the system still
// has it, with its own settings.
void SelectUsedPrinter(QPrinter& printer);
// After a print dialog, whatever the answer: the printer chosen is remembered (never the
// first of the list, the system's default) and keeps its settings.
void KeepChosenPrinter(const QPrinter& printer);

// Per-printer settings, kept in the program's settings (group "Print") under the
// printer's name (`name`; the printer's own when empty); `store` replaces the program's
// settings. A printer never saved keeps its defaults.
void SavePrinterSettings(const QPrinter& printer, const QString& name = QString(), QSettings* store = nullptr);
void LoadPrinterSettings(QPrinter& printer, const QString& name = QString(), QSettings* store = nullptr);
