#pragma once
// Pages sent by mail: a page of the language folder made self-contained (its
// style sheet, backgrounds and pictures copied beside it under flat temporary
// names and the page pointed at the copies), then zipped with them and handed
// to the user's mail program (platform/MailClient.h), which opens its compose
// window: the user chooses the recipient and sends.
//
// A file list is one text of full paths, each followed by ";".

#include <QString>
#include <QStringList>
#include <functional>

struct TMailHandoff;

// Rewrites `pageFile` (a page of the language folder) for mailing and appends
// the page and every file it now needs to `fileList`.
void CollectMailResources(const QString& pageFile, QString& fileList);

// Makes a page ready for mailing in place: links removed, its style sheet named
// by its bare name, with `mailTitle` "****title****" becomes "Mail". Returns the
// file list: the page and its resources, then the style sheet.
QString PrepareMailPage(const QString& pageFile, bool mailTitle);

// "Mail.ini" of the language folder and its section of the mail choices.
QString MailIniPath();
QString MailIniSection();
// The program's web address named in mails: key "Web" of that section, empty
// (and left out of the mails) unless set.
QString MailWebAddress();

// The body of a mailed page or chart: the chart's header lines (plain, each
// ended by CR LF), a blank line, who made it (with the web address when set),
// and with `help` the reading help.
QString MailBodyText(const QStringList& chartHeaderLines, bool help);

// The listed files (their bare names) zipped into one new archive of the
// language folder. Missing files and repeated names are left out. Empty, with
// `error` set, when the archive cannot be written.
QString ZipMailFiles(const QString& fileList, QString* error = nullptr);

// Zips the listed files and hands them to the mail program with the subject and
// the body ("&b&d" removed). When no mail program answers, the mail is written as
// a draft into the user's documents folder and the user is told where. `done`, when
// given, receives how the hand-over ended.
void SendMailWithAttachments(const QString& fileList, const QString& subject, const QString& body,
                             std::function<void(const TMailHandoff&)> done = {});
// The same, the listed files attached one by one when `zipped` is false (each existing
// file once, by its bare name).
void SendMailFiles(const QString& fileList, const QString& subject, const QString& body, bool zipped,
                   std::function<void(const TMailHandoff&)> done = {});
// The existing files of a file list, each name once, in the list's order.
QStringList MailFilesAsListed(const QString& fileList);
