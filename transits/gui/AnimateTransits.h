#pragma once
// The short-term transit timeline ("TransCourtTerme"): a page controller that computes the
// transit events of a chart over a period of at most 92 days, day by day, and shows them as
// a timeline (rulers, one bar per event, tool tips), a list of events and the texts of one
// event. The page asks for a period ("trans_date_send"); the main window then calls
// Recompute. The controller writes the pictures, the layout and the frames as files of the
// language folder and runs the page's scripts in its tab.
#include "chart/AstroEvent.h"
#include "foundation/HelpTopics.h"
#include "foundation/WindowObject.h"
#include "platform/MessageQueue.h"
#include "transits/TimelineLayout.h"
#include "transits/Transits.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TFormAnimateTransits : public TWindowObject {
 public:
  // The timeline of a copy of `chart`, its page written; nullptr when the transit engine
  // cannot start (its error was shown) or the page cannot be written.
  static std::unique_ptr<TFormAnimateTransits> Create(TAstroEvent& chart, const QString& caption);
  ~TFormAnimateTransits() override;
  // What tells the timelines of two charts apart (the chart's name and moment).
  static QString DescriptionOf(const TAstroEvent& chart);

  TAstroEvent* Chart() override { return &Event; }
  QString IdentifyingText() const override { return Description; }
  bool HandleCommand(const QString& command) override;

  // The period chosen, cut to 92 days, computed and shown.
  void Recompute();
  // The options dialog on the engine's options; with `ask`, offers to compute again.
  void EditOptions(bool ask);
  void PreviousEvent();
  void NextEvent();
  void ShowChartProperties();
  void PrintDetail();
  void OpenChartOfEvent();
  void ShowEventDetail(int index);
  void ShowEventList();

  const TTransitList& Events() const { return Transits->Transits; }

  // How scripts reach the page (the main window's current tab unless a test sets another).
  std::function<void(const QString&)> RunScript;
  // The options dialog (replaceable by tests); true when confirmed.
  std::function<bool(TOptionsTransits&)> OptionsEditor;
  // Opens the help page of a topic (the main window's help).
  std::function<void(int)> ShowHelpTopic;

  TAstroEvent Event;
  std::unique_ptr<TTransits> Transits;
  QString Description, Title, PageFile, LayoutFile, RulerTopFile, RulerBottomFile, DetailFile, ListFile;
  double PeriodStartJD = 0, PeriodEndJD = 0, ViewStartJD = 0, ViewEndJD = 0, StepJD = 0, StepEndJD = 0, StartUT = 0,
         EndUT = 0;
  double DayWidthPx = 0;
  std::vector<TTimelineBar> Bars;
  int MaxBottom = 0, SelectedEvent = 0, ChartEvent = -1, HelpContext = HelpTopic::ShortTermTransits, RulerWidth = 0,
      RulerHeight = 0;
  bool LayoutPending = false;
  TPointSet SavedPoints = 0;
  tcity City;
  TWindowId WindowId = 0;

 private:
  TFormAnimateTransits() = default;
  void Compute();
  void FinishComputation();
  void WriteLayout();
  bool ReadPeriod(const QString& command, const QString& keyword);
  QString TimelineFile(const QString& stem, const QString& suffix) const;
};

// The period a page command names ("keyword" + start "@" end, Julian days); false, the
// outputs unchanged, when either does not read as a day of years 1 to 9999.
bool ReadTimelinePeriod(const QString& text, double& start, double& end);
// The longest run of decimal digits that ends `command`; -1 when it ends with none.
int TrailingEventIndex(const QString& command);
