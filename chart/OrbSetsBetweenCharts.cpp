// Aspects between two charts: a point of one chart record and a point of another,
// each read at its own julian day, in the aspect mode of the options; and the
// orb-table test of coordinates the caller already holds. Both fill the found list
// of the orb-set object, as the pair test within one chart does.
#include <cmath>

#include "chart/AspectFinder.h"
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/ChartStrengths.h"
#include "chart/OrbSets.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Variables.h"

namespace {

bool IsCusp(int p) { return p >= 32 && p <= 43; }
bool IsAngle(int p) { return p == 16 || p == 17; }

// Distance of two longitudes on the circle (0..180), across 0 degrees Aries too.
double CircleDistance(double a, double b) { return AngularDistance(Mod360(a), Mod360(b)); }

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

// One type of the orb table against the arc h from p1 forward to p2: whether it fits,
// with its orb c and whether it is out of sign.
bool OrbTableTypeFits(const TOrbes &o, int p1, int p2, int t, double h, double l2, double l1, double &c, bool &dis)
{
  double e = h - AspectAngle(t);
  c = std::fabs(e);
  double orb = o.Cell(p1, t, p2) / 60.0;
  if (c + orb > 360.0) {
    c = 360.0 - c;
    e = c;
    if (t == 1 && e > 355.0) e = -e;
  }
  if (Vars.VolumeAspects != 100) orb = orb * Vars.VolumeAspects / 100.0;
  if (Vars.separatif != 50)
    orb = e >= 0 ? orb * 2 * Vars.separatif / 100.0 : orb * 2 * (100 - Vars.separatif) / 100.0;
  if (c > orb) return false;
  dis = o.IsDissociate(t, l2, l1);
  if (Vars.dissocie != 0 && dis) {
    orb = orb * (100 - Vars.dissocie) / 100.0;
    if (c > orb) return false;
  }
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
  TAstroEvent &ev = *Event;
  double L1, L2, D1, D2;
  {
    DateRestorer restore(ev.Chart.Date);
    ev.Chart.Date.SetJjulien(j1);
    GetEphemPointCoords(ev, r1, p1, D1, L1);
    ev.Chart.Date.SetJjulien(j2);
    GetEphemPointCoords(ev, r2, p2, D2, L2);
  }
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
      if (variant == 0 && Vars.AspectsUsed[0] && !horaryWithoutDeclination && Cell(p1, 0, 0) != 0) {
        const double orb = Cell(p1, 0, p2) / 60.0 * Vars.VolumeAspects / 100.0;
        double d;
        const int k = ParallelKindDist(d, orb, D2, D1);
        if (k >= 0 && !(p1 == 16 && IsCusp(p2)))
          AddFoundAspect(p1, p2, 0, d, m, k == 1, SeparatingMeasure(1, S2, S1, L2, L1) > 0, false);
      }
      double l2 = L2;
      if (l2 < L1) l2 += 360.0;
      double h = l2 - L1;
      if (Vars.UseAspect3D && variant == 0 && !IsNoLatitudeKind(kind)) {
        h = SphericalSeparation(B2, B1, l2, L1);
        if (l2 - L1 > 180.0 && std::fabs(h) < 180.0) h = 360.0 - h;
        h = std::fabs(h);
      }
      for (int t = 1; t <= 50; ++t) {
        if (horaryWithoutDeclination && t >= 9) break;
        if (Cell(p1, t, 0) == 0 || !Vars.AspectsUsed[t]) continue;
        double c;
        bool dis = false;
        if (!OrbTableTypeFits(*this, p1, p2, t, h, L2, L1, c, dis)) continue;
        AddFoundAspect(p1, p2, t, c, m, false, SeparatingMeasure(t, S2, S1, L2, L1) > 0, dis);
      }
      break;
    }
    case 1: {
      constexpr int m = 2;
      const double g = Vars.OrbeGenerale;
      if (Vars.AcceptDeclAspects) {
        double d;
        const int k = ParallelKindDist(d, Vars.ValueOrbeDecl, D2, D1);
        if (k >= 0 && !(p1 == 16 && IsCusp(p2))) AddFoundAspect(p1, p2, 0, d, m, k == 1, false, false);
      }
      double r = std::fmod(CircleDistance(L1, L2), 30.0);
      if (!(r < g)) r = 30.0 - r;
      auto within = [&](double a, double b) { return CircleDistance(a, b) <= g; };
      if (within(L1, L2 + 180.0)) AddFoundAspect(p1, p2, 2, r, m, false, false, false);
      if (within(L1, L2)) AddFoundAspect(p1, p2, 1, r, m, false, false, false);
      // Between two charts the south node casts no trine of its own.
      if (p1 == 5 || p1 == 10) {
        if (within(L2, L1 + 120.0)) AddFoundAspect(p1, p2, 5, r, m, false, false, false);
        if (within(L2, L1 + 240.0)) AddFoundAspect(p1, p2, 6, r, m, false, false, false);
      }
      if (p1 == 4) {
        if (within(L2, L1 + 90.0)) AddFoundAspect(p1, p2, 3, r, m, false, false, false);
        if (within(L2, L1 + 210.0)) AddFoundAspect(p1, p2, 10, r, m, false, false, false);
      }
      if (p1 == 6) {
        if (within(L2, L1 + 60.0)) AddFoundAspect(p1, p2, 7, r, m, false, false, false);
        if (within(L2, L1 + 270.0)) AddFoundAspect(p1, p2, 4, r, m, false, false, false);
      }
      break;
    }
    case 0: {
      constexpr int m = 2;
      const int s1 = SignOfLongitude(L1), s2 = SignOfLongitude(L2);
      const double r = std::fmod(std::fabs(L1 - L2), 30.0);
      // The same sign is tried as type 0, which the sign mode does not record.
      if (s1 == s2) AddFoundAspect(p1, p2, 0, r, m, false, false, false);
      const int after = ((s2 - s1) % 12 + 12) % 12;
      if (after == 6) AddFoundAspect(p1, p2, 2, r, m, false, false, false);
      int t = -1;
      if (p1 == 4) t = after == 3 ? 3 : after == 7 ? 10 : -1;
      else if (p1 == 5 || p1 == 10) t = after == 4 ? 5 : after == 8 ? 6 : -1;
      else if (p1 == 6) t = after == 2 ? 7 : after == 9 ? 4 : -1;
      if (t >= 0) AddFoundAspect(p1, p2, t, r, m, false, false, false);
      break;
    }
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
  if (Event->Chart.VariantType == 0 && Vars.AspectsUsed[0] && Cell(p1, 0, 0) != 0) {
    const double orb = Cell(p1, 0, p2) / 60.0 * Vars.VolumeAspects / 100.0;
    double d;
    const int k = ParallelKindDist(d, orb, d1, d2);
    if (k >= 0 && !(p1 == 16 && IsCusp(p2))) AddFoundAspect(p1, p2, 0, d, m, k == 1, false, false);
  }
  if (l2 < l1) l2 += 360.0;
  const double h = l2 - l1;
  for (int t = 1; t <= 50; ++t) {
    if (Cell(p1, t, 0) == 0 || !Vars.AspectsUsed[t]) continue;
    double c;
    bool dis = false;
    if (!OrbTableTypeFits(*this, p1, p2, t, h, l2, l1, c, dis)) continue;
    AddFoundAspect(p1, p2, t, c, m, false, true, dis);
  }
}
