#pragma once
// Ready-made configurations for schools of astrology. Each preset is a list of steps for
// its two answers: "activate" (its configuration becomes the current one) and "restore"
// (its files are first put back from the restore folder over the user's). The same
// catalogue says which files the restore folder holds and what each one sets, so the
// build writes exactly the files the steps copy.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

enum class TPresetStepKind {
  Copy,           // restore-folder file `a` over language-folder file `b` ("global.ini": the global settings)
  Reset,          // orbs reloaded, every chart's aspects recomputed
  Load,           // `a` becomes the current configuration, loaded from the language folder
  ReadApp,        // app.ini read again
  Name,           // `a` named the current configuration
  OrbFallback,    // the orb list kept when it exists, else `a`; then loaded
  Orbs,           // the current orb list and its first set loaded again
  Select,         // the orb set of the current chart's kind made current
  Write,          // app.ini written
  All,            // every open chart computed again
  Ask,            // the restart question
  EnsureParts,    // the Arabic-part files of the current configuration
  HelpOff,        // the permanent help switched off
  Texture,        // the paper texture and background of the humanist charts
  TransitDays,    // the transit step unit set to days
  FreeSprites,    // the renderer's pictures loaded again
  WorkingPlace,   // the working place reset from the settings
  IndianName,     // the current configuration named after the Indian chart style
};

struct TPresetStep {
  TPresetStepKind kind;
  QString a, b;
};

struct TConfigurationPreset {
  const char* item;         // the menu item's name
  const char* questionKey;  // the text the choice dialog shows (Indian: the North one)
  QString caption;          // the text key of the dialog's caption
  bool chartTabOnly;        // guard: any chart tab (true) or a natal chart window (false)
  bool indian;              // the chart-style question comes first
  std::vector<TPresetStep> activate, restore;
};

// The six presets of the edition `language`; `northIndia` chooses the Indian preset's files.
std::vector<TConfigurationPreset> ConfigurationPresets(int language, bool northIndia);

// The restore folder of an edition: "<data folder>/Restore/FR/" or ".../EN/" (both editions
// name some files alike with other contents).
QString PresetRestoreFolder(const QString& dataFolder, int language);

// The files of the restore folder an edition's steps copy (each name once, any case).
QStringList PresetSourceFiles(int language);

// What a configuration file of the restore folder changes from the edition's defaults:
// "key=value" lines of the configuration catalogue.
QStringList PresetConfigurationOverrides(const QString& fileName, int language);
// The degree system named by a symbolic-degree settings file ("IniDeg*.ini").
QString PresetDegreeSystem(const QString& iniName, int language);
// The six lists of a degree system file: Sabian, traditional, Theban, Hindu, general ideas,
// and the degrees carried into the signs a point rules.
std::array<bool, 6> PresetDegreeFlags(const QString& degreeName, int language);

// The names the steps use, by edition.
QString PresetHumanistName(int language);                   // "humaniste" / "humanist"
QString PresetIndianConfiguration(int language, bool north);  // without extension
QString PresetTraditionalConfiguration(int language);       // with ".cfgo2"
QString PresetIndianOrbList(int language);                  // "Indienne.ocnf" / "indian.ocnf"

// The name a configuration file (".cfgo2", ".ocnf") is shown under in the lists: the shipped
// ones by a word of the edition ("Défaut", "Traditional"), whatever the case of the file's
// name; any other by its file name without extension.
QString ConfigurationShownName(const QString& fileName, int language);
