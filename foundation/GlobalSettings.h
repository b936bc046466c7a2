#pragma once
// The settings that do not belong to one configuration: the global settings
// file ("global.GConf" in the language folder), the dialog-flags file
// "optionsdlg.cfg", a few values of "app.ini", the read-only window-layout files
// "PositionsCode.ini" and "PositionsCodeBySide.ini", and the small helpers that
// serve these settings.
#include "foundation/ConfigurationKeys.h"
#include "foundation/Variables.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// ---- Global settings file ----

// The global settings file of the language folder: "global.ini" with its
// extension made ".GConf".
QString GlobalSettingsPath();
// WriteGlobalIni of the language folder's file.
bool SaveGlobalIni();
// Writes HistoryListCount to app.ini, then every key of the global settings to the
// ".GConf" form of `path` (other lines of an existing file stay). False when a file
// cannot be written.
bool WriteGlobalIni(const QString& path);
// Reads the global settings of `path` (its ".GConf" form) into the options record.
// A missing file reads as if every key were missing; a malformed integer or flag
// keeps the setting, a malformed real reads 0, a bad character of a list is skipped.
void ReadGlobalIni(const QString& path);
// ReadGlobalIni of the language folder's file; with `resetTips` every tip flag is
// set again; an EventsYear below 100 becomes the current year.
void LoadGlobalSettings(bool resetTips);

// The keys of the global settings file in the order of the file, and the fields
// of `v` that the keys read back (each field once).
QStringList GlobalSettingsKeyNames();
std::vector<TConfigFieldRef> GlobalSettingsFields(TVariables& v);

// ---- Dialog flags ("optionsdlg.cfg": 20 bytes, one per flag) ----

using TDialogFlagsBlock = std::array<uint8_t, 20>;
// The block the options dialog works on.
TDialogFlagsBlock& DialogFlagsBlock();
// Settings -> block.
void SaveDialogTipFlags();
// Block -> settings; also reads OName_Int of app.ini.
void RestoreDialogTipFlags();
// SaveDialogTipFlags, writes the 20 bytes, writes byte 12 as InitIntro to app.ini.
bool WriteOptionsDlgCfg();
// SaveDialogTipFlags; a complete "optionsdlg.cfg" then replaces the block; byte 12
// comes from InitIntro of app.ini.
void LoadDialogFlags();

// ---- Values of app.ini ----
void LoadSolarHoursChinaOption();
bool SaveSolarHoursChinaOption();
void LoadInterpNameOption();
bool SaveInterpNameOption();

// ---- Window layout of the chart tab ----

struct TLayoutRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const TLayoutRect&) const = default;
};
struct TChartWindowLayout {
  TLayoutRect Crt, Dec, Inf, Infthm, Tona, dom, GCrt, BtnRet, Chart2;
  bool operator==(const TChartWindowLayout&) const = default;
};
// The layout the main window places the chart tab's parts by.
extern TChartWindowLayout ChartWindowLayout;
// Reads "PositionsCode.ini" (ChartsLayoutKind not 0) or "PositionsCodeBySide.ini"
// (0) of the language folder into `layout`, unless the file matches it already
// (second chart height, chart width and "Dec" width); then moves the "Inf" part
// down by ScaleLayoutToMonitor(83). `monitorWidth` is the width of the program's monitor.
void LoadChartWindowLayout(TChartWindowLayout& layout, int monitorWidth);
// `a` on a monitor of 900 pixels or less, else round(a / width * 800).
int ScaleLayoutToMonitor(int a, int monitorWidth);

// The monitors the main window may span, set by DetectMultiMonitorSpan: the
// widths of all monitors added up, and whether the main window's client area is
// wider than the first monitor (by more than 30 pixels of frame), so the chart
// pages lay themselves out over two monitors.
extern int MonitorsTotalWidth;
extern bool DualMonitor;
// Sets MonitorsTotalWidth and DualMonitor from the monitor widths (the first
// one first) and the main window's client width; no monitor clears the flag.
void DetectMultiMonitorSpan(const std::vector<int>& monitorWidths, int clientWidth);

// ---- Helpers of the settings ----

int GetChartSplitterPos();
void SetChartSplitterPos(int v);
// The option part of the ephemeris flags: 16 true positions, 64 without
// nutation, 32768 topocentric.
int32_t SweOptionFlags();
// Copies "partsN.cnf" and "partsD.cnf" of the language folder to the Arabic-part
// files of the configuration `configurationFile` when it has none yet.
void EnsurePartsConfigFiles(const QString& configurationFile);
// The user's documents folder; empty when the desktop gives none.
QString GetMyDocumentsFolder();
// Where a dialog that saves or opens a user's file starts: the documents folder, or the home
// folder where that does not exist (a dialog on a missing folder, or on none, opens in the
// program's working folder, "/" when started from a desktop menu). A relative name is put in
// it; an absolute path stays as it is.
QString InDocumentsFolder(const QString& name = QString());
// Today's date with the practice line or the program's line, for document headers.
QString DocumentInfoLine();
QString DocumentInfoLinePlain();
QString FooterText();
QString PrintFooterLine();
QString BoolChar(bool b);
bool IsOneChar(QChar c);
