#pragma once
// One mail sent straight to an SMTP server through libcurl: STARTTLS is required (a
// server that does not offer it is refused before anything is sent), the login is the
// account's, and the server's certificate is checked against the system's authorities
// (or the file given). Success means the server accepted the message.
//
// Addresses and header texts often come from outside (a shop's order, a template): an
// envelope address is used only when it is a plain mailbox, and a header text is encoded
// so that nothing in it can start a line of its own, in the envelope or in the message.
#include <QByteArray>
#include <QString>

#include <atomic>

struct TSmtpAccount {
  QString host;
  int port = 587;
  QString user;
  QString password;
  QString caFile;  // a certificate authority file in place of the system's, when set
};

struct TSmtpMessage {
  QString fromAddress;
  QString fromName;
  QString organisation;
  QString to;
  QString subject;
  QString body;            // plain text
  QString attachment;      // a file, or empty
};

struct TSmtpResult {
  bool sent = false;
  bool cancelled = false;  // stopped by the caller's cancel flag
  QString error;  // the server's or the network's words when not sent
};

// Whether `address` is a mailbox of RFC 5321 as this program sends to: a dot-string local
// part (letters, digits and !#$%&'*+-/=?^_`{|}~, dots between them) of at most 64
// characters, "@", and a domain of letters, digits and hyphens in dot-separated labels (or
// an IPv4 address in brackets), 254 characters in all at most. Nothing else: no blank, no
// control character, no "<", ">", quote or comment, no character outside ASCII.
bool IsValidMailbox(const QString& address);

// A header text as it goes into a header line: line breaks and other control characters
// become blanks, and a text that is not plain printable ASCII becomes RFC 2047 encoded words
// (UTF-8, base 64) separated by blanks on the one line.
QByteArray EncodedHeaderText(const QString& text);

// The message as sent: headers, a text part and the attachment typed "application/" and
// the file's extension, inline, with a "Content-ID" of that type. False with `error` when
// an address is not a mailbox (IsValidMailbox) or the attachment cannot be read.
bool BuildMimeMessage(const TSmtpMessage& message, QByteArray* out, QString* error);

// Sends one message; blocks until the server answered, the time-out passed (the whole
// exchange, connection included) or `cancel` was set. Nothing reaches the server when the
// sender or the recipient is not a mailbox.
TSmtpResult SendSmtpMail(const TSmtpAccount& account, const TSmtpMessage& message, int timeoutSeconds = 60,
                         const std::atomic<bool>* cancel = nullptr);
