#pragma once
// The month calendar: for one month chosen by the user, every transit event of a chart
// (aspects of the moving bodies to the natal points and to each other, their ingresses
// into natal houses and signs, stations, eclipses and the four lunar phases) and the slow
// aspects that hold 30 days or more. The calendar computes the month once with the
// transit engine under its own transit configuration, then shows one page in a tab of the
// main window: a month grid whose days are links, the events of the chosen day, and a
// detail panel (the texts of one event or the wheel of the month's paths). Each command
// of the page writes a small part file in the language folder and asks the page to load
// it, so the month is never computed again.
#include "chart/AstroEvent.h"
#include "foundation/HelpTopics.h"
#include "foundation/WindowObject.h"
#include "platform/MessageQueue.h"
#include "transits/Transits.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TWinCalendar;

// The names of Transits.Ini [Files] that the calendar's configuration replaces while a
// month is computed, and the FolderTrans setting of that time.
struct TCalendarFileNames {
  bool inForce = false;
  QString transitantes, viewList, calendar, folderTrans;
};

// What the calendar needs of the main window, installed by it (tests install their own).
class TCalendarHost {
 public:
  virtual ~TCalendarHost() = default;
  // Opens a tab showing a page file of the language folder (the wait page) and lets it show.
  virtual void ShowWaitPage(const QString& pageFile) = 0;
  // The first showing of a calendar: the main window takes it into its list of open
  // windows under `kindName` (and owns it from then on), shows `pageFile` in its tab and
  // makes it current. Returns the window's id (0 when it could not).
  virtual TWindowId AddWindow(TWinCalendar* calendar, const QString& title, const QString& pageFile,
                              const QString& kindName) = 0;
  virtual void SetWindowTitle(TWindowId window, const QString& title) = 0;
  // Runs a script in the window's page.
  virtual void RunScript(TWindowId window, const QString& script) = 0;
  // Makes current the open window of that kind kept for a chart of that description;
  // false when there is none.
  virtual bool ActivateWindow(const QString& kindName, const QString& description) = 0;
  // Opens the help page of a topic.
  virtual void ShowHelp(int topic) = 0;
  // The wait page's tab closed when it is still open (a month that could not be computed
  // leaves none behind).
  virtual void DropWaitPage() {}
};
// Not owned; nullptr removes it.
void InstallCalendarHost(TCalendarHost* host);
TCalendarHost* CalendarHost();

// The transit options dialog as the calendar's "tools" command opens it on the engine's
// options (installed with the dialog); true when the user confirmed.
using TTransitOptionsEditor = std::function<bool(TOptionsTransits&)>;
void InstallTransitOptionsEditor(TTransitOptionsEditor editor);
const TTransitOptionsEditor& TransitOptionsEditor();

// 0, 2, 1, 3 for n = 0..3 and again for 4..7; 0 for any other n.
int LunationCode(int n);
// (a, b) and (c, d) join the same two points, in either order.
bool SamePointPair(int a, int b, int c, int d);
// The solar and lunar eclipses of `year` and the next one, and the lunar phases of the
// eight searches from a day after `start`, that fall in [start, end] (Universal Time),
// added to the engine's list; the chart is given back as it was.
void AddSkyEclipses(TAstroEvent& chart, TTransits& engine, int year, double start, double end);
void AddSkyLunations(TAstroEvent& chart, TTransits& engine, double start, double end);
// The Moon-phase glyph (0 new moon, 2 first quarter, 4 full moon, 6 last quarter) of a
// lunar-phase event by its text; -1 when the text names no phase.
int LunarPhaseGlyphOfText(const QString& text);
// The section-less name of the calendar windows in the list of open windows.
inline const char* const kCalendarKindName = "CalendarMonth";

class TWinCalendar : public TWindowObject {
 public:
  // Computes the month of `monthJd` (0h of its first day, local time) for a copy of
  // `chart` at `city` and shows its page; nullptr when the transit engine cannot start
  // (the error was shown).
  static std::unique_ptr<TWinCalendar> Create(TAstroEvent& chart, const tcity& city, double monthJd);
  ~TWinCalendar() override;
  TWinCalendar(const TWinCalendar&) = delete;
  TWinCalendar& operator=(const TWinCalendar&) = delete;

