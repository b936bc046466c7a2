#include "platform/MessageQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <unordered_map>

namespace {

struct Registry {
  QMutex mutex;
  std::unordered_map<TWindowId, TMessageHandler> handlers;
  TWindowId next = 1;
  std::atomic<TWindowId> main{0};
};

Registry& Windows() {
  static Registry registry;
  return registry;
}

TMessageHandler HandlerOf(TWindowId window) {
  Registry& r = Windows();
  QMutexLocker lock(&r.mutex);
  auto it = r.handlers.find(window);
  return it == r.handlers.end() ? TMessageHandler() : it->second;
}

TMessageFilter& Filter() {
  static TMessageFilter filter;
  return filter;
}

const QEvent::Type kMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class MessageEvent : public QEvent {
public:
  MessageEvent(TWindowId to, TMessage message) : QEvent(kMessageEvent), to(to), message(std::move(message)) {}
  TWindowId to;
  TMessage message;
};

// One object on the application's thread receives every posted message, so
// messages keep the order in which they were posted, whichever window they go to.
class Dispatcher : public QObject {
public:
  bool event(QEvent* e) override {
    if (e->type() != kMessageEvent) return QObject::event(e);
    auto* m = static_cast<MessageEvent*>(e);
    if (const TMessageFilter filter = Filter(); filter && !filter(m->to, m->message)) return true;
    // A copy of the handler: the window may unregister itself while it handles.
    if (TMessageHandler handler = HandlerOf(m->to)) handler(m->message);
    return true;
  }
};

Dispatcher* TheDispatcher() {
  static Dispatcher* dispatcher = [] {
    auto* d = new Dispatcher;
    d->moveToThread(QCoreApplication::instance()->thread());
    return d;
  }();
  return dispatcher;
}

}  // namespace

TWindowId RegisterMessageWindow(TMessageHandler handler, QObject* owner) {
  Registry& r = Windows();
  TWindowId id;
  {
    QMutexLocker lock(&r.mutex);
    id = r.next++;
    r.handlers.emplace(id, std::move(handler));
  }
  if (owner) QObject::connect(owner, &QObject::destroyed, [id] { UnregisterMessageWindow(id); });
  return id;
}

void UnregisterMessageWindow(TWindowId window) {
  Registry& r = Windows();
  QMutexLocker lock(&r.mutex);
  r.handlers.erase(window);
  TWindowId expected = window;
  r.main.compare_exchange_strong(expected, 0);
}

bool IsMessageWindow(TWindowId window) {
  Registry& r = Windows();
  QMutexLocker lock(&r.mutex);
  return r.handlers.count(window) != 0;
}

void SetMessageFilter(TMessageFilter filter) { Filter() = std::move(filter); }

void SetMainMessageWindow(TWindowId window) { Windows().main = window; }

TWindowId MainMessageWindow() { return Windows().main; }

bool PostWindowMessage(TWindowId to, quint32 id, const QVariant& w, const QVariant& l) {
  if (!IsMessageWindow(to) || !QCoreApplication::instance()) return false;
  QCoreApplication::postEvent(TheDispatcher(), new MessageEvent(to, TMessage{id, w, l}));
  return true;
}

qint64 SendWindowMessage(TWindowId to, quint32 id, const QVariant& w, const QVariant& l) {
  TMessageHandler handler = HandlerOf(to);
  return handler ? handler(TMessage{id, w, l}) : 0;
}

bool PostToMain(quint32 id, const QVariant& w, const QVariant& l) {
  return PostWindowMessage(MainMessageWindow(), id, w, l);
}

qint64 SendToMain(quint32 id, const QVariant& w, const QVariant& l) {
  return SendWindowMessage(MainMessageWindow(), id, w, l);
}

TMessageReceiver::TMessageReceiver()
    : m_window(RegisterMessageWindow([this](const TMessage& m) { return HandleMessage(m); })) {}

TMessageReceiver::~TMessageReceiver() { UnregisterMessageWindow(m_window); }
