#include "chart/ChartReset.h"

#include "chart/ChartStars.h"
#include "foundation/AtlasService.h"
#include "foundation/DatedPlace.h"
#include "foundation/Variables.h"

bool EphemSetCity(TEphem& record, const tcity& place) {
  record.Date.SetCity(place);
  TAtlasService* atlas = AtlasService();
  return atlas != nullptr && atlas->LocateTCity(place);
}

namespace {
// House systems a natal chart may be reset to; anything else falls back to the default.
bool IsResettableHouseSystem(int h) { return (h >= 1 && h <= 9) || h == 11 || h == 12 || h == 14 || h == 15; }
}  // namespace

void ResetToNatal(TAstroEvent& ev, int mode) {
  if (!ev.Chart.IsDerived) return;
  double natalDay = 0;
  if (mode != 3) {
    // Re-split the natal Julian day so that its calendar fields match it.
    ev.Second.Date.SetJjulien(ev.Second.Date.Jjulien());
    CopyEphem(&ev.Second, &ev.Chart);
    natalDay = ev.Second.Date.Jjulien();
  }
  TAstroEvent::InvalidateZodiacCache();
  Vars.BOOLarray[3] = false;  // no return search is under way any more
  if (!IsResettableHouseSystem(Vars.UsedDomification)) Vars.UsedDomification = Vars.DefaultDomif;
  if (mode == 3) {
    ev.Chart.Date.SetJjulien(GetLocalJulDay(ev.Chart.Date));
    ev.Compute();
  }
  for (int p = 0; p <= 29; ++p) ev.Chart.Points[p].PartnerLongitude = ev.GetLongitude(p);
  ev.SetChartKind(107);
  if (mode != 3) FixedStarPositions(ev, ev.StarComputation, natalDay);
}
