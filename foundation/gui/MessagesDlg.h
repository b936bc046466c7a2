#pragma once
// The HTML message boxes: a modal dialog showing a template of the language
// folder with the message put in. The page reports its size (the dialog takes
// it) and answers by navigating to "ok_clicked", "cancel_clicked", "yes_clicked"
// or "no_clicked": 1, 2, 6 and 7. Closing the box otherwise gives 2.
//
// The box is given markup made safe by the box routines (foundation/MessageBoxes.h):
// plain text escaped, or the program's own template with its arguments escaped. The
// page itself runs only the scripts the program wrote (a Content-Security-Policy with a
// nonce of the page), reaches no network and reads no other file, so that even a value
// that got in raw could not run or read anything.

#include <QDialog>
#include <QTimer>
#include <functional>

#include "foundation/MessageBoxes.h"
#include "foundation/PagePolicy.h"
#include "platform/MessageQueue.h"

class TBrowserView;
class TBrowserPage;
class QUrl;

class TMessagesDlgok : public QDialog {
  Q_OBJECT
public:
  explicit TMessagesDlgok(QWidget* parent = nullptr);
  ~TMessagesDlgok() override;

  // Builds the page from the template and the message's markup, saves it as a temporary
  // page of the language folder (its path in `pagePath`) and loads it.
  // False when the page could not be made (no template, its folder not writable).
  bool ShowPage(const QString& templateName, const QString& messageHtml, QString* pagePath = nullptr);
  // Shows the box modally and returns its answer.
  int Run();

  TBrowserView* EmbeddedWB1() const { return m_browser; }
  TBrowserPage* Page() const;
  QTimer* Timer1() { return &m_timer; }
  TWindowId WindowId() const { return m_window; }

  // The page's text with its policy, the size script and the message's markup put in.
  static QString BuildPage(const QString& templateText, const QString& messageHtml);
  // The message's markup as the page shows it: its line breaks as "<br>".
  static QString MessageMarkup(const QString& messageHtml);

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
  int Show(TMessageKind kind, const TBoxMessage& message, const QString& textFile) override;
  int ShowHtml(const QString& caption, const TBoxMessage& message) override;
};

// The page settings that keep a box page off other files and the network (its policy:
// foundation/PagePolicy.h).
void LockBoxPage(TBrowserPage* page);

// Installs the graphical service; the program calls it at start-up.
void InstallGraphicalMessageBoxes();

// The main window the boxes centre on (the first main window shown, else none).
QWidget* MessageBoxMainForm();
