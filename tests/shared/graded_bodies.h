#pragma once
// The chart's planetary states rank its twelve bodies against one another: one is the
// strongest ("highly favourable"), one the weakest ("badly afflicted"), never all neutral.
#include "chart/AstroEvent.h"

#include <gtest/gtest.h>

inline void ExpectBodiesGradedAgainstOneAnother(const TAstroEvent& chart) {
  int neutral = 0, best = 0, worst = 0;
  for (int p = 0; p <= 11; ++p) {
    if (!IsActivePoint(p)) continue;
    const TTypePlane n = chart.Chart.States[size_t(p)].Nature;
    neutral += n == Neutre;
    best += n == MP;
    worst += n == MMP;
  }
  EXPECT_EQ(best, 1);
  EXPECT_EQ(worst, 1);
  EXPECT_LT(neutral, 11);
}
