#pragma once
// The hand-over of a mail to the user's own mail program. Nothing is sent from
// here: the mail program's compose window opens with the subject, the body and
// the attachments, and the user chooses the recipient and sends. The program
// is "xdg-email", started with its arguments as a list (never through a shell),
// so a subject or a file name with blanks, quotes or dollar signs arrives as it
// is. When it is missing or reports a failure, the mail is written as an
// unsent ".eml" draft, which every mail program opens.

#include <QString>
#include <QStringList>
#include <functional>

struct TMailDraft {
  QString subject;
  QString body;              // plain text
  QStringList attachments;   // full paths of existing files
};

struct TMailHandoff {
  bool toClient = false;  // the compose window of the mail program was opened
  QString emlPath;        // the draft written instead, when not
  QString error;          // why neither worked
};

// Hands `draft` to the mail program; `done` is called once on this thread, when the
// hand-over has ended: at once for a missing program, else when "xdg-email" returns.
// A draft, when needed, is written into `emlFolder`.
void HandMailToClient(const TMailDraft& draft, const QString& emlFolder,
                      std::function<void(const TMailHandoff&)> done);

// The arguments given to "xdg-email" for a draft.
QStringList XdgEmailArguments(const TMailDraft& draft);

// Writes the draft as a MIME message marked unsent ("X-Unsent: 1"), replacing
// `path` atomically; false with `error` set when an attachment cannot be read
// or the file cannot be written.
bool WriteEmlDraft(const TMailDraft& draft, const QString& path, QString* error = nullptr);

// A free draft name in `folder`: "Myrel-Astro-" and the date and time, ".eml".
QString NewEmlDraftPath(const QString& folder);
