#pragma once
// Symbolic (solar-arc) progressions, direct (chart kind 163) and converse (169): every
// natal point 0..29 moves by the arc the Sun travels in as many days after (before) birth
// as years have passed; the house cusps stay.

#include "calculators/AstroCalculs.h"

class TCalcProgSymb : public TAstroCalculs {
public:
  using TAstroCalculs::TAstroCalculs;
  void Calculate() override;
};
