#pragma once
// Profections (chart kind 145): the natal chart turned by 30 degrees a year of life,
// counted to the day of the target year; points and house cusps alike.

#include "calculators/AstroCalculs.h"

class TCalcProfections : public TAstroCalculs {
public:
  using TAstroCalculs::TAstroCalculs;
  void StepPeriod(int direction) override { TAstroCalculs::StepPeriod(direction); }
  void Calculate() override;
};

// The arc of profection in degrees (not reduced) at the day `chartDay` of `targetYear`
// for a birth on `natalDay`: 30 degrees for each year from the natal year to the target
// year, and 30 degrees a year of 365.2422 days from the birthday in the target year.
double ProfectionArc(double natalDay, int targetYear, double chartDay);
