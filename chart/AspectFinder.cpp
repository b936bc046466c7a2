// The aspect test of a pair of chart points: which aspects the two points form in
// the aspect mode of the options, how far from exact, how strong, and whether
// they apply or separate.
#include <cmath>

#include "chart/AspectFinder.h"
#include "foundation/AngleArithmetic.h"
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/OrbSets.h"
#include "foundation/Variables.h"

namespace {




bool IsCusp(int p) { return p >= 32 && p <= 43; }

// Distance of two longitudes on the circle (0..180), across 0 degrees Aries too.
double CircularDistance(double a, double b)
{
  const double d = std::fabs(Mod360(a) - Mod360(b));
  return d > 180.0 ? 360.0 - d : d;
}

double SignOfValue(double x) { return x < 0 ? -1.0 : 1.0; }

double CellOrb(const TOrbes &o, int a, int t, int b)
{
  double cell = o.Cell(a, t, b);
  if (cell == 0) cell = 0.001;
  return cell / 60.0 * Vars.VolumeAspects / 100.0;
}

}  // namespace

bool IsNoLatitudeKind(int k)
{
  return k == 102 || k == 122 || k == 131 || (k >= 136 && k <= 142) || k == 145 || k == 152 || k == 161 ||
         k == 163 || k == 169 || k == 174;
}

bool AspectTypeSwitchedOn(int type) { return type >= 0 && type < 51 && Vars.AspectsUsed[type]; }

double TOrbes::TransitOrb(int first, int second, int row) const { return CellOrb(*this, first, row, second); }

bool TOrbes::IsMajorTypeEnabled(int point, int type) const
{
  if (Table[point][type][0] == 0 || !AspectTypeSwitchedOn(type)) return false;
  return (type >= 0 && type <= 4) || (type >= 12 && type <= 14);
}

double SeparatingMeasure(int t, double s2, double s1, double l2, double l1)
{
  const double g = CircularDistance(l2, l1);
  const double delta = g - AspectAngle(AspectBaseType(t));
  const double u = SignOfValue(s1 - s2);
  double arc = Mod360(l1) - Mod360(l2);
  if (arc > 180.0) arc -= 360.0;
  if (arc < -180.0) arc += 360.0;
  const double w = SignOfValue(arc);
  return u * w * delta;
}

int ParallelKindDist(double &d, double orb, double x, double y)
{
  d = std::fabs(y - x);
  if (d < orb) return 0;
  d = std::fabs(std::fabs(y) - std::fabs(x));
  if (d < orb) return 1;
  return -1;
}

int ParallelKind(double orb, double x, double y)
{
  double d;
  return ParallelKindDist(d, orb, x, y);
}

double PointSeparation(bool flag, double latA, double latB, double lonA, double lonB)
{
  if (!(Vars.UseAspect3D && flag)) return std::fabs(lonB - lonA);
  const double c = std::sin(latA / kRad) * std::sin(latB / kRad) +
                   std::cos(latA / kRad) * std::cos(latB / kRad) * std::cos((lonB - lonA) / kRad);
  return std::acos(std::clamp(c, -1.0, 1.0)) * kRad;
}

bool TOrbes::IsPairAllowed(int m, int a, int b) const
{
  if (a == b && (m == 0 || m == 3)) return false;
  if ((a < 32 && !IsActivePoint(a)) || (b < 32 && !IsActivePoint(b))) return false;
  if ((a == 10 && b == 11) || (a == 11 && b == 10)) return false;
  auto black = [](int p) { return p >= 12 && p <= 14; };
  auto priapus = [](int p) { return p >= 23 && p <= 25; };
  if ((black(a) && priapus(b)) || (priapus(a) && black(b))) return false;
  auto angle = [](int p) { return p == 16 || p == 17; };
  if ((angle(a) && IsCusp(b)) || (IsCusp(a) && angle(b))) return false;
  return true;
}

bool TOrbes::IsDissociate(int t, double a, double b) const
{
  const int sa = SignOfLongitude(Mod360(a)), sb = SignOfLongitude(Mod360(b));
  switch (t) {
    case 1: return sa != sb;
    case 2: return sb != (sa + 5) % 12 + 1;
    case 3:
    case 4: return (sa - 1) % 3 != (sb - 1) % 3;
    case 5:
    case 6: return (sa - 1) % 4 != (sb - 1) % 4;
    case 7:
    case 8: return sa % 2 != sb % 2;
    case 9:
    case 10: {
      const int n = CycleIndex(sb - sa, 12);
      return n != 5 && n != 7;
    }
    default: return false;
  }
}

