#pragma once
// What the chart computation calls of the derived-chart calculators, a layer above it:
// building a derived chart of a kind, the calculator of a kind that steps and
// recomputes it, the re-derivation of a directed or progressed chart for a new date,
// and the wait box with its cancel button that long searches show. The calculators
// install their implementation when the program (or a test) starts
// (`InstallCalculators`); until then nothing can be derived.
#include <QString>

#include <memory>

class TAstroEvent;

// The calculator of one chart kind, bound to a chart object.
class TDerivedChartCalculator {
 public:
  virtual ~TDerivedChartCalculator() = default;
  // Keeps the place of the chart's date, and gives it back.
  virtual void SavePlace() = 0;
  virtual void RestorePlace() = 0;
  // Moves the target date one period back (negative) or forward (positive); 0 stays.
  virtual void StepPeriod(int direction) = 0;
  // Computes the derived chart into the chart object for its date.
  virtual void Calculate() = 0;
};

// The wait box of long computations: a progress bar and a cancel button.
class TWaitCloseBox {
 public:
  virtual ~TWaitCloseBox() = default;
  virtual void SetPosition(int position) = 0;
  // The user asked to stop (and confirmed it).
  virtual bool CancelRequested() const = 0;
  // Lets pending window messages run (the cancel button among them).
  virtual void ProcessMessages() = 0;
};

class TDerivedChartService {
 public:
  virtual ~TDerivedChartService() = default;
  // Builds the derived chart of `kind` into `target` from the charts of `source`; false
  // when a dialog was cancelled or the computation failed. The dialogs are captioned with
  // `caption`, the menu text of the command, when one is given.
  virtual bool ComputeDerivedChart(TAstroEvent &target, int kind, TAstroEvent &source, bool keepTime,
                                   const QString &caption) = 0;
  // The calculator of a kind (kinds without a calculator of their own get one that
  // computes nothing); nullptr when none can be made.
  virtual std::unique_ptr<TDerivedChartCalculator> CreateCalculator(TAstroEvent &event, int kind) = 0;
  // Re-derives a directed or progressed chart for the work date according to the kind
  // (flag 1 when a progression starts, 0 inside day loops), leaving the julian day it
  // shows in the chart's DerivedJulDay. Unless DirectedChartsBusy(), the implementation
  // asks the main window to redraw the active chart.
  virtual void UpdateDirectedChart(TAstroEvent &event, int kind, int flag) = 0;
  // Shows the wait box ("Attendre") with its bar from 0 to `maximum` and the hourglass
  // cursor; destroying the box hides it and puts the cursor back. nullptr when no box
  // can be shown (no window system).
  virtual std::unique_ptr<TWaitCloseBox> ShowWaitCloseBox(int maximum) = 0;
};

// The installed service, or nullptr before the calculators started.
TDerivedChartService *DerivedChartService();
void InstallDerivedChartService(TDerivedChartService *service);

// Set while a search re-derives charts day after day: the active chart is then not
// redrawn after each re-derivation.
bool DirectedChartsBusy();
void SetDirectedChartsBusy(bool busy);

// ---- Chart queries that run a calculator ----

// The primary directions of `point` (31: points 0..29) for the chart's date: the
// directed positions are left in the chart's point entries. False when the
// calculators are not installed (nothing is changed then but the divisional type).
bool RunPrimaryDirections(TAstroEvent &ev, int point);

// The returns of `body` from `julianDay` to the longitude of cusp `cusp` when cusp
// is above 0, else to `longitude`, or, when that is not positive, to the start of
// sign `sign`: the chart becomes a planetary-return chart (kind 180) with the dates
// in its ReturnDates.
void FindReturnsToPoint(TAstroEvent &ev, int cusp, int sign, double julianDay, int body, double longitude);
