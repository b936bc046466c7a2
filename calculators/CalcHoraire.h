#pragma once
// Charts cast for a chosen moment and place rather than derived by a rule: transits with
// their own houses (chart kind 105, and 180 set up alike) or with the natal houses (106),
// the horary chart (109), the two moment charts of kinds 186 and 187, and the daily solar
// and lunar charts (167, 168), cast at the moment of the chosen day when the Sun (the
// Moon) stands in the same Placidus house position as at birth.

#include "calculators/AstroCalculs.h"

class TCalcHoraire : public TAstroCalculs {
public:
  // Every calculator made sets the switch of the house-system note of the chart pages
  // (SetHoraryNoteSwitch); the program's callers pass 0.
  TCalcHoraire(TAstroEvent& event, int option, uint8_t houseSystemNote, int kind);

  // The moment starts as now, at the natal place (the predefined city for transits with
  // natal houses when the settings say so); the dialog gives the moment and place.
  bool Prepare() override;
  bool AskDate() override;
  // By the transit step setting: a day, a month or a year.
  void StepPeriod(int direction) override;
  void Calculate() override;

private:
  // Walks `moment` forward by `step` days until the body's house position comes within the
  // change of one step of `natalPosition`; false when it does not within `maxSteps`.
  bool HousePositionScan(double& moment, double step, int maxSteps, int body, int32_t flags, double natalPosition);
};

// The chart becomes the transit chart (kind 106) of the true (clock) Julian day `trueJd`
// at its own place, with its aspects.
void HoraryChartAt(TAstroEvent& chart, double trueJd);
// The chart becomes the horary chart (kind 109) of the present moment at the default
// place of the settings, also copied into the second record.
void HoraryChartNow(TAstroEvent& chart);
// The name the main window uses when it opens the chart of the moment.
inline void SetChartToNow(TAstroEvent& chart) { HoraryChartNow(chart); }
