#include "printing/gui/HtmlPrinterObject.h"

#include "foundation/Folders.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PagePrintMailService.h"
#include "foundation/PageSetup.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/gui/PagePrint.h"
#include "platform/gui/BrowserPage.h"
#include "printing/HtmlPrintPages.h"
#include "printing/MailPages.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineSettings>

namespace {

// The browser prints a page as one flow: a page number of its own cannot be
// given to each sheet, so the number codes are left out of the lines it repeats.
QString WithoutPageNumbers(QString line) {
  for (const char* code : {"-&p-", "&p", "&P"}) line.remove(QLatin1String(code));
  return line;
}

// The three parts of a header or footer line, as a script array.
QString LinePartsScript(const QString& line, const TPageContext& page) {
  const auto parts = ExpandPageSetupCodes(WithoutPageNumbers(line), page);
  return QStringLiteral("[%1,%2,%3]").arg(JsStringLiteral(parts[0].trimmed()), JsStringLiteral(parts[1].trimmed()),
                                           JsStringLiteral(parts[2].trimmed()));
}

// Puts the header and footer lines on every printed sheet: fixed bands repeat on
// each sheet, and the page is wrapped in a table whose repeated head and foot keep
// the room they need free of the page's own text.
QString PageFurnitureScript(const TPageSetupValues& values, const TPageContext& page) {
  const TPageFont font = PageFontOf(values.font);
  const QString css = QStringLiteral(
                          "@media screen{.myrel-band,.myrel-room{display:none}}"
                          "@media print{.myrel-band{position:fixed;left:0;right:0;display:flex;"
                          "font-family:'%1',sans-serif;font-size:%2mm;color:%3;background:#fff;z-index:99999}"
                          ".myrel-band span{flex:1;white-space:nowrap;overflow:hidden}"
                          ".myrel-band span:nth-child(2){text-align:center}"
                          ".myrel-band span:nth-child(3){text-align:right}"
                          "#myrel-head{top:0;border-bottom:0.3mm solid %3;padding-bottom:1mm}"
                          "#myrel-foot{bottom:0;border-top:0.3mm solid %3;padding-top:1mm}"
                          "table.myrel-frame{width:100%;border-collapse:collapse;border:0}"
                          "table.myrel-frame>*>tr>td{padding:0;border:0}"
                          ".myrel-room{height:%4mm}}")
                          .arg(font.family)
                          .arg(font.sizeMm)
                          .arg(font.color.name())
                          .arg(font.sizeMm * 2.5);
  return QStringLiteral(
             "(function(head, foot, css){"
             "if(!document.body||document.getElementById('myrel-head'))return true;"
             "var st=document.createElement('style');st.textContent=css;document.head.appendChild(st);"
             "function band(id,parts){var d=document.createElement('div');d.id=id;d.className='myrel-band';"
             "parts.forEach(function(t){var s=document.createElement('span');s.textContent=t;d.appendChild(s);});"
             "return d;}"
             "var t=document.createElement('table');t.className='myrel-frame';"
             "t.innerHTML='<thead><tr><td><div class=\"myrel-room\"></div></td></tr></thead>"
             "<tfoot><tr><td><div class=\"myrel-room\"></div></td></tr></tfoot><tbody><tr><td></td></tr></tbody>';"
             "var cell=t.tBodies[0].rows[0].cells[0];"
             "while(document.body.firstChild)cell.appendChild(document.body.firstChild);"
             "document.body.appendChild(t);"
             "if(head[0]||head[1]||head[2])document.body.appendChild(band('myrel-head',head));"
             "if(foot[0]||foot[1]||foot[2])document.body.appendChild(band('myrel-foot',foot));"
             "return true;})(%1,%2,%3)")
      .arg(LinePartsScript(values.header, page), LinePartsScript(values.footer, page), JsStringLiteral(css));
}

QString SafeFileStem(const QString& title) {
  QString stem;
  for (QChar c : title) stem += (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_') ? c : QChar(u'_');
  stem = stem.simplified();
  return stem.isEmpty() ? QStringLiteral("Myrel-Astro") : stem.left(80);
}

}  // namespace

QString THtmlPrinterObject::AskPdfFile(QWidget* parent, const QString& title) {
  QString folder = GetMyDocumentsFolder();
  if (folder.isEmpty()) folder = QDir::homePath();
  QFileDialog dialog(parent, GetResTextKey(QStringLiteral("printpdfcaption")),
                     QDir(folder).filePath(SafeFileStem(title) + QStringLiteral(".pdf")),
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
    ShowErrorBox(FormatResText(QStringLiteral("printreaderr"), HtmlEscape(error)));
    return nullptr;
  }
  auto* w = new THtmlPrinterObject(owner, header, footer, printBackground, page);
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

THtmlPrinterObject::~THtmlPrinterObject() { ReleasePageSetup(); }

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
    QPrintDialog dialog(printer_.get(), this);
    if (dialog.exec() != QDialog::Accepted) {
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
  const QPageLayout layout = PageLayoutOf(values, size);
  QPointer<THtmlPrinterObject> self(this);
  browser_->Page()->runJavaScript(PageFurnitureScript(values, page), [self, printer, pdfFile, layout](const QVariant&) {
    if (!self) return;
    if (printer) {
      printer->setPageLayout(layout);
      connect(self->browser_, &QWebEngineView::printFinished, self,
              [self](bool ok) { emit self->printed(ok, QString()); }, Qt::SingleShotConnection);
      self->browser_->print(printer);
      return;
    }
    connect(self->browser_->Page(), &QWebEnginePage::pdfPrintingFinished, self,
            [self](const QString& file, bool ok) { emit self->printed(ok, file); }, Qt::SingleShotConnection);
    self->browser_->Page()->printToPdf(pdfFile, layout);
  });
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
