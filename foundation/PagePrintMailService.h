#pragma once
// Printing and mailing a page from the windows of the lower subsystems: the
// printing library installs the service at start, and a window without it (a
// test of the window alone) prints with the system's dialog and mails nothing.

#include <QString>

class QWidget;

class TPagePrintMailService {
public:
  virtual ~TPagePrintMailService() = default;
  // Opens the print window over a page file; `owner` keeps it.
  virtual void PrintPageFile(QWidget* owner, const QString& pageFile, const QString& header, const QString& footer,
                             const QString& printBackground) = 0;
  // Mails a page of the language folder (made ready for mailing: links removed)
  // with its style sheets and pictures.
  virtual void MailPageFile(const QString& pageFile, const QString& subject, const QString& body) = 0;
};

TPagePrintMailService* PagePrintMailService();
void InstallPagePrintMailService(TPagePrintMailService* service);
