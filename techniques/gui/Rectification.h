#pragma once
// "Rectifier par les périodes planétaires" (window kind "RectifPP"): the birth time of a
// natal chart tested against dated events of the native's life. The user types the dates
// of six kinds of events; each event matches when the Indian period in force on its day has
// a lord among the significators of its kind (the significator rules of the chart). The
// page shows the event boxes with the significators of each kind, the chart's positions,
// the periods and the analysis; the user tries another birth time and finally applies it
// to the chart window the rectification came from.
//
// The window computes in the sidereal zodiac, but only while it computes: the switch is
// put back after each computation, so the other windows stay in the user's zodiac.
#include "analysis/SignificatorHierarchy.h"
#include "chart/AstroEvent.h"
#include "foundation/WindowObject.h"
#include "platform/MessageQueue.h"
#include "techniques/RectifEvents.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TRectification : public TWindowObject {
 public:
  // A rectification of a copy of `chart` (its natal record), opened from the chart window
  // titled `originTitle`. The page is written; the caller registers the window, shows its
  // tab and then calls Opened.
  TRectification(TAstroEvent& chart, const QString& originTitle);
  ~TRectification() override;
  TRectification(const TRectification&) = delete;
  TRectification& operator=(const TRectification&) = delete;

  // The page is in its tab (window id and index in the list of open windows): the saved
  // lines, the check boxes, the birth time, the positions and the periods are shown.
  void Opened(TWindowId id, int index);

  TAstroEvent* Chart() override { return &Event; }
  QString IdentifyingText() const override { return TabTitle; }
  // The page's commands, as the page sends them (values keep their case).
  bool HandleCommand(const QString& command) override;

  void Compute();
  void MatchEvents();
  void ShowPeriods();
  void ShowPositions();
  void ShowCategoryGlyphs();
  void ShowEventLines();
  void ShowDateBox(double julDay);
  // After the chart's Julian day was set: the chart recomputed for it, the pages again.
  void ApplyNewTime();
  void ParseEvents();
  bool SaveEvents(const QString& file);
  bool LoadEvents(const QString& file);

  // ---- What the main window installs (tests install their own) ----
  // Runs a script in the window's page.
  std::function<void(const QString&)> RunScript;
  // Opens the help page of a topic.
  std::function<void(int)> ShowHelpTopic;
  // Asks for an event-list file in the language folder (`save`: a name to write); empty
  // when the user cancelled.
  std::function<QString(bool save)> AskEventFile;
  // Gives the rectified chart record to the first chart window titled `originTitle`.
  std::function<void(const QString& originTitle, const TEphem& record)> ApplyToOrigin;

  // ---- State ----
  TAstroEvent Event;  // the private copy of the chart
  std::unique_ptr<THierarchieSignificateurs> Hierarchy;
  std::array<QString, RectifCategoryCount> Lines;  // in the order of the six input lines
  std::vector<TRectifEvent> Events;
  std::array<TRectifSet, 8> CategorySets{};
  TRectifMatch LastMatch;
  QString TabTitle, TabName, OriginTitle, ChartDatePlace;
  QString FramePage, PeriodsPage, PositionsPage, AnalysisPage;
  bool Computed = false;
  bool KeepEvents = true;
  bool EventsSpan = true;
  TWindowId WindowId = 0;
  int WindowIndex = 0;
  static constexpr int HelpTopic = 222;

 private:
  void Run(const QString& script);
  void ReadBirthTime(const QStringList& items);
  void TakeLines(const QStringList& values);
  QString NextPageFile();
  // The pages' file name as the page loads it (beside the page).
  static QString PageName(const QString& file);
  // Names the lines whose dates did not read; true when every line read.
  bool ReportBadLines(const std::vector<int>& badLines);
};

// Reads "rectif.ini" of the language folder: the kept lines when "cb1" is on.
void ReadRectifSettings(bool& keepEvents, bool& eventsSpan, std::array<QString, RectifCategoryCount>& lines);
void WriteRectifSettings(bool keepEvents, bool eventsSpan, const std::array<QString, RectifCategoryCount>& lines);
// Removes the periods and positions pages the rectification windows wrote.
void DeleteRectifPages();
