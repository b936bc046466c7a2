#include "platform/WebText.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

void FetchWebText(const QUrl& url, int timeoutMs, qint64 maxBytes, std::function<void(const TWebTextReply&)> done) {
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    // Called later, as for a request, so that callers see one order of events.
    QTimer::singleShot(0, [done] { done({false, {}, QStringLiteral("unsupported address")}); });
    return;
  }
  auto* manager = new QNetworkAccessManager;
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setTransferTimeout(timeoutMs);
  QNetworkReply* reply = manager->get(request);
  auto body = std::make_shared<QByteArray>();
  auto tooLarge = std::make_shared<bool>(false);
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body, tooLarge, maxBytes] {
    body->append(reply->read(maxBytes + 1 - body->size()));
    if (body->size() > maxBytes) {
      *tooLarge = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, manager, [manager, reply, body, tooLarge, maxBytes, done] {
    TWebTextReply r;
    if (*tooLarge) {
      r.error = QStringLiteral("answer longer than %1 bytes").arg(maxBytes);
    } else if (reply->error() != QNetworkReply::NoError) {
      r.error = reply->errorString();
    } else {
      body->append(reply->read(maxBytes + 1 - body->size()));
      if (body->size() > maxBytes)
        r.error = QStringLiteral("answer longer than %1 bytes").arg(maxBytes);
      else {
        r.ok = true;
        r.body = *body;
      }
    }
    reply->deleteLater();
    manager->deleteLater();
    done(r);
  });
}
