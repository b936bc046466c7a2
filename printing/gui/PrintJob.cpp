#include "printing/gui/PrintJob.h"

#include "chart/AstroEvent.h"
#include "drawing/DrawGraph.h"
#include "foundation/AppSettings.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/WindowService.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "printing/gui/HtmlPrinterObject.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QTime>
#include <cmath>

namespace {

// The job state back to "no job" however the job ends.
void ClearJobState() {
  IsPrinting = false;
  PrintJob.Open = false;
  PrintJob.FurnitureOn = false;
  PrintJob.PrinterDC = nullptr;
  PrintJob.Printer = nullptr;
  PrintJob.FootedPages.clear();
  PrintJob.Page = 1;
}

QFont PrintFont() {
  QFont font(Vars.fontchart.isEmpty() ? QApplication::font().family() : Vars.fontchart);
  SetPrintFontHeight(font);
  return font;
}

QSettings& ProgramSettings(QSettings* store) {
  if (store) return *store;
  static QSettings program(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("myrel"),
                           QStringLiteral("myrel2"));
  return program;
}

// A printer name as a settings key: its slashes would open sub-groups.
QString PrinterKey(const QPrinter& printer, const QString& name) {
  QString key = name.isEmpty() ? printer.printerName() : name;
  key.replace(u'/', u'_').replace(u'\\', u'_');
  return key;
}

}  // namespace

void SelectUsedPrinter(QPrinter& printer) {
  const QString stored = AppSettings().UsedPrinter;
  if (!stored.isEmpty() && QPrinterInfo::availablePrinterNames().contains(stored)) printer.setPrinterName(stored);
  LoadPrinterSettings(printer);
}

void KeepChosenPrinter(const QPrinter& printer) {
  // The first printer of the list is the system's default: it is never stored.
  const qsizetype index = QPrinterInfo::availablePrinterNames().indexOf(printer.printerName());
  if (index > 0) {
    AppSettings().UsedPrinter = printer.printerName();
    WriteAppSettings();
  }
  SavePrinterSettings(printer);
}

void InitPrintPageMetrics(QPrinter& printer) {
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  PrintJob.PageWidth = page.width();
  PrintJob.PageHeight = page.height();
  PrintJob.SideMargin = PrintJob.PageWidth / 16;
  PrintJob.PixelsPerInchX = printer.logicalDpiX();
  PrintJob.PixelsPerInchY = printer.logicalDpiY();
  const QFontMetrics metrics(PrintFont(), &printer);
  PrintJob.LineHeight = metrics.height() + metrics.leading();
  if (PrintJob.LineHeight <= 0) PrintJob.LineHeight = 10;
  PrintJob.FooterBaseline = PrintJob.PageHeight - 2 * PrintJob.LineHeight;
  PrintJob.PrintableBottom = PrintJob.FooterBaseline - 5 * PrintJob.LineHeight;
}

void SetPrintFontHeight(QFont& font) {
  font.setPixelSize(std::max(1, int(std::lround(PrintJob.PageWidth * 10.0 / 800.0))));
}
int GetPrintLineHeight() { return PrintJob.LineHeight; }

void DrawPrintRule(int y, int indent) {
  QPainter* dc = PrintJob.PrinterDC;
  if (!dc) return;
  dc->save();
  QPen pen(Qt::black);
  pen.setWidth(std::max(1, int(std::lround(PrintJob.PixelsPerInchY / 72.27 / 4))));
  dc->setPen(pen);
  dc->drawLine(PrintJob.SideMargin + indent, y, PrintJob.PageWidth - PrintJob.SideMargin, y);
  dc->restore();
}

void PrintPageFooter() {
  QPainter* dc = PrintJob.PrinterDC;
  if (!dc || !PrintJob.Open) return;
  if (!PrintJob.FootedPages.insert(PrintJob.Page).second) return;
  QString footer = Vars.LineCopyright;
  footer.remove(QLatin1String("&b")).remove(QLatin1String("&d"));
  const QString number = QString::number(PrintJob.Page);
  dc->save();
  dc->setFont(PrintFont());
  dc->setPen(Qt::black);
  const QFontMetrics metrics(dc->font(), dc->device());
  const int y = PrintJob.FooterBaseline;
  const int right = PrintJob.PageWidth - PrintJob.SideMargin;
  dc->drawText(PrintJob.SideMargin, y, footer.trimmed());
  dc->drawText(right - metrics.horizontalAdvance(number), y, number);
  dc->restore();
  DrawPrintRule(y - metrics.height(), 0);
  // A header asked again for this page prints again.
  PrintJob.LastHeaderPage = -1000;
}