double TOrbes::SphericalSeparation(double b2, double b1, double l2, double l1) const
{
  if (!Event || Event->Chart.VariantType != 0 || IsNoLatitudeKind(Event->Chart.Kind)) return l2 - l1;
  const double c = std::sin(b2 / kRad) * std::sin(b1 / kRad) +
                   std::cos(b2 / kRad) * std::cos(b1 / kRad) * std::cos((l2 - l1) / kRad);
  return std::acos(std::clamp(c, -1.0, 1.0)) * kRad;
}

bool IndianSignAspect(int planet, int point, int t, bool pointFromSecond, bool planetFromSecond, TAstroEvent &chart)
{
  const bool saved = Vars.Opts[0];
  Vars.Opts[0] = true;
  const double lp = planetFromSecond ? chart.GetLongitude2(planet) : chart.GetLongitude(planet);
  const double lq = pointFromSecond ? chart.GetLongitude2(point) : chart.GetLongitude(point);
  const double dp = planetFromSecond ? chart.GetDeclination2(planet) : chart.GetDeclination(planet);
  const double dq = pointFromSecond ? chart.GetDeclination2(point) : chart.GetDeclination(point);
  bool result = false;
  const TOrbes &o = Orbes();
  if (chart.Chart.VariantType == 0 && o.Cell(planet, 0, 0) != 0 && Vars.AspectsUsed[0] &&
      Vars.OptionsOrbes != 0 &&
      ParallelKind(o.Cell(planet, 0, point) / 60.0 * Vars.VolumeAspects / 100.0, dp, dq) >= 0 &&
      !(planet == 16 && IsCusp(point))) {
    result = true;
  } else {
    int n = SignOfLongitude(lq) - SignOfLongitude(lp) + 1;
    if (n < 1) n += 12;
    if (n == 1 || n == 7)
      result = true;
    else if (planet == 4)
      result = n == 4 || n == 8;
    else if (planet == 5 || planet == 10 || planet == 11)
      result = (t == 5 || t == 6) && (n == 5 || n == 9);
    else if (planet == 6)
      result = (t == 4 || t == 7) && (n == 3 || n == 10);
  }
  Vars.Opts[0] = saved;
  return result;
}

bool IndianSignAspectAlt(int planet, int point, TAstroEvent &chart, bool pointFromSecond, bool planetFromSecond)
{
  const bool saved = Vars.Opts[0];
  Vars.Opts[0] = true;
  const double lp = planetFromSecond ? chart.GetLongitude2(planet) : chart.GetLongitude(planet);
  const double lq = pointFromSecond ? chart.GetLongitude2(point) : chart.GetLongitude(point);
  Vars.Opts[0] = saved;
  int n = SignOfLongitude(lq) - SignOfLongitude(lp) + 1;
  if (n < 1) n += 12;
  if (n == 1 || n == 7) return true;
  if ((n == 3 || n == 11) && planet == 6) return true;
  if ((n == 4 || n == 10) && (planet == 4 || planet == 6 || planet == 10 || planet == 11)) return true;
  if ((n == 5 || n == 9) && (planet == 5 || planet == 10 || planet == 11)) return true;
  if (n == 8 && planet == 4) return true;
  return false;
}

void TOrbes::SortFound()
{
  for (int gap = FoundCount / 2; gap >= 1; gap /= 2) {
    bool swapped;
    do {
      swapped = false;
      for (int i = 0; i + gap < FoundCount; ++i)
        if (Found[i].Strength > Found[i + gap].Strength) {
          std::swap(Found[i], Found[i + gap]);
          swapped = true;
        }
    } while (swapped);
  }
}

