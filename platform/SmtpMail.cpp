#include "platform/SmtpMail.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <curl/curl.h>

#include <cstring>

namespace {

// RFC 2047 for a header text that is not plain ASCII.
QByteArray EncodedWord(const QString& text) {
  bool ascii = true;
  for (QChar c : text)
    if (c.unicode() >= 0x80 || c.unicode() < 0x20) ascii = false;
  if (ascii) return text.toLatin1();
  return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray Base64Lines(const QByteArray& data) {
  const QByteArray b64 = data.toBase64();
  QByteArray out;
  for (qsizetype i = 0; i < b64.size(); i += 76) out += b64.mid(i, 76) + "\r\n";
  return out;
}

QByteArray Mailbox(const QString& name, const QString& address) {
  if (name.trimmed().isEmpty()) return "<" + address.toLatin1() + ">";
  return EncodedWord(name) + " <" + address.toLatin1() + ">";
}

// A header line without line breaks (a value never adds headers of its own).
QString OneLine(QString s) {
  s.replace(u'\r', u' ');
  s.replace(u'\n', u' ');
  return s;
}

struct TUpload {
  QByteArray data;
  qsizetype at = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* user) {
  auto* up = static_cast<TUpload*>(user);
  const size_t room = size * count;
  const size_t left = size_t(up->data.size() - up->at);
  const size_t n = std::min(room, left);
  std::memcpy(buffer, up->data.constData() + up->at, n);
  up->at += qsizetype(n);
  return n;
}

}  // namespace

bool BuildMimeMessage(const TSmtpMessage& m, QByteArray* out, QString* error) {
  const QByteArray boundary = "=_myrel_" + QUuid::createUuid().toByteArray(QUuid::Id128);
  QByteArray msg;
  msg += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
  msg += "From: " + Mailbox(OneLine(m.fromName), OneLine(m.fromAddress)) + "\r\n";
  msg += "To: <" + OneLine(m.to).toLatin1() + ">\r\n";
  msg += "Subject: " + EncodedWord(OneLine(m.subject)) + "\r\n";
  if (!m.organisation.isEmpty()) msg += "Organization: " + EncodedWord(OneLine(m.organisation)) + "\r\n";
  msg += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@myrel-astro>\r\n";
  msg += "MIME-Version: 1.0\r\n";
  msg += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  msg += "--" + boundary + "\r\n";
  msg += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  msg += Base64Lines(m.body.toUtf8());
  if (!m.attachment.isEmpty()) {
    QFile f(m.attachment);
    if (!f.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("%1: %2").arg(m.attachment, f.errorString());
      return false;
    }
    const QFileInfo info(m.attachment);
    const QByteArray type = "application/" + info.suffix().toLower().toLatin1();
    const QByteArray name = EncodedWord(info.fileName());
    msg += "--" + boundary + "\r\n";
    msg += "Content-Type: " + type + "; name=\"" + name + "\"\r\n";
    msg += "Content-Transfer-Encoding: base64\r\n";
    msg += "Content-Disposition: inline; filename=\"" + name + "\"\r\n";
    msg += "Content-ID: <" + type + ">\r\n\r\n";
    msg += Base64Lines(f.readAll());
  }
  msg += "--" + boundary + "--\r\n";
  *out = msg;
  return true;
}

TSmtpResult SendSmtpMail(const TSmtpAccount& account, const TSmtpMessage& message, int timeoutSeconds) {
  TSmtpResult result;
  if (account.host.trimmed().isEmpty()) {
    result.error = QStringLiteral("no SMTP server");
    return result;
  }
  TUpload upload;
  if (!BuildMimeMessage(message, &upload.data, &result.error)) return result;
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = QStringLiteral("libcurl");
    return result;
  }
  char errbuf[CURL_ERROR_SIZE] = {0};
  const QByteArray url = QStringLiteral("smtp://%1:%2").arg(account.host.trimmed()).arg(account.port).toUtf8();
  const QByteArray user = account.user.toUtf8(), password = account.password.toUtf8();
  const QByteArray from = "<" + message.fromAddress.trimmed().toLatin1() + ">";
  const QByteArray to = "<" + message.to.trimmed().toLatin1() + ">";
  const QByteArray ca = account.caFile.toLocal8Bit();
  curl_slist* rcpt = curl_slist_append(nullptr, to.constData());
  curl_easy_setopt(curl, CURLOPT_URL, url.constData());
  curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
  if (!ca.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
  if (!user.isEmpty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
  }
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadUpload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(timeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  const CURLcode rc = curl_easy_perform(curl);
  if (rc == CURLE_OK) {
    result.sent = true;
  } else {
    result.error = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
  }
  curl_slist_free_all(rcpt);
  curl_easy_cleanup(curl);
  return result;
}
