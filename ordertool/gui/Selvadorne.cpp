#include "ordertool/gui/Selvadorne.h"
#include "foundation/gui/FileDialogs.h"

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
#include "platform/SaveFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QWebEngineHttpRequest>
#include <QVBoxLayout>
#include <QWebEnginePage>

#include <optional>
#include <set>

// One batch of orders: the chart reused for every order, the settings held for the batch,
// the next order to process and the documents still printing. Each batch has its own
// number; a print carries the number of the batch that started it.
struct TSelvadorne::TBatch {
  quint64 id = 0;
  std::unique_ptr<TAstroEvent> chart = std::make_unique<TAstroEvent>();
  std::optional<TKeptValue<std::array<bool, 3>>> opts;
  std::optional<TKeptValue<bool>> stars;
  int next = 0;
  bool loopDone = false;
  bool cancelled = false;
  bool waitingForPrint = false;  // the loop waits for a print to end before the next order
  bool stepPending = false;      // the next step of the loop is asked for already
  std::set<QWebEnginePage*> printing;
  std::vector<QStringList> notes;  // per order
  QTimer printTimeout;
};

// The send command at work: the worker thread and its cancel flag.
struct TSelvadorne::TMailer {
  std::atomic<bool> cancel{false};
  QThread* thread = nullptr;
  QStringList report;
};

namespace {
// The pages that print the orders' documents, known by this name among the window's children.
constexpr const char* kPrintPageName = "OrderDocumentPage";
QString Text(const char* key) { return GetResText(QLatin1String(key)); }
template <typename... A>
QString Text(const char* key, const A&... args) {
  return FormatResText(QLatin1String(key), args...);
}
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
  // Under the page while a batch or the mails run: what is done, and the way to stop it.
  m_progressPanel = new QWidget(this);
  m_progressPanel->setObjectName(QStringLiteral("ProgressPanel"));
  auto* row = new QHBoxLayout(m_progressPanel);
  row->setContentsMargins(8, 4, 8, 4);
  m_progressLabel = new QLabel(m_progressPanel);
  m_progressLabel->setObjectName(QStringLiteral("ProgressLabel"));
  m_progress = new QProgressBar(m_progressPanel);
  m_progress->setObjectName(QStringLiteral("ProgressBar1"));
  m_cancel = new QPushButton(Text("ordt_cancel"), m_progressPanel);
  m_cancel->setObjectName(QStringLiteral("CancelButton"));
  row->addWidget(m_progressLabel);
  row->addWidget(m_progress, 1);
  row->addWidget(m_cancel);
  connect(m_cancel, &QPushButton::clicked, this, &TSelvadorne::CancelClicked);
  m_progressPanel->hide();
  layout->addWidget(m_progressPanel);

