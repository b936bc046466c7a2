#pragma once
// The one way computing code reports to the user. The program installs a
// graphical service at start-up (HTML boxes, system boxes); until then, and in
// tests, a recording service keeps every request so that callers can be checked.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <mutex>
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

// A box message in the program's own markup: the one way markup reaches a box. It is
// made only by BoxHtml / BoxHtmlRes, from a template the program wrote (a literal of the
// code, a text of its database: never a value from outside), every argument put in
// HTML-escaped. Two of them join into one.
class TBoxHtml {
public:
  const QString& Html() const { return m_html; }
  TBoxHtml operator+(const TBoxHtml& other) const { return TBoxHtml(m_html + other.m_html); }

private:
  explicit TBoxHtml(QString html) : m_html(std::move(html)) {}
  friend TBoxHtml BoxHtmlV(const QString& programTemplate, const QStringList& args);
  friend TBoxHtml BoxHtmlResV(const QString& key, const QVariantList& args);
  friend class TWorkerMessages;  // joins the escaped items of a run to their messages
  QString m_html;
};

// The template's "%1" ... "%99" filled in one pass (a "%1" inside an argument stays as it
// is) with the arguments, each HTML-escaped; "%%" is one "%".
TBoxHtml BoxHtmlV(const QString& programTemplate, const QStringList& args);
inline QString BoxHtmlArg(const QString& text) { return text; }
inline QString BoxHtmlArg(const char* text) { return QString::fromUtf8(text); }
inline QString BoxHtmlArg(qint64 n) { return QString::number(n); }
inline QString BoxHtmlArg(int n) { return QString::number(n); }
template <typename... A>
TBoxHtml BoxHtml(const QString& programTemplate, const A&... args) {
  return BoxHtmlV(programTemplate, QStringList{BoxHtmlArg(args)...});
}
// The text of `key` (FormatResText) with its text arguments HTML-escaped, numbers as they are.
TBoxHtml BoxHtmlResV(const QString& key, const QVariantList& args);
template <typename... A>
TBoxHtml BoxHtmlRes(const QString& key, const A&... args) {
  return BoxHtmlResV(key, QVariantList{QVariant::fromValue(args)...});
}

// What a box is given: the caller's words, and the markup its page shows.
struct TBoxMessage {
  QString text;         // the plain text given, or the markup of a TBoxHtml
  QString html;         // the markup of the page: the plain text escaped, or the TBoxHtml's
  bool markup = false;  // given as TBoxHtml
  static TBoxMessage Plain(const QString& text);
  static TBoxMessage Markup(const TBoxHtml& html) { return {html.Html(), html.Html(), true}; }
};

class TMessageBoxService {
public:
  virtual ~TMessageBoxService() = default;
  // `textFile`, for errors only: a file of the language folder whose text replaces the message.
  virtual int Show(TMessageKind kind, const TBoxMessage& message, const QString& textFile) = 0;
  // The question page with its own caption (ShowHtmlMessage).
  virtual int ShowHtml(const QString& caption, const TBoxMessage& message) {
    return Show(TMessageKind::HtmlMessage, message, {});
  }
};

