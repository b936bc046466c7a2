/*
 * Passes a mail draft to xdg-email as a child process and falls back to a MIME file when the
 * program is missing, cannot start or ends badly. Each path ends in one TMailHandoff, given to the
 * caller's callback. The fallback picks a free name, builds the whole message in memory and only
 * then opens the file. The helpers at the top encode header texts, file names and contents so that
 * the message itself is plain ASCII lines.
 */
#include "platform/MailClient.h"

#include "platform/SaveFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>
#include <memory>

namespace {

// Base64 in lines of 76 characters, as MIME wants them.
QByteArray MimeBase64(const QByteArray& data) {
  // 76 characters hold 57 bytes, so 100 bytes become 136 characters in lines of 76 and 60. The
  // last line ends with CRLF too, which lets a boundary follow directly; empty data gives no line.
  const QByteArray all = data.toBase64();
  QByteArray out;
  for (qsizetype i = 0; i < all.size(); i += 76) out += all.mid(i, 76) + "\r\n";
  return out;
}

// Control characters count as not plain, so a subject with a line break is encoded and cannot
// start a new header line.
bool IsPlainAscii(const QString& text) {
  for (QChar c : text)
    if (c.unicode() < 32 || c.unicode() > 126) return false;
  return true;
}

// A header text as encoded words of at most 45 bytes each, never cutting a character.
QByteArray EncodedWords(const QString& text) {
  if (IsPlainAscii(text)) return text.toLatin1();
  QByteArray out, chunk;
  for (qsizetype i = 0; i < text.size(); ++i) {
    QString one(text[i]);
    if (text[i].isHighSurrogate() && i + 1 < text.size()) one += text[++i];
    const QByteArray bytes = one.toUtf8();
    // 45 bytes make 60 base64 characters, 72 with the 12 of the wrapping, within the 75 that RFC
    // 2047 allows for one encoded word. Fifty two-byte letters give words of 44, 44 and 12 bytes,
    // since a 23rd letter would make 46. Readers drop the folded blank between neighbouring words.
    if (chunk.size() + bytes.size() > 45) {
      out += (out.isEmpty() ? "" : "\r\n ") + QByteArray("=?UTF-8?B?") + chunk.toBase64() + "?=";
      chunk.clear();
    }
    chunk += bytes;
  }
  if (!chunk.isEmpty()) out += (out.isEmpty() ? "" : "\r\n ") + QByteArray("=?UTF-8?B?") + chunk.toBase64() + "?=";
  return out;
}

// The file name parameters: the exact name percent-coded (RFC 2231), and a quoted
// ASCII form for the mail programs that read only that one.
QByteArray FileNameParameters(const QString& name) {
  QString ascii;
  for (QChar c : name) ascii += (c.unicode() >= 32 && c.unicode() < 127) ? c : QChar(u'_');
  // Backslashes go first, otherwise those added for the quotes would be doubled as well.
  // "Thème.pdf" comes out as Th_me.pdf in the quoted form and as Th%C3%A8me.pdf in the exact one.
  ascii.replace(u'\\', QStringLiteral("\\\\"));
  ascii.replace(u'"', QStringLiteral("\\\""));
  return "filename=\"" + ascii.toLatin1() + "\"; filename*=UTF-8''" +
         name.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
}

QByteArray ContentTypeOf(const QString& name) {
  // Only the last suffix decides, in either case of letters; the contents are not looked at, and
  // an unknown suffix is sent as plain bytes.
  const QString suffix = QFileInfo(name).suffix().toLower();
  if (suffix == QLatin1String("zip")) return "application/zip";
  if (suffix == QLatin1String("pdf")) return "application/pdf";
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return "image/jpeg";
  if (suffix == QLatin1String("png")) return "image/png";
  if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) return "text/html";
  return "application/octet-stream";
}

void WriteDraftInstead(const TMailDraft& draft, const QString& emlFolder, const QString& why,
                       const std::function<void(const TMailHandoff&)>& done) {
  TMailHandoff result;
  const QString path = NewEmlDraftPath(emlFolder);
  QString error;
  if (WriteEmlDraft(draft, path, &error)) {
    result.emlPath = path;
  } else {
    // The reason for the fallback is reported only when the draft fails too; a written draft
    // counts as a result without error.
    result.error = why.isEmpty() ? error : why + QStringLiteral("; ") + error;
  }
  if (done) done(result);
}

}  // namespace

