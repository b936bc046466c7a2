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

std::atomic<int>& Strictness() {
  // -1: not decided yet (the environment decides on first use).
  static std::atomic<int> strict{-1};
  return strict;
}

thread_local TWorkerMessageScope* t_scope = nullptr;

// A refused box answers as a user closing it would.
int RefusedAnswer(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::SysQuestion:
    case TMessageKind::AskYesNo: return mrNo;
    case TMessageKind::AskYesNoCancel:
    case TMessageKind::HtmlMessage: return mrCancel;
    default: return mrOk;
  }
}
std::unique_ptr<TMessageBoxService>& Current() {
  static std::unique_ptr<TMessageBoxService> service = std::make_unique<TRecordingMessageBoxService>();
  return service;
}
}  // namespace

int TRecordingMessageBoxService::Show(TMessageKind kind, const QString& message, const QString& textFile) {
  requests.push_back({kind, message, textFile, {}});
  if (kind == TMessageKind::SysQuestion || kind == TMessageKind::AskYesNo || kind == TMessageKind::AskYesNoCancel ||
      kind == TMessageKind::HtmlMessage) {
    if (!questionAnswers.empty()) {
      const int next = questionAnswers.front();
      questionAnswers.erase(questionAnswers.begin());
      return next;
    }
    return questionAnswer;
  }
  return answer;
}

int TRecordingMessageBoxService::ShowHtml(const QString& caption, const QString& text) {
  const int result = Show(TMessageKind::HtmlMessage, text, {});
  requests.back().caption = caption;
  return result;
}

std::unique_ptr<TMessageBoxService> InstallMessageBoxService(std::unique_ptr<TMessageBoxService> service) {
  if (!service) service = std::make_unique<TRecordingMessageBoxService>();
  std::swap(Current(), service);
  return service;
}

TMessageBoxService& MessageBoxService() { return *Current(); }

TRecordingMessageBoxService* RecordingMessageBoxService() {
  return dynamic_cast<TRecordingMessageBoxService*>(Current().get());
}

// ---- The window thread ----

bool IsWindowThread() {
  if (const QCoreApplication* app = QCoreApplication::instance()) return QThread::currentThread() == app->thread();
  return std::this_thread::get_id() == g_mainThread;
}

bool StrictWindowThread() {
  int strict = Strictness().load();
  if (strict < 0) {
    strict = qEnvironmentVariableIntValue("MYREL_STRICT_WINDOW_THREAD") != 0;
    Strictness().store(strict);
  }
  return strict != 0;
}

void SetStrictWindowThread(bool strict) { Strictness().store(strict ? 1 : 0); }

void ReportOffWindowThread(const QString& what) {
  if (TWorkerMessageScope* scope = TWorkerMessageScope::Current()) {
    scope->Keep(what);
    return;
  }
  if (StrictWindowThread())
    qFatal("Asked for off the window thread, outside the messages of a run: %s", qPrintable(what));
  qWarning("Refused off the window thread: %s", qPrintable(what));
}

void TWorkerMessages::Add(int order, const QString& item, const QString& text) {
  const std::lock_guard lock(mutex_);
  for (const Entry& e : entries_)
    if (e.Order == order && e.Item == item && e.Text == text) return;
  entries_.push_back({order, item, text});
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
  std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.Order < b.Order; });
  return out;
}

int TWorkerMessages::Items() const {
  const std::lock_guard lock(mutex_);
  QSet<QString> items;
  for (const Entry& e : entries_) items.insert(e.Item);
  return int(items.size());
}

void ShowRunMessages(const TWorkerMessages& messages, const QString& headingKey) {
  if (messages.IsEmpty()) return;
  messages.ShowOnce(HtmlEscape(FormatResText(headingKey, messages.Items())));
}

void TWorkerMessages::Clear() {
  const std::lock_guard lock(mutex_);
  entries_.clear();
}

void TWorkerMessages::ShowOnce(const QString& heading) const {
  const std::vector<Entry> entries = Entries();
  if (entries.empty()) return;
  QStringList lines{heading};
  // The texts are the program's HTML (the boxes' own); the items are names from outside.
  // A box stays readable: a long run's messages past the first ones are counted.
  constexpr size_t kShown = 40;
  for (size_t i = 0; i < entries.size() && i < kShown; ++i) {
    const Entry& e = entries[i];
    lines << (e.Item.isEmpty() ? e.Text : QStringLiteral("<b>%1</b> : %2").arg(HtmlEscape(e.Item), e.Text));
  }
  if (entries.size() > kShown) lines << HtmlEscape(FormatResText(QStringLiteral("run_more"), int(entries.size() - kShown)));
  ShowWarningBox(lines.join(QStringLiteral("<br>")));
}

TWorkerMessageScope::TWorkerMessageScope(TWorkerMessages& messages, int order, const QString& item)
    : previous_(t_scope), messages_(messages), order_(order), item_(item) {
  t_scope = this;
}

TWorkerMessageScope::~TWorkerMessageScope() { t_scope = previous_; }

TWorkerMessageScope* TWorkerMessageScope::Current() { return t_scope; }

namespace {

// Every box goes through here: kept for the end of a run while one collects the messages
// of this thread, else shown on the window thread only.
int Ask(TMessageKind kind, const QString& message, const QString& textFile = {}) {
  if (!TWorkerMessageScope::Current() && IsWindowThread()) return MessageBoxService().Show(kind, message, textFile);
  ReportOffWindowThread(message);
  return RefusedAnswer(kind);
}

}  // namespace

int SysWarningBox(const QString& text) { return Ask(TMessageKind::SysWarning, text); }
int SysQuestionBox(const QString& text) { return Ask(TMessageKind::SysQuestion, text); }
int SysErrorBox(const QString& text) { return Ask(TMessageKind::SysError, text); }
int AskYesNo(const QString& message) { return Ask(TMessageKind::AskYesNo, message); }
int AskYesNoCancel(const QString& message) { return Ask(TMessageKind::AskYesNoCancel, message); }
int ShowWarningBox(const QString& message) { return Ask(TMessageKind::Warning, message); }
void ShowWarningBox2(const QString& message) { Ask(TMessageKind::Warning2, message); }
int ShowInfoBox(const QString& message) { return Ask(TMessageKind::Info, message); }
void ShowTimedInfoBox(const QString& message) { Ask(TMessageKind::TimedInfo, message); }
int ShowErrorBox(const QString& message, const QString& textFile) { return Ask(TMessageKind::Error, message, textFile); }
int ShowHtmlMessage(const QString& caption, const QString& text) {
  if (!TWorkerMessageScope::Current() && IsWindowThread()) return MessageBoxService().ShowHtml(caption, text);
  ReportOffWindowThread(text);
  return mrCancel;
}
