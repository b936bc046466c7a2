#pragma once
// The HTML message boxes: a modal dialog showing a template of the language
// folder with the message put in. The page reports its size (the dialog takes
// it) and answers by navigating to "ok_clicked", "cancel_clicked", "yes_clicked"
// or "no_clicked": 1, 2, 6 and 7. Closing the box otherwise gives 2.
//
// A message is the program's own HTML: its texts and markup go in as they
// stand (line breaks kept), and every field from outside (a chart, city or file
// name, a path, a system's error text) is put in HtmlEscape'd by the caller, so
// that it shows as written and nothing in it runs.

#include <QDialog>
#include <QTimer>
#include <functional>

#include "foundation/MessageBoxes.h"
#include "platform/MessageQueue.h"

class TBrowserView;
class TBrowserPage;
class QUrl;

class TMessagesDlgok : public QDialog {
  Q_OBJECT
public:
  explicit TMessagesDlgok(QWidget* parent = nullptr);
  ~TMessagesDlgok() override;

  // Builds the page from the template and the message, saves it as a temporary
  // page of the language folder (its path in `pagePath`) and loads it.
  void ShowPage(const QString& templateName, const QString& message, QString* pagePath = nullptr);
  // Shows the box modally and returns its answer.
  int Run();

  TBrowserView* EmbeddedWB1() const { return m_browser; }
  TBrowserPage* Page() const;
  QTimer* Timer1() { return &m_timer; }
  TWindowId WindowId() const { return m_window; }

  // The page's text with the size script and the message put in.
  static QString BuildPage(const QString& templateText, const QString& message);
  // The message as the page shows it: its line breaks as "<br>" (see the header comment).
  static QString MessageMarkup(const QString& message);

  // Called each time a box's page has loaded and reported its size (tests answer it from there).
  static void SetPageLoadedHook(std::function<void(TMessagesDlgok*)> hook);
  // The address opened by a "discussions.php" link; empty (the default) opens nothing.
  static void SetDiscussionsUrl(const QString& url);

private:
  bool BeforeNavigate(const QUrl& url);
  void SetModalResult(int result);
  void ApplyReportedSize(const QString& text);

  TBrowserView* m_browser;
  QTimer m_timer;
  TWindowId m_window = 0;
  bool m_running = false;
  bool m_answered = false;
  bool m_pageShown = false;      // the page has reported its size: the message is on screen
  bool m_closeWhenShown = false;  // the time ran out before the message was on screen
  int m_answer = mrCancel;
};

// The small wait box with a progress bar, shown during long loops: its user sets
// the bar's range and position, shows it, refreshes it after each step, frees it.
class QLabel;
class QProgressBar;
class TDlgWait : public QDialog {
  Q_OBJECT
public:
  explicit TDlgWait(QWidget* owner = nullptr);
  QLabel* Image1;
  QLabel* Label1;
  QProgressBar* ProgressBar1;
};

// The graphical message-box service: system boxes as Qt message boxes, the other
// kinds as HTML boxes.
class THtmlMessageBoxService : public TMessageBoxService {
public:
  int Show(TMessageKind kind, const QString& message, const QString& textFile) override;
  int ShowHtml(const QString& caption, const QString& text) override;
};

// Installs the graphical service; the program calls it at start-up.
void InstallGraphicalMessageBoxes();

// The main window the boxes centre on (the first main window shown, else none).
QWidget* MessageBoxMainForm();
