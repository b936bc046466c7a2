#pragma once
// The history of the charts the user opened ("opencharts.cfg" of the language
// folder, most recent first), and the chart files named on the command line.
#include <QString>
#include <QStringList>

// The recently opened chart files, most recent first; an entry equal to the text
// of number 2004 stands for the chart of the moment.
QStringList& HistoryList();
QString ChartOfTheMomentEntry();

// The entries of a history file: trimmed, empty lines and a line equal to the one
// before it (any case) dropped, "%exemples%" made the examples folder. Paths keep
// their case. The file is read as UTF-8, UTF-16 with a byte-order mark, or
// Windows-1252.
QStringList ReadOpenChartsFile(const QString& path);
// Writes the entries as UTF-8, replacing the file atomically; false when it cannot.
bool WriteOpenChartsFile(const QString& path, const QStringList& entries);
QString OpenChartsPath();

// Whether two history entries name the same file: compared as canonical paths
// when both exist, else without regard to case.
bool SameHistoryEntry(const QString& a, const QString& b);
// Puts `path` first: moves an entry naming the same file to the front (swapping it
// with the first), or inserts it.
void PutFirstInHistory(const QString& path);
// At exit: entries whose file is gone are dropped (the chart of the moment too),
// then the list is cut to `maxCount`.
void PruneHistory(int maxCount);

// The chart files named on the command line (the arguments after the program):
// joined by blanks; with ";" each piece before a ";" is one file (the text after
// the last ";" is dropped); without, the whole text is one file.
QStringList ParseCommandLineCharts(const QStringList& arguments);
