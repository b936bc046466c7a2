#pragma once
// The derived-chart calculators: a calculator computes a chart of its kind (a
// return, a progression, a direction...) into a chart object from the chart's
// natal (second) record. The factory maps a chart kind to its calculator; the two
// drivers build a derived chart (asking the date) and step it one period.
//
// A calculator runs a fixed template: Prepare (which asks the date through AskDate),
// FinishChart, Calculate and Commit when a chart is built; StepPeriod and Calculate
// when one is stepped. Subclasses override the virtual steps.
//
// The fields of a chart record that the derived computations read and write, by role:
//   target year                  EventsYear
//   derived flag                 IsDerived
//   divisional selector          VariantType (0 the plain chart)
//   derived true Julian day      DerivedJulDay (0 none)
//   progressed Julian day        ProgressedJulDay, its true Julian day ReferenceTrueJulDay
//   reference Sun / Moon         RefSunLongitude / RefMoonLongitude (degrees)
//   sign-shifted reference       RefTargetLongitude (kind 206; a backup elsewhere)
//   return base year             ReturnKind; its anniversary Julian day ReturnJulDay
//   lunar-phase choice           LunarPhaseKind
//   kept natal cusps, boundaries CuspTables[0], CuspTables[1]
//   search Sun / Moon longitude  DerivedSunLongitude / DerivedMoonLongitude, written by
//                                the Sun and Moon steps while the return search is on
// and of the chart object's work record: Rate, SubOption, MoveCusps, StepPoint,
// ReturnFlag, MoonIngressSign, SunIngressSign, ReferenceJulDay (the base Julian day that
// directed charts are measured from), WheelMarks, with the chosen
// point in TAstroEvent::ChosenPoint.

#include "chart/AstroEvent.h"
#include "chart/DerivedChartService.h"
#include "chart/DivisionalSwitch.h"

#include <QString>

#include <memory>

class TAstroCalculs : public TDerivedChartCalculator {
public:
  // The option argument is accepted and not used. Makes the chart date's place the
  // atlas's current city and keeps a copy of the chart for Cancel.
  TAstroCalculs(TAstroEvent& event, int option, int kind);
  ~TAstroCalculs() override;
  TAstroCalculs(const TAstroCalculs&) = delete;
  TAstroCalculs& operator=(const TAstroCalculs&) = delete;

  // The first step of a derived chart: the chart becomes the natal chart, the work
  // charts are filled and the date is asked. False when no chart is to be built.
  virtual bool Prepare();
  // Puts the prepared chart in place with its references and orb set.
  virtual void FinishChart();
  // Moves the target one period: negative back, positive forward, 0 no move.
  void StepPeriod(int direction) override;
  // Computes the derived chart; the base calculator changes nothing.
  void Calculate() override {}
  // The event-chart date dialog; true when the user confirmed a date.
  virtual bool AskDate();

  // The chart as it was when the calculator was made, with its target year.
  void Cancel();
  // The reference Moon longitude, the dominant element and the natal chart after a
  // computation.
  void Commit();
  void SavePlace() override;
  void RestorePlace() override;
  // With the setting NatalDomif: the natal cusps kept in the chart and the target chart.
  void KeepNatalHouses();

  // Whether the last Calculate computed nothing because the date lies outside the
  // window of its kind (kind 178, the anlunar); the chart is then not to be shown.
  bool Refused() const { return refused; }
  int Kind() const { return kind; }
  void SetKind(int k) { kind = k; }
  // The command the chart is made for, named by its menu item's text ("&" and a closing
  // "…" dropped): the caption of the dialogs the calculator opens; empty, their own.
  void SetDialogCaption(const QString& menuText);
  const QString& DialogCaption() const { return dialogCaption; }
  TAstroEvent& Event() { return event; }
  bool Quiet() const { return quiet != 0; }
  void SetQuiet(bool on) { quiet = on ? 1 : 0; }
  // The work chart being prepared (the date, place and kind chosen by AskDate).
  TEphem& TargetWork() { return *targetWork; }

protected:
  TAstroEvent& event;
  int16_t savedTargetYear = 0;
  double savedMoonLongitude = 0;
  int32_t sourceKind = 0;  // kinds 205..207: the kind shown before Prepare
  tcity savedPlace;
  int savedPlaceIndex = -1;  // negative: no place kept
  int32_t savedPlaceExtra = 0;
  // Work charts, owned: the natal copy, the chart as it was at creation, the natal
  // chart before the derived chart is finished, and the chart being prepared.
  std::unique_ptr<TEphem> natalWork;
  std::unique_ptr<TEphem> initialChart;
  std::unique_ptr<TEphem> natalBackup;
  std::unique_ptr<TEphem> targetWork;
  uint8_t quiet = 0;  // 1 while the calculator works for another one
  int32_t kind = 0;
  bool refused = false;
  QString dialogCaption;
};

