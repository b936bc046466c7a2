#pragma once
// The order tool's window: the shop's order page in a browser, whose buttons command the
// tool (read the selected orders and make their files, send the mails, choose the reply
// template, close). Commands are taken only from the shop's own origin.
#include "ordertool/OrderList.h"
#include "ordertool/OrderMails.h"
#include "ordertool/OrderSettings.h"
#include "platform/MessageQueue.h"

#include <QImage>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class TBrowserView;
class TAstroEvent;
class QLabel;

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
  // Whether the window shows its notice instead of the shop's page (no shop address).
  bool ShowsNotice() const;

signals:
  // The end of a batch, with its report (one block of lines per order, refusals first).
  void batchFinished(const QStringList& report);
  // The end of the send command, with its report.
  void mailsFinished(const QStringList& report);

protected:
  qint64 HandleMessage(const TMessage& message) override;

private:
  struct TBatch;
  bool HandleCommand(const QUrl& url);
  void ReadOrderList(const QUrl& url);
  void ProcessOrders();
  void ProcessNextOrder();
  void ProcessOrder(int index);
  void PrintInterpretation(int index, const QString& htmlPath, const QString& pdfPath);
  void FinishBatchWhenDone();
  void SendMails();
  void ChangeMail();
  void RunPageScript(const QString& script);
  void ShowNotice(const QString& text);

  TOrderToolSettings m_settings;
  TSignColours m_colours;
  QString m_replyTemplate;
  TBrowserView* m_browser = nullptr;
  QLabel* m_notice = nullptr;
  QImage m_artwork;
  std::vector<TCommande> m_orders;
  QStringList m_refusals;
  int m_current = -1;
  bool m_interpretationMade = false;
  std::unique_ptr<TBatch> m_batch;
};