void PrintPageHeader(const QString& title) {
  QPainter* dc = PrintJob.PrinterDC;
  if (!dc || !PrintJob.Open || !PrintJob.FurnitureOn) return;
  if (title == PrintJob.LastHeaderTitle && PrintJob.Page == PrintJob.LastHeaderPage) return;
  PrintJob.LastHeaderTitle = title;
  PrintJob.LastHeaderPage = PrintJob.Page;
  if (PrintJob.HeaderLineOn) {
    dc->save();
    dc->setFont(PrintFont());
    dc->setPen(Qt::black);
    const QFontMetrics metrics(dc->font(), dc->device());
    const int y = PrintJob.LineHeight;
    const int right = PrintJob.PageWidth - PrintJob.SideMargin;
    const QString time = QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat);
    dc->drawText(PrintJob.SideMargin, y + metrics.ascent(), time);
    dc->drawText(right - metrics.horizontalAdvance(title), y + metrics.ascent(), title);
    dc->restore();
    DrawPrintRule(y + metrics.height(), 0);
  }
  PrintPageFooter();
}

void PrintNewPage() {
  if (!PrintJob.Open || !PrintJob.Printer) return;
  static_cast<QPrinter*>(PrintJob.Printer)->newPage();
  ++PrintJob.Page;
}

void NotifyMainFormWindowClosed() { PostToMain(WM_NOCHARTCHECK); }

