/*
 * Builds one MIME message in memory and hands it to libcurl for delivery over SMTP. SendSmtpMail
 * has BuildMimeMessage check both addresses and write the whole message into a TUpload before a
 * connection is made; libcurl then draws the bytes through ReadUpload and asks CancelProgress
 * whether to stop. Names, subject and organisation reach the headers through HeaderText, which
 * leaves plain ASCII as it is and encodes the rest, while body and attachment go through
 * Base64Lines. The upload buffer, the recipient list and the error buffer are shared with libcurl
 * by pointer and must outlive the transfer.
 */
#include "platform/SmtpMail.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <curl/curl.h>

#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {

bool IsAtext(QChar c) {
  const char16_t u = c.unicode();
  if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')) return true;
  // The range test comes before the cast, which would otherwise cut U+0121 down to 0x21 and take
  // it for "!". Zero needs its own test because strchr also finds the end of the string.
  return u < 0x80 && std::strchr("!#$%&'*+-/=?^_`{|}~", char(u)) != nullptr && u != 0;
}

bool IsDomainLabel(const QString& label) {
  if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-')) return false;
  for (QChar c : label) {
    const char16_t u = c.unicode();
    if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-'))
      return false;
  }
  return true;
}

bool IsIPv4Literal(const QString& text) {
  const QStringList parts = text.split(u'.');
  if (parts.size() != 4) return false;
  for (const QString& p : parts) {
    if (p.isEmpty() || p.size() > 3) return false;
    for (QChar c : p)
      if (c < u'0' || c > u'9') return false;
    if (p.toInt() > 255) return false;
  }
  return true;
}

// The most a header line carries of an outside text; the whole line stays under the
// 998 characters a line of a message may have.
constexpr int kHeaderTextBytes = 900;

// Whether a text can stand in a header as it is: printable ASCII, and for a display name
// or a file name only the characters that need no quoting.
bool PlainHeaderText(const QString& text, bool atomsOnly) {
  if (text.size() > kHeaderTextBytes) return false;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u >= 0x7F) return false;
    if (atomsOnly && !(IsAtext(c) || u == u' ' || u == u'.')) return false;
  }
  return !text.contains(QLatin1String("=?"));  // would read as an encoded word
}

// Each control character, and the Unicode line and paragraph separators, becomes one blank, so the
// length stays the same.
QString WithoutControls(QString s) {
  for (QChar& c : s)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() == 0x2028 || c.unicode() == 0x2029) c = u' ';
  return s;
}

// RFC 2047 encoded words, each under 76 characters, cut between characters, on one line.
QByteArray SmtpEncodedWords(const QString& text) {
  QByteArray out;
  qsizetype i = 0;
  while (i < text.size()) {
    QByteArray chunk;
    while (i < text.size()) {
      // A surrogate pair is taken as one unit of two, so its four UTF-8 bytes land in the same
      // encoded word.
      const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      const QByteArray bytes = text.mid(i, n).toUtf8();
      // 45 bytes make 60 characters of base 64, and with the 12 of the frame a word has 72. One
      // character takes at most 4 bytes, so an empty chunk accepts at least one and the outer loop
      // moves on.
      if (chunk.size() + bytes.size() > 45) break;
      chunk += bytes;
      i += n;
    }
    const QByteArray word = "=?UTF-8?B?" + chunk.toBase64() + "?=";
    // The text is cut here once the line is full. For 1000 ASCII characters, 12 words with their
    // blanks make 12 * 73 - 1 = 875 bytes; a 13th would pass 900, so the first 540 characters are
    // kept.
    if (out.size() + word.size() + 1 > kHeaderTextBytes) break;
    if (!out.isEmpty()) out += ' ';
    out += word;
  }
  return out;
}

QByteArray HeaderText(const QString& text, bool atomsOnly) {
  // Controls go first, so a text whose only oddity is a line break still leaves as plain text:
  // "A", line feed, "B" becomes "A B". After PlainHeaderText the text is ASCII and toLatin1 loses
  // nothing.
  const QString clean = WithoutControls(text);
  if (PlainHeaderText(clean, atomsOnly)) return clean.toLatin1();
  return SmtpEncodedWords(clean);
}

QByteArray Base64Lines(const QByteArray& data) {
  const QByteArray b64 = data.toBase64();
  QByteArray out;
  // 76 characters a line carry 57 bytes of data; empty data gives no line at all.
  for (qsizetype i = 0; i < b64.size(); i += 76) out += b64.mid(i, 76) + "\r\n";
  return out;
}

// A checked address (IsValidMailbox) with its display name.
QByteArray Mailbox(const QString& name, const QString& address) {
  if (name.trimmed().isEmpty()) return "<" + address.toLatin1() + ">";
  // The stricter check is used as the name stands unquoted: "Smith, John" has a comma, which would
  // split the address list, and so is encoded.
  return HeaderText(name.trimmed(), true) + " <" + address.toLatin1() + ">";
}

struct TUpload {
  QByteArray data;
  // Bytes already handed to libcurl, from 0 to data.size().
  qsizetype at = 0;
};

// Copies what fits and moves the position on. With 100000 bytes and room for 65536, the calls give
// 65536, then 34464, then 0, which libcurl takes as the end of the message.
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

