#pragma once
// The history of the chart files the user opened, most recent first, kept by the settings
// unit so that every layer that opens or saves a chart (chart files, the main window) works
// on the one list; and the flag telling the main window to rebuild its menu of recent charts.
#include <QString>
#include <QStringList>

// The recently opened chart files, most recent first; an entry equal to the text of number
// 2004 stands for the chart of the moment.
QStringList& HistoryList();
QString ChartOfTheMomentEntry();
// Set when HistoryList changed since the menu of recent charts was last built.
bool& HistoryChanged();

// Whether two history entries name the same file: compared as canonical paths when both
// exist, else without regard to case.
bool SameHistoryEntry(const QString& a, const QString& b);
// Puts `path` first: moves an entry naming the same file to the front (swapping it with the
// first), or inserts it; sets the changed flag.
void PutFirstInHistory(const QString& path);
