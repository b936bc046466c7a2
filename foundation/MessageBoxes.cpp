/*
 * Decides for each box request whether to show it, keep it for later or refuse it. The named
 * routines at the end turn their text or markup into a TBoxMessage and pass it to Ask or AskHtml,
 * which hand it to the installed service only on the window thread and with no scope alive on that
 * thread. Inside a scope the message goes into the run's mutex-guarded TWorkerMessages, and
 * ShowOnce later lists them in one warning box. Outside a scope, off the window thread, it is
 * logged or stops the program.
 */
#include "foundation/MessageBoxes.h"

#include "foundation/HtmlUtils.h"
#include "foundation/ResTexts.h"

#include <QCoreApplication>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// Static objects are made on the main thread, before main runs.
const std::thread::id g_mainThread = std::this_thread::get_id();

// A function-local static, so it exists whichever static initializer asks first. Once decided it
// holds 0 or 1.
std::atomic<int>& Strictness() {
  // -1: not decided yet (the environment decides on first use).
  static std::atomic<int> strict{-1};
  return strict;
}

// The innermost scope of this thread. Being thread-local, it needs no lock, and a worker's scope
// does not divert boxes asked for on other threads.
thread_local TWorkerMessageScope* t_scope = nullptr;

// A refused box answers as a user closing it would.
int RefusedAnswer(TMessageKind kind) {
  // A yes/no box has no Cancel, so its refusal is No. Kinds that only inform fall to mrOk.
  switch (kind) {
    case TMessageKind::SysQuestion:
    case TMessageKind::AskYesNo: return mrNo;
    case TMessageKind::AskYesNoCancel:
    case TMessageKind::HtmlMessage: return mrCancel;
    default: return mrOk;
  }
}
// Never null: it starts with a recording service and InstallMessageBoxService swaps in a real
// object, which is why MessageBoxService can dereference it unchecked.
std::unique_ptr<TMessageBoxService>& Current() {
  static std::unique_ptr<TMessageBoxService> service = std::make_unique<TRecordingMessageBoxService>();
  return service;
}
}  // namespace

