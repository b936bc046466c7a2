#pragma once
// One mail sent straight to an SMTP server through libcurl: STARTTLS is required (a
// server that does not offer it is refused before anything is sent), the login is the
// account's, and the server's certificate is checked against the system's authorities
// (or the file given). Success means the server accepted the message.
#include <QByteArray>
#include <QString>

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
  QString error;  // the server's or the network's words when not sent
};

// The message as sent: headers, a text part and the attachment typed "application/" and
// the file's extension, inline, with a "Content-ID" of that type. False with `error` when
// the attachment cannot be read.
bool BuildMimeMessage(const TSmtpMessage& message, QByteArray* out, QString* error);

// Sends one message; blocks until the server answered or the time-out passed.
TSmtpResult SendSmtpMail(const TSmtpAccount& account, const TSmtpMessage& message, int timeoutSeconds = 60);