  m_settings = ReadOrderToolSettings(toolFolder);
  m_replyTemplate = m_settings.email;
  if (!m_settings.save.isEmpty() && !QFileInfo(m_settings.save).isDir()) m_settings.save.clear();
  if (m_settings.save.isEmpty() && !m_settings.web.isEmpty()) {
    const QString chosen = AskExistingDirectory(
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
  // A window closed while the mails go stops them and waits for the worker.
  if (m_mailer) {
    m_mailer->cancel = true;
    m_mailer->thread->wait();
    delete m_mailer->thread;
  }
  // A window closed during a batch puts the cursor back; the batch puts the settings back.
  if (m_batch) QApplication::restoreOverrideCursor();
  // A document's page still loading or printing is let go of: it deletes itself once its
  // print ends, and destroyed in the middle of a print it would bring the program down.
  for (QWebEnginePage* page : findChildren<QWebEnginePage*>(QLatin1String(kPrintPageName), Qt::FindDirectChildrenOnly))
    page->setParent(nullptr);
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
    QTimer::singleShot(0, this, &TSelvadorne::SendMails);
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

bool TSelvadorne::RefuseWhenBusy() {
  if (!m_batch && !m_mailer) return false;
  ShowWarningBox(Text("ordt_busy"));
  return true;
}

void TSelvadorne::ReadOrderList(const QUrl& url) {
  if (RefuseWhenBusy()) return;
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

void TSelvadorne::ShowProgress(const QString& text, int done, int total) {
  m_progressLabel->setText(text);
  m_progress->setRange(0, std::max(total, 1));
  m_progress->setValue(done);
  m_cancel->setEnabled(true);
  m_progressPanel->show();
}

void TSelvadorne::CancelClicked() {
  m_cancel->setEnabled(false);
  if (m_mailer) m_mailer->cancel = true;
  if (m_batch) {
    m_batch->cancelled = true;
    // A loop that waits for a print goes on at once, to its end.
    if (m_batch->waitingForPrint) ScheduleNextOrder();
  }
}

void TSelvadorne::ProcessOrders() {
  if (m_batch || m_mailer) return;
  if (m_settings.save.isEmpty()) {
    ShowWarningBox(Text("ordt_nosave"));
    return;
  }
  m_batch = std::make_unique<TBatch>();
  m_batch->id = ++m_lastBatch;
  // The tool's charts are tropical and compute no rising or culminating stars.
  m_batch->opts.emplace(Vars.Opts);
  m_batch->stars.emplace(Vars.CalcStarsRisingCulminating);
  Vars.Opts[0] = false;
  Vars.CalcStarsRisingCulminating = false;
  m_batch->notes.resize(m_orders.size());
  m_batch->printTimeout.setSingleShot(true);
  connect(&m_batch->printTimeout, &QTimer::timeout, this, [this] {
    if (!m_batch) return;
    // The prints that did not come in time are left to end by themselves, outside the batch.
    AbandonPrints();
    // Out of the timer's call: the end of the batch frees the timer.
    QTimer::singleShot(0, this, [this] {
      if (!m_batch) return;
      if (m_batch->loopDone)
        FinishBatchWhenDone();
      else if (m_batch->waitingForPrint)
        ScheduleNextOrder();
    });
  });
  QApplication::setOverrideCursor(Qt::WaitCursor);
  RunPageScript(QStringLiteral("waitCursor(true);"));
  ShowProgress(Text("ordt_progress", 0, int(m_orders.size())), 0, int(m_orders.size()));
  ScheduleNextOrder();
}

void TSelvadorne::ScheduleNextOrder() {
  // One step at a time, between the window's events.
  if (!m_batch || m_batch->stepPending) return;
  m_batch->stepPending = true;
  QTimer::singleShot(0, this, [this] {
    if (!m_batch) return;
    m_batch->stepPending = false;
    ProcessNextOrder();
  });
}

void TSelvadorne::ProcessNextOrder() {
  if (!m_batch || m_batch->loopDone) return;
  m_batch->waitingForPrint = false;
  const int total = int(m_orders.size());
  if (m_batch->cancelled) {
    for (int i = m_batch->next; i < total; ++i) m_batch->notes[size_t(i)] << Text("ordt_cancelled");
    m_batch->next = total;
    AbandonPrints();
  }
  if (m_batch->next >= total) {
    m_batch->loopDone = true;
    // The settings of the charts go back once the last chart is made.
    m_batch->opts.reset();
    FinishBatchWhenDone();
    return;
  }
  // No more than a few documents print at once: the loop waits for one to end.
  if (int(m_batch->printing.size()) >= kMaxPrintsAtOnce && m_orders[size_t(m_batch->next)].Interp > 0) {
    m_batch->waitingForPrint = true;
    return;
  }
  const int index = m_batch->next++;
  ProcessOrder(index);
  m_progress->setValue(m_batch->next);
  m_progressLabel->setText(Text("ordt_progress", m_batch->next, total));
  ScheduleNextOrder();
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
  page->setObjectName(QLatin1String(kPrintPageName));
  m_batch->printing.insert(page);
  m_batch->printTimeout.start(m_printTimeoutMs);
  // A document of an earlier list is not taken for this one's.
  QFile::remove(pdfPath);
  const quint64 batch = m_batch->id;
  const QPointer<TSelvadorne> window(this);
  const QPointer<QWebEnginePage> guard(page);
  connect(page, &QWebEnginePage::loadFinished, page, [window, guard, batch, index, pdfPath](bool) {
    if (!guard) return;
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                             QPageLayout::Millimeter);
    QWebEnginePage* printed = guard.data();
    guard->printToPdf([window, guard, printed, batch, index, pdfPath](const QByteArray& pdf) {
      if (guard) guard->deleteLater();
      // Out of the browser's call: what follows may show a box, whose loop must not run
      // inside it.
      if (window)
        QMetaObject::invokeMethod(
            window, [window, printed, batch, index, pdfPath, pdf] {
              if (window) window->PrintDone(printed, batch, index, pdfPath, pdf);
            },
            Qt::QueuedConnection);
    }, layout);
  }, Qt::SingleShotConnection);
  page->load(QUrl::fromLocalFile(htmlPath));
}

void TSelvadorne::PrintDone(QWebEnginePage* page, quint64 batch, int index, const QString& pdfPath,
                            const QByteArray& pdf) {
  // Only the batch that started the print takes its outcome: a print that ends after its
  // batch (timed out, cancelled, or a new list since) neither writes the document nor
  // touches the orders and the count of the batch running now.
  if (!m_batch || m_batch->id != batch) {
    emit documentPrinted(pdfPath, false);
    return;
  }
  // A print the batch gave up waiting for is no longer its own.
  if (!m_batch->printing.erase(page)) {
    emit documentPrinted(pdfPath, false);
    return;
  }
  bool made = false;
  if (!pdf.isEmpty()) {
    TSaveFile f(pdfPath);
    made = f.open(QIODevice::WriteOnly) && f.write(pdf) == pdf.size() && f.commit();
  }
  if (index < int(m_batch->notes.size()))
    m_batch->notes[size_t(index)] << (made ? Text("ordt_pdf", QDir::toNativeSeparators(pdfPath))
                                           : Text("ordt_pdffailed", QDir::toNativeSeparators(pdfPath)));
  if (!made && index < int(m_orders.size())) m_orders[size_t(index)].PdfFile.clear();
  emit documentPrinted(pdfPath, made);
  if (!m_batch->printing.empty()) m_batch->printTimeout.start(m_printTimeoutMs);
  else m_batch->printTimeout.stop();
  if (m_batch->waitingForPrint) ScheduleNextOrder();
  FinishBatchWhenDone();
}

void TSelvadorne::AbandonPrints() {
  // The pages live on until their print ends, even past the window (their outcome is then
  // ignored); the batch no longer counts them.
  m_batch->printing.clear();
  m_batch->printTimeout.stop();
}

void TSelvadorne::FinishBatchWhenDone() {
  if (!m_batch || !m_batch->loopDone || !m_batch->printing.empty()) return;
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
  m_progressPanel->hide();
  RunPageScript(QStringLiteral("waitCursor(false);"));
  QApplication::restoreOverrideCursor();
  ShowReport(report);
  emit batchFinished(report);
}

void TSelvadorne::ShowReport(const QStringList& report) {
  if (report.size() <= kReportLinesShown) {
    ShowInfoBox(report.join(u'\n'));
    return;
  }
  // A long report is kept whole in a file of the output folder; the box shows its start.
  const QString file = m_settings.save + QStringLiteral("rapport-") +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")) +
                       QStringLiteral(".txt");
  TSaveFile f(file);
  const QByteArray bytes = (report.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
  const bool kept = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
  QStringList shown = report.mid(0, kReportLinesShown);
  shown << Text("ordt_morereport", int(report.size() - kReportLinesShown),
                kept ? QDir::toNativeSeparators(file) : QStringLiteral("-"));
  ShowInfoBox(shown.join(u'\n'));
}

void TSelvadorne::SendMails() {
  if (RefuseWhenBusy()) return;
  if (AskYesNo(Text("ordt_sendask")) != mrYes) return;
  if (m_orders.empty()) {
    ShowInfoBox(Text("ordt_nothingselected"));
    emit mailsFinished(QStringList());
    return;
  }
  // The orders with a document, as they stand now; the worker reads only its own copies.
  std::vector<std::pair<int, TCommande>> mailed;
  for (size_t i = 0; i < m_orders.size(); ++i)
    if (m_orders[i].PdfFile.contains(QLatin1String(".pdf"))) mailed.emplace_back(int(i), m_orders[i]);
  RunPageScript(QStringLiteral("waitCursor(true);"));
  m_mailer = std::make_unique<TMailer>();
  const TMailAccountLookup account = MailAccountOf(m_settings);
  const int total = int(mailed.size());
  ShowProgress(Text("ordt_mailprogress", 0, total), 0, total);
  TMailer* mailer = m_mailer.get();
  m_mailer->thread = QThread::create([this, mailer, mailed = std::move(mailed), account, settings = m_settings,
                                      made = m_interpretationMade, reply = m_replyTemplate]() mutable {
    int done = 0;
    for (const auto& [index, order] : mailed) {
      QStringList lines;
      lines << QString::number(index);  // the order's place, named on the window's side
      for (const TOrderNote& note :
           ::SendOrderMails(settings, account, order, settings.save, made, reply, &mailer->cancel))
        lines << note.key << note.detail;
      ++done;
      QMetaObject::invokeMethod(this, [this, done, total = int(mailed.size()), lines] {
        MailsOfOrderDone(done, total, lines);
      }, Qt::QueuedConnection);
      if (mailer->cancel) break;
    }
    QMetaObject::invokeMethod(this, [this, reply] { MailsDone(reply); }, Qt::QueuedConnection);
  });
  m_mailer->thread->start();
}

void TSelvadorne::MailsOfOrderDone(int done, int total, const QStringList& lines) {
  if (!m_mailer || lines.isEmpty()) return;
  const int index = lines[0].toInt();
  if (index >= 0 && index < int(m_orders.size()))
    m_mailer->report << Text("ordt_order", OrderDisplayName(m_orders[size_t(index)], index));
  for (qsizetype i = 1; i + 1 < lines.size(); i += 2)
    m_mailer->report << QStringLiteral("  ") + Text(lines[i].toLatin1().constData(), lines[i + 1]);
  m_progress->setValue(done);
  m_progressLabel->setText(Text("ordt_mailprogress", done, total));
}

void TSelvadorne::MailsDone(const QString& replyTemplate) {
  if (!m_mailer) return;
  m_mailer->thread->wait();
  delete m_mailer->thread;
  QStringList report = std::move(m_mailer->report);
  m_mailer.reset();
  m_replyTemplate = replyTemplate;
  if (report.isEmpty()) report << Text("ordt_nomail");
  m_progressPanel->hide();
  RunPageScript(QStringLiteral("waitCursor(false);"));
  ShowReport(report);
  emit mailsFinished(report);
}

void TSelvadorne::ChangeMail() {
  TFormMailDevedizuvur editor(m_settings, m_replyTemplate, this);
  editor.exec();
  m_replyTemplate = editor.CurrentPath();
  WriteOrderToolSetting(m_settings, QStringLiteral("email"), m_replyTemplate);
}
