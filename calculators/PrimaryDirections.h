#pragma once
// Primary directions (chart kind 151): the natal Midheaven's right ascension is
// turned by the mean solar arc of the years lived, the houses are computed for the
// turned sky, and each natal point is carried to its directed degree.

#include "calculators/AstroCalculs.h"

// The method chosen in the primary-directions dialog: 0 Campanus/Regiomontanus
// (mundane positions), 1 Placidus (semi-arcs), 2 simplified (proportion within
// the house). The program starts with Placidus.
extern uint8_t PrimDirMethod;

// The Swiss Ephemeris house letter of the chart's house system.
char HouseSystemLetter(const TAstroEvent& event);

class TCalcPrimDir : public TAstroCalculs {
public:
  using TAstroCalculs::TAstroCalculs;
  // Directs the chosen point of the chart object (31: points 0..29) to the chart's date.
  void Calculate() override;
};
