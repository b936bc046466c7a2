#pragma once
// The main window's answers to a second start of the program and to the messages that open
// a chart by name, run page scripts, change the division of the current chart, redraw after
// a chart-design change, or forward to menu commands. The main window hands every message
// it receives to HandleMainWindowMessage first; what that does to the window goes through
// TMainWindowHost, which the main window implements.
#include "foundation/ChartRecords.h"
#include "platform/MessageQueue.h"

#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;
class TSingleInstance;

class TMainWindowHost {
public:
  virtual ~TMainWindowHost() = default;
  // The main window itself (brought to the front).
  virtual QWidget* MainWidget() = 0;
  // Reads a chart file and opens it in a new chart tab; false (said) when it cannot be read.
  virtual bool OpenChartFile(const QString& path) = 0;
  // The files of the open chart windows, from the first window to the last.
  virtual QStringList OpenChartFileNames() = 0;
  // Makes the first chart window showing that file current.
  virtual void ActivateChartFile(const QString& path) = 0;
  // Clears the flag the open-chart command sets.
  virtual void ClearOpenChartFlag() = 0;
  // Runs a script in the active tab's browser.
  virtual void RunPageScript(const QString& script) = 0;
  // Adds a tab with its own browser for the current window and shows the page there.
  virtual void ShowPageInNewTab(const QString& url) = 0;
  virtual void SyncTabButtons() = 0;
  // The current window is a chart tab.
  virtual bool CurrentIsChartTab() = 0;
  // The record of the current chart's active wheel, nullptr without a chart tab.
  virtual TEphem* CurrentChartEphem() = 0;
  virtual int ActiveWheel() = 0;
  // Stores a wheel's division (0 = D1) in the current chart tab.
  virtual void SetTabWheelDivision(int wheel, int division) = 0;
  // Refreshes the current chart page through its script functions.
  virtual void UpdateChartPageScript(int pageArgument, int flag, bool transits, int panel) = 0;
  // Enables "Thème de base (D1)" and "Annuler les divisions ou projections".
  virtual void EnableBaseChartItems(bool enabled) = 0;
  // Stores the chart-design rectangle read by the wheel renderer and counts one redraw.
  virtual void SetChartDesignRect(const QRect& rect) = 0;
  // The menu command "Ouvrir une configuration".
  virtual void OpenConfiguration() = 0;
  virtual void OpenOptionsPage(int page) = 0;
  // Prints a blank chart form in landscape ("Carte vierge").
  virtual void PrintBlankChart(const QString& fileName) = 0;
};

// Answers the messages of the second start and of the page scripts: WM_OPENFILEATOM,
// WM_BRINGTOFRONT, WM_OPENCHARTBYNAME, WM_CHANGEIFRAME, WM_RUNSCRIPT, WM_SHOWHTMLFILE,
// WM_CHANGEDIVISION, WM_SETWHEELDIVISION, WM_CHARTMODELSCHANGED, WM_OPENCONFIGURATION,
// WM_OPENOPTIONSPAGE12, WM_PRINTCALENDARCHART and WM_IGNORED_5E41. True when the message
// was one of them.
bool HandleMainWindowMessage(TMainWindowHost& host, const TMessage& message);

// The chart name a WM_OPENCHARTBYNAME text names: between the first "@" and the first text
// numbered 2067 (from the start when the text has no "@").
QString ChartNameOfOpenText(const QString& text);
// The page address WM_CHANGEIFRAME hands to changeIFrame: relative to the language folder.
QString RelativeFrameUrl(const QString& text);

// Hands every request of a later start to the main window as its numbered message
// (WM_OPENFILEATOM with the file, WM_BRINGTOFRONT), queued for the main window's turn.
void ForwardLaterStarts(TSingleInstance& instance);
