#pragma once
// Numbered messages between windows on the Qt event loop. A window registers a
// handler and gets a stable id; others post to it (queued, handled later in the
// order posted) or send to it (handled before the call returns, with the
// handler's result). Parameters are copied into the message, so a sender may
// change or drop its own data right after posting. Needs no widget: computing
// code can post too.
//
// Messages are delivered on the thread of the application object; posting is
// allowed from any thread, sending only from that thread.

#include <QObject>
#include <QVariant>
#include <functional>

// 0 names no window.
using TWindowId = quint64;

struct TMessage {
  quint32 id = 0;
  QVariant w;  // first parameter: a number, a text, a window id, a copied record ...
  QVariant l;  // second parameter
};

// Returns the message result (0 when the handler has nothing to say).
using TMessageHandler = std::function<qint64(const TMessage&)>;

// Registers a handler. When `owner` is given, the window unregisters itself
// when the owner is destroyed. Messages still queued for a window that is gone
// are dropped.
TWindowId RegisterMessageWindow(TMessageHandler handler, QObject* owner = nullptr);
void UnregisterMessageWindow(TWindowId window);
bool IsMessageWindow(TWindowId window);

// The main window, which most messages go to.
void SetMainMessageWindow(TWindowId window);
TWindowId MainMessageWindow();

// Queues the message; false when the window does not exist.
bool PostWindowMessage(TWindowId to, quint32 id, const QVariant& w = {}, const QVariant& l = {});
// Handles the message now; 0 when the window does not exist.
qint64 SendWindowMessage(TWindowId to, quint32 id, const QVariant& w = {}, const QVariant& l = {});

bool PostToMain(quint32 id, const QVariant& w = {}, const QVariant& l = {});
qint64 SendToMain(quint32 id, const QVariant& w = {}, const QVariant& l = {});

// Sees every posted message as it is delivered, before its window's handler; a
// message it returns false for is not delivered. For tools that watch the
// program's traffic (a recording test, a trace); an empty filter removes it.
using TMessageFilter = std::function<bool(TWindowId to, const TMessage& message)>;
void SetMessageFilter(TMessageFilter filter);

// Base for a window object that takes messages: registered while it lives.
class TMessageReceiver {
public:
  TMessageReceiver();
  virtual ~TMessageReceiver();
  TMessageReceiver(const TMessageReceiver&) = delete;
  TMessageReceiver& operator=(const TMessageReceiver&) = delete;

  TWindowId WindowId() const { return m_window; }

protected:
  virtual qint64 HandleMessage(const TMessage& message) = 0;

private:
  TWindowId m_window;
};
