#pragma once
// The per-installation settings of "app.ini" (section "ASTRO"), the derived-chart
// parameters of "transits.ini" (section "VAZ"), the installed database version
// ("VersionDb.txt"), the values the start-up leaves for the whole program, and
// the names of the temporary interpretation page and of a chart's picture.
//
// Section "ASTRO" shares app.ini with section "paths" (the folders) and with a
// few keys the global settings handle; every write keeps the lines it does not set.
#include "foundation/ChartRecords.h"
#include "foundation/Variables.h"

#include <QString>
#include <cstdint>

// Values of section "ASTRO" that live outside the options record.
struct TAppSettings {
  bool ActiveSound = true;  // kept and written back only
  bool SoundCard = true;    // kept and written back only
  QString ConfigFilename;   // configuration (.cfgo2) of the language folder loaded at start
  QString FolderTrans;      // transit configuration (.ptg)
  QString Bkhtml = QStringLiteral("#045167");  // page background colour
  TColor BkForm = 6770948;       // separator lines of the menus, help browser
  TColor FormColor = 6770948;    // "BkFormColor": the forms' colour ...
  TColor DialogFormColor = 6770948;  // ... and the dialogs' (the degree picker's background)
  TColor BackColorMenu = 16777187;
  TColor IcoBkColorMenu = 16573883;  // highlighted item of the menu bar
  TColor SelBkColorMenu = 16573883;  // selected menu and list items
  int32_t Lang = 0;  // not 0: page titles name the subject with text 2517
  bool ModifySizeFonts = false;
  bool IsUsed = true;  // first use: the start-up applies the first-use defaults
  QString Title = QStringLiteral("QVVWebAstro");  // application title
  bool DrawFaster = false;
  QString PathDocuments;  // folder of the user's chart documents
  double WidthLineAspect = 1.0;  // pen width of aspect lines
  int32_t SaveAnneeAnlunar = 0;  // year last used for the yearly event charts
  bool FilesAreConverted = false;
  bool UseHouseShifted = false;
  QString UsedPrinter;  // written only when not empty
  bool SymboleNeptune = false;
  bool SymbolePluton = false;
  bool AstroGeoClassical = true;
  bool DataBaseChartUpdated = false;  // written by the main window itself
  bool InstalledIcon = false;  // the user's menu entry was seen to (written by the main window itself)
  int32_t GenerateEphemKind = 0;      // kind of ephemeris book generated
  // Target date of the event-chart calculations ("Jl", "Ml", "Al").
  int16_t SavedDay = 1;
  int16_t SavedMonth = 1;
  int16_t SavedYear = 2005;
  QString HtmlCells = QStringLiteral("#9999FF");      // cells of the repeated-aspects page
  QString LinkHtmlColor = QStringLiteral("#003388");  // link colour
  int32_t SortType = 0;  // sort order of chart lists
  QString DatabaseVersion;  // text of "VersionDb.txt"; empty without the file
};

// Section "VAZ" of "transits.ini" (the sidereal-clock factors ValueTSV, ValueTSU and
// ValueTSG are the chart records' globals).
struct TVazSettings {
  double ValueTSCVrai = 0.000178876738047;
  int32_t VazStart = 0;
  int32_t VazEnd = 120;
  int32_t DaysByYear = 1;  // 1 tropical year, 2 sidereal year, other values 365.25 days
  double JdStart = 0;
  double JdEnd = 0;
};

// What the start-up initialisation leaves for the whole program.
struct TStartupValues {
  uint8_t ChartTypeInUse = 0;     // the chart design in use at start
  uint8_t MainPageChartType = 0;  // design of the main page (design 4, the 90° dial, gives 0)
  QString ChartFileExtension = QStringLiteral(".astro");
  QString RedrawAspectsCaption;   // text 2149: the link that redraws every aspect
  QString ChangeChartLinkHtml;    // paragraph of the link back to the birth chart (text 2150)
};

TAppSettings& AppSettings();
TVazSettings& VazSettings();
TStartupValues& StartupValues();

// Reads "VersionDb.txt", section "ASTRO" into the options record and the settings
// above, then the saved date, the HTML colours and section "VAZ". A missing file
// gives every default.
void ReadAppSettings();
// Writes section "ASTRO" (the keys in their order, then the saved date). False when
// the file cannot be written.
bool WriteAppSettings();
// "InstalledIcon" alone, set: the user's menu entry is seen to once and for all.
bool WriteInstalledIcon();
void ReadHtmlColors();
void ReadSavedDateAndHtmlColors();
bool WriteSavedDate();
void ReadVazSettings();
// "SortType" alone; the reader leaves the value when app.ini does not exist.
void ReadSortType();
bool WriteSortType();

// The temporary interpretation page "%.5dfiletosend.htm" of the language folder,
// numbered from the time of day (one name per slice of 72 seconds).
void NewFileToSendName();
QString FileToSendName();
// The number behind the page name for a fraction of the day.
int FileToSendNumber(double fractionOfDay);

// The picture of a chart in the language folder:
// "__tempfile__<NAME>_dd-mm-yyyy_hh-mm_<place>_<country>.png".
QString ChartPictureFileName(const TEphem& chart);

// `path` itself when it exists, else the file of the same folder whose name differs
// only in letter case, else `path`: configurations and orb files of the earlier version
// are found whatever the case of their names.
QString ExistingPathAnyCase(const QString& path);
