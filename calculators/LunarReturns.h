#pragma once
// Charts built on a return of the Moon: the lunar return and its variants (to the
// opposite point, to the natal Ascendant, to the natal Sun, to the squares of the
// natal Moon, counted in lunar months from birth), the anlunar (the lunar return to
// the Moon of the solar return of a base year) and the Moon's ingress into a sign;
// and the pre-natal progression, which maps each seven years of life onto one
// lunar month.

#include "calculators/AstroCalculs.h"

class TCalcMoonReturn : public TAstroCalculs {
public:
  using TAstroCalculs::TAstroCalculs;
  void Calculate() override;
  void StepPeriod(int direction) override;
  // Kind 196: the chart at the next entry of the Moon into `sign` (0 and 13 wrap)
  // after `startJd`. False when none was found (the chart keeps its last trial date).
  bool MoonIngressSearch(int sign, double startJd);

protected:
  // The return of the Moon of the calculator's kind at the chart's date.
  void LunarReturn();
};

class TCalc_ProgPreNatal : public TCalcMoonReturn {
public:
  using TCalcMoonReturn::TCalcMoonReturn;
  void Calculate() override;
  void StepPeriod(int direction) override;
};

// The anlunar's window: the chart date's day must lie between two days before and a
// year after the solar return of the base year (the chart's anniversary Julian day);
// otherwise the date goes back to that day (said) and false.
bool AnlunarDateCheck(TAstroEvent& event);

// Date helpers of the return calculators.
int ChartDateYear(TAstroEvent& event);
// The chart date moves to the same day, month and time in the chart's target year.
void DateToTargetYear(TAstroEvent& event);
// The chart's target year becomes the year of its Julian day.
void TargetYearFromDate(TAstroEvent& event);
// The chart date moves to the same day, month and time in the natal year.
void DateToNatalYear(TAstroEvent& event);
