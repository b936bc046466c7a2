#pragma once
// The main window's side of the technique windows whose controller lives below it
// (declinations, Arabic parts): the menu commands that open them for the chart of the
// current tab, and the one way such a controller gets its record and its tab.
#include "mainwindow/ThemesList.h"

#include <QString>
#include <memory>

class TMyrel_Astro_2;
class TWindowObject;

// Registers `object` as a window of `kindName` in its slot, gives it the chart's
// description and data, shows its page in a new tab and runs
// "createTabs(); setNumWindow(n); " followed by `script` there. Returns the window's
// index, -1 when its tab could not be made.
int ShowTechniqueWindow(TMyrel_Astro_2& window, std::unique_ptr<TWindowObject> object, TWindowObjectSlot slot,
                        const QString& kindName, const QString& title, const QString& pageFile,
                        const QString& description, const QString& chartData, const QString& script = QString());

// "Tableau des déclinaisons": the period asked, then the window of the current chart.
void OpenDeclinationsOfCurrentChart(TMyrel_Astro_2& window);
// "Parts arabes": the parts of the current chart (an open window of the same chart
// comes to the front instead). `caption` is the menu item's caption.
void OpenArabicPartsOfCurrentChart(TMyrel_Astro_2& window, const QString& caption);
// "Heures planétaires": the hours of the current chart's day at its place (an open window
// of the same chart comes to the front instead). `caption` is the menu item's caption.
void OpenPlanetaryHoursOfCurrentChart(TMyrel_Astro_2& window, const QString& caption);
// "Biorythmes": the first month and the number of months asked, then the curves of the
// current chart's person.
void OpenBiorhythmsOfCurrentChart(TMyrel_Astro_2& window);
// "Indice cyclique de Gouchon": the cyclic index of the 21st century, from a natal chart's tab.
void OpenCyclicIndex(TMyrel_Astro_2& window);
// "Techniques comparées": the year asked, then the compared-techniques window of the
// natal chart shown.
void OpenComparedTechniques(TMyrel_Astro_2& window, const QString& caption);
// "Liste des degrés symboliques": the degrees of the current chart (an open window of the
// same chart comes to the front instead). `caption` is the menu item's caption.
void OpenSymbolicDegrees(TMyrel_Astro_2& window, const QString& caption);
// "Options des degrés symboliques": the degree systems; on OK the panel's degree again.
void OpenDegreeOptions(TMyrel_Astro_2& window);