bool IsValidMailbox(const QString& address) {
  if (address.isEmpty() || address.size() > 254) return false;
  const qsizetype at = address.indexOf(u'@');
  // Refuses a missing "@" (-1), an empty local part (0) and a second "@".
  if (at <= 0 || at != address.lastIndexOf(u'@')) return false;
  const QString local = address.left(at), domain = address.mid(at + 1);
  if (local.size() > 64 || local.startsWith(u'.') || local.endsWith(u'.') || local.contains(QLatin1String("..")))
    return false;
  for (QChar c : local)
    if (c != u'.' && !IsAtext(c)) return false;
  if (domain.startsWith(u'[') && domain.endsWith(u']')) return IsIPv4Literal(domain.mid(1, domain.size() - 2));
  if (domain.isEmpty() || domain.size() > 253) return false;
  // An empty label fails too, so "a..b" and a dot at the end are refused, while a single label
  // such as "localhost" passes.
  for (const QString& label : domain.split(u'.'))
    if (!IsDomainLabel(label)) return false;
  return true;
}

QByteArray EncodedHeaderText(const QString& text) { return HeaderText(text, false); }

// `out` is written only on success, and `error` may be null. Both addresses are checked before a
// header is composed, which is what lets toLatin1 below keep them whole.
bool BuildMimeMessage(const TSmtpMessage& m, QByteArray* out, QString* error) {
  for (const QString& address : {m.fromAddress, m.to})
    if (!IsValidMailbox(address)) {
      if (error) *error = QStringLiteral("not a mail address: \"%1\"").arg(address);
      return false;
    }
  // The underscores are outside the base 64 alphabet, so no line of the encoded body or attachment
  // can be taken for the boundary.
  const QByteArray boundary = "=_myrel_" + QUuid::createUuid().toByteArray(QUuid::Id128);
  QByteArray msg;
  msg += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
  msg += "From: " + Mailbox(m.fromName, m.fromAddress) + "\r\n";
  msg += "To: <" + m.to.toLatin1() + ">\r\n";
  msg += "Subject: " + EncodedHeaderText(m.subject) + "\r\n";
  if (!m.organisation.isEmpty()) msg += "Organization: " + EncodedHeaderText(m.organisation) + "\r\n";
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
    // The extension goes into the type as a token: letters and digits only.
    QByteArray extension;
    // "Report.PDF" gives application/pdf; a name with no usable extension gives
    // application/octet-stream.
    for (QChar c : info.suffix().toLower())
      if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) extension += char(c.unicode());
    const QByteArray type = "application/" + (extension.isEmpty() ? QByteArray("octet-stream") : extension);
    // Neither form of the result holds a quote mark, so the name cannot end the quoted parameters
    // below early.
    const QByteArray name = HeaderText(info.fileName(), true);
    msg += "--" + boundary + "\r\n";
    msg += "Content-Type: " + type + "; name=\"" + name + "\"\r\n";
    msg += "Content-Transfer-Encoding: base64\r\n";
    msg += "Content-Disposition: inline; filename=\"" + name + "\"\r\n";
    msg += "Content-ID: <" + type + ">\r\n\r\n";
    msg += Base64Lines(f.readAll());
  }
  // The two hyphens after the boundary close the multipart message.
  msg += "--" + boundary + "--\r\n";
  *out = msg;
  return true;
}

namespace {
int CancelProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(user);
  // A value other than 0 makes curl_easy_perform return CURLE_ABORTED_BY_CALLBACK, which
  // SendSmtpMail reports as cancelled.
  return cancel && cancel->load() ? 1 : 0;
}
}  // namespace

TSmtpResult SendSmtpMail(const TSmtpAccount& account, const TSmtpMessage& message, int timeoutSeconds,
                         const std::atomic<bool>* cancel) {
  TSmtpResult result;
  if (account.host.trimmed().isEmpty()) {
    result.error = QStringLiteral("no SMTP server");
    return result;
  }
  // The envelope takes the addresses as they are checked here: the same text goes into the
  // message's headers, and nothing that is not a mailbox goes into either.
  TUpload upload;
  if (!BuildMimeMessage(message, &upload.data, &result.error)) return result;
  // A flag set while the message was being built stops here, before there is a curl handle to
  // free.
  if (cancel && cancel->load()) {
    result.cancelled = true;
    result.error = QStringLiteral("cancelled");
    return result;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = QStringLiteral("libcurl");
    return result;
  }
  // Starts empty so that the end of SendSmtpMail can tell whether libcurl wrote a message, and
  // falls back on curl_easy_strerror if not.
  char errbuf[CURL_ERROR_SIZE] = {0};
  const QByteArray url = QStringLiteral("smtp://%1:%2").arg(account.host.trimmed(), QString::number(account.port)).toUtf8();
  const QByteArray user = account.user.toUtf8(), password = account.password.toUtf8();
  const QByteArray from = "<" + message.fromAddress.toLatin1() + ">";
  const QByteArray to = "<" + message.to.toLatin1() + ">";
  const QByteArray ca = account.caFile.toLocal8Bit();
  // libcurl keeps the pointer to this list and does not copy it, so it is freed after the
  // transfer.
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
  // Connecting gets at most 20 seconds of the total: 60 gives 20 and 40 remain for the rest, while
  // 5 gives 5.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(std::min(timeoutSeconds, 20)));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(timeoutSeconds));
  // Keeps libcurl from using signals for its time-outs, which matters when mail is sent from a
  // thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  if (cancel) {
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CancelProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
    // libcurl leaves the progress callback uncalled until this is 0, and the cancel flag would go
    // unseen.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  }
  const CURLcode rc = curl_easy_perform(curl);
  if (rc == CURLE_OK) {
    result.sent = true;
  } else {
    result.cancelled = rc == CURLE_ABORTED_BY_CALLBACK;
    result.error = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
  }
  curl_slist_free_all(rcpt);
  curl_easy_cleanup(curl);
  return result;
}
