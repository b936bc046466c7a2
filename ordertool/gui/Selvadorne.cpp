#include "ordertool/gui/Selvadorne.h"

#include "ordertool/Artwork.h"
#include "ordertool/Interpretation.h"
#include "ordertool/OrderChart.h"
#include "ordertool/gui/MailTemplateEditor.h"

#include "atlas/DataModule.h"
#include "chart/AstroEvent.h"
#include "foundation/KeptValue.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/TrueDateFormat.h"
#include "foundation/Variables.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QStandardPaths>
#include <QWebEngineHttpRequest>
#include <QVBoxLayout>
#include <QWebEnginePage>

#include <optional>

// One batch of orders: the chart reused for every order, the settings held for the batch,
// the next order to process and the documents still printing.
struct TSelvadorne::TBatch {
  std::unique_ptr<TAstroEvent> chart = std::make_unique<TAstroEvent>();
  std::optional<TKeptValue<std::array<bool, 3>>> opts;
  std::optional<TKeptValue<bool>> stars;
  int next = 0;
  bool loopDone = false;
  int printing = 0;
  std::vector<QStringList> notes;  // per order
  QTimer printTimeout;
};

namespace {
QString Text(const char* key) { return GetResText(QLatin1String(key)); }
template <typename... A>
QString Text(const char* key, const A&... args) {
  return FormatResText(QLatin1String(key), args...);
}
constexpr int kPrintTimeoutMs = 120000;
}  // namespace