TBoxHtml BoxHtmlV(const QString& programTemplate, const QStringList& args) {
  QString out;
  out.reserve(programTemplate.size() + 16);
  // The arguments go to `out` and are not scanned again, so a "%2" inside argument 1 is not
  // replaced. A "%" ending the template is copied.
  for (qsizetype i = 0; i < programTemplate.size(); ++i) {
    const QChar c = programTemplate.at(i);
    if (c != u'%' || i + 1 >= programTemplate.size()) {
      out += c;
      continue;
    }
    const QChar next = programTemplate.at(i + 1);
    if (next == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    qsizetype end = i + 1;
    while (end < programTemplate.size() && end < i + 3 && programTemplate.at(end).isDigit()) ++end;
    // At most two digits are read: "%123" is argument 12 followed by "3". With no digit n is 0,
    // which matches no argument.
    const int n = end > i + 1 ? programTemplate.mid(i + 1, end - i - 1).toInt() : 0;
    if (n >= 1 && n <= args.size()) {
      out += HtmlEscape(args.at(n - 1));
      // Steps to the last digit; the loop's ++i then passes it. In the other branch only the "%"
      // is written, so "%7" with two arguments comes out as "%7".
      i = end - 1;
    } else {
      out += c;
    }
  }
  return TBoxHtml(out);
}

TBoxHtml BoxHtmlResV(const QString& key, const QVariantList& args) {
  QVariantList escaped;
  escaped.reserve(args.size());
  // Only values held as QString are escaped; the others reach the formatter with their type
  // unchanged.
  for (const QVariant& a : args)
    escaped << (a.typeId() == QMetaType::QString ? QVariant(HtmlEscape(a.toString())) : a);
  return TBoxHtml(FormatResTextV(key, escaped));
}

// The raw words stay beside the escaped ones because a kept message is stored by its text and
// escaped when ShowOnce builds the list; storing the html would escape it twice.
TBoxMessage TBoxMessage::Plain(const QString& text) { return {text, HtmlEscape(text), false}; }

int TRecordingMessageBoxService::Show(TMessageKind kind, const TBoxMessage& message, const QString& textFile) {
  requests.push_back({kind, message.text, textFile, {}, message.html, message.markup});
  if (kind == TMessageKind::SysQuestion || kind == TMessageKind::AskYesNo || kind == TMessageKind::AskYesNoCancel ||
      kind == TMessageKind::HtmlMessage) {
    // With questionAnswers {mrNo}, the first question gets mrNo and the next ones questionAnswer.
    // Boxes that are not questions leave the queue alone.
    if (!questionAnswers.empty()) {
      const int next = questionAnswers.front();
      questionAnswers.erase(questionAnswers.begin());
      return next;
    }
    return questionAnswer;
  }
  return answer;
}

int TRecordingMessageBoxService::ShowHtml(const QString& caption, const TBoxMessage& message) {
  const int result = Show(TMessageKind::HtmlMessage, message, {});
  // Show has just appended the request, so back() is the one this caption belongs to.
  requests.back().caption = caption;
  return result;
}

std::unique_ptr<TMessageBoxService> InstallMessageBoxService(std::unique_ptr<TMessageBoxService> service) {
  if (!service) service = std::make_unique<TRecordingMessageBoxService>();
  // After the swap `service` holds the former service, which the caller now owns and can install
  // again. Passing null puts a new recording service in place.
  std::swap(Current(), service);
  return service;
}

TMessageBoxService& MessageBoxService() { return *Current(); }

TRecordingMessageBoxService* RecordingMessageBoxService() {
  return dynamic_cast<TRecordingMessageBoxService*>(Current().get());
}

// ---- The window thread ----

bool IsWindowThread() {
  // The application object's thread is the window thread; before that object exists, the thread
  // that ran the static initializers stands in for it.
  if (const QCoreApplication* app = QCoreApplication::instance()) return QThread::currentThread() == app->thread();
  return std::this_thread::get_id() == g_mainThread;
}

bool StrictWindowThread() {
  int strict = Strictness().load();
  // The variable is read only while undecided, so a value given to SetStrictWindowThread
  // beforehand wins. Unset or not a number counts as 0, not strict.
  if (strict < 0) {
    strict = qEnvironmentVariableIntValue("MYREL_STRICT_WINDOW_THREAD") != 0;
    Strictness().store(strict);
  }
  return strict != 0;
}

void SetStrictWindowThread(bool strict) { Strictness().store(strict ? 1 : 0); }

void ReportOffWindowThread(const QString& what) {
  // The thread is not tested here: the caller has already found that it may not go on. A live
  // scope comes before strictness, so a strict run still collects its messages.
  if (TWorkerMessageScope* scope = TWorkerMessageScope::Current()) {
    scope->Keep(what);
    return;
  }
  if (StrictWindowThread())
    qFatal("Asked for off the window thread, outside the messages of a run: %s", qPrintable(what));
  qWarning("Refused off the window thread: %s", qPrintable(what));
}

void TWorkerMessages::Add(int order, const QString& item, const QString& text) {
  Add(order, item, TBoxMessage::Plain(text));
}

void TWorkerMessages::Add(int order, const QString& item, const TBoxMessage& message) {
  const std::lock_guard lock(mutex_);
  // Search and insertion share one lock, so two threads adding the same message cannot both store
  // it. The same words as plain text and as markup count as two messages.
  for (const Entry& e : entries_)
    if (e.Order == order && e.Item == item && e.Text == message.text && e.Markup == message.markup) return;
  entries_.push_back({order, item, message.text, message.markup});
}

void TWorkerMessages::Append(const TWorkerMessages& other, int orderOffset) {
  // Entries() answers a copy and frees the other mutex before Add locks this one, so the two locks
  // are never held together. With an offset of 100, order 3 becomes 103.
  for (const Entry& e : other.Entries()) Add(e.Order + orderOffset, e.Item, e.Markup ? TBoxMessage{e.Text, e.Text, true} : TBoxMessage::Plain(e.Text));
}

bool TWorkerMessages::IsEmpty() const {
  const std::lock_guard lock(mutex_);
  return entries_.empty();
}

std::vector<TWorkerMessages::Entry> TWorkerMessages::Entries() const {
  std::vector<Entry> out;
  {
    const std::lock_guard lock(mutex_);
    out = entries_;
  }
  // Sorts the copy after the lock is freed, so workers are not held up.
  std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.Order < b.Order; });
  return out;
}

int TWorkerMessages::Items() const {
  const std::lock_guard lock(mutex_);
  QSet<QString> items;
  // Three messages about one file count as one item; all messages with an empty item name count
  // together as one.
  for (const Entry& e : entries_) items.insert(e.Item);
  return int(items.size());
}

void ShowRunMessages(const TWorkerMessages& messages, const QString& headingKey) {
  if (messages.IsEmpty()) return;
  messages.ShowOnce(FormatResText(headingKey, messages.Items()));
}

// Showing leaves the entries in place, so an object used for a second run must be cleared or the
// first run's messages are listed again.
void TWorkerMessages::Clear() {
  const std::lock_guard lock(mutex_);
  entries_.clear();
}

