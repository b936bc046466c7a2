#pragma once
// Printing and mailing what the windows show: the windows post the page file, the print
// and mail commands add what the window service knows (the current window's title, the
// chart's header lines) and open the print window or hand the page to the mail program.
// The commands are registered by RegisterPrintingWindows (printing/gui/PrintingWindows.h).

#include <QString>
#include <QStringList>

class QWidget;
struct TMessage;

// The numbered messages of the pages' print and mail links; false for any other.
bool HandlePrintMailMessage(const TMessage& message);

// "Courriel": the mail dialog for the chart of the current chart window, modal.
// Nothing happens when the current window is not a chart window.
void MailCurrentChart();

// "print_interp": the print window over the interpretation page last built, headed
// by its title; nothing when no interpretation page exists.
void PrintInterpretationPage();
// The print link of a document window: its page printed with its own "<body>".
void PrintWindowPage(const QString& pageFile);
// WM_PRINTCALENDARCHART: the picture printed as the calendar page, landscape ("wheel7").
void PrintCalendarChart(const QString& fileName);

// The subject and body lines of a mail from the current window.
QString CurrentMailSubject();
QStringList CurrentChartHeaderLines();

// The submenus "&Imprimer" (wheel pages, the aspect list, the periods, the information
// page) and "Créer un bitmap de la carte du ciel" (picture file) of the "Thèmes" menu,
// made once after its mail item; their items (registered) act on the current chart
// window and are greyed without one, but for the blank form.
void BuildPrintMenus(QWidget& frame);

// Chart pages printed through the chart print job, named by the text of their title key:
// classic, bare wheel, simple, Indian, two charts (landscape when the user says so), the
// blank form.
void PrintChart1Click();
void Carteduciel2Click();
void Cartesimple1Click();
void CarteduCielPriodes1Click();
void Deuxcartes1Click();
void Caete1Click();
// Every divisional chart, every harmonic: their wheels six to a page.
void TouslesDc1Click();
void Toutesleshramoniques1Click();
// Pages printed through the print window.
void Listedesaspects1Click();
void Ashtakavargadtaill1Click();
void CarteprincipauxDcClick();
void Touteslesprojections1Click();
void Priodesplantaires3Click();
void Anaylsesdiverses1Click();
// "Analyse du thème": the chart-analysis page of the current chart in the print window.
void Analyseduthme1Click();
// "Dans un fichier": the picture's size asked ("Taille de l'image"), then its file.
void Dansunfichier1Click();
