#pragma once
// The main window's side of printing and mailing pages: the windows post the
// page file, the main window adds what only it knows (the current window's
// title, the chart's header lines) and opens the print window or hands the
// page to the mail program.

#include <QString>
#include <QStringList>

class QMenu;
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

// The submenus "&Imprimer" (wheel pages, the aspect list, the periods, the information
// page) and "Créer un bitmap de la carte du ciel" (picture file) of the "Thèmes" menu;
// their items act on the current chart window and are greyed without one.
void BuildPrintMenus(TMyrel_Astro_2& window, QMenu* charts);

// Chart pages printed through the chart print job (RunChartPrintJob), named by the text
// of their title key: classic, bare wheel, simple, Indian, two charts (landscape when the
// user says so), the blank form.
void PrintChart1Click(TMyrel_Astro_2& window);
void Carteduciel2Click(TMyrel_Astro_2& window);
void Cartesimple1Click(TMyrel_Astro_2& window);
void CarteduCielPriodes1Click(TMyrel_Astro_2& window);
void Deuxcartes1Click(TMyrel_Astro_2& window);
void Caete1Click(TMyrel_Astro_2& window);
// Every divisional chart, every harmonic: their wheels six to a page.
void TouslesDc1Click(TMyrel_Astro_2& window);
void Toutesleshramoniques1Click(TMyrel_Astro_2& window);
// Pages printed through the print window.
void Listedesaspects1Click(TMyrel_Astro_2& window);
void Ashtakavargadtaill1Click(TMyrel_Astro_2& window);
void CarteprincipauxDcClick(TMyrel_Astro_2& window);
void Touteslesprojections1Click(TMyrel_Astro_2& window);
void Priodesplantaires3Click(TMyrel_Astro_2& window);
void Anaylsesdiverses1Click(TMyrel_Astro_2& window);
// "Analyse du thème": the chart-analysis page of the current chart in the print window.
void Analyseduthme1Click(TMyrel_Astro_2& window);
// "Dans un fichier": the picture's size asked ("Taille de l'image"), then its file.
void Dansunfichier1Click(TMyrel_Astro_2& window);