QStringList XdgEmailArguments(const TMailDraft& draft) {
  QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), draft.subject, QStringLiteral("--body"),
                   draft.body};
  for (const QString& file : draft.attachments) args << QStringLiteral("--attach") << file;
  return args;
}

void HandMailToClient(const TMailDraft& draft, const QString& emlFolder,
                      std::function<void(const TMailHandoff&)> done) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
  if (program.isEmpty()) {
    // Here the callback runs before this function returns.
    WriteDraftInstead(draft, emlFolder, QString(), done);
    return;
  }
  // The process outlives this call; it goes when it has ended.
  auto* process = new QProcess;
  process->setProgram(program);
  process->setArguments(XdgEmailArguments(draft));
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  // Both handlers share this flag, so the callback runs once and the process is released once.
  // They hold copies of the draft and the folder because they run after the caller's references
  // may have gone.
  auto finished = std::make_shared<bool>(false);
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, draft, emlFolder, done, finished](QProcess::ProcessError e) {
                     // QProcess sends no finished signal after a failed start, so that case is
                     // settled here. A crash raises both signals and is left to the other handler.
                     if (e != QProcess::FailedToStart || *finished) return;
                     *finished = true;
                     WriteDraftInstead(draft, emlFolder, process->errorString(), done);
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::finished, process,
                   [process, draft, emlFolder, done, finished](int code, QProcess::ExitStatus status) {
                     if (*finished) return;
                     *finished = true;
                     // The exit code means something only after a normal exit.
                     if (status == QProcess::NormalExit && code == 0) {
                       TMailHandoff result;
                       result.toClient = true;
                       if (done) done(result);
                     } else {
                       // 3: no mail program configured; 4: it failed. Either way the
                       // user keeps the mail as a draft.
                       WriteDraftInstead(draft, emlFolder, QString(), done);
                     }
                     // Deletion waits for the event loop, as this code runs inside a signal of the
                     // same object.
                     process->deleteLater();
                   });
  // Started last, with both handlers already connected, so that no outcome is missed.
  process->start();
}

bool WriteEmlDraft(const TMailDraft& draft, const QString& path, QString* error) {
  // The boundary contains hyphens, which base64 never does, so no encoded part can be mistaken for
  // a delimiter.
  const QByteArray boundary = "myrel-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
  QByteArray eml;
  eml += "MIME-Version: 1.0\r\n";
  eml += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
  eml += "Subject: " + EncodedWords(draft.subject) + "\r\n";
  eml += "X-Unsent: 1\r\n";
  eml += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  eml += "--" + boundary + "\r\n";
  eml += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  eml += MimeBase64(draft.body.toUtf8());
  for (const QString& file : draft.attachments) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
      // Nothing has been written yet, so an unreadable attachment leaves any file at the path as
      // it was.
      if (error) *error = QStringLiteral("%1: %2").arg(file, in.errorString());
      return false;
    }
    const QString name = QFileInfo(file).fileName();
    eml += "--" + boundary + "\r\n";
    eml += "Content-Type: " + ContentTypeOf(name) + "\r\n";
    eml += "Content-Disposition: attachment; " + FileNameParameters(name) + "\r\n";
    eml += "Content-Transfer-Encoding: base64\r\n\r\n";
    eml += MimeBase64(in.readAll());
  }
  eml += "--" + boundary + "--\r\n";
  QDir().mkpath(QFileInfo(path).absolutePath());
  TSaveFile out(path);
  // The commit is reached only after every byte was accepted.
  if (!out.open(QIODevice::WriteOnly) || out.write(eml) != eml.size() || !out.commit()) {
    if (error) *error = QStringLiteral("%1: %2").arg(path, out.errorString());
    return false;
  }
  return true;
}

QString NewEmlDraftPath(const QString& folder) {
  const QString stem = QDir(folder).filePath(
      QStringLiteral("Myrel-Astro-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
  QString path = stem + QStringLiteral(".eml");
  // The time counts whole seconds, so a second draft within one gets "-2" before the suffix, the
  // next "-3".
  for (int n = 2; QFileInfo::exists(path); ++n) path = stem + QStringLiteral("-%1.eml").arg(n);
  return path;
}
