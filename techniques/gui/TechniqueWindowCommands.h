#pragma once
// The menu commands that open the technique windows for the chart of the current tab
// (declinations, Arabic parts, planetary hours, biorhythms, the cyclic index, the compared
// techniques, the symbolic degrees); each window reaches the main window through the
// window service.
#include <QString>

// "Tableau des déclinaisons": the period asked, then the window of the current chart.
void OpenDeclinationsOfCurrentChart();
// "Parts arabes": the parts of the current chart (an open window of the same chart
// comes to the front instead). `caption` is the menu item's caption.
void OpenArabicPartsOfCurrentChart(const QString& caption);
// "Heures planétaires": the hours of the current chart's day at its place (an open window
// of the same chart comes to the front instead). `caption` is the menu item's caption.
void OpenPlanetaryHoursOfCurrentChart(const QString& caption);
// "Biorythmes": the first month and the number of months asked, then the curves of the
// current chart's person.
void OpenBiorhythmsOfCurrentChart();
// "Indice cyclique de Gouchon": the cyclic index of the 21st century, from a natal chart's tab.
void OpenCyclicIndex();
// "Techniques comparées": the year asked, then the compared-techniques window of the
// natal chart shown.
void OpenComparedTechniques(const QString& caption);
// "Liste des degrés symboliques": the degrees of the current chart (an open window of the
// same chart comes to the front instead). `caption` is the menu item's caption.
void OpenSymbolicDegrees(const QString& caption);
// "Options des degrés symboliques": the degree systems; on OK the panel's degree again.
void OpenDegreeOptions();
