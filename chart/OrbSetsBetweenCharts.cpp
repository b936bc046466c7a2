// Aspects between two charts: a point of one chart record and a point of another,
// each read at its own julian day, in the aspect mode of the options; and the
// orb-table test of coordinates the caller already holds. Both fill the found list
// of the orb-set object, as the pair test within one chart does.
#include <cmath>

#include "chart/AspectFinder.h"
#include "chart/AstroEvent.h"
#include "chart/ChartStrengths.h"
#include "chart/OrbSets.h"
#include "foundation/Variables.h"

namespace {

bool IsCusp(int p) { return p >= 32 && p <= 43; }
bool IsAngle(int p) { return p == 16 || p == 17; }

// The points two charts may be tested on: both in use, cusps only with the aspects
// to cusps, never from an angle, never a cusp to an angle.
bool BetweenChartsPairAllowed(int p1, int p2)
{
  if (!IsActivePoint(p1) || !IsActivePoint(p2)) return false;
  if ((IsCusp(p1) || IsCusp(p2)) && !Vars.AspectHouses) return false;
  if (IsAngle(p1)) return false;
  if (IsCusp(p1) && IsAngle(p2)) return false;
  return true;
}

// Puts the chart's date back whatever happens while it stands at another moment.
class DateRestorer {
 public:
  explicit DateRestorer(TTrueDate &date) : date_(date), saved_(date.Jjulien()) {}
  ~DateRestorer() { date_.SetJjulien(saved_); }
  DateRestorer(const DateRestorer &) = delete;
  DateRestorer &operator=(const DateRestorer &) = delete;

 private:
  TTrueDate &date_;
  double saved_;
};

}  // namespace

void TOrbes::FindAspectsBetweenCharts(int p1, int p2, double j1, double j2, const TEphem &r1, const TEphem &r2)
{
  FoundCount = 0;
  if (!Event) return;
  if (!BetweenChartsPairAllowed(p1, p2)) return;
  const TPointCoords c1 = BetweenChartsCoords(p1, j1, r1);
  const TPointCoords c2 = BetweenChartsCoords(p2, j2, r2);
  FindAspectsBetweenCoords(p1, p2, c1, c2, r1, r2);
}

TOrbes::TPointCoords TOrbes::BetweenChartsCoords(int p, double j, const TEphem &r)
{
  TPointCoords c;
  if (!Event) return c;
  TAstroEvent &ev = *Event;
  DateRestorer restore(ev.Chart.Date);
  ev.Chart.Date.SetJjulien(j);
  GetEphemPointCoords(ev, r, p, c.Declination, c.Longitude);
  return c;
}

void TOrbes::FindAspectsBetweenCoords(int p1, int p2, TPointCoords c1, TPointCoords c2, const TEphem &r1,
                                      const TEphem &r2)
{
  FoundCount = 0;
  if (!Event) return;
  if (!BetweenChartsPairAllowed(p1, p2)) return;
  TAstroEvent &ev = *Event;
  const double L1 = c1.Longitude, L2 = c2.Longitude, D1 = c1.Declination, D2 = c2.Declination;
  // A point whose position could not be read in the chart's zodiac forms no aspect.
  if (std::isnan(L1) || std::isnan(L2)) return;
  const double B1 = r1.Points[p1].Latitude, B2 = r2.Points[p2].Latitude;
  const double S1 = r1.Points[p1].Speed, S2 = r2.Points[p2].Speed;
  const int kind = ev.Chart.Kind;
  const int variant = ev.Chart.VariantType;
  const bool horaryWithoutDeclination = kind == 109 && Vars.DontUseDeclHorary;

  switch (Vars.OptionsOrbes) {
    case 2: {
      constexpr int m = 0;
      if (variant == 0 && Vars.AspectsUsed[0] && !horaryWithoutDeclination && Cell(p1, 0, 0) != 0)
        AddParallelWithin(p1, p2, Cell(p1, 0, p2) / 60.0 * Vars.VolumeAspects / 100.0, D2, D1, m,
                          SeparatingMeasure(1, S2, S1, L2, L1) > 0);
      const double h = ForwardArcOfPair(L1, L2, B1, B2);
      const double widest = WidestOrbFactor();
      for (int t = 1; t <= 50; ++t) {
        if (horaryWithoutDeclination && t >= 9) break;
        if (Cell(p1, t, 0) == 0 || !Vars.AspectsUsed[t] || BeyondWidestOrb(p1, p2, t, h, widest)) continue;
        double c;
        bool dis = false;
        if (!OrbTableTypeFits(p1, p2, t, h, L2, L1, c, dis)) continue;
        AddFoundAspect(p1, p2, t, c, m, false, SeparatingMeasure(t, S2, S1, L2, L1) > 0, dis);
      }
      break;
    }
    case 1:
      if (Vars.AcceptDeclAspects) AddParallelWithin(p1, p2, Vars.ValueOrbeDecl, D2, D1, 2, false);
      // Between two charts the south node casts no trine of its own.
      AddGeneralOrbAspects(p1, p2, L1, L2, 2, false);
      break;
    case 0:
      AddSignAspects(p1, p2, L1, L2, 2, false);
      break;
    default:  // the Indian orbs give no aspect between two charts
      break;
  }
}

void TOrbes::FindAspectsFromCoordinates(int p1, int p2, double d1, double d2, double l2, double l1)
{
  FoundCount = 0;
  if (!Event) return;
  if (!BetweenChartsPairAllowed(p1, p2)) return;
  if (std::isnan(l1) || std::isnan(l2)) return;
  constexpr int m = 0;
  if (Event->Chart.VariantType == 0 && Vars.AspectsUsed[0] && Cell(p1, 0, 0) != 0)
    AddParallelWithin(p1, p2, Cell(p1, 0, p2) / 60.0 * Vars.VolumeAspects / 100.0, d1, d2, m, false);
  if (l2 < l1) l2 += 360.0;
  const double h = l2 - l1;
  const double widest = WidestOrbFactor();
  for (int t = 1; t <= 50; ++t) {
    if (Cell(p1, t, 0) == 0 || !Vars.AspectsUsed[t] || BeyondWidestOrb(p1, p2, t, h, widest)) continue;
    double c;
    bool dis = false;
    if (!OrbTableTypeFits(p1, p2, t, h, l2, l1, c, dis)) continue;
    AddFoundAspect(p1, p2, t, c, m, false, true, dis);
  }
}