  // TWindowObject
  TAstroEvent* Chart() override { return &Event; }
  QString IdentifyingText() const override { return Description; }
  // A page command (the address's last part, lower-cased); true when the calendar acted.
  bool HandleCommand(const QString& command) override;

  // The calendar's transit configuration in Transits.Ini, and back.
  static void UseCalendarTransitFiles();
  static void RestoreTransitFiles();
  static bool CalendarFilesInForce();

  // ---- the page (built once), the day list and the commands ----
  void BuildPage(int selectedEvent, double dayJd);
  QStringList ShowDayList(bool save, double dayJd);
  void AddDayRows(QStringList& list, int& index, double dayJd);
  void OpenChartOfEvent(int index);
  QString EventLink(int index, const QString& text) const;

  // ---- the detail panel, the month wheel and the printable list ----
  QString EventDetailHtml(int index);
  void ShowDetailPanel(int index);
  void ShowLongAspectText(int s, int a, int b);
  // The wheel with the month's paths; saved as the screen PNG or the print JPEG.
  QImage DrawMonthWheel(bool print);
  void BuildPrintPage();
  void AddPrintRows(QStringList& list, int& index);

  // The local (clock) time at the natal place of an event's moment.
  double LocalTime(double jd) const;
  const TTransitList& Events() const { return Transits->Transits; }

  TAstroEvent Event;  // the calendar's own copy of the chart
  std::unique_ptr<TTransits> Transits;
  QString Description;  // of the chart, to find the calendar of a chart again
  QStringList LongAspectLines;
  std::vector<TAsp> AspectsAtStart, AspectsAtMid;
  // One row per computed day: the engine's positions after that day (sub-step 0).
  std::vector<std::array<double, PointCount>> DayPositions;
  // Local 0h of the days whose engine step failed (named on the page).
  std::vector<double> FailedDays;
  double MonthJD = 0, CurrentDayJD = 0, StepJD = 0, MonthEndJD = 0, MonthStartUT = 0, MonthEndUT = 0,
         PeriodLength = 0, LastEventDay = 0;
  int Month = 0, Year = 0;
  tcity City;
  TPointSet SavedPointsOnClose = 0, SavedPointsWorking = 0;
  bool SavedStarsSetting = false;
  TPointSet ImportantPoints = 0;
  int ViewMode = 0;  // 0 texts, 1 the month wheel
  int SelectedEvent = 0;
  bool FirstShow = true;
  TWindowId WindowIndex = 0;
  int HelpContext = HelpTopic::MonthCalendar;
  // The day ring's width (world units) and the scale of the last wheel drawn.
  double WheelRingStep = 0;
  float WheelScale = 1;
  QString PageFile, PrintPageFile, DayListFile, DetailFile, ImageFile, PrintImageFile, TitleText;

 private:
  TWinCalendar(TAstroEvent& chart, const tcity& city, double monthJd);
  bool ComputeMonth();
  bool StepDay();
  void AddEclipses(double start, double end);
  void AddLunations(double start, double end);
  void BuildLongAspects();
  void ChooseMovingBodies();
  void CopyNatalStates();
  void RunScript(const QString& script) const;
  // The text of an event's time: its local time with the tool tip of its kind.
  QString TimeSpan(const TTransinfos& e) const;
  // The heading lines of the page and the printable list (name, birth, place, month).
  QStringList InformationLines() const;
  int DayGroupSize(int index, double localDay) const;
  TCalendarFileNames keptFiles_;
};

// The month and year the calendar of a chart opens on: the month-calendar command of the
// main window (an open calendar of the chart comes to the front instead). The month and
// year are asked by `askMonthYear` (false: cancelled).
using TAskMonthYear = bool (*)(int& month, int& year);
void OpenMonthCalendar(TAstroEvent& chart, TAskMonthYear askMonthYear);