// Keeps every request; answers with a preset result (mrOk unless told otherwise).
class TRecordingMessageBoxService : public TMessageBoxService {
public:
  struct Request {
    TMessageKind kind;
    QString message;  // as the caller gave it: plain text, or the markup of a TBoxHtml
    QString textFile;
    QString caption;  // the question page's caption (HtmlMessage)
    QString html;     // the markup the box's page would show
    bool markup = false;
  };
  int Show(TMessageKind kind, const TBoxMessage& message, const QString& textFile) override;
  int ShowHtml(const QString& caption, const TBoxMessage& message) override;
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

// ---- The window thread ----
// A box is a window: only the window thread shows one. A box asked for on any other thread
// (a worker of a search over many charts) is never shown. Inside a TWorkerMessageScope its
// text is kept with the item the worker is on, for the window thread to show once the run
// has ended; outside one it is refused: logged, or, when the refusal is strict (the test
// programs, MYREL_STRICT_WINDOW_THREAD=1), the program stops with the text, so that a test
// that lets a worker ask for a box fails. A refused box answers Cancel or No.
bool IsWindowThread();
bool StrictWindowThread();
void SetStrictWindowThread(bool strict);
// What a worker did that only the window thread may do (a box, the atlas, a text of the
// database): collected, logged or stopped on as a box asked for there would be.
void ReportOffWindowThread(const QString& what);

// Messages of the items of one run, kept from any thread. Each is kept with its item's
// place in the run's list, so that the window thread lists them in list order.
class TWorkerMessages {
public:
  struct Entry {
    int Order = 0;
    QString Item;  // the file or place the message is about
    QString Text;  // as the box was given it: plain text, or the markup of a TBoxHtml
    bool Markup = false;
  };
  // Any thread. The same text for the same item is kept once.
  void Add(int order, const QString& item, const QString& text);
  void Add(int order, const QString& item, const TBoxMessage& message);
  // Any thread. The messages of `other` (a run over a later part of the list), their order
  // moved on by `orderOffset`.
  void Append(const TWorkerMessages& other, int orderOffset);
  bool IsEmpty() const;
  // The messages in list order (items in the order they were added among equals).
  std::vector<Entry> Entries() const;
  // The number of distinct items with a message.
  int Items() const;
  // Shows the messages once, as one warning box headed `heading` (plain text), one
  // line per message naming its item (the first 40, then their count); nothing when there
  // is none. Window thread.
  void ShowOnce(const QString& heading) const;
  void Clear();

private:
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

// The messages of a run, once, on the window thread: the text of `headingKey` formatted
// with the number of items ("3 fichier(s) laissé(s) de côté…"), then one line per message.
void ShowRunMessages(const TWorkerMessages& messages, const QString& headingKey = QStringLiteral("run_files"));

// While it lives, the boxes asked for on this thread (a worker's, or the window thread's
// while it reads an item of a run) are kept in `messages` as messages of `item` (place
// `order` in the run's list) instead of being shown.
class TWorkerMessageScope {
public:
  TWorkerMessageScope(TWorkerMessages& messages, int order, const QString& item);
  ~TWorkerMessageScope();
  TWorkerMessageScope(const TWorkerMessageScope&) = delete;
  TWorkerMessageScope& operator=(const TWorkerMessageScope&) = delete;
  // The scope of this thread, or nullptr.
  static TWorkerMessageScope* Current();
  void Keep(const QString& text) { messages_.Add(order_, item_, text); }
  void Keep(const TBoxMessage& message) { messages_.Add(order_, item_, message); }

private:
  TWorkerMessageScope* previous_;
  TWorkerMessages& messages_;
  int order_;
  QString item_;
};

// Every box shows text as text: the routines below take plain text (a name, a path, an
// error of the system go in as they are) and the box escapes it; its line breaks show as
// breaks. Markup goes in only as a TBoxHtml (BoxHtml, BoxHtmlRes), the explicitly named form.
int SysWarningBox(const QString& text);
int SysQuestionBox(const QString& text);
int SysErrorBox(const QString& text);

int AskYesNo(const QString& message);
int AskYesNo(const TBoxHtml& message);
// mrYes, mrNo or mrCancel (closing the box is Cancel).
int AskYesNoCancel(const QString& message);
int AskYesNoCancel(const TBoxHtml& message);
int ShowWarningBox(const QString& message);
int ShowWarningBox(const TBoxHtml& message);
void ShowWarningBox2(const QString& message);
void ShowWarningBox2(const TBoxHtml& message);
int ShowInfoBox(const QString& message);
int ShowInfoBox(const TBoxHtml& message);
void ShowTimedInfoBox(const QString& message);
void ShowTimedInfoBox(const TBoxHtml& message);
// With a file name, the text of that file of the language folder (the program's own
// page) replaces the message.
int ShowErrorBox(const QString& message, const QString& textFile = QString());
int ShowErrorBox(const TBoxHtml& message);
// The richer question page: `text` in four parts separated by "¦" (the heading, then the
// texts of the yes, no and cancel answers) or in one. Answers mrYes, mrNo or mrCancel
// (closing the window is Cancel); mrOk from a page that offers OK.
int ShowHtmlMessage(const QString& caption, const QString& text);
int ShowHtmlMessage(const QString& caption, const TBoxHtml& text);
