#pragma once
// The order tool's window: the shop's order page in a browser, whose buttons command the
// tool (read the selected orders and make their files, send the mails, choose the reply
// template, close). Commands are taken only from the shop's own origin.
//
// A batch of any size goes order by order between the window's events, with a progress
// bar and a cancel button under the page; at most a few documents print at once, each
// tagged with its batch, so that a print that ends after its batch (timed out or
// cancelled) changes nothing of the next one. The mails are sent on a worker thread, each
// within the settings' time, and can be cancelled too.
#include "ordertool/OrderList.h"
#include "ordertool/OrderMails.h"
#include "ordertool/OrderSettings.h"
#include "platform/MessageQueue.h"

#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <memory>
#include <vector>

class TBrowserView;
class TAstroEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;
class QWebEnginePage;

class TSelvadorne : public QWidget, public TMessageReceiver {
  Q_OBJECT
public:
  // `toolFolder`: the tool's folder (Ressources/Devedizuvur of the base folder).
  explicit TSelvadorne(const QString& toolFolder, QWidget* parent = nullptr);
  ~TSelvadorne() override;

  const std::vector<TCommande>& Orders() const { return m_orders; }
  int CurrentOrder() const { return m_current; }
  const TOrderToolSettings& Settings() const { return m_settings; }
  QString OutputFolder() const { return m_settings.save; }
  QString ReplyTemplate() const { return m_replyTemplate; }
  QString GetTitleInt() const { return m_settings.titleInt; }
  QString OrderBaseName(int index) const;
  QString OrderSummary(int index) const;
  TBrowserView* Browser() const { return m_browser; }
  bool IsProcessing() const { return m_batch != nullptr; }
  bool IsSending() const { return m_mailer != nullptr; }
  // How long a batch waits for a print that does not come (120 s unless told otherwise).
  void SetPrintTimeout(int ms) { m_printTimeoutMs = ms; }
  // Documents printing at once, at most.
  static constexpr int kMaxPrintsAtOnce = 3;
  // Lines of a report that its box shows; the rest is in the report file.
  static constexpr int kReportLinesShown = 200;
  // Whether the window shows its notice instead of the shop's page (no shop address).
  bool ShowsNotice() const;

signals:
  // The end of a batch, with its report (one block of lines per order, refusals first).
  void batchFinished(const QStringList& report);
  // The end of the send command, with its report.
  void mailsFinished(const QStringList& report);
  // A document has printed: `kept` false when its batch was over (the PDF is not written).
  void documentPrinted(const QString& pdfPath, bool kept);

protected:
  qint64 HandleMessage(const TMessage& message) override;

private:
  struct TBatch;
  struct TMailer;
  bool HandleCommand(const QUrl& url);
  bool RefuseWhenBusy();
  void ReadOrderList(const QUrl& url);
  void ProcessOrders();
  void ScheduleNextOrder();
  void ProcessNextOrder();
  void ProcessOrder(int index);
  void PrintInterpretation(int index, const QString& htmlPath, const QString& pdfPath);
  void PrintDone(QWebEnginePage* page, quint64 batch, int index, const QString& pdfPath, const QByteArray& pdf);
  void AbandonPrints();
  void FinishBatchWhenDone();
  void SendMails();
  void MailsOfOrderDone(int done, int total, const QStringList& lines);
  void MailsDone(const QString& replyTemplate);
  void CancelClicked();
  void ShowProgress(const QString& text, int done, int total);
  void ShowReport(const QStringList& report);
  void ChangeMail();
  void RunPageScript(const QString& script);
  void ShowNotice(const QString& text);

  TOrderToolSettings m_settings;
  TSignColours m_colours;
  QString m_replyTemplate;
  TBrowserView* m_browser = nullptr;
  QLabel* m_notice = nullptr;
  QWidget* m_progressPanel = nullptr;
  QLabel* m_progressLabel = nullptr;
  QProgressBar* m_progress = nullptr;
  QPushButton* m_cancel = nullptr;
  QImage m_artwork;
  std::vector<TCommande> m_orders;
  QStringList m_refusals;
  int m_current = -1;
  bool m_interpretationMade = false;
  std::unique_ptr<TBatch> m_batch;
  quint64 m_lastBatch = 0;
  int m_printTimeoutMs = 120000;
  std::unique_ptr<TMailer> m_mailer;
};
