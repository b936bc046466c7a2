#pragma once
// The transit list window ("Aspectarian"): a page controller with no form of its own. It
// owns a search engine on its own copy of the chart, runs the search from a 100 ms timer
// while the page shows the date reached, turns the events into an HTML table whose
// columns the options choose, and answers the page's commands: period and technique,
// start and stop, column sorts, the chart or the reading of an event, the list saved to
// and read from an ".aspt" file, printing and the options.
//
// The page lives in a tab of the main window: the controller asks the main window to
// show a list page in the tab's frame (WM_CHANGEIFRAME) and to run scripts in the tab
// (WM_RUNSCRIPT); the main window hands it the navigations of the tab (HandleCommand).
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "chart/AstroEvent.h"
#include "foundation/WindowObject.h"
#include "platform/MessageQueue.h"
#include "transits/Transits.h"

class TTransitsWindows : public TWindowObject {
 public:
  // The window on a copy of `chart`; nullptr when the engine cannot start (its error box
  // was shown). `windowId` is the window's stable id in the main window's list.
  static std::unique_ptr<TTransitsWindows> Create(TAstroEvent& chart, TWindowId windowId);
  // The window takes the id its record received once registered: its page is written
  // again under that id (the close command of the page names it). False when the page
  // cannot be written.
  bool AttachToWindow(TWindowId windowId);
  ~TTransitsWindows() override;
  TTransitsWindows(const TTransitsWindows&) = delete;
  TTransitsWindows& operator=(const TTransitsWindows&) = delete;

  TAstroEvent* Chart() override { return Event.get(); }
  QString IdentifyingText() const override { return Title; }
  // A navigation of the page (its address or its last component): true when it was a
  // command, which the caller cancels.
  bool HandleCommand(const QString& url) override;

  virtual void BuildListPage();
  virtual void StartSearch();
  virtual void FinishSearch();
  virtual void TimerStep();

  // The technique 0..5 of the options; other values are ignored.
  void SetTechnique(int n);
  // The date of life of a progressed date (one day of ephemeris a year of life); 0 stays 0.
  double ProgressedToLifeDate(double jd) const;
  // The aspect of the natal chart between two points (51: none).
  int NatalAspectBetween(int a, int b) const;
  void Resort();
  void OpenTransitChart();
  void OpenInterpretation();
  // The list as an .aspt file through the save and open dialogs.
  void SaveList();
  void LoadList();
  bool SaveListTo(const QString& path);
  bool LoadListFrom(const QString& path);

  // The dialogs, replaceable by tests: the chosen path, empty when cancelled.
  std::function<QString()> ChooseSaveFile, ChooseOpenFile;
  // Builds the reading of one aspect (chart, Body1, Body2, aspect type) as a page and
  // returns its path (empty when there is none); installed by the interpretation writers.
  using TAspectReader = std::function<QString(TAstroEvent&, int, int, int)>;
  static void InstallAspectReader(TAspectReader reader);

  TOptionsTransits& Options() { return *Engine->Options; }
  TTransitList& List() { return Engine->Transits; }

  uint8_t Stopped = 0;
  uint8_t ListReady = 0;
  int SelectedIndex = -1;
  TTransinfos CurrentRecord;
  double CurrentJD = 0, SearchEndJD = 0, SearchStartJD = 0;
  tcity NatalPlace;
  std::vector<TAsp> AspectBlock;
  int AspectCount = 0;
  QTimer Timer;
  std::unique_ptr<TAstroEvent> Event;
  std::unique_ptr<TTransits> Engine;
  QString TechniqueText, EndText, StartText, Title;
  QString DocumentFile, ListFile, InterpFile;
  // The list pages this window wrote and has not deleted yet (ListFile the last).
  QStringList ListPages;
  QString KindName = QStringLiteral("Aspectarian");
  QStringList PendingImports;
  TWindowId WindowId = 0;
  // Where the reader last scrolled the list page (CSS pixels from its top); a new list
  // starts at its top.
  int ListScroll = 0;

 protected:
  TTransitsWindows() = default;
  // The window's own copy of the chart, its natal aspects and its engine; false when the
  // engine cannot start (its error box was shown).
  bool InitOnChart(TAstroEvent& chart);
  // Reads the options a search runs with (the files Transits.Ini names).
  virtual void LoadSearchOptions();
  // The options are read and set for the period lords: a window may narrow them.
  virtual void SearchOptionsLoaded() {}
  // One step of the engine; a date the ephemeris refuses is passed over.
  void AdvanceOneStep();
  // The place the options predefine replaces the natal one for transits.
  bool UsePredefinedPlace = true;
  // The page of the template with its placeholders filled.
  QString DocumentPage(const QString& templateText) const;
  QString PositionSpan(double lon) const;
  QString HeadingRows() const;
  QString ListTableOpening() const;
  QString EventRow(int n, const TTransinfos& t) const;
  void RunScript(const QString& script);
  // Deletes the list pages this window wrote, and no other window's.
  void DeleteOwnListPages();
  void ShowListPage(const QString& file);
  // A period value of the page into the options' period (false when it reads as no date).
  bool SetPeriodText(bool start, const QString& value);
  void EclipsesInPeriod(double s, double e);
  void Print();
  // Writes the window's page from the edition's template to DocumentFile.
  bool WriteDocumentPage();

 public:
  // The transit options of the window; `ask`: offer to run the search again after them.
  void OpenOptionsDialog(bool ask);
};
