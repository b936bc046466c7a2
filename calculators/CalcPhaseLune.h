#pragma once
// Lunation charts: the new moon (chart kind 165) or the chosen phase (162) of the
// lunation of the chart date in its target year, refined to the exact moment.

#include "calculators/AstroCalculs.h"

class TCalcPhaseLune : public TAstroCalculs {
public:
  using TAstroCalculs::TAstroCalculs;
  // Kind 162 asks the phase ("Phase de la Lune"); false when it was cancelled.
  bool Prepare() override;
  // To the same phase of the next (forward) or previous (back, and 0) lunation, from
  // the chart's phase moment; the phase is the chart's lunar-phase choice.
  void StepPeriod(int direction) override;
  // The chart at the exact moment of the phase (its Julian day, Universal Time; the true
  // Julian day the clock time at the place), with the four phase titles and the label.
  void Calculate() override;

  // 0 new moon, 1 full moon, 2 first quarter, 3 last quarter.
  int Phase() const { return phase; }
  void SetPhase(int p) { phase = static_cast<uint8_t>(p); }

private:
  uint8_t phase = 0;
};

// The moments (true Julian days: the clock time at the chart's place) of the new moon,
// full moon, first quarter and last quarter of the lunation of the chart date; the chart
// date is left at its Universal Time.
void LunationPhaseMoments(TAstroCalculs& calculator, double (&moments)[4]);
