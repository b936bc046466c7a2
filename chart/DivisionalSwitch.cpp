/*
 * Writes one variant number into up to four wheels and puts the earlier numbers back, either by a
 * paired call or by a scope object's destructor.
 */
#include "chart/DivisionalSwitch.h"

namespace {

// Absent third or fourth wheels give null, which callers must test.
std::array<int32_t*, 4> Variants(TAstroEvent& ev) {
  return {&ev.Chart.VariantType, &ev.Second.VariantType, ev.Wheel3 ? &ev.Wheel3->VariantType : nullptr,
          ev.Wheel4 ? &ev.Wheel4->VariantType : nullptr};
}

}  // namespace

void SetDivisionalChartAll(TAstroEvent& ev, int variant) {
  const auto v = Variants(ev);
  for (int i = 0; i < 4; ++i) {
    ev.SavedVariantTypes[i] = v[i] ? *v[i] : 0;
    if (v[i]) *v[i] = variant;
  }
  ev.SavedVariantFlag = 1;
}

void RestoreDivisionalChartAll(TAstroEvent& ev) {
  const auto v = Variants(ev);
  for (int i = 0; i < 4; ++i)
    if (v[i]) *v[i] = ev.SavedVariantTypes[i];
  ev.SavedVariantFlag = 0;
}

TDivisionalAllScope::TDivisionalAllScope(TAstroEvent& e, int variant) : ev(e), keptFlag(e.SavedVariantFlag) {
  const auto v = Variants(ev);
  for (int i = 0; i < 4; ++i) {
    kept[i] = v[i] ? *v[i] : 0;
    // Must be copied before SetDivisionalChartAll overwrites these slots, so that an outer switch
    // can still be restored after this scope ends.
    keptSaved[i] = ev.SavedVariantTypes[i];
  }
  SetDivisionalChartAll(ev, variant);
}

TDivisionalAllScope::~TDivisionalAllScope() {
  const auto v = Variants(ev);
  for (int i = 0; i < 4; ++i) {
    if (v[i]) *v[i] = kept[i];
    ev.SavedVariantTypes[i] = keptSaved[i];
  }
  ev.SavedVariantFlag = keptFlag;
}
