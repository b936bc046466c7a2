#pragma once
// Secondary progressions (chart kind 153) and their converse form (154): a day after
// (before) birth for each year of life. The chart shows the positions of the progressed
// day under the date of the birthday in the target year.

#include "calculators/AstroCalculs.h"

class TCalcSecondaryProgressions : public TAstroCalculs {
public:
  using TAstroCalculs::TAstroCalculs;
  // With daily dates (IsDailyDate) or a step of a day (PasTransits 0) the chart date
  // moves a day; otherwise the target year moves a year.
  void StepPeriod(int direction) override;
  void Calculate() override;
};
