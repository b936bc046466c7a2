/*
 * Runs one print job from choosing the output to closing the painter, with the pages themselves
 * drawn by the caller's callback. The output is settled first, then the page metrics are measured,
 * and only then are the global printing flags raised around the callback. PrinterJobOpen is both
 * the flag and the lock that turns a second job away.
 */
#include "printing/gui/ChartPrintJob.h"

#include "drawing/DrawGraph.h"
#include "foundation/AppSettings.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "printing/gui/HtmlPrinterObject.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The printing state of the drawing, set for the length of a job and cleared after it,
// whichever way the job ends.
class TPrintingState {
public:
  explicit TPrintingState(QPainter& painter) {
    IsPrinting = true;
    PrinterJobOpen = true;
    PrinterDC = &painter;
  }
  ~TPrintingState() {
    IsPrinting = false;
    PrinterJobOpen = false;
    PrinterDC = nullptr;
  }
  TPrintingState(const TPrintingState&) = delete;
  TPrintingState& operator=(const TPrintingState&) = delete;
};

// The printer the user chose is kept, unless it is the first of the list (the default).
void RememberPrinter(const QPrinter& printer) {
  const QStringList names = QPrinterInfo::availablePrinterNames();
  const qsizetype index = names.indexOf(printer.printerName());
  // Index 0 is the first printer and -1 one not in the list; in both cases the name stored earlier
  // stays.
  if (index > 0) {
    AppSettings().UsedPrinter = printer.printerName();
    WriteAppSettings();
  }
}

}  // namespace

// Call it once the orientation is set, since all sizes come from the current page. A height of
// 6800 with lines of 100 gives a page bottom of 6600 and a text bottom of 6100.
void InitPrintPageMetrics(QPrinter& printer) {
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  PrintPageWidth = page.width();
  PrintPageHeight = page.height();
  PrinterDpiX = printer.logicalDpiX();
  PrinterDpiY = printer.logicalDpiY();
  QFont font = QApplication::font();
  const QFontMetrics metrics(font, &printer);
  PrintLineHeight = metrics.height() + metrics.leading();
  if (PrintLineHeight <= 0) PrintLineHeight = 10;
  PrintPageBottom = PrintPageHeight - 2 * PrintLineHeight;
  PrintTextBottom = PrintPageBottom - 5 * PrintLineHeight;
}

bool PrintChartJob(QWidget* owner, const QString& title, bool landscape, const TChartPrintCallback& callback,
                   QString* pdfFile) {
  // Tested before PrintLandscape is written, so a refused job cannot change the orientation of the
  // running one.
  if (PrinterJobOpen) {
    ShowErrorBox(GetResTextKey(QStringLiteral("waitprint")));
    return false;
  }
  PrintLandscape = landscape;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(title);
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
    const QString stored = AppSettings().UsedPrinter;
    if (!stored.isEmpty() && QPrinterInfo::availablePrinterNames().contains(stored)) printer.setPrinterName(stored);
    QPrintDialog dialog(&printer, owner);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // A cancelled dialog still keeps the printer the user chose.
    RememberPrinter(printer);
    if (!confirmed) return false;
  } else {
    const QString pdf = THtmlPrinterObject::AskPdfFile(owner, title);
    if (pdf.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    if (pdfFile) *pdfFile = pdf;
  }
  // Applied after the dialog, so the caller's orientation replaces one picked there.
  printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  struct TCursorBack {
    ~TCursorBack() { QGuiApplication::restoreOverrideCursor(); }
  } cursor;
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  InitPrintPageMetrics(printer);
  {
    // The state lives in a block inside the painter's lifetime, so PrinterDC is cleared before the
    // painter is destroyed, even when the callback throws.
    TPrintingState state(painter);
    try {
      callback(painter, printer);
    } catch (...) {
      painter.end();
      throw;
    }
  }
  return painter.end();
}
