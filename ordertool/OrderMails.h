#pragma once
// The mails of one order: the reply with the interpretation PDF to the customer, the
// picture mail to the address its template names, and the notification to the shop.
#include "ordertool/OrderList.h"
#include "ordertool/OrderSettings.h"
#include "platform/SmtpMail.h"

#include <QString>
#include <atomic>
#include <vector>

// One line of an order's report: a text key of the order tool ("ordt_...") and its detail.
struct TOrderNote {
  QString key;
  QString detail;
  bool failure = false;
};

// The account of the settings with the password from the desktop keyring; `missing` says
// why there is none (no keyring, or no password kept in it).
struct TMailAccountLookup {
  TSmtpAccount account;
  QString missing;
};
TMailAccountLookup MailAccountOf(const TOrderToolSettings& settings);
// The keyring's names of the tool's SMTP password.
QString MailSecretService();

// Sends the mails of `order`. The reply goes only when `interpretationMade`; a missing PDF
// stops the order's mails, and so does a customer address that is not a mailbox
// (IsValidMailbox): nothing is sent for that order. `replyTemplate` falls back (in memory)
// to the tool folder's "Reponse_mail_drovenique.txt" when it names no file. Every mail is
// "sent" only when the server accepted it within the settings' time; once `cancel` is set
// no further mail starts and the one under way is stopped. Safe to call off the window
// thread (it reads files and talks to the server only).
std::vector<TOrderNote> SendOrderMails(const TOrderToolSettings& settings, const TMailAccountLookup& account,
                                       const TCommande& order, const QString& outputFolder,
                                       bool interpretationMade, QString& replyTemplate,
                                       const std::atomic<bool>* cancel = nullptr);
