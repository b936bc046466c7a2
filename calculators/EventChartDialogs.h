#pragma once
// What the derived-chart drivers ask the user, and what they need of the windows
// above them. The program installs the event-chart dialogs of calculators_gui
// (InstallCalculatorDialogs) and the main window installs its host; tests install
// scripted answers. Without dialogs nothing can be asked: every question is taken
// as cancelled.

#include "chart/DerivedChartService.h"
#include "foundation/ChartRecords.h"

#include <QString>

#include <memory>
#include <optional>

// The event-chart date dialog's arguments. `Chart` is a copy of the natal chart;
// on OK it holds the chosen date, time and place (`ApplyEventDate`).
struct TEventDateRequest {
  TEphem* Chart = nullptr;
  int Kind = 0;
  int NatalYear = 0;
  bool Precession = false;         // PrecessionCorrectionOn when asked
  bool DailyProgressions = false;  // in: IsDailyDate; out: the dialog's choice
  int ShownYear = 0;               // the year first shown
  int RememberedYear = 0;          // arl
  int Month = 1, Day = 1;          // the proposed month and day
  QString Caption;                 // the command's name (TAstroCalculs::DialogCaption); empty: the dialog's own
};

// A step of a progression in degrees, and whether the house cusps move with it.
struct TProgressionStep {
  double Degrees = 0;
  bool MoveCusps = false;
};

class TEventChartDialogs {
public:
  virtual ~TEventChartDialogs() = default;
  // "Créer un thème événementiel": true on OK.
  virtual bool AskEventDate(TEventDateRequest& request) = 0;
  // The questions below carry the name of the command they are asked for as `caption`;
  // an empty one leaves the dialog its own.
  // "Choisir une planète": the point whose natal speed gives the yearly step.
  virtual std::optional<int> AskPoint(const QString& caption) = 0;
  // "Progression avec un pas choisi", opened on `degrees`.
  virtual std::optional<TProgressionStep> AskProgressionStep(double degrees, const QString& caption) = 0;
  // "Phase de la Lune": 0 new moon, 1 full moon, 2 first quarter, 3 last quarter.
  virtual std::optional<int> AskLunarPhase(const QString& caption) = 0;
  // "Attendre": the wait box of long computations, bar from 0 to `maximum`.
  virtual std::unique_ptr<TWaitCloseBox> ShowWaitBox(int maximum) = 0;
};

// The installed dialogs (not owned), or nullptr.
TEventChartDialogs* EventChartDialogs();
void InstallEventChartDialogs(TEventChartDialogs* dialogs);

// What the drivers need of the main window and of the technique windows.
class TDerivedChartHost {
public:
  virtual ~TDerivedChartHost() = default;
  // The sign 1..12 of an ingress chart ("Choisir un signe").
  virtual std::optional<int> AskIngressSign() = 0;
  // The chart kind of the next wheel of a multi-wheel chart ("Choisir le calcul").
  virtual std::optional<int> AskNextCalculation() = 0;
  // The wheel selected in the current chart window: 0 none, 1 the natal chart,
  // 2 wheel 3, 3 wheel 4.
  virtual int SelectedWheel() = 0;
};

TDerivedChartHost* DerivedChartHost();
void InstallDerivedChartHost(TDerivedChartHost* host);

// What OK of the date dialog does to the edited chart: the date becomes day, month and
// year at the clock time of the chart's true Julian day (Julian day and true Julian day
// alike), the chart is flagged as derived and, when given, takes the place; the year
// becomes the setting EventsYear, the year of the events computed, and the chart's
// return base year the anlunar base year.
void ApplyEventDate(TEphem& chart, int day, int month, int year, const tcity* place);
