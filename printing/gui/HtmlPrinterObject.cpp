#include "printing/gui/HtmlPrinterObject.h"
#include "foundation/gui/FileDialogs.h"

#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PagePrintMailService.h"
#include "foundation/PageSetup.h"
#include "foundation/ResTexts.h"
#include "foundation/FileUtils.h"
#include "foundation/gui/PagePrint.h"
#include "platform/gui/BrowserPage.h"
#include "printing/HtmlPrintPages.h"
#include "printing/MailPages.h"
#include "printing/gui/PrintJob.h"

#include <QCloseEvent>
#include <QColor>
#include <QDate>
#include <QDir>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <algorithm>

namespace {

constexpr double kSheetDotsPerInch = 200.0;

// Each line of a laid-out sheet's text written over its picture, where the line stands and
// invisible: a PDF file of a page keeps its words, to be found, copied and read aloud.
void WriteSheetText(QPainter& p, QPdfDocument& document, int sheet, const QRectF& content) {
  const QSizeF points = document.pagePointSize(sheet);
  if (points.isEmpty()) return;
  const QString text = document.getAllText(sheet).text();
  const double sx = content.width() / points.width(), sy = content.height() / points.height();
  p.save();
  p.setPen(QColor(0, 0, 0, 0));
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0) end = text.size();
    QString line = text.mid(start, end - start);
    const int length = int(line.size());
    if (line.endsWith(u'\r')) line.chop(1);
    if (!line.trimmed().isEmpty()) {
      const QRectF at = document.getSelectionAtIndex(sheet, int(start), length).boundingRectangle();
      if (at.height() > 0 && at.width() > 0) {
        const QRectF box(content.left() + at.left() * sx, content.top() + at.top() * sy, at.width() * sx,
                         at.height() * sy);
        QFont font = p.font();
        font.setPixelSize(std::max(1, int(box.height() * 0.8)));
        p.setFont(font);
        const double width = QFontMetricsF(font, p.device()).horizontalAdvance(line);
        p.save();
        p.translate(box.left(), box.bottom() - box.height() * 0.2);
        if (width > 0) p.scale(box.width() / width, 1.0);
        p.drawText(QPointF(0, 0), line);
        p.restore();
      }
    }
    start = end + 1;
  }
  p.restore();
}

QString SafeFileStem(const QString& title) {
  QString stem;
  for (QChar c : title) stem += (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_') ? c : QChar(u'_');
  stem = stem.simplified();
  return stem.isEmpty() ? QStringLiteral("Myrel-Astro") : stem.left(80);
}

}  // namespace

