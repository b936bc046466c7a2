#pragma once
// The main window's side of printing and mailing pages: the windows post the
// page file, the main window adds what only it knows (the current window's
// title, the chart's header lines) and opens the print window or hands the
// page to the mail program.

#include <QString>
#include <QStringList>

class TMyrel_Astro_2;
struct TMessage;

bool HandlePrintMailMessage(TMyrel_Astro_2& window, const TMessage& message);

// "Courriel": the mail dialog for the chart of the current chart window, modal.
// Nothing happens when the current window is not a chart window.
void Courriel1Click(TMyrel_Astro_2& window);

// "print_interp": the print window over the interpretation page last built, headed
// by its title; nothing when no interpretation page exists.
void PrintInterpretationPage(TMyrel_Astro_2& window);
// The print link of a document window: its page printed with its own "<body>".
void PrintWindowPage(TMyrel_Astro_2& window, const QString& pageFile);

// The subject and body lines of a mail from the current window.
QString CurrentMailSubject(TMyrel_Astro_2& window);
QStringList CurrentChartHeaderLines(TMyrel_Astro_2& window);