void TWorkerMessages::ShowOnce(const QString& heading) const {
  const std::vector<Entry> entries = Entries();
  if (entries.empty()) return;
  // The items are names from outside and a plain text stays text; a message the program
  // gave as markup keeps it. A long run's messages past the first ones are counted.
  QString html = HtmlEscape(heading);
  constexpr size_t kShown = 40;
  // With 45 entries, 40 get a line and the closing line counts the other 5.
  for (size_t i = 0; i < entries.size() && i < kShown; ++i) {
    const Entry& e = entries[i];
    const QString text = e.Markup ? e.Text : HtmlEscape(e.Text);
    html += QStringLiteral("<br>");
    html += e.Item.isEmpty() ? text : QStringLiteral("<b>%1</b> : %2").arg(HtmlEscape(e.Item), text);
  }
  if (entries.size() > kShown)
    html += QStringLiteral("<br>") + HtmlEscape(FormatResText(QStringLiteral("run_more"), int(entries.size() - kShown)));
  // This goes through Ask like any other box: were a scope still alive on this thread, the whole
  // list would be kept in that scope instead of shown.
  ShowWarningBox(TBoxHtml(html));
}

// Scopes nest: each remembers the one it covers and puts it back at its end, so they must end in
// reverse order on the thread that made them. `messages` is held by reference and must outlive the
// scope.
TWorkerMessageScope::TWorkerMessageScope(TWorkerMessages& messages, int order, const QString& item)
    : previous_(t_scope), messages_(messages), order_(order), item_(item) {
  t_scope = this;
}

TWorkerMessageScope::~TWorkerMessageScope() { t_scope = previous_; }

TWorkerMessageScope* TWorkerMessageScope::Current() { return t_scope; }

namespace {

// A box is shown on the window thread only, outside the messages of a run.
bool MayShowHere() { return !TWorkerMessageScope::Current() && IsWindowThread(); }

// A box that may not be shown here: kept for the end of the run (with its markup, if the
// program gave it some), or refused.
void KeepOrRefuse(const TBoxMessage& message) {
  if (TWorkerMessageScope* scope = TWorkerMessageScope::Current())
    scope->Keep(message);
  else
    ReportOffWindowThread(message.text);
}

int Ask(TMessageKind kind, const TBoxMessage& message, const QString& textFile = {}) {
  if (MayShowHere()) return MessageBoxService().Show(kind, message, textFile);
  // The caller gets an answer at once, No or Cancel for a question, even though the message may be
  // listed later. The text file name is not kept.
  KeepOrRefuse(message);
  return RefusedAnswer(kind);
}
int Plain(TMessageKind kind, const QString& text, const QString& textFile = QString()) {
  return Ask(kind, TBoxMessage::Plain(text), textFile);
}
int Markup(TMessageKind kind, const TBoxHtml& html) { return Ask(kind, TBoxMessage::Markup(html)); }
int AskHtml(const QString& caption, const TBoxMessage& message) {
  if (MayShowHere()) return MessageBoxService().ShowHtml(caption, message);
  KeepOrRefuse(message);
  return RefusedAnswer(TMessageKind::HtmlMessage);
}
}  // namespace

int SysWarningBox(const QString& text) { return Plain(TMessageKind::SysWarning, text); }
int SysQuestionBox(const QString& text) { return Plain(TMessageKind::SysQuestion, text); }
int SysErrorBox(const QString& text) { return Plain(TMessageKind::SysError, text); }
int AskYesNo(const QString& message) { return Plain(TMessageKind::AskYesNo, message); }
int AskYesNo(const TBoxHtml& message) { return Markup(TMessageKind::AskYesNo, message); }
int AskYesNoCancel(const QString& message) { return Plain(TMessageKind::AskYesNoCancel, message); }
int AskYesNoCancel(const TBoxHtml& message) { return Markup(TMessageKind::AskYesNoCancel, message); }
int ShowWarningBox(const QString& message) { return Plain(TMessageKind::Warning, message); }
int ShowWarningBox(const TBoxHtml& message) { return Markup(TMessageKind::Warning, message); }
void ShowWarningBox2(const QString& message) { Plain(TMessageKind::Warning2, message); }
void ShowWarningBox2(const TBoxHtml& message) { Markup(TMessageKind::Warning2, message); }
int ShowInfoBox(const QString& message) { return Plain(TMessageKind::Info, message); }
int ShowInfoBox(const TBoxHtml& message) { return Markup(TMessageKind::Info, message); }
void ShowTimedInfoBox(const QString& message) { Plain(TMessageKind::TimedInfo, message); }
void ShowTimedInfoBox(const TBoxHtml& message) { Markup(TMessageKind::TimedInfo, message); }
int ShowErrorBox(const QString& message, const QString& textFile) { return Plain(TMessageKind::Error, message, textFile); }
int ShowErrorBox(const TBoxHtml& message) { return Markup(TMessageKind::Error, message); }
int ShowHtmlMessage(const QString& caption, const QString& text) {
  return AskHtml(caption, TBoxMessage::Plain(text));
}
int ShowHtmlMessage(const QString& caption, const TBoxHtml& text) {
  return AskHtml(caption, TBoxMessage::Markup(text));
}
