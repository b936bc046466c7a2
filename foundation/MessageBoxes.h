#pragma once
// The one way computing code reports to the user. The program installs a
// graphical service at start-up (HTML boxes, system boxes); until then, and in
// tests, a recording service keeps every request so that callers can be checked.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// Dialog results, as the HTML boxes answer them.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

enum class TMessageKind {
  SysWarning,   // system box "Attention"
  SysQuestion,  // system box, Yes/No
  SysError,     // system box "Erreur"
  AskYesNo,     // HTML "messagesyesno.htm"
  AskYesNoCancel,  // HTML "messagesyesnocancel.htm": yes, no or cancel
  Warning,      // HTML "messagesok.htm"
  Warning2,     // as Warning, result ignored
  Info,         // HTML "messagesinformations.htm"
  TimedInfo,    // HTML "messagesTimer.htm", closes itself
  Error,        // HTML "messagesError.htm"
  HtmlMessage   // the question page of four parts (ShowHtmlMessage): yes, no or cancel
};

class TMessageBoxService {
public:
  virtual ~TMessageBoxService() = default;
  // `textFile`, for errors only: a file of the language folder whose text replaces the message.
  virtual int Show(TMessageKind kind, const QString& message, const QString& textFile) = 0;
  // The question page with its own caption (ShowHtmlMessage).
  virtual int ShowHtml(const QString& caption, const QString& text) { return Show(TMessageKind::HtmlMessage, text, {}); }
};

// Keeps every request; answers with a preset result (mrOk unless told otherwise).
class TRecordingMessageBoxService : public TMessageBoxService {
public:
  struct Request {
    TMessageKind kind;
    QString message;
    QString textFile;
    QString caption;  // the question page's caption (HtmlMessage)
  };
  int Show(TMessageKind kind, const QString& message, const QString& textFile) override;
  int ShowHtml(const QString& caption, const QString& text) override;
  std::vector<Request> requests;
  int answer = mrOk;
  // The answer given to questions (SysQuestion, AskYesNo, AskYesNoCancel, HtmlMessage); when
  // `questionAnswers` holds answers, they are given first, in order.
  int questionAnswer = mrYes;
  std::vector<int> questionAnswers;
};

// Installs `service` (the registry takes ownership) and returns the previous one.
std::unique_ptr<TMessageBoxService> InstallMessageBoxService(std::unique_ptr<TMessageBoxService> service);
TMessageBoxService& MessageBoxService();
// The recording service when it is the one installed, else nullptr (tests use it).
TRecordingMessageBoxService* RecordingMessageBoxService();

// The system boxes show plain text. The HTML boxes take the program's HTML: a
// field from outside (a name, a path, an error text of the system) goes in
// through HtmlEscape (foundation/HtmlUtils.h).
int SysWarningBox(const QString& text);
int SysQuestionBox(const QString& text);
int SysErrorBox(const QString& text);

int AskYesNo(const QString& message);
// mrYes, mrNo or mrCancel (closing the box is Cancel).
int AskYesNoCancel(const QString& message);
int ShowWarningBox(const QString& message);
void ShowWarningBox2(const QString& message);
int ShowInfoBox(const QString& message);
void ShowTimedInfoBox(const QString& message);
int ShowErrorBox(const QString& message, const QString& textFile = QString());
// The richer question page: `text` is the program's HTML, in four parts separated by
// "¦" (the heading, then the texts of the yes, no and cancel answers) or in one.
// Answers mrYes, mrNo or mrCancel (closing the window is Cancel); mrOk from a page
// that offers OK.
int ShowHtmlMessage(const QString& caption, const QString& text);
