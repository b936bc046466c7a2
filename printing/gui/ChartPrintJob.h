#pragma once
// The one routine that prints chart pages: it refuses while another job runs, asks
// the user (the print dialog when the system has a printer, else the PDF file to
// write), remembers the printer chosen, sets the printing state the drawing reads
// (IsPrinting, PrinterDC, the page metrics) around the job and runs the page callback.
#include <QString>
#include <functional>

class QPainter;
class QPrinter;
class QWidget;

// Draws the job's pages on `page`; `printer` starts further pages (newPage).
using TChartPrintCallback = std::function<void(QPainter& page, QPrinter& printer)>;

// False when nothing was printed: another job running (error box "waitprint"), the
// user cancelled, or the printer could not start. `pdfFile`, when given, receives the
// PDF written where the system has no printer.
bool PrintChartJob(QWidget* owner, const QString& title, bool landscape, const TChartPrintCallback& callback,
                   QString* pdfFile = nullptr);

// The page metrics of a printer as the drawing reads them (PrintPageWidth,
// PrintPageHeight, PrintLineHeight, PrintPageBottom, PrintTextBottom, PrinterDpiX/Y).
void InitPrintPageMetrics(QPrinter& printer);
