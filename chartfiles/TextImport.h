#pragma once
// Importing charts from other programs: text lists of birth data (one chart per line,
// columns paired with field kinds), Solar Fire, Astrolog and Win*Star files and the chart
// files of the earlier versions of this program. Every chart becomes an ".astro" file of a
// folder the user chooses, its place settled in the atlas as chart files settle theirs: an
// atlas city lends its identity only when its name matches and it lies within 10 km,
// otherwise the chart keeps the file's place and takes the zone of the nearest atlas place.
//
// TChartImport holds the state of one import dialog (the field lists, the chart being
// built); what it asks of the user goes through TImportHost, which the dialog implements.
#include "foundation/ChartRecords.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class QProgressBar;

// What an import asks of the window that runs it.
class TImportHost {
public:
  virtual ~TImportHost() = default;
  // A yes/no question; true for yes.
  virtual bool AskYes(const QString& text) = 0;
  // The folder the charts go to, starting at `start`; empty when the user cancelled.
  virtual QString ChooseFolder(const QString& start) = 0;
  virtual void ShowError(const QString& text) = 0;
  virtual void ShowInfo(const QString& text) = 0;
  virtual void SetProgress(int position, int maximum) = 0;
  virtual void SetProgressText(const QString& text) = 0;
};

// The field kinds of a text list, by the number of their text key ("it5" … "it69").
// A kind is recognised by its label, the text of its key in the edition's language.
const std::vector<int>& FieldKindKeys();
// The key number of a label, 0 for "-" or a label of no kind.
int FieldKindOfLabel(const QString& label);

// The atlas country number of an English country name or a US state code (ID_LandsUS of
// the data folder); -1 when it is not there.
int LandCodeOfName(const QString& text);
// Hours west of Greenwich of a zone abbreviation; the readers of Solar Fire files search the
// first 66 rows (`solarFireRows`), text lists all 69 (LMT, LT and L give 24: no zone).
std::optional<double> ZoneHoursOfAbbreviation(const QString& abbreviation, bool solarFireRows);
// The same for the Solar Fire readers: 0 when the abbreviation is not among the 66 rows.
double ZoneHoursOfAbbrev(const QString& abbreviation);

// Angle texts: "48N52" (degrees, letter, minutes) and "48:52:30", "48N52'30", "2h20" (hours).
// The letters: letter1 makes the value negative. False, with `error` set, when the text has
// no separator where one is needed.
bool ParseDegMinSec(const QString& text, QChar separator, QChar letter1, QChar letter2, QChar letter3,
                    double& value, bool negate);
bool ParseDegLetterMin(const QString& text, QChar separator, QChar letter1, QChar letter2, QChar letter3,
                       double& value, bool negate);

// Settles an imported place: see the head of this file. True when an atlas city matched.
bool SettleImportedPlace(tcity& place);

// The path of an imported chart: the folder, the name made a file name, a blank, the date
// and ".astro"; a number after the name while that file exists ("Name0 25-12-1990 …").
QString ImportedChartFileName(const QString& folder, const TEphem& chart);

class TChartImport {
public:
  explicit TChartImport(TImportHost& host);

  // --- the text list ---
  QString SourceFile;
  bool HeadingLine = true;  // the file's first line names the columns
  bool GamFlag = false;     // a ".gam" list is being imported
  // Used-field list ("column name (index)", sorted by index) and the kind list (labels).
  QStringList UsedFields;
  QStringList Kinds;
  std::array<bool, 101> Used{};
  bool ConfigurationModified = false;

  // The kinds offered, from defaut.filter / default.filter of the language folder.
  static QStringList KindListOfEdition();
  // The fields of the file, every line giving the same number of entries; `stride` the
  // number of fields of the longest line. Blank lines are skipped; `lines`, when given,
  // receives the file's line number (from 1) of each row of the grid.
  QStringList ReadFieldGrid(int& stride, QList<int>* lines = nullptr) const;
  // Puts a column into the used-field list (kept sorted by index).
  void IncludeField(const QString& columnName, int index);
  void ExcludeField(int usedEntry);
  void ExcludeAll();
  static int ColumnIndexOf(const QString& usedEntry);
  void SortUsedFields();

  bool LoadConfiguration(const QString& fileName);
  // Writes the configuration "<base name>.filter" into `folder` (the language folder when
  // empty); false when it cannot be written.
  bool SaveConfiguration(const QString& baseName, const QString& folder = QString());

  // Imports every record into `folder`; the number of charts written. Errors are shown
  // through the host and end the import; charts already written stay.
  int ImportRecords(const QString& folder);
  // The check of the first record; empty when it could not be read (the error was shown).
  QString Check();

  // --- per record ---
  void ResetRecord();
  // Applies one value; false when the record cannot go on (the error was shown).
  bool ApplyField(const QString& kindLabel, const QString& value);
  // Settles date, place and zone; false when a value is out of range (the error was shown).
  bool FinishRecord(bool forCheck);
  QString CheckReport();

  // --- other programs' files ---
  // Dispatches a chosen file by its name (`filterIndex` the file dialog's filter, from 1);
  // the first and last file of a selection are said. False when a reader failed (the error
  // was shown). `textListReady`: a configuration was loaded and "Importer" may run.
  bool ImportFile(const QString& fileName, int filterIndex, bool firstOfSelection, bool lastOfSelection,
                  bool* textListReady = nullptr);
  bool ImportSfchtFile(const QString& fileName);
  bool ImportChtFile(const QString& fileName);
  bool ImportCht292(const QString& fileName);
  bool ImportAstrologFolder(const QString& fileName);
  bool ImportThsFiles(const QString& fileName, QString& destination);
  bool ImportAstrothmFolder(const QString& fileName);
  bool ImportQuickChartFile(const QString& fileName);
  // Files of the earlier product that gave no country (after ImportAstrothmFolder).
  QStringList NotImported;
  // The destination of the charts of the last import (for the tests and the report).
  QString LastFolder;
  // Files written by the last import.
  QStringList Written;

  // The chart being built and the parts of its date.
  TEphem Chart;
  int Day = 1, Month = 1, Year = 2000, Hour = 0, Minutes = 0, Seconds = 0;

private:
  friend struct TImportAccess;
  bool WriteChart(const QString& path);
  void ResolveCountryFromCityName(int number, QString& countryText);
  bool ApplyCity(const QString& value);
  void ApplyCountry(QString value);
  void ApplyUsState(const QString& value);
  QString AskFolder();
  bool SettleRecordPlace(double latitude, double longitude, QString& country);
  bool ReadRecordFile(const QByteArray& all, int headerSize, int recordSize, bool sfcht);
  void ShowNoRecord();

  TImportHost& host_;
  QString thsDestination_;
  int latSign_ = -10000, lonSign_ = -10000, zoneSign_ = -10000;
  QString countryText_;
  std::optional<double> pendingZone_;  // kind it61, hours west
  std::optional<double> recordZone_;   // kinds it50 … it60, hours west
  bool placeFound_ = false;
  int line_ = 0;  // the line of the record being read, from 1
  QString label_;  // the kind being applied
  QString fieldsSet_[6];  // the label that set day, month, year, hour, minutes, seconds
  QString latLabel_, lonLabel_;
};
