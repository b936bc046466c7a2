#pragma once
// The VAZ chart set (chart kind 95): the TSV phase chart in the chart, the natal chart
// beside it, the TSCVrai, TSU and TSG phase charts in wheels 3, 4 and 5 (VazPhases.h).

#include "calculators/AstroCalculs.h"

class TCalcVAZ : public TAstroCalculs {
public:
  using TAstroCalculs::TAstroCalculs;
  void Calculate() override;
};