QString THtmlPrinterObject::AskPdfFile(QWidget* parent, const QString& title) {
  TFileDialog dialog(parent, GetResTextKey(QStringLiteral("printpdfcaption")),
                     InDocumentsFolder(SafeFileStem(title) + QStringLiteral(".pdf")),
                     GetResTextKey(QStringLiteral("printpdffilter")) + QStringLiteral(" (*.pdf)"));
  dialog.setObjectName(QStringLiteral("PrintPdfDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

THtmlPrinterObject* THtmlPrinterObject::Create(QWidget* owner, const QString& header, const QString& footer,
                                               const QString& printBackground, const QString& pageFile) {
  QString error;
  const QString page = PageForPrinting(pageFile, &error);
  if (page.isEmpty()) {
    ShowErrorBox(FormatResText(QStringLiteral("printreaderr"), error));
    return nullptr;
  }
  auto* w = new THtmlPrinterObject(owner, header, footer, printBackground, page);
  // Over the middle of the window it prints from, not in a corner of the screen.
  if (owner && owner->window()) {
    const QRect over = owner->window()->frameGeometry();
    w->move(over.center() - QPoint(w->width() / 2, w->height() / 2));
  }
  w->show();
  return w;
}

THtmlPrinterObject::THtmlPrinterObject(QWidget* owner, const QString& header, const QString& footer,
                                       const QString& printBackground, const QString& pageFile)
    : QWidget(owner, Qt::Window),
      header_(PlainPageSetupLine(header)),
      footer_(PlainPageSetupLine(footer)),
      background_(printBackground),
      pageFile_(pageFile) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("HtmlPrinterObject"));
  setWindowTitle(GetResTextKey(QStringLiteral("printwindowcaption")));
  resize(913, 224);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(6, 6, 6, 6);
  bar->addStretch(1);
  closeButton_ = new QPushButton(GetResTextKey(QStringLiteral("printwindowclose")), this);
  closeButton_->setObjectName(QStringLiteral("Button1"));
  connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
  bar->addWidget(closeButton_);
  layout->addLayout(bar);
  browser_ = new TBrowserView(this);
  layout->addWidget(browser_, 1);
  browser_->settings()->setAttribute(QWebEngineSettings::PrintElementBackgrounds,
                                     printBackground.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0);
  // Every document-complete report asks; only the first one prints.
  connect(browser_->Page(), &QWebEnginePage::loadFinished, this, [this](bool) { StartPrint(); });
  browser_->Page()->LoadFile(pageFile_);
}

THtmlPrinterObject::~THtmlPrinterObject() {
  ReleasePageSetup();
  // The window closed while the browser was still writing the sheets: the browser engine
  // would call back into a page that is gone. The browser is let go of, hidden, and goes
  // with its laid-out sheets once its print has ended; nothing is printed.
  if (printing_ && browser_) {
    TBrowserView* view = browser_;
    view->hide();
    view->setParent(nullptr);
    connect(view->page(), &QWebEnginePage::pdfPrintingFinished, view, [view](const QString& laidOut, bool) {
      QFile::remove(laidOut);
      view->deleteLater();
    });
  }
}

namespace {
// Print windows holding the print's page setup. The first one keeps the user's setup
// and the last one to let go gives it back: a second window opened while another
// is open would otherwise keep the first print's lines as the user's own.
int g_setupHolders = 0;
}  // namespace

void THtmlPrinterObject::HoldPageSetup() {
  if (setupHeld_) return;
  if (g_setupHolders++ == 0) SavePageSetup();
  setupHeld_ = true;
}

void THtmlPrinterObject::ReleasePageSetup() {
  if (!setupHeld_) return;
  setupHeld_ = false;
  if (--g_setupHolders == 0) RestorePageSetup();
}

void THtmlPrinterObject::closeEvent(QCloseEvent* event) {
  // The user's own page setup comes back whichever way the window closes (and the
  // destructor gives it back for a window destroyed without closing).
  closed_ = true;
  ReleasePageSetup();
  QWidget::closeEvent(event);
}

void THtmlPrinterObject::StartPrint() {
  // A page that finishes loading after its window closed prints nothing and holds nothing.
  if (!pending_ || closed_) return;
  pending_ = false;
  HoldPageSetup();
  if (!SetPageSetupForPrint(header_, footer_, background_)) {
    ShowErrorBox(GetResTextKey(QStringLiteral("printfonterr")));
    return;
  }
  const QString title = browser_->Page()->title();
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setDocName(title);
    SelectUsedPrinter(*printer_);
    QPrintDialog dialog(printer_.get(), this);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    KeepChosenPrinter(*printer_);
    if (!confirmed) {
      printer_.reset();
      emit printCancelled();
      return;
    }
    PrintTo(printer_.get(), QString());
    return;
  }
  const QString pdf = AskPdfFile(this, title);
  if (pdf.isEmpty()) {
    emit printCancelled();
    return;
  }
  PrintTo(nullptr, pdf);
}

