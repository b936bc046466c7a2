/*
 * Builds a Content-Security-Policy element around a nonce and puts it into page markup, so that
 * script elements carrying the same nonce may run. ReadPageTemplate loads a file and hands its
 * text to WithTemplatePolicy, which notifies the observer and passes whole documents on to
 * WithPolicyOfNonce. There the script tags get the nonce and the policy goes into the head.
 * PolicyPageCopy saves the result of that path as a file beside the template.
 */
#include "foundation/PagePolicy.h"

#include "foundation/FileUtils.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

QString PagePolicy(const QString& nonce, const QStringList& handlers, const QString& connect,
                   const QString& frames = QStringLiteral("'none'")) {
  QString scripts = QStringLiteral("'nonce-%1' 'unsafe-eval'").arg(nonce);
  // A nonce cannot cover inline event handlers. 'unsafe-hashes' makes the browser accept them by
  // the SHA-256 of their exact text, so one changed character in a handler stops it.
  if (!handlers.isEmpty()) {
    scripts += QStringLiteral(" 'unsafe-hashes'");
    for (const QString& h : handlers)
      scripts += QStringLiteral(" 'sha256-%1'").arg(QString::fromLatin1(
                     QCryptographicHash::hash(h.toUtf8(), QCryptographicHash::Sha256).toBase64()));
  }
  // The page's own style sheets and pictures are files beside it.
  return QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src %1; "
                        "style-src file: 'unsafe-inline'; img-src file: data:; font-src file: data:; "
                        "connect-src %2; frame-src %3; child-src %3; object-src 'none'; "
                        "media-src 'none'; base-uri 'none'; form-action 'none'\">")
      .arg(scripts, connect, frames);
}

}  // namespace

// The policy of `nonce` put into the program's page, its scripts given the nonce.
static QString WithPolicyOfNonce(const QString& programHtml, const QString& nonce, bool readsFiles);

QString BoxPageNonce() {
  QByteArray bytes(16, 0);
  QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
  // Sixteen bytes give 22 characters once the padding is omitted. The URL alphabet stays within
  // the [A-Za-z0-9_-] that PageNonceOf matches; a "+" or "/" would make it find no nonce.
  return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString BoxPagePolicy(const QString& nonce, const QStringList& handlers) {
  return PagePolicy(nonce, handlers, QStringLiteral("'none'"), QStringLiteral("'none'"));
}

QString FileReadingPagePolicy(const QString& nonce) {
  return PagePolicy(nonce, {}, QStringLiteral("file:"), QStringLiteral("file: about:"));
}

QString WithScriptNonce(const QString& programHtml, const QString& nonce) {
  QString out = programHtml;
  // The lookahead checks the character after the tag name without consuming it, so <script
  // src="a.js"> becomes <script nonce="N" src="a.js"> with its attributes intact.
  static const QRegularExpression script(QStringLiteral("<script(?=[\\s>])"), QRegularExpression::CaseInsensitiveOption);
  out.replace(script, QStringLiteral("<script nonce=\"%1\"").arg(nonce));
  return out;
}

QString PageNonceOf(const QString& page) {
  // This matches the spelling PagePolicy writes, so a change to the start of that element must be
  // made here too.
  static const QRegularExpression nonce(
      QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"[^\"]*'nonce-([A-Za-z0-9_-]+)'"));
  return nonce.match(page).captured(1);
}

QString WithPagePolicy(const QString& programHtml, bool readsFiles) {
  return WithPolicyOfNonce(programHtml, BoxPageNonce(), readsFiles);
}

QString WithPagePolicyNonce(const QString& programHtml, const QString& nonce, bool readsFiles) {
  return WithPolicyOfNonce(programHtml, nonce, readsFiles);
}

static QString WithPolicyOfNonce(const QString& programHtml, const QString& nonce, bool readsFiles) {
  QString text = WithScriptNonce(programHtml, nonce);
  const QString policy = readsFiles ? FileReadingPagePolicy(nonce) : BoxPagePolicy(nonce);
  // Attributes need a blank before them, which keeps <header> from being taken for the head.
  static const QRegularExpression head(QStringLiteral("<head(\\s[^>]*)?>"), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = head.match(text);
  if (m.hasMatch()) {
    text.insert(m.capturedEnd(), policy);
    return text;
  }
  // No head: after the document type, where the browser opens the head for it.
  static const QRegularExpression doctype(QStringLiteral("^\\s*<!DOCTYPE[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch d = doctype.match(text);
  // Markup ahead of the document type would put the browser in quirks mode; position 0 serves only
  // when there is none.
  text.insert(d.hasMatch() ? d.capturedEnd() : 0, policy);
  return text;
}

namespace {

std::function<void(const QString&)>& TemplateObserver() {
  static std::function<void(const QString&)> observer;
  return observer;
}

}  // namespace

void SetPageTemplateObserver(std::function<void(const QString& path)> observer) {
  TemplateObserver() = std::move(observer);
}

void NotePageTemplateRead(const QString& path) {
  // An empty std::function throws when called, hence the test.
  if (TemplateObserver()) TemplateObserver()(path);
}

QString ReadPageTemplate(const QString& path) { return WithTemplatePolicy(path, LoadFileToStr(path)); }

QString WithTemplatePolicy(const QString& path, const QString& programHtml, const QString& nonce) {
  // Empty text returns before the observer is told, so an unreadable template is not reported,
  // while a part of a page is reported and then returned unchanged.
  if (programHtml.isEmpty()) return programHtml;
  NotePageTemplateRead(path);
  static const QRegularExpression document(QStringLiteral("<(html|head|!doctype)[\\s>]"), QRegularExpression::CaseInsensitiveOption);
  if (!document.match(programHtml).hasMatch()) return programHtml;
  return WithPolicyOfNonce(programHtml, nonce.isEmpty() ? BoxPageNonce() : nonce, true);
}

QString PolicyPageCopy(const QString& path) {
  const QString page = ReadPageTemplate(path);
  if (page.isEmpty()) return QString();
  const QString copy = PolicyPageCopyPath(path);
  return SaveStrToFile(copy, page) ? copy : QString();
}

QString PolicyPageCopyPath(const QString& path) {
  const QFileInfo info(path);
  // "/x/start.html" gives "/x/__tempfile__policy_start.html".
  return info.absolutePath() + QStringLiteral("/__tempfile__policy_") + info.fileName();
}