void TOrbes::AddFoundAspect(int p1, int p2, int t, double orb, int m, bool twoThirds, bool separating,
                            bool dissociate)
{
  if (!Event) return;
  if (IsCusp(p2) && !IndianSignAspect(p1, p2, t, m == 2, m == 1, *Event)) return;
  const int mode = Vars.OptionsOrbes;
  double indianOrb = 0;
  if (mode == 3) {
    indianOrb = IndianAspectOrb(p1, t);
    if (indianOrb == 0) return;
  }
  for (int i = 0; i < FoundCount; ++i) {
    const TFoundAspect &f = Found[i];
    if (f.Point1 == p1 && f.Point2 == p2 && f.Type == t && f.Orb == orb && f.PairMode == m) return;
  }
  TFoundAspect n;
  n.Point1 = static_cast<uint8_t>(p1);
  n.Point2 = static_cast<uint8_t>(p2);
  n.Type = t;
  n.Orb = orb;
  n.PairMode = static_cast<uint8_t>(m);
  n.Applying = separating ? 0 : 1;
  n.Dissociate = dissociate ? 1 : 0;
  switch (mode) {
    case 0:
      if (t == 0) return;
      n.Strength = 100.0 - orb / 30.0 * 100.0;
      break;
    case 1:
      n.Strength = t != 0 ? 100.0 - orb / Vars.OrbeGenerale * 100.0
                          : 100.0 - std::fabs(orb) / Vars.ValueOrbeDecl * 100.0;
      break;
    default: {
      const double o = mode == 3 ? indianOrb : CellOrb(*this, p1, t, p2);
      n.Strength = t != 0 ? 100.0 - orb / o * 100.0 : std::exp(-std::fabs(orb)) * (100.0 - std::fabs(orb) / o * 100.0);
      if (twoThirds) n.Strength *= 2.0 / 3.0;
      break;
    }
  }
  // The list holds the strongest aspects that fit: when it is full the new entry
  // replaces the weakest one, if it is stronger.
  if (FoundCount < kFoundCapacity) {
    Found[FoundCount++] = n;
  } else {
    SortFound();
    if (n.Strength <= Found[0].Strength) return;
    Found[0] = n;
  }
  SortFound();
}

double TOrbes::WidestOrbFactor()
{
  const TVariables &vars = Vars;
  double f = vars.VolumeAspects != 100 ? std::fabs(vars.VolumeAspects / 100.0) : 1.0;
  if (vars.separatif != 50)
    f *= std::max(std::fabs(2.0 * vars.separatif / 100.0), std::fabs(2.0 * (100 - vars.separatif) / 100.0));
  if (vars.dissocie != 0) f *= std::max(1.0, std::fabs((100 - vars.dissocie) / 100.0));
  return f * (1.0 + 1e-9);
}

bool TOrbes::OrbTableTypeFits(int p1, int p2, int t, double h, double l2, double l1, double &c, bool &dis) const
{
  // One read of the per-thread settings for the whole test.
  const TVariables &vars = Vars;
  double e = h - AspectAngle(t);
  c = std::fabs(e);
  double o = Cell(p1, t, p2) / 60.0;
  if (c + o > 360.0) {
    c = 360.0 - c;
    e = c;
    if (t == 1 && e > 355.0) e = -e;
  }
  if (vars.VolumeAspects != 100) o = o * vars.VolumeAspects / 100.0;
  if (vars.separatif != 50)
    o = e >= 0 ? o * 2 * vars.separatif / 100.0 : o * 2 * (100 - vars.separatif) / 100.0;
  if (c > o) return false;
  dis = IsDissociate(t, l2, l1);
  if (vars.dissocie != 0 && dis) {
    o = o * (100 - vars.dissocie) / 100.0;
    if (c > o) return false;
  }
  return true;
}

double TOrbes::ForwardArcOfPair(double L1, double L2, double B1, double B2) const
{
  double l2 = L2;
  if (l2 < L1) l2 += 360.0;
  double h = l2 - L1;
  if (Vars.UseAspect3D && Event && Event->Chart.VariantType == 0 && !IsNoLatitudeKind(Event->Chart.Kind)) {
    h = SphericalSeparation(B2, B1, l2, L1);
    if (l2 - L1 > 180.0 && std::fabs(h) < 180.0) h = 360.0 - h;
    h = std::fabs(h);
  }
  return h;
}

