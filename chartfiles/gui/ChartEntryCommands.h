#pragma once
// Chart files written from the chart entry: the dialog that names the file a chart is saved
// to, and "Saisie de plusieurs thèmes", the entry of several charts in a row, each saved in
// a folder chosen first and none opened.
#include <QString>

class QWidget;

// The chart file to save to, asked in the program's save dialog over `owner`, opened on
// the folder and name of `proposed` (the charts folder, made when missing, in place of a
// folder that is gone); with the chart files' extension; empty when cancelled.
QString AskChartFileToSave(QWidget* owner, const QString& proposed, const QString& caption);

// "Saisie de plusieurs thèmes": the tip first (while it is shown), the folder, then one
// new chart after the other, each saved there under the name the user gives, until Cancel.
void EnterSeveralCharts();
