#pragma once
// One short text read from a web address, without blocking the window: the
// answer comes back through a callback on the calling thread. The body is capped
// (a server that sends more is cut off and reported), nothing is written to disk
// and nothing received is ever run. Redirects are followed only when they stay
// as safe as the address asked (never from https to http).

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

struct TWebTextReply {
  bool ok = false;
  QByteArray body;
  QString error;  // the network layer's words when not ok
};

// Asks `url` (http or https; any other scheme is refused at once, without a
// request) and calls `done` exactly once, after at most `timeoutMs` of silence.
void FetchWebText(const QUrl& url, int timeoutMs, qint64 maxBytes, std::function<void(const TWebTextReply&)> done);
