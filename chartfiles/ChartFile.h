#pragma once
// The chart file: a small INI text file with the extension ".astro" holding one chart
// (name, comment, kind, place, true julian day, special zone, sex, creation date and two
// carried flags), the reader of the earlier product's binary ".astrothm" files, the
// one-line summary of a file for lists, and the rules that give chart files their names.
//
// Files are written UTF-8 through a temporary file and a rename; keys already in the file
// keep their place and keys this program does not know stay. Reading accepts UTF-8 and
// Windows-1252, and the three forms of coordinates chart files of the earlier version
// carry. A file that lacks a name, a readable date or readable coordinates is refused
// whole: no half-read chart is ever handed back.
#include "foundation/ChartRecords.h"
#include "foundation/ChartsHistory.h"  // HistoryList, which saving updates

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

inline constexpr const char* kChartFileExtension = ".astro";
// True when the file name (with or without folder) ends with ".astro", in any case: the
// only names read as charts.
bool IsChartFileName(const QString& fileName);
// The value of key "Version" of the files this program writes.
inline constexpr const char* kChartFileVersion = "Myrel-Astro 2.0";

// Writes the chart to the file (its extension made ".astro"). With `addToRecent`, the
// global current chart file (Vars.nomdufichierthemes, which callers set to the file being
// saved) goes to the top of the history of opened charts when it is not there yet; the
// history's changed flag is set in every case. False, with the reason in `error` (a text of
// the interface language, ready for an HTML box: the file name in it is escaped), when the
// file cannot be written; the chart keeps its unsaved flag then. The temporary that an
// earlier save of the same file left when it was cut short is removed first.
bool SaveChartFile(const QString& fileName, TEphem& chart, bool addToRecent, QString* error = nullptr);

// Fills the chart from the file and settles its place in the atlas. False, with the reason
// in `reason` (HTML, as the error of SaveChartFile), when the file does not exist or its name, date or coordinates cannot be
// read; the chart is then left as it was. A file of an older form is rewritten at once in
// the current form, with the values read from it.
bool LoadChartFile(const QString& fileName, TEphem& chart, QString* reason = nullptr);

// Fills the chart from an earlier product's binary chart file (".astrothm"). False when
// the file is missing, its header is not the expected one, the record is cut or damaged,
// or it gives no country; a file without country is added to ChartsNotImported().
bool LoadLegacyChartFile(const QString& fileName, TEphem& chart, QString* reason = nullptr);

// The name and the line "name - date time (city, country)" of a chart file, for lists.
// False, with both outputs untouched, when the file does not exist; a file whose date
// cannot be read gives an empty summary.
bool ChartFileSummary(const QString& fileName, QString& name, QString& summary);

// Reads a chart file into the chart object and computes it (kind, date, place, zone as the
// file gives them; a kind that takes its houses from a second chart as its one-chart kind,
// OneChartKind). False, with the reason, when the file cannot be read or the ephemeris
// could not give the chart its points.
bool LoadAndComputeChart(const QString& fileName, class TAstroEvent& chart, QString* reason = nullptr);
// The kind a chart of `kind` is computed as when read alone: transits over the natal
// houses (106) as transits with their own houses (105), the fifteen-month and fifteen-year
// charts (186, 187) as natal charts; any other kind as itself.
int OneChartKind(int kind);

// The true julian day a chart file gives (CHART/Hloc), 0 when it cannot be read: the sort
// key of chart lists.
double ChartFileJulDay(const QString& fileName);

// The name under which a chart is offered for saving: the folder of `fileName`, its base
// name made safe, and, unless the base name already carries a date, a blank and the chart's
// date and time ("Name 25-12-1990 09h10m00.astro").
QString DefaultChartFileName(const QString& fileName, const TEphem& chart);

// Gives an existing chart file without a date in its name a dated name, renaming it on
// disk, and returns the new path; a file already dated, a missing file, or a rename that
// would replace another file leaves the file alone and returns its own path.
QString MakeChartFileName(const QString& fileName);

// Whether a base name already carries a date: a "-", two digits and another "-".
bool BaseNameCarriesDate(const QString& baseName);

// The start-up conversion: every chart file of the charts folder and of the default
// charts folder gets a dated name.
void RenameChartFilesWithDate();

// The charts folder: the app.ini setting PathDocuments, else the default charts folder.
QString ChartsFolder();
// The user's documents folder and the folder named by text 2561, with a final "/".
QString DefaultChartsFolder();

// Chart files of the earlier product that gave no country, filled by LoadLegacyChartFile
// and shown by the import.
QStringList& ChartsNotImported();

// Settling a place read from a file in the atlas. The place keeps its own name and
// coordinates: an atlas city of its country lends its identity (number, zone, region)
// only when its search form equals the place's and it lies within 10 km; otherwise the
// place takes the zone of the nearest atlas place of its country and no atlas number.
// An elevation below -9000 (unknown) takes the atlas's, else 200 m. True when an atlas
// city was matched. Nothing changes while the atlas is not open.
bool SettlePlaceInAtlas(tcity& place);

// A run over many chart files (the statistics, the comparison with many) reads them with
// the places it has settled in the atlas in memory: each place of the run is looked up
// once. Each chart's clock is fixed at the offset of its moment (its SpecialZone), as a
// computation on a worker needs, the zone of the file given in `fileZone`. The chart is
// otherwise that of LoadChartFile. Window thread, the atlas unchanged during the run.
class TChartRunReader {
public:
  bool Load(const QString& fileName, TEphem& chart, QString* reason = nullptr, double* fileZone = nullptr);
  void Settle(tcity& place);

private:
  QHash<QString, tcity> settled_;
};
bool LoadChartFileFor(const QString& fileName, TEphem& chart, QString* reason, TChartRunReader* run, double* fileZone);

// What a chart whose country is unknown does: asks the user for the city (the graphical
// program installs the city choice). The chooser answers true when the user chose a city,
// which then replaces the place. Without a chooser the place stays as read.
using TChartCityChooser = std::function<bool(tcity& place, const QString& chartName)>;
void InstallChartCityChooser(TChartCityChooser chooser);