void THtmlPrinterObject::PrintTo(QPrinter* printer, const QString& pdfFile) {
  const TPageSetupValues values = PageSetupStore().Current();
  TPageContext page;
  page.title = browser_->Page()->title();
  page.url = PathToFileUrl(pageFile_);
  page.date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  const QPageSize size = printer ? printer->pageLayout().pageSize() : QPageSize(QPageSize::A4);
  // The browser lays the page out on sheets the size of the printable part of the
  // paper; each sheet is then put on the paper between the header and the footer,
  // which are drawn here with the sheet's number (the browser cannot number them).
  const QRectF content = PageLayoutOf(values, size).paintRect(QPageLayout::Millimeter);
  const QPageLayout sheets(QPageSize(content.size(), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF(),
                           QPageLayout::Millimeter);
  const QString laidOut = NewTempHtmlName(QStringLiteral(".pdf"));
  QPointer<THtmlPrinterObject> self(this);
  connect(browser_->Page(), &QWebEnginePage::pdfPrintingFinished, this,
          [self, printer, pdfFile, values, page, size, laidOut](const QString&, bool ok) {
            if (!self) return;
            self->printing_ = false;
            const bool printed = ok && NumberSheets(laidOut, printer, pdfFile, values, page, size);
            QFile::remove(laidOut);
            if (!printed) ShowErrorBox(FormatResTextKey(QStringLiteral("printjobfailed"), page.title));
            emit self->printed(printed, printer ? QString() : pdfFile);
          },
          Qt::SingleShotConnection);
  printing_ = true;
  browser_->Page()->printToPdf(laidOut, sheets);
}

bool NumberSheets(const QString& laidOut, QPrinter* printer, const QString& pdfFile, const TPageSetupValues& values,
                  const TPageContext& page, const QPageSize& size) {
  QPdfDocument document;
  if (document.load(laidOut) != QPdfDocument::Error::None || document.pageCount() <= 0) return false;
  std::unique_ptr<QPrinter> file;
  if (!printer) {
    file = std::make_unique<QPrinter>(QPrinter::HighResolution);
    file->setOutputFormat(QPrinter::PdfFormat);
    file->setOutputFileName(pdfFile);
    file->setPageSize(size);
    file->setDocName(page.title);
    printer = file.get();
  }
  const double deviceDpi = std::max(1, printer->logicalDpiX());
  const bool textLayer = printer->outputFormat() == QPrinter::PdfFormat;
  const bool painted = PrintPagesWithSetup(
      *printer, values, page, document.pageCount(),
      [&document, deviceDpi, textLayer](QPainter& p, const QRectF& content, int n) {
        // Sheets as pictures of 200 dots per inch: sharp on paper, light in a file.
        const QSize pixels((content.size() / deviceDpi * kSheetDotsPerInch).toSize());
        const QImage sheet = document.render(n - 1, pixels);
        p.drawImage(content, sheet);
        if (textLayer) WriteSheetText(p, document, n - 1, content);
      });
  if (!painted) return false;
  return !file || QFileInfo(pdfFile).size() > 0;
}

THtmlPrinterObject* PrintDocumentPage(QWidget* owner, const QString& pageTitle, const QString& pageFile,
                                      const QString& printBackground, bool bodyId, const QString& windowTitle) {
  const QString header =
      pageTitle == QLatin1String("notfirstline") ? QString() : PrintHeaderForTitle(HtmlToAccents(pageTitle));
  const QString target = WriteHtmlPrintDocument(pageFile, bodyId, windowTitle);
  return THtmlPrinterObject::Create(owner, header, PrintFooterLine(), printBackground, target);
}

THtmlPrinterObject* PrintHtmlDocument(QWidget* owner, const QString& pageFile, bool bodyId, const QString& title) {
  return PrintDocumentPage(owner, title, pageFile, QStringLiteral("yes"), bodyId, title);
}

THtmlPrinterObject* PrintHtmlText(QWidget* owner, const QString& html, const QString& title) {
  const QString target = WriteHtmlPrintText(html, title);
  return THtmlPrinterObject::Create(owner, PrintHeaderForTitle(title), PrintFooterLine(), QStringLiteral("yes"),
                                    target);
}

namespace {

class THtmlPrintMailService : public TPagePrintMailService {
public:
  void PrintPageFile(QWidget* owner, const QString& pageFile, const QString& header, const QString& footer,
                     const QString& printBackground) override {
    THtmlPrinterObject::Create(owner, header, footer, printBackground, pageFile);
  }
  void MailPageFile(const QString& pageFile, const QString& subject, const QString& body) override {
    SendMailWithAttachments(PrepareMailPage(pageFile, false), subject, body);
  }
};

}  // namespace

void InstallHtmlPrintMailService() {
  static THtmlPrintMailService service;
  InstallPagePrintMailService(&service);
}
