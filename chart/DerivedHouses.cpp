#include "chart/DerivedHouses.h"

#include "chart/ChartRulers.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Variables.h"

#include <cmath>

namespace {
}

void DerivedHouses(TAstroEvent& ev, int a, int h, double ascendant) {
  TEphem& c = ev.Chart;
  if (a != 16) {
    // The chart's own houses are kept beside the derived ones.
    c.CuspTables[2] = c.Cusps;
    c.CuspTables[3] = c.HouseStarts;
  }
  Vars.PlaneteDerivee = static_cast<uint8_t>(a);
  Vars.MaisonDerivee = h;
  if (!IsComparisonOrOverNatalKind(c.Kind) && Vars.UsedDomification == 11) {
    ev.Work.LocalDayFlag = true;
    ev.EqualHousesFromAsc(0);
    ev.Work.LocalDayFlag = false;
  }
  if (Vars.UsedDomification == 11 || a != 16) {
    StoreHouseSystem(ev, 11);
    const double l = a == 16 ? ascendant : c.Points[a].Longitude;
    const double d = std::fmod(Mod360(l), 30.0);
    const int s = SignOfLongitude(l);
    const double first = Mod360((h + s - 2) * 30.0 + d);
    for (int j = 0; j < 12; ++j) c.Cusps[j] = Mod360(first + 30.0 * j);
    // The houses begin on the sign boundaries; in the sidereal zodiac those are the
    // sidereal signs, given in tropical longitude.
    double r = (SignOfLongitude(c.Cusps[0]) - 1) * 30.0;
    if (IsSiderealOn()) {
      if (const std::optional<double> aya = AyanamsaOf(ev.ChartJulianDay()))
        r -= *aya + Vars.DiffsvpAnayamsa + 0.0000001;
    }
    while (r > c.Cusps[0]) r -= 30.0;
    for (int p = 0; p < 12; ++p) c.HouseStarts[p] = Mod360(r + 30.0 * p);
  } else {
    ev.ComputeDomification(false);
    const auto cusps = c.Cusps;
    const auto starts = c.HouseStarts;
    const int from = CycleIndex(h - 1, 12);
    for (int i = 0; i < 12; ++i) {
      c.Cusps[i] = cusps[(from + i) % 12];
      c.HouseStarts[i] = starts[(from + i) % 12];
    }
  }
  auto& p = c.Points;
  for (int i = 0; i < 12; ++i) {
    TPointEntry& e = p[32 + i];
    e.Longitude = c.Cusps[i];
    ev.EclipticToEquatorial(e.RightAscension, e.Declination, p[0].Latitude / kRad, e.Longitude / kRad);
    e.RetroMark = ' ';
    e.Speed = 0;
  }
}
