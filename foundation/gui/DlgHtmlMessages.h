#pragma once
// The richer question box: a page of the language folder ("BaseAlert.htm", or
// "Base_Alert_Vista.htm" for a heading and three described answers, or
// "BaseAlertWarning.htm") filled with the message, written to "Alert.htm" and shown
// in the dialog's browser. The page reports its size once laid out
// ("scroll_" H "§" W) and answers by following a link whose file name holds "yes",
// "cancel", "no" or "ok".
#include <QDialog>
#include <QRect>

class TBrowserView;
class QUrl;

class TDlgHtml : public QDialog {
  Q_OBJECT
public:
  enum TTemplateKind { kQuestion = 3, kWarning = 1000 };

  // Builds the page and starts loading it; the dialog is not shown. A template that
  // cannot be read throws std::runtime_error: the question is not asked.
  TDlgHtml(QWidget* owner, const QString& caption, const QString& text, int kind = kQuestion);
  ~TDlgHtml() override;

  // The template kind 3 takes for `text`, and the four parts of a text holding "¦"
  // (the heading, then the texts of the three answers); one part without "¦".
  static QString TemplateFor(const QString& text, int kind);
  static QStringList SplitParts(const QString& text);
  // The template with its placeholders filled (by `text`, markup that the box routines
  // made safe) and the body told to show no scroll bars; the page runs only the template's
  // own scripts (BoxPagePolicy).
  static QString BuildPage(const QString& templateText, const QString& text);
  // The answer a navigated address gives (0: a size report or no answer at all).
  static int AnswerOf(const QString& address);

  // A navigation of the page; true when it was taken (a size report or an answer: the
  // navigation is cancelled).
  bool BeforeNavigate(const QUrl& url);
  // The window the dialog centres on once the page has reported its size.
  void SetHostRect(const QRect& host) { HostRect = host; }
  bool WaitLoaded(int timeoutMs = 60000);
  // Shows the dialog modally: 1 OK, 2 cancel (also the window's close box), 6 yes, 7 no.
  int Run();

  TBrowserView* EmbeddedWB1 = nullptr;
  QRect HostRect;
  int ModalResult = 0;

private:
  void ApplySizeReport(const QString& address);
  void SetModalResult(int result);
  bool m_running = false;
};

// Shows the question box on the main window and returns its answer (the graphical
// message-box service calls it for ShowHtmlMessage).
int RunHtmlMessage(const QString& caption, const QString& text);
