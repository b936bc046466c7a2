#include "ordertool/OrderMails.h"

#include "platform/SecretStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

QString MailSecretService() { return QStringLiteral("myrel-astro-order-tool-smtp"); }

TMailAccountLookup MailAccountOf(const TOrderToolSettings& s) {
  TMailAccountLookup out;
  out.account.host = s.smtpHost;
  out.account.port = s.smtpPort;
  out.account.user = s.smtpUser;
  out.account.caFile = s.caFile;
  if (s.smtpHost.isEmpty() || s.shopAddress.isEmpty()) {
    out.missing = QStringLiteral("ordt_nomailsettings");
    return out;
  }
  if (s.smtpUser.isEmpty()) return out;
  const TSecretResult r = LookupSecret(MailSecretService(), s.smtpUser + u'@' + s.smtpHost);
  if (!r.ok)
    out.missing = QStringLiteral("ordt_nokeyring");
  else if (r.secret.isEmpty())
    out.missing = QStringLiteral("ordt_nopassword");
  else
    out.account.password = r.secret;
  return out;
}

std::vector<TOrderNote> SendOrderMails(const TOrderToolSettings& s, const TMailAccountLookup& account,
                                       const TCommande& order, const QString& outputFolder,
                                       bool interpretationMade, QString& replyTemplate,
                                       const std::atomic<bool>* cancel) {
  std::vector<TOrderNote> notes;
  if (!account.missing.isEmpty()) {
    notes.push_back({account.missing, QString(), true});
    return notes;
  }
  // The customer's address goes into the envelope: an order whose address is no mailbox
  // gets no mail at all, so that nothing of it reaches the server.
  if (interpretationMade && !IsValidMailbox(order.Email)) {
    notes.push_back({QStringLiteral("ordt_badaddress"), order.Email, true});
    return notes;
  }
  auto send = [&](const QString& what, const QString& to, const QString& subject, const QString& body,
                  const QString& attachment) {
    TSmtpMessage m;
    m.fromAddress = s.shopAddress;
    m.fromName = s.senderName;
    m.organisation = s.organisation;
    m.to = to;
    m.subject = subject;
    m.body = body;
    m.attachment = attachment;
    if (cancel && cancel->load()) {
      notes.push_back({QStringLiteral("ordt_mailcancelled"), to, true});
      return;
    }
    const TSmtpResult r = SendSmtpMail(account.account, m, s.mailTimeout, cancel);
    if (r.sent)
      notes.push_back({what, to, false});
    else if (r.cancelled)
      notes.push_back({QStringLiteral("ordt_mailcancelled"), to, true});
    else
      notes.push_back({QStringLiteral("ordt_mailfailed"), r.error + QStringLiteral(" - ") + to, true});
  };
  if (interpretationMade) {
    if (!QFileInfo::exists(order.PdfFile)) {
      notes.push_back({QStringLiteral("ordt_pdfmissing"), order.PdfFile, true});
      return notes;
    }
    if (!QFileInfo::exists(replyTemplate)) replyTemplate = s.folder + QStringLiteral("Reponse_mail_drovenique.txt");
    QString body;
    if (!ReadToolText(replyTemplate, &body))
      notes.push_back({QStringLiteral("ordt_templatemissing"), QFileInfo(replyTemplate).fileName(), true});
    else
      send(QStringLiteral("ordt_replysent"), order.Email,
           QStringLiteral("Votre interprétation ") + QChar(0x00B4) + s.titleInt + QChar(0x00B4), body, order.PdfFile);
  }
  const QString jpeg = QDir(outputFolder).filePath(OrderBaseName(order) + QStringLiteral(".jpg"));
  if (QFileInfo::exists(jpeg)) {
    const QString name = order.English() ? QStringLiteral("en-sendJpgMsg.txt") : QStringLiteral("sendJpgMsg.txt");
    QString text;
    if (!ReadToolText(s.folder + name, &text)) {
      notes.push_back({QStringLiteral("ordt_templatemissing"), name, true});
    } else {
      text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      QStringList lines = text.split(u'\n');
      const QString to = lines.takeFirst().trimmed();
      if (!IsValidMailbox(to)) {
        notes.push_back({QStringLiteral("ordt_badrecipient"), name, true});
      } else {
        QString body = lines.join(QStringLiteral("\r\n"));
        body.replace(QStringLiteral("<!cmd>"), OrderSummary(order), Qt::CaseInsensitive);
        send(QStringLiteral("ordt_jpgsent"), to, QStringLiteral("Image JPG ") + order.OrderNo, body, jpeg);
      }
    }
  }
  send(QStringLiteral("ordt_noticesent"), s.shopAddress, QStringLiteral("Une commande a été effectuée."),
       OrderSummary(order), QString());
  return notes;
}
