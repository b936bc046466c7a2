#pragma once
// The readers of other programs' chart files that stand outside the import dialog's state:
// the 80-bit reals of the earlier versions' chart lists, their chart names, one such list,
// and the chart lines of an Astrolog32 file. The dialog's readers (TChartImport) use them.
#include "foundation/ChartRecords.h"

#include <QString>
#include <QStringList>

class TImportHost;

// A file that cannot be read to its end, or that holds no chart (empty, cut inside its
// header, no record with a chart): the reason, HTML ready for the error box, shown after
// the format's message.
struct TImportError {
  QString text;
};

// The texts of an imported chart made fit for a chart file and its name: control characters
// (a NUL of a damaged file) removed from the name, the place and the comment (line breaks
// of the comment kept); a name left empty becomes "Pas de nom - No name".
void CleanImportedChart(TEphem& chart);

// An 80-bit extended real (little-endian, explicit integer bit) as a double.
double ExtendedToDouble(const unsigned char* bytes);

// The atlas country of an English country name (the names of other programs' files), else
// of the ID_LandsUS table; 0 when none.
int CountryNumberOfEnglishName(const QString& name);

// The path of a chart of a chart list: the folder, the name made a file name, a blank, the
// date, ".astro"; "(2)", "(3)" … before the extension while that file exists.
QString ThsChartFileName(const QString& folder, const TEphem& chart);

// Imports one chart list of the earlier versions (".ths") into a sub-folder of
// `destination` named after the file (made with its first chart); the paths written are
// appended to `written`. Throws TImportError on a damaged record (charts already written
// stay) and on a file that gives no chart.
bool ImportThsFile(TImportHost& host, const QString& destination, const QString& fileName, TEphem& chart,
                   QStringList& written);

// Fills a chart from the "/qb" and "/zi" lines of an Astrolog32 chart file and settles its
// place; false when the file gives no readable date and place.
bool ReadAstrologChart(const QString& text, TEphem& chart);
