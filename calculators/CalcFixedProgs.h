#pragma once
// Directions at a fixed rate of degrees per year of life: Naibod (chart kind 131,
// 0.9856091129861111 degree a year), solar arc at one degree a year (152), and a rate
// chosen by the user (161: the natal speed of a point, a step in degrees, or the Sun's
// motion over the prenatal lunation). Every point 0..29 (0..43 with the house cusps when
// the work record says so) is carried forward by the arc of the years lived; nothing is
// recomputed.

#include "calculators/AstroCalculs.h"

class TCalcFixedProgs : public TAstroCalculs {
public:
  using TAstroCalculs::TAstroCalculs;
  void Calculate() override;
};

// The Sun's daily motion over the lunation that begins on the day as many days after
// birth as the chart's target year is years after it (the rate of kind 161 for the
// prenatal new moon, point 28). Appends text 460 to the chart's label.
double LunationSunRate(TAstroEvent& event);