void TOrbes::AddParallelWithin(int p1, int p2, double orb, double x, double y, int m, bool separating)
{
  double d;
  const int k = ParallelKindDist(d, orb, x, y);
  if (k >= 0 && !(p1 == 16 && IsCusp(p2))) AddFoundAspect(p1, p2, 0, d, m, k == 1, separating, false);
}

void TOrbes::AddGeneralOrbAspects(int p1, int p2, double L1, double L2, int m, bool southNodeCasts)
{
  const double g = Vars.OrbeGenerale;
  double r = std::fmod(CircularDistance(L1, L2), 30.0);
  if (!(r < g)) r = 30.0 - r;
  // Every distance of this mode is measured on the circle, across 0 degrees Aries too.
  auto within = [&](double a, double b) { return CircularDistance(a, b) <= g; };
  if (within(L1, L2 + 180.0)) AddFoundAspect(p1, p2, 2, r, m, false, false, false);
  if (within(L1, L2)) AddFoundAspect(p1, p2, 1, r, m, false, false, false);
  if (p1 == 5 || p1 == 10 || (southNodeCasts && p1 == 11)) {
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
}

void TOrbes::AddSignAspects(int p1, int p2, double L1, double L2, int m, bool southNodeCasts)
{
  const int s1 = SignOfLongitude(L1), s2 = SignOfLongitude(L2);
  const double r = std::fmod(std::fabs(L1 - L2), 30.0);
  // The same sign is tried as type 0, which the sign mode does not record.
  if (s1 == s2) {
    AddFoundAspect(p1, p2, 0, r, m, false, false, false);
    return;
  }
  const int after = CycleIndex(s2 - s1, 12);
  if (after == 6) {
    AddFoundAspect(p1, p2, 2, r, m, false, false, false);
    return;
  }
  int t = -1;
  if (p1 == 4) t = after == 3 ? 3 : after == 7 ? 10 : -1;
  else if (p1 == 5 || p1 == 10 || (southNodeCasts && p1 == 11)) t = after == 4 ? 5 : after == 8 ? 6 : -1;
  else if (p1 == 6) t = after == 2 ? 7 : after == 9 ? 4 : -1;
  if (t >= 0) AddFoundAspect(p1, p2, t, r, m, false, false, false);
}

void TOrbes::FindPairAspects(int p1, int p2, const double (*table)[8], int m)
{
  // One read of the per-thread settings for the whole pair.
  const TVariables &vars = Vars;
  FoundCount = 0;
  if (!Event) return;
  if (!IsActivePoint(p1) || !IsActivePoint(p2)) return;
  if (p1 == 15 || p1 == 16 || p1 == 17 || p1 == 26 || p1 == 27 || IsCusp(p1)) return;
  if ((IsCusp(p1) || IsCusp(p2)) && !vars.AspectHouses) return;
  if (!IsPairAllowed(m, p1, p2)) return;
  TAstroEvent &ev = *Event;
  const bool firstSecond = m == 1 || m == 3, secondSecond = m == 2 || m == 3;
  double L1, L2, D1, D2, B1, B2, S1, S2;
  if (table) {
    const int c1 = firstSecond ? 0 : 1, c2 = secondSecond ? 0 : 1;
    L1 = table[p1][c1];
    L2 = table[p2][c2];
    D1 = table[p1][2 + c1];
    D2 = table[p2][2 + c2];
    B1 = table[p1][4 + c1];
    B2 = table[p2][4 + c2];
    S1 = table[p1][6 + c1];
    S2 = table[p2][6 + c2];
  } else {
    const TEphem &e1 = firstSecond ? ev.Second : ev.Chart;
    const TEphem &e2 = secondSecond ? ev.Second : ev.Chart;
    L1 = firstSecond ? ev.GetLongitude2(p1) : ev.GetLongitude(p1);
    L2 = secondSecond ? ev.GetLongitude2(p2) : ev.GetLongitude(p2);
    D1 = firstSecond ? ev.GetDeclination2(p1) : ev.GetDeclination(p1);
    D2 = secondSecond ? ev.GetDeclination2(p2) : ev.GetDeclination(p2);
    B1 = e1.Points[p1].Latitude;
    B2 = e2.Points[p2].Latitude;
    S1 = e1.Points[p1].Speed;
    S2 = e2.Points[p2].Speed;
  }
  // A point whose position could not be read forms no aspect.
  if (std::isnan(L1) || std::isnan(L2)) return;
  const int kind = ev.Chart.Kind;
  const int variant = ev.Chart.VariantType;
  const bool noLatitude = IsNoLatitudeKind(kind);

  switch (vars.OptionsOrbes) {
    case 2: {
      if (variant == 0 && vars.AspectsUsed[0] && !noLatitude && !(kind == 109 && vars.DontUseDeclHorary))
        AddParallelWithin(p1, p2, CellOrb(*this, p1, 0, p2), D2, D1, m, SeparatingMeasure(1, S2, S1, L2, L1) > 0);
      const double h = ForwardArcOfPair(L1, L2, B1, B2);
      const double widest = WidestOrbFactor();
      for (int t = 1; t <= 50; ++t) {
        if (!vars.AspectsUsed[t]) continue;
        if (kind == 109 && vars.DontUseDeclHorary && t >= 9) break;
        if (BeyondWidestOrb(p1, p2, t, h, widest)) continue;
        double c;
        bool dis = false;
        if (!OrbTableTypeFits(p1, p2, t, h, L2, L1, c, dis)) continue;
        AddFoundAspect(p1, p2, t, c, m, false, SeparatingMeasure(t, S2, S1, L2, L1) > 0, dis);
      }
      break;
    }
    case 3: {
      if (variant == 0)
        AddParallelWithin(p1, p2, IndianAspectOrb(p1, 0), D2, D1, m, SeparatingMeasure(1, S2, S1, L2, L1) > 0);
      const double h = ForwardArcOfPair(L1, L2, B1, B2);
      for (int t = 1; t <= 14; ++t) {
        double c = std::fabs(h - AspectAngle(t));
        const double o = IndianAspectOrb(p1, t);
        if (o == 0) continue;
        if (c + o > 360.0) c = 360.0 - c;
        if (c <= o) AddFoundAspect(p1, p2, t, c, m, false, true, false);
      }
      break;
    }
    case 1:
      if (vars.AcceptDeclAspects && !(kind == 109 && vars.DontUseDeclHorary))
        AddParallelWithin(p1, p2, vars.ValueOrbeDecl, D2, D1, m, false);
      AddGeneralOrbAspects(p1, p2, L1, L2, m, true);
      break;
    case 0:
      AddSignAspects(p1, p2, L1, L2, m, true);
      break;
    default: break;
  }
}

int TOrbes::AspectTypeBetween(int m, int first, const double (*table)[8], int second)
{
  if (!IsActivePoint(first) || !IsActivePoint(second) || !IsPairAllowed(m, first, second)) return kNoAspect;
  FindPairAspects(first, second, table, m);
  if (FoundCount == 0) FindPairAspects(second, first, table, m);
  return FoundCount > 0 ? Found[0].Type : kNoAspect;
}

int TOrbes::CrossChartAspectType(int first, const double (*table)[8], int second)
{
  if (!IsActivePoint(first) || !IsActivePoint(second)) return kNoAspect;
  // The pair test reads its first point from the second chart in mode 1 and from the chart
  // in mode 2; the angles cast no aspect of their own, so each order is tried.
  FindPairAspects(second, first, table, 1);
  if (FoundCount == 0) FindPairAspects(first, second, table, 2);
  return FoundCount > 0 ? Found[0].Type : kNoAspect;
}

int TOrbes::AspectTypeAndStrength(int m, int first, const double (*table)[8], double &strength, int second)
{
  strength = 0;
  if (!IsActivePoint(first) || !IsActivePoint(second) || !IsPairAllowed(m, first, second)) return kNoAspect;
  FindPairAspects(first, second, table, m);
  if (FoundCount == 0) return kNoAspect;
  strength = Found[0].Strength;
  return Found[0].Type;
}

int IndianAspectStrength(int planet, int point, TAstroEvent &chart)
{
  const bool saved = Vars.Opts[0];
  Vars.Opts[0] = true;
  const double lp = chart.GetLongitude(planet);
  double lq = chart.GetLongitude(point);
  Vars.Opts[0] = saved;
  if (std::isnan(lp) || std::isnan(lq)) return 0;
  if (lq < lp) lq += 360.0;
  return IndianAspectStrengthOfArc(planet, lq - lp);
}
