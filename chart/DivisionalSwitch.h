#pragma once
// Every wheel of a chart object switched to one divisional variant (0: the chart
// itself) and back. The switch is remembered in the chart object (SavedVariantTypes);
// the scope class keeps its own copy so that nested switches restore correctly.

#include "chart/AstroEvent.h"

#include <array>

// Saves the variant of the chart, the second chart and the third and fourth wheels
// into SavedVariantTypes and sets all four to `variant`.
void SetDivisionalChartAll(TAstroEvent& ev, int variant);
// Puts the saved variants back and clears SavedVariantFlag.
void RestoreDivisionalChartAll(TAstroEvent& ev);

class TDivisionalAllScope {
public:
  TDivisionalAllScope(TAstroEvent& ev, int variant);
  ~TDivisionalAllScope();
  TDivisionalAllScope(const TDivisionalAllScope&) = delete;
  TDivisionalAllScope& operator=(const TDivisionalAllScope&) = delete;

private:
  TAstroEvent& ev;
  std::array<int32_t, 4> kept;
  int32_t keptFlag;
  std::array<int32_t, 4> keptSaved;
};
