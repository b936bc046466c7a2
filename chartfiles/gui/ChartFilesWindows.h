#pragma once
// The chart files' commands as the main window builds them into its frame: the import
// of other programs' chart files, the chart's HTML document, the export of charts and
// the entry of several charts saved to a folder.
#include <QString>

class TAstroEvent;
class TWindowRegistry;

void RegisterChartFilesWindows(TWindowRegistry& registry);

// "Exporter": the export dialog of chart files.
void ExportChartsClick();
// "Importer des thèmes": the explanatory tip (while it is on), then the import dialog.
void ImportChartsClick();
// "Carte en html": the options asked, then the target (a zip file, a folder and a page
// name, or nothing for the mail); the chart document of the current chart window built
// and delivered there. Nothing happens without a chart window.
void ChartHtmlExportClick();
// The document's base name: the chart's name made safe for a file, a blank, its date.
QString ChartHtmlBaseName(const TAstroEvent& chart);