TSelvadorne::TSelvadorne(const QString& toolFolder, QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Selvadorne"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Text("ordt_caption"));
  resize(1295, 728);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_notice = new QLabel(this);
  m_notice->setObjectName(QStringLiteral("Notice"));
  m_notice->setWordWrap(true);
  m_notice->setMargin(12);
  m_notice->hide();
  layout->addWidget(m_notice);
  m_browser = new TBrowserView(this);
  m_browser->setObjectName(QStringLiteral("EmbeddedWB1"));
  layout->addWidget(m_browser, 1);

  m_settings = ReadOrderToolSettings(toolFolder);
  m_replyTemplate = m_settings.email;
  if (!m_settings.save.isEmpty() && !QFileInfo(m_settings.save).isDir()) m_settings.save.clear();
  if (m_settings.save.isEmpty() && !m_settings.web.isEmpty()) {
    const QString chosen = QFileDialog::getExistingDirectory(
        this, windowTitle(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (!chosen.isEmpty()) {
      m_settings.save = chosen;
      WriteOrderToolSetting(m_settings, QStringLiteral("save"), chosen);
    }
  }
  if (!m_settings.save.isEmpty() && !m_settings.save.endsWith(u'/')) m_settings.save += u'/';
  if (!m_settings.save.isEmpty()) {
    const QString images = m_settings.save + QStringLiteral("images");
    if (!QFileInfo(images).isDir() && QDir().mkpath(images))
      for (int sign = 1; sign <= 12; ++sign) {
        const QString name = QStringLiteral("s%1.png").arg(sign, 2, 10, QLatin1Char('0'));
        QFile::copy(m_settings.folder + name, images + u'/' + name);
      }
  }
  m_colours = ReadSignColours(m_settings.folder + QStringLiteral("colors.txt"));

  TBrowserPage* page = m_browser->Page();
  page->SetCommandHandler([this](const QUrl& url) { return HandleCommand(url); });
  if (m_settings.web.isEmpty()) {
    // No shop: the window says so and asks nothing of the network.
    ShowNotice(Text("ordt_noshop", m_settings.IniPath()));
    return;
  }
  if (m_settings.save.isEmpty()) ShowNotice(Text("ordt_nosave"));
  page->SetWebCommandOrigin(QUrl(m_settings.CommandBase()));
  // The order page is always asked afresh, never from the cache.
  QWebEngineHttpRequest request(QUrl(m_settings.OrderPageUrl()));
  request.setHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache"));
  page->load(request);
}

TSelvadorne::~TSelvadorne() {
  // A window closed during a batch puts the cursor back; the batch puts the settings back.
  if (m_batch) QApplication::restoreOverrideCursor();
}

bool TSelvadorne::ShowsNotice() const { return !m_notice->isHidden(); }

void TSelvadorne::ShowNotice(const QString& text) {
  m_notice->setText(text);
  m_notice->show();
}

QString TSelvadorne::OrderBaseName(int index) const {
  return index >= 0 && index < int(m_orders.size()) ? ::OrderBaseName(m_orders[index]) : QString();
}

QString TSelvadorne::OrderSummary(int index) const {
  return index >= 0 && index < int(m_orders.size()) ? ::OrderSummary(m_orders[index]) : QString();
}

void TSelvadorne::RunPageScript(const QString& script) { m_browser->Page()->RunScript(script); }

bool TSelvadorne::HandleCommand(const QUrl& url) {
  // The words are sought in the address as the page wrote it; only "changemail" in any case.
  const QString text = url.toString(QUrl::FullyEncoded);
  if (text.contains(QLatin1String("compute.php"))) {
    ReadOrderList(url);
    return true;
  }
  if (text.contains(QLatin1String("sendmail"))) {
    SendMails();
    return true;
  }
  if (text.contains(QLatin1String("closeWindow"))) {
    m_browser->stop();
    QTimer::singleShot(0, this, &QWidget::close);
    return true;
  }
  if (text.toLower().contains(QLatin1String("changemail"))) {
    QTimer::singleShot(0, this, &TSelvadorne::ChangeMail);
    return true;
  }
  return false;
}

void TSelvadorne::ReadOrderList(const QUrl& url) {
  if (m_batch) {
    ShowWarningBox(Text("ordt_busy"));
    return;
  }
  TOrderListReading reading = ReadOrderQuery(url.query(QUrl::FullyEncoded));
  m_orders = std::move(reading.orders);
  m_refusals.clear();
  for (const QString& r : reading.refusals) m_refusals << Text("ordt_refused", r);
  PostWindowMessage(WindowId(), WM_PROCESSORDERS, 0, 0);
}

qint64 TSelvadorne::HandleMessage(const TMessage& message) {
  if (message.id == WM_PROCESSORDERS) ProcessOrders();
  return 0;
}

void TSelvadorne::ProcessOrders() {
  if (m_batch) return;
  if (m_settings.save.isEmpty()) {
    ShowWarningBox(Text("ordt_nosave"));
    return;
  }
  m_batch = std::make_unique<TBatch>();
  // The tool's charts are tropical and compute no rising or culminating stars.
  m_batch->opts.emplace(Vars.Opts);
  m_batch->stars.emplace(Vars.CalcStarsRisingCulminating);
  Vars.Opts[0] = false;
  Vars.CalcStarsRisingCulminating = false;
  m_batch->notes.resize(m_orders.size());
  m_batch->printTimeout.setSingleShot(true);
  connect(&m_batch->printTimeout, &QTimer::timeout, this, [this] {
    if (!m_batch) return;
    m_batch->printing = 0;
    FinishBatchWhenDone();
  });
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RunPageScript(QStringLiteral("waitCursor(true);"));
  QTimer::singleShot(0, this, &TSelvadorne::ProcessNextOrder);
}

void TSelvadorne::ProcessNextOrder() {
  if (!m_batch) return;
  if (m_batch->next >= int(m_orders.size())) {
    m_batch->loopDone = true;
    // The settings of the charts go back once the last chart is made.
    m_batch->opts.reset();
    FinishBatchWhenDone();
    return;
  }
  const int index = m_batch->next++;
  ProcessOrder(index);
  QTimer::singleShot(0, this, &TSelvadorne::ProcessNextOrder);
}

void TSelvadorne::ProcessOrder(int index) {
  TCommande& order = m_orders[index];
  QStringList& notes = m_batch->notes[index];
  if (order.ChartName.trimmed().isEmpty()) {
    notes << Text("ordt_noname");
    return;
  }
  TAstroEvent& event = *m_batch->chart;
  QString error;
  try {
    if (!ComputeOrderChart(event, order, &error)) {
      notes << Text("ordt_chartfailed", error);
      return;
    }
  } catch (const std::exception& e) {
    notes << Text("ordt_chartfailed", QString::fromUtf8(e.what()));
    return;
  }
  notes << Text("ordt_chart");
  m_current = index;
  const TArtworkChart chart = ArtworkChartOf(event);
  if (order.Interp > 0) {
    const bool withAsc = order.Interp == 1;
    const QString date = FormatIn(event.Chart.Date, 0, withAsc ? 5 : 3);
    const QString country = DataModule2().CountryName(order.BirthCountry);
    m_interpretationMade = true;
    const TInterpretationPage page =
        WriteInterpretationPage(m_settings, order, chart, withAsc, date, country, m_settings.save);
    if (!page.ok) {
      notes << Text("ordt_pdffailed", page.error);
      return;  // no document, and no artwork either
    }
    order.PdfFile = page.pdfPath;
    PrintInterpretation(index, page.htmlPath, page.pdfPath);
  }
  if (order.Model != 255) {
    const TArtworkOutcome art = ComposeArtwork(m_settings, m_colours, order, chart, m_settings.save, m_artwork);
    RunPageScript(QStringLiteral("after_compute()"));
    if (art.complete)
      notes << Text("ordt_jpg", QDir::toNativeSeparators(art.jpegPath));
    else
      notes << Text("ordt_jpgfailed", art.error);
  }
}

void TSelvadorne::PrintInterpretation(int index, const QString& htmlPath, const QString& pdfPath) {
  auto* page = new QWebEnginePage(this);
  ++m_batch->printing;
  m_batch->printTimeout.start(kPrintTimeoutMs);
  QFile::remove(pdfPath);
  QPointer<QWebEnginePage> guard(page);
  connect(page, &QWebEnginePage::loadFinished, page, [page, pdfPath](bool) {
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                             QPageLayout::Millimeter);
    page->printToPdf(pdfPath, layout);
  }, Qt::SingleShotConnection);
  connect(page, &QWebEnginePage::pdfPrintingFinished, this, [this, page, index, pdfPath](const QString&, bool ok) {
    page->deleteLater();
    if (!m_batch) return;
    const bool made = ok && QFileInfo(pdfPath).size() > 0;
    if (index < int(m_batch->notes.size()))
      m_batch->notes[index] << (made ? Text("ordt_pdf", QDir::toNativeSeparators(pdfPath))
                                     : Text("ordt_pdffailed", QDir::toNativeSeparators(pdfPath)));
    if (!made && index < int(m_orders.size())) m_orders[index].PdfFile.clear();
    --m_batch->printing;
    FinishBatchWhenDone();
  });
  page->load(QUrl::fromLocalFile(htmlPath));
}

void TSelvadorne::FinishBatchWhenDone() {
  if (!m_batch || !m_batch->loopDone || m_batch->printing > 0) return;
  // Documents that never came are named as such.
  for (size_t i = 0; i < m_orders.size(); ++i) {
    TCommande& order = m_orders[i];
    if (!order.PdfFile.isEmpty() && !QFileInfo::exists(order.PdfFile)) {
      bool noted = false;
      for (const QString& n : m_batch->notes[i]) noted = noted || n.contains(QDir::toNativeSeparators(order.PdfFile));
      if (!noted) m_batch->notes[i] << Text("ordt_pdffailed", QDir::toNativeSeparators(order.PdfFile));
      order.PdfFile.clear();
    }
  }
  QStringList report = m_refusals;
  for (size_t i = 0; i < m_orders.size(); ++i) {
    report << Text("ordt_order", OrderDisplayName(m_orders[i], int(i)));
    for (const QString& n : m_batch->notes[i]) report << QStringLiteral("  ") + n;
  }
  if (m_orders.empty() && m_refusals.isEmpty()) report << Text("ordt_noorder");
  m_batch.reset();  // puts the settings back
  RunPageScript(QStringLiteral("waitCursor(false);"));
  QApplication::restoreOverrideCursor();
  ShowInfoBox(report.join(u'\n'));
  emit batchFinished(report);
}

void TSelvadorne::SendMails() {
  if (AskYesNo(Text("ordt_sendask")) != mrYes) return;
  QStringList report;
  if (m_orders.empty()) {
    ShowInfoBox(Text("ordt_nothingselected"));
    emit mailsFinished(report);
    return;
  }
  RunPageScript(QStringLiteral("waitCursor(true);"));
  const TMailAccountLookup account = MailAccountOf(m_settings);
  for (size_t i = 0; i < m_orders.size(); ++i) {
    const TCommande& order = m_orders[i];
    if (!order.PdfFile.contains(QLatin1String(".pdf"))) continue;
    report << Text("ordt_order", OrderDisplayName(order, int(i)));
    for (const TOrderNote& note :
         ::SendOrderMails(m_settings, account, order, m_settings.save, m_interpretationMade, m_replyTemplate))
      report << QStringLiteral("  ") + Text(note.key.toLatin1().constData(), note.detail);
  }
  if (report.isEmpty()) report << Text("ordt_nomail");
  RunPageScript(QStringLiteral("waitCursor(false);"));
  ShowInfoBox(report.join(u'\n'));
  emit mailsFinished(report);
}

void TSelvadorne::ChangeMail() {
  TFormMailDevedizuvur editor(m_settings, m_replyTemplate, this);
  editor.exec();
  m_replyTemplate = editor.CurrentPath();
  WriteOrderToolSetting(m_settings, QStringLiteral("email"), m_replyTemplate);
}