// The calculator of a chart kind bound to the chart object, with the parameters the
// kind sets in the chart object's work record. Kinds without a calculator of their
// own get the base one, which computes nothing. The zodiac of returns is put back
// as it was, and the chart and its natal record show their plain (not divisional)
// charts afterwards.
std::unique_ptr<TAstroCalculs> CreateCalculator(TAstroEvent& event, int kind);

// Builds the derived chart of `kind` into `target` from the chart and natal chart of
// `source`; true when a chart was built and is to be shown. With `keepTime` the
// target's derived true Julian day is cleared first (kind 178). The dialogs it opens are
// captioned with `caption`, the menu text of the command, when one is given.
bool ComputeDerivedChart(TAstroEvent& target, int kind, TAstroEvent& source, bool keepTime,
                         const QString& caption = {});
// Moves the derived chart one period back (-1) or forward (+1), or recomputes it (0).
void StepDerivedChart(TAstroEvent& event, int direction);
// The derived chart computed again where it stands (another year, another place), in
// the zodiac of returns chosen: step 0 of a return also switches that zodiac.
void RecomputeDerivedChart(TAstroEvent& event);
// Around a step of a multi-wheel chart: the wheel selected in the current chart
// window is made the chart, and put back.
void ActivateSelectedWheel(TAstroEvent& event);
void RestoreSelectedWheel(TAstroEvent& event);
// After a step of a horary or moment chart: the Indian periods start from the derived
// chart (kinds 106, 109, 167, 168, 180, 186, 187).
void RebaseDasasOnDerivedChart(TAstroEvent& event);
// The name the chart windows use for it: a horary or moment chart re-derived from its second chart.
inline void RederiveFromSecondChart(TAstroEvent& event) { RebaseDasasOnDerivedChart(event); }
// The natal Sun (moon false) or Moon longitude (right ascension with UseARPosition)
// as the return reference of the chart and of the natal chart.
void ComputeNatalReference(TAstroEvent& event, bool moon);
// The length in days of one step of the setting PasTransits (a day, the month of the
// chart date, a year of 365.2422 days).
double StepLengthDays(TAstroEvent& event);
// The step units of PasTransits finer than a day, offered by the chart pages' date-step
// pop-up: a minute and an hour. Charts that step by the calendar take them as a day.
inline constexpr int kStepMinute = 3;
inline constexpr int kStepHour = 4;
// Whether the step unit moves a date by a fixed length (a day, a minute or an hour)
// rather than by calendar months or years.
bool StepMovesByLength();
// One calendar month on (direction 1) or back (-1), across the year's end; the day
// is left as it is.
void StepMonth(int& month, int& year, int direction);

// 0.2 second: a return chart is computed just after the exact moment, so that the
// returning body stands on the far side of its natal degree.
inline constexpr double kFifthOfSecond = 2.3148148148148148e-06;
// Whether returns are computed for the place on the Earth's surface: with the parallax
// of returns in a zodiac of their own, with the topocentric option in the zodiac in use.
bool ReturnsUseParallax();
// The zodiac of returns switched by a step with direction 0: tropical and sidereal
// exchange, "the zodiac in use" stays.
void SwitchReturnZodiac();
// The true (civil) Julian day of the date from its Julian day and the zone of its place.
void SetTrueFromJulDay(TTrueDate& date);

// The return-search switch of the chart computation: while it is on, the Sun and Moon
// steps store the search longitudes instead of the positions.
void SetReturnSearch(bool on);
bool ReturnSearchOn();

// The anlunar base year (app.ini "Save_Annee_Anlunar").
int AnlunarBaseYear();
void SetAnlunarBaseYear(int year);

// Installs the calculators as the chart computation's derived-chart service; the
// program and the tests call it once at start.
void InstallCalculators();