bool RunPrinterJob(QWidget* owner, const QString& title, bool landscape, const QString& busyKey,
                   const std::function<void(QPrinter&)>& afterDialog, const std::function<void()>& draw,
                   QString* pdfFile) {
  if (PrintJob.Open) {
    ShowErrorBox(GetResTextKey(busyKey));
    return false;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(title);
  const QPageLayout::Orientation orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  QString pdf;
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
    SelectUsedPrinter(printer);
    printer.setPageOrientation(orientation);
    QPrintDialog dialog(&printer, owner);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // Kept whether the user printed or cancelled.
    KeepChosenPrinter(printer);
    if (afterDialog) afterDialog(printer);
    if (!confirmed) return false;
  } else {
    // The file is named after the chart printed, then what is printed of it.
    QString name = title;
    if (TWindowService* main = WindowService())
      if (TAstroEvent* chart = main->CurrentChart(); chart && !chart->Chart.Names[D_nom].isEmpty())
        name = chart->Chart.Names[D_nom] + QStringLiteral(" - ") + title;
    pdf = THtmlPrinterObject::AskPdfFile(owner, name);
    if (afterDialog) afterDialog(printer);
    if (pdf.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
  }
  // An orientation changed in the dialog is not kept: the page is drawn for its own.
  printer.setPageOrientation(orientation);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  struct TJobEnd {
    ~TJobEnd() {
      ClearJobState();
      QGuiApplication::restoreOverrideCursor();
    }
  } jobEnd;
  PrintJob.Open = true;
  PrintJob.FootedPages.clear();
  PrintJob.Page = 1;
  PrintJob.Landscape = landscape;
  PrintJob.LastHeaderPage = -1000;
  QPainter painter;
  if (!painter.begin(&printer)) {
    ShowErrorBox(FormatResTextKey(QStringLiteral("printjobfailed"), title));
    return false;
  }
  PrintJob.PrinterDC = &painter;
  PrintJob.Printer = &printer;
  IsPrinting = true;
  InitPrintPageMetrics(printer);
  PrintJob.SideMargin = PrintJob.PageWidth / 18;
  PrintJob.FurnitureOn = true;
  QString failure;
  try {
    draw();
  } catch (const std::exception& e) {
    failure = QString::fromLocal8Bit(e.what());
  } catch (...) {
    failure = QStringLiteral("?");
  }
  const bool ended = painter.end();
  if (failure.isEmpty() && ended && !pdf.isEmpty() && QFileInfo(pdf).size() <= 0) failure = pdf;
  if (!failure.isEmpty() || !ended) {
    ShowErrorBox(FormatResTextKey(QStringLiteral("printjobfailed"), title));
    return false;
  }
  if (pdfFile) *pdfFile = pdf;
  return true;
}

bool RunPrintJob(const TPrintParams& params, QString* pdfFile) {
  const TPrintParams p = params;  // the caller's strings stay the caller's
  Tgraph* graph = p.Graph;
  const float scale = graph ? graph->GetScale() : 1.0f;
  QPainter* const storedDC = graph ? graph->StoredDC : nullptr;
  if (graph) graph->SetTextAlign(TA_LEFT);
  struct TGraphBack {
    Tgraph* graph;
    float scale;
    QPainter* dc;
    ~TGraphBack() {
      if (!graph) return;
      graph->SetScale(scale);
      graph->StoredDC = dc;
    }
  } graphBack{graph, scale, storedDC};
  return RunPrinterJob(
      p.Owner, p.Title, p.Orientation == 1, QStringLiteral("waitprr"), nullptr,
      [&p, graph] {
        if (graph) graph->FitScaleToPage();
        if (p.WithHeader) {
          PrintJob.HeaderLineOn = true;
          PrintPageHeader(p.HeaderText);
          if (graph) graph->SetTextAlign(TA_LEFT);
        } else {
          // Set per job: a header of an earlier job never carries over.
          PrintJob.HeaderLineOn = false;
        }
        if (p.Callback) p.Callback(p.CallbackArg);
      },
      pdfFile);
}

void SavePrinterSettings(const QPrinter& printer, const QString& name, QSettings* store) {
  const QString key = PrinterKey(printer, name);
  if (key.isEmpty()) return;
  QSettings& s = ProgramSettings(store);
  s.beginGroup(QStringLiteral("Print"));
  s.beginGroup(key);
  const QPageSize size = printer.pageLayout().pageSize();
  s.setValue(QStringLiteral("pageSize"), int(size.id()));
  s.setValue(QStringLiteral("pageWidthPt"), size.sizePoints().width());
  s.setValue(QStringLiteral("pageHeightPt"), size.sizePoints().height());
  s.setValue(QStringLiteral("orientation"), int(printer.pageLayout().orientation()));
  s.setValue(QStringLiteral("duplex"), int(printer.duplex()));
  s.setValue(QStringLiteral("colorMode"), int(printer.colorMode()));
  s.setValue(QStringLiteral("resolution"), printer.resolution());
  s.endGroup();
  s.endGroup();
  s.sync();
}

void LoadPrinterSettings(QPrinter& printer, const QString& name, QSettings* store) {
  const QString key = PrinterKey(printer, name);
  if (key.isEmpty()) return;
  QSettings& s = ProgramSettings(store);
  s.beginGroup(QStringLiteral("Print"));
  s.beginGroup(key);
  if (s.contains(QStringLiteral("pageSize"))) {
    const auto id = QPageSize::PageSizeId(s.value(QStringLiteral("pageSize")).toInt());
    const QPageSize size = id == QPageSize::Custom
                               ? QPageSize(QSizeF(s.value(QStringLiteral("pageWidthPt")).toDouble(),
                                                  s.value(QStringLiteral("pageHeightPt")).toDouble()),
                                           QPageSize::Point)
                               : QPageSize(id);
    printer.setPageSize(size);
    printer.setPageOrientation(QPageLayout::Orientation(s.value(QStringLiteral("orientation")).toInt()));
    printer.setDuplex(QPrinter::DuplexMode(s.value(QStringLiteral("duplex")).toInt()));
    printer.setColorMode(QPrinter::ColorMode(s.value(QStringLiteral("colorMode")).toInt()));
    const int resolution = s.value(QStringLiteral("resolution")).toInt();
    if (resolution > 0) printer.setResolution(resolution);
  }
  s.endGroup();
  s.endGroup();
}
