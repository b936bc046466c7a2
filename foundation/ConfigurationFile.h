#pragma once
// Named configurations (".cfgo2"): key=value text files that fill and save the
// options record. A file is parsed into a separate record and applied whole, or
// not at all; a save replaces the old file atomically.
#include "foundation/Variables.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What reading and writing need from outside this unit.
struct TConfigurationEnvironment {
  // The language folder: "AdjPlanes.txt" and the chart background pictures live
  // there, and a configuration given by bare name is saved there. Empty: the
  // program's language folder.
  QString languageFolder;
  // The resources folder ("optionsdlg.cfg") and the program settings file
  // ("app.ini"). Empty: the program's own.
  QString resourcesFolder;
  QString appIniPath;
  // Finds the stored predefined city in the atlas; the city found replaces the
  // stored one. Without a finder, or when the city is not found, the stored city stays.
  std::function<std::optional<TVillePredefine>(const TVillePredefine&)> locateCity;
  // The current Julian day (UT); the planetary-period window is placed around it.
  std::function<double()> currentJulDay;
};
TConfigurationEnvironment& ConfigurationEnvironment();

struct TConfigReadResult {
  bool ok = false;
  enum class Failure { None, Unreadable, Truncated, NoKey, InvalidValue } failure = Failure::None;
  QString key;     // the key whose value was refused, when there is one
  QString value;   // that value, cut to 40 characters
  QString reason;  // short technical reason (for logs)
};
// Why a configuration was not read, in the edition's language ("" when it was).
QString ConfigReadFailureText(const TConfigReadResult& result);

// Parses a configuration text into `target`: every key of the catalogue first
// takes its built-in starting value, then the file's value. `target` keeps its
// other fields. On failure `target` is left half-filled: callers pass a copy.
TConfigReadResult ParseConfigurationText(const QString& text, TVariables& target, int32_t* chartsLayoutKind);

// The keys every configuration of every version holds: those whose absence the format
// counts as an error (an integer or a single colour with no value of its own when absent),
// in reading order. Keys a later version added have their own value when absent, so that an
// earlier version's file lacks only keys outside this list; the reader takes a file without
// them too (their starting values stand), but a file lacking one was cut or made by hand.
const QStringList& KeysEveryConfigurationHolds();
// The first of those keys that the configuration text lacks; empty when it holds them all.
QString FirstAbsentKeyEveryConfigurationHolds(const QString& text);

// Reads a ".cfgo2" file into the options record, whole or not at all. Shows nothing.
TConfigReadResult ReadConfigurationText(const QString& path);

// Reads a configuration: a file whose name holds "cfgo2" by ReadConfigurationText,
// any other as a configuration of the earlier version, converted and saved as
// text. On failure shows the error box and returns false; the record is unchanged.
bool LoadConfiguration(const QString& path);

// Lines of the configuration file for `v`, in the order of the catalogue. Makes
// the corrections that saving makes, in `v` itself.
QStringList BuildConfigurationLines(TVariables& v, int32_t chartsLayoutKind);

// Writes configuration lines to `path`: CR LF after every line, UTF-8, through a
// temporary file that replaces the old one only once it is complete.
bool WriteConfigurationLines(const QString& path, const QStringList& lines);

// The path of the configuration file for a name or path: extension ".cfgo2",
// bare names in the language folder.
QString ConfigurationPath(const QString& nameOrPath);
// The safety copy of a configuration: same folder and base name, extension ".bak".
QString ConfigurationBackupPath(const QString& path);
// Whether the file name is the built-in default configuration's (it holds the
// edition's default word followed by "."), which saving refuses.
bool IsProtectedDefaultConfiguration(const QString& path);

// Saves the options record under `nameOrPath` (extension made ".cfgo2", a bare
// name in the language folder). The old file is replaced only by a complete new
// one, and its ".bak" copy is kept until then. Reports its own failures in the
// error box; returns true when the file was written.
bool SaveConfiguration(const QString& nameOrPath);

// The path of a file in the language folder as this unit uses it (the
// environment's folder when one is set, else the program's language folder).
QString ConfigResPath(const QString& name);
// Where a file of the language folder is written (the environment's folder when
// one is set, else the program's writable language folder).
QString ConfigWritePath(const QString& name);
// The resources folder and app.ini as this unit uses them.
QString ConfigResourcesPath(const QString& name);
QString ConfigAppIniPath();

// The record every configuration starts from: an empty record given the built-in
// starting value of every key, for the edition's language (0 French, 1 English).
TVariables DefaultVariables(int language);
// The lines of the built-in default configuration of an edition: every key of the
// catalogue with its starting value; the planetary-period window is left empty so
// that it follows the day the configuration is read.
QStringList DefaultConfigurationLines(int language);

// Value forms shared with the other settings files.
QString FormatConfigReal(double value);
// Parses a real written with "."; anything that is not entirely a number gives nullopt.
std::optional<double> ParseConfigReal(const QString& text);

// Decodes the bytes of a settings text file: a byte-order mark (UTF-8, UTF-16)
// chooses the encoding, else UTF-8 when the bytes are valid UTF-8, else
// Windows-1252 (8-bit files of the earlier version).
QString DecodeSettingsText(const QByteArray& bytes);

// Called between writing the temporary file and replacing the configuration;
// returning false abandons the save as a crash would. For tests only.
void SetConfigurationSaveHookForTest(std::function<bool(const QString& path)> hook);
