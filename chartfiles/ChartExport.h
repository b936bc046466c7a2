#pragma once
// The export of chart files to a tab-separated text table: a heading line, then one line
// per chart with the columns ticked (name, date and time, place, zone offset, sex,
// comment, julian day, sidereal offset, sidereal time, points and house cusps). Each chart
// is read and computed before its line is written.
#include "foundation/Variables.h"

#include <QString>
#include <QStringList>
#include <functional>

class TAstroEvent;

// The nine data columns of the export, in the order of the dialog's list.
enum TExportColumn { ecName, ecDate, ecPlace, ecZone, ecSex, ecComment, ecJulDay, ecSidereal, ecSiderealTime };
// Whether a column is ticked, and ticking it.
bool ExportColumnTicked(const TOptionsExport& o, int column);
void SetExportColumnTicked(TOptionsExport& o, int column, bool ticked);
// Whether anything at all is ticked.
bool AnyExportColumn(const TOptionsExport& o);

QString ExportHeaderLine(const TOptionsExport& o);
// The line of a computed chart.
QString ExportRowLine(TAstroEvent& chart, const TOptionsExport& o);

// Reads, computes and writes every chart of `files` into `output` (UTF-8, CR LF), skipping
// the files that cannot be read; `progress` is told the number of charts done. False when
// the output cannot be written. `exported` receives the number of chart lines.
bool ExportCharts(const QStringList& files, const QString& output, const TOptionsExport& o,
                  const std::function<void(int)>& progress = {}, int* exported = nullptr);
