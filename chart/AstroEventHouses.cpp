// Houses: sidereal time and RAMC, the twelve cusps by house system, the house
// starts, the angles and the cusp points 32 to 43, and the geometry of the angles.
#include <swephexp.h>

#include <algorithm>
#include <cmath>

#include "chart/AstroEvent.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/KeptValue.h"
#include "chart/ChartRoutines.h"
#include "foundation/Variables.h"

namespace {



double Mod2Pi(double x)
{
  x = std::fmod(x, 2 * M_PI);
  return x < 0 ? x + 2 * M_PI : x;
}


// Whether x lies on the arc running forward from `from` to `to` (at most 180 degrees).
bool InArc(double x, double from, double to)
{
  if (x >= 360) x -= 360;
  if (from >= 360) from -= 360;
  if (to >= 360) to -= 360;
  if (to < from) to += 360;
  if (x == 0 && (std::fabs(from - to) > 300 || std::fabs(x - to) > 300)) {
    from += 360;
    if (to < from) std::swap(from, to);
    x = 360;
  }
  if (from <= x && x <= to && std::fabs(from - to) <= 180.00000002) return true;
  return from <= x + 360 && x + 360 <= to && std::fabs(from - to) <= 180;
}

double& CuspRef(TEphem& e, int i) { return e.Cusps[i - 1]; }

}  // namespace

bool HasCusps(const TEphem& e)
{
  for (const double c : e.Cusps)
    if (!std::isfinite(c)) return false;
  // A record that was never given cusps holds twelve equal values (zero).
  return std::any_of(e.Cusps.begin(), e.Cusps.end(), [&](double c) { return c != e.Cusps[0]; });
}

void TAstroEvent::ComputePlacidusHouses() { PlacidusHouses(); }

void TAstroEvent::ComputeDomification(bool fullPlacidus)
{
  const int kind = Chart.Kind;
  if (kind == 68 || kind == 69 || (kind >= 136 && kind <= 138)) return;
  if (kind == 106 || kind == 186 || kind == 187 || (IsDerivedKind(kind) && Vars.NatalDomif)) {
    NatalHouses();
    return;
  }
  if (Vars.UsedDomification < 0) Vars.UsedDomification = Vars.DefaultDomif;
  const int h0 = GetHouseSystem(*this);
  const double trueDay = Chart.Date.GetTrueJulDay();
  if (kind == 155 || kind == 160) Chart.Date.SetTrueJulDay(Chart.Date.Jjulien());
  struct Restore {
    TAstroEvent* self;
    int h0;
    double trueDay;
    bool restoreDay;
    ~Restore()
    {
      StoreHouseSystem(*self, h0);
      if (restoreDay) self->Chart.Date.SetTrueJulDay(trueDay);
    }
  } restore{this, h0, trueDay, kind == 155 || kind == 160};

  if (Vars.UsedDomification == 14 || Vars.UsedDomification == 15)
    Vars.UsedDomification = Vars.DefaultDomif;
  ComputeSiderealTime();
  const int h = GetHouseSystem(*this);
  switch (h) {
    case 1: CampanusHouses(); break;
    case 2: EqualHousesFromPoint(Vars.EGALS_SAVE); break;
    case 3: KochHouses(); break;
    case 4:
      if (std::fabs(Chart.Date.Place.Latitude) <= 66.3)
        AxialHouses();
      else
        PlacidusHouses();
      break;
    case 5: AntiqueHouses(0); break;
    case 7: PorphyryHouses(); break;
    case 8: RegiomontanusHouses(); break;
    case 9:
      // The cusps the chart holds are kept; a chart that holds none yet gets
      // Placidus cusps, so that its angles are not taken from empty cusps.
      if (HasCusps(Chart)) return;
      PlacidusHouses();
      break;
    case 10: PolarCampanusHouses(true); break;
    case 11:
      EqualHousesFromAsc(0);
      break;
    case 12: TopocentricHouses(); break;
    default:
      if (fullPlacidus)
        OwnPlacidusHouses();
      else
        PlacidusHouses();
      break;
  }
  StoreHouseSystem(*this, h);
  auto& p = Chart.Points;
  if (kind == 102) {
    p[16].Longitude = Mod360(360.0 - p[16].Longitude);
    p[17].Longitude = Mod360(360.0 - p[17].Longitude);
    auto old = Chart.Cusps;
    for (double& c : old) c = Mod360(360.0 - c);
    Chart.Cusps = old;
    for (int i = 2; i <= 12; ++i)
      if (i != 7) CuspRef(Chart, i) = old[14 - i - 1];
  }
  if (h == 2) {
    // Equal houses keep the angles where they are (a point, not a cusp).
    Chart.HouseStarts = Chart.Cusps;
  } else if (h != 5 && h != 11) {
    p[16].Longitude = CuspRef(Chart, 1);
    p[17].Longitude = CuspRef(Chart, 10);
    Chart.HouseStarts = Chart.Cusps;
  } else if (h == 11) {
    WholeSignHouseStarts();
  } else {
    for (int i = 0; i < 12; ++i) Chart.HouseStarts[i] = Mod360(Chart.Cusps[i] - 15.0);
  }
  if (UseHouseShifted()) {
    auto shift = [](std::array<double, 12>& a) {
      const double last = a[11];
      for (int i = 11; i >= 1; --i) a[i] = a[i - 1];
      a[0] = last;
    };
    shift(Chart.Cusps);
    shift(Chart.HouseStarts);
  }
  for (int i = 1; i <= 12; ++i) {
    TPointEntry& e = p[31 + i];
    e.Longitude = CuspRef(Chart, i);
    EclipticToEquatorial(e.RightAscension, e.Declination, p[0].Latitude / kRad, e.Longitude / kRad);
    e.RetroMark = ' ';
    e.Speed = 0;
    e.Computed = true;
  }
  p[16].Computed = p[17].Computed = true;
  SetAnglePoints();
}

void TAstroEvent::ComputeSiderealTime()
{
  TTrueDate& d = Chart.Date;
  d.PlaceLatitude = d.Place.Latitude;
  d.PlaceLongitude = d.Place.Longitude;
  if (Chart.Kind != 151) Chart.SiderealTime = swe_sidtime(ChartLocalJulDay(d)) + d.PlaceLongitude / 15.0;
  Chart.GeoLatitudeRad = d.PlaceLatitude / kRad;
  Chart.GeoLongitudeRad = d.PlaceLongitude / kRad;
  Chart.Names[Tp_sideral] = SiderealTimeText(Chart.SiderealTime);
  if (Chart.Kind != 151) Chart.RamcRad = Mod2Pi(Chart.SiderealTime / 12.0 * M_PI);
}

void TAstroEvent::ComputeHouses(char letter)
{
  TTrueDate& d = Chart.Date;
  d.PlaceLatitude = d.Place.Latitude;
  d.PlaceLongitude = d.Place.Longitude;
  double cusps[13] = {0}, ascmc[10] = {0};
  if (Chart.Kind == 151)
    swe_houses_armc(Chart.RamcRad * kRad, d.PlaceLatitude, Chart.Obliquity * kRad, letter, cusps, ascmc);
  else
    swe_houses(d.Jjulien(), d.PlaceLatitude, d.PlaceLongitude, letter, cusps, ascmc);
  for (int i = 1; i <= 12; ++i) CuspRef(Chart, i) = cusps[i];
  Chart.Points[16].Longitude = ascmc[0];
  Chart.Points[17].Longitude = ascmc[1];
  SetAnglePoints();
}

void TAstroEvent::EqualHousesFromPoint(int p)
{
  auto& pts = Chart.Points;
  // The Ascendant and the MC are where the horizon and the meridian cut the ecliptic,
  // whatever point the equal houses count from: a cusp may differ from them.
  ComputeHouses('P');
  const double asc = pts[16].Longitude, mc = pts[17].Longitude;
  // No point chosen (or none the houses can count from): from the Ascendant, as
  // equal houses are counted unless the user chose otherwise.
  if (p < 0 || p > 30) p = 16;
  double s = 0;
  if (p == 30) {
    s = 0;
  } else if (p == 15) {
    PartOfFortuneFromAsc(asc);
    s = pts[15].Longitude;
  } else if (p == 16 || p == 17) {
    s = p == 16 ? asc : mc;
  } else {
    if (p == 26) pts[26].Longitude = EastPointLongitude();
    if (p == 27) pts[27].Longitude = VertexLongitude(Chart.GeoLatitudeRad, Chart.RamcRad);
    s = pts[p].Longitude;
  }
  for (int i = 1; i <= 12; ++i) CuspRef(Chart, i) = Mod360(s + 30.0 * (i - 1));
  pts[16].Longitude = asc;
  pts[17].Longitude = mc;
}

void TAstroEvent::AntiqueHouses(double x)
{
  if (x == 0) ComputeHouses('P');
  for (int i = 1; i <= 12; ++i) CuspRef(Chart, i) = Mod360(Chart.Points[16].Longitude + 30.0 * (i - 1));
}

void TAstroEvent::EqualHousesFromAsc(double x)
{
  if (x == 0 && Work.LocalDayFlag) {
    SetChartJulDay(ChartLocalJulDay(Chart.Date));
    ComputeSiderealTime();
  }
  double a = x != 0 ? x : Mod360(AscendantOfRamc(Chart.GeoLatitudeRad, Chart.RamcRad) * kRad);
  if (x == 0 && std::fabs(Chart.GeoLatitudeRad) > M_PI / 2 - Chart.Obliquity) {
    // Beyond the polar circles the formula may give the western intersection of the
    // ecliptic and the horizon; the Ascendant is the eastern one, as the library gives it.
    double cusps[13], ascmc[10];
    swe_houses_armc(Chart.RamcRad * kRad, Chart.GeoLatitudeRad * kRad, Chart.Obliquity * kRad, 'E', cusps, ascmc);
    const double diff = std::fabs(Mod360(a - ascmc[0] + 180.0) - 180.0);
    if (diff > 90.0) a = Mod360(a + 180.0);
  }
  for (int i = 1; i <= 12; ++i) {
    double c = (SignOfLongitude(a) - 1) * 30.0 + std::fmod(a, 30.0) + 30.0 * (i - 1);
    if (c > 360.0) c -= 360.0;
    CuspRef(Chart, i) = c;
  }
  Chart.Points[16].Longitude = a;
  Chart.Points[17].Longitude = MidheavenFromRamc();
}

void TAstroEvent::WholeSignHouseStarts()
{
  const double asc = Chart.Points[16].Longitude;
  double s = (SignOfLongitude(asc) - 1) * 30.0;
  if (IsSiderealOn()) {
    // The sign boundaries of the sidereal zodiac, given in tropical longitude.
    const std::optional<double> a = AyanamsaOf(ChartJulianDay());
    if (a) s -= *a + Vars.DiffsvpAnayamsa + 0.0000001;
  }
  while (s > asc) s -= 30.0;
  for (int i = 0; i < 12; ++i) Chart.HouseStarts[i] = Mod360(s + 30.0 * i);
}

void TAstroEvent::PolarCampanusHouses(bool campanus)
{
  ComputeHouses(campanus ? 'C' : 'R');
  const double phi = Chart.GeoLatitudeRad, eps = Chart.Obliquity;
  double a = std::acos(1.0 / std::tan(phi) / std::tan(eps));
  if (std::isnan(a)) a = 0;
  const double d = (Chart.Date.Place.Latitude > 0 ? 270.0 : 90.0) / kRad;
  const double lo = Mod2Pi(d - a), hi = Mod2Pi(d + a);
  auto& p = Chart.Points;
  if (lo < Chart.RamcRad && Chart.RamcRad < hi) {
    p[16].Longitude = Mod360(p[16].Longitude + 180.0);
    CuspRef(Chart, 1) = p[16].Longitude;
    CuspRef(Chart, 7) = Mod360(p[16].Longitude + 180.0);
    for (int i = 1; i <= 6; ++i)
      if (CuspRef(Chart, i) == CuspRef(Chart, i + 6)) CuspRef(Chart, i) = Mod360(CuspRef(Chart, i) + 180.0);
  }
  p[16].Longitude = CuspRef(Chart, 1);
  p[17].Longitude = CuspRef(Chart, 10);
}

void TAstroEvent::OwnPlacidusHouses()
{
  CuspRef(Chart, 1) = AscendantFromRamc();
  CuspRef(Chart, 4) = Mod360(MidheavenFromRamc() + 180.0);
  CuspRef(Chart, 5) = Mod360(PlacidusCusp(false, 3, 30) + 180.0);
  CuspRef(Chart, 6) = Mod360(PlacidusCusp(false, 1.5, 60) + 180.0);
  CuspRef(Chart, 2) = Mod360(PlacidusCusp(true, 1.5, 120));
  CuspRef(Chart, 3) = Mod360(PlacidusCusp(true, 3, 150));
  for (int i = 7; i <= 12; ++i) CuspRef(Chart, i) = Mod360(CuspRef(Chart, i - 6) + 180.0);
  Chart.Points[16].Longitude = CuspRef(Chart, 1);
  Chart.Points[17].Longitude = CuspRef(Chart, 10);
  SetAnglePoints();
}

double TAstroEvent::PlacidusCusp(bool upper, double d, double offset) const
{
  const double eps = Chart.Obliquity;
  double f = Chart.RamcRad + offset / kRad;
  const double s = upper ? 1.0 : -1.0;
  // Ten rounds settle the cusp at moderate latitudes; nearer the polar circles the
  // iteration converges slowly, so it goes on until the cusp no longer moves.
  for (int k = 0; k < 1000; ++k) {
    double phi = Chart.GeoLatitudeRad;
    if (phi == 0) phi = 0.000001;
    const double r = std::acos(s * std::sin(f) * std::tan(eps) * std::tan(phi));
    const double next = Chart.RamcRad + (upper ? M_PI - r / d : r / d);
    const bool settled = std::fabs(next - f) < 1e-14;
    f = next;
    if (k >= 9 && (settled || std::isnan(f))) break;
  }
  double lambda = std::atan(std::tan(f) / std::cos(eps));
  if (lambda < 0) lambda += M_PI;
  if (std::sin(f) < 0) lambda += M_PI;
  return lambda * kRad;
}

void TAstroEvent::TopocentricHouses()
{
  const double phi = Chart.GeoLatitudeRad;
  const double phi1 = std::atan(std::tan(phi) / 3.0), phi2 = std::atan(std::tan(phi) / 1.5);
  double c[7];
  c[4] = (MidheavenFromRamc() + 180.0) / kRad;
  c[5] = TopocentricCusp(30, phi1) + M_PI;
  c[6] = TopocentricCusp(60, phi2) + M_PI;
  c[1] = TopocentricCusp(90, phi);
  c[2] = TopocentricCusp(120, phi2);
  c[3] = TopocentricCusp(150, phi1);
  for (int i = 1; i <= 6; ++i) {
    CuspRef(Chart, i) = Mod360(c[i] * kRad);
    CuspRef(Chart, i + 6) = Mod360(CuspRef(Chart, i) + 180.0);
  }
  Chart.Points[16].Longitude = CuspRef(Chart, 1);
  Chart.Points[17].Longitude = CuspRef(Chart, 10);
}

double TAstroEvent::TopocentricCusp(double o, double phi) const
{
  const double eps = Chart.Obliquity;
  const double b = Mod2Pi(Chart.RamcRad + o / kRad);
  const double t = std::atan(std::tan(phi) / std::cos(b));
  double lambda = std::atan(std::cos(t) * std::tan(b) / std::cos(t + eps));
  if (lambda < 0) lambda += M_PI;
  if (std::sin(b) < 0) lambda += M_PI;
  return lambda;
}

void TAstroEvent::NatalHouses()
{
  Chart.Cusps = Second.Cusps;
  Chart.HouseStarts = Second.HouseStarts;
  Chart.Points[16] = Second.Points[16];
  Chart.Points[17] = Second.Points[17];
  for (int n = 32; n <= 43; ++n) Chart.Points[n] = Second.Points[n];
}

void TAstroEvent::SetAnglePoints()
{
  SetPointEquatorial(17, Chart.Points[17].Longitude);
  SetPointEquatorial(16, Chart.Points[16].Longitude);
  ComputePartOfFortune();
}

void TAstroEvent::HousesFromGivenAsc(double x)
{
  if (GetHouseSystem(*this) == 5) {
    AntiqueHouses(x);
  } else {
    StoreHouseSystem(*this, 11);
    EqualHousesFromAsc(x);
  }
  if (GetHouseSystem(*this) == 11) {
    const double asc = Chart.Points[16].Longitude;
    double s = (SignOfLongitude(asc) - 1) * 30.0;
    if (IsSiderealOn() && KeptWheel3 && KeptSecond) {
      const double mid = (KeptWheel3->Date.Jjulien() + KeptSecond->Date.Jjulien()) / 2.0;
      const std::optional<double> a = AyanamsaOf(mid);
      if (a) s -= *a + Vars.DiffsvpAnayamsa + 0.0000001;
    }
    while (s > asc) s -= 30.0;
    for (int i = 0; i < 12; ++i) Chart.HouseStarts[i] = Mod360(s + 30.0 * i);
  } else {
    for (int i = 0; i < 12; ++i) Chart.HouseStarts[i] = Mod360(Chart.Cusps[i] - 15.0);
  }
  RefreshCuspPoints();
}

void TAstroEvent::TransformToSpeculum()
{
  Chart.IsDerived = true;
  Chart.Kind = 102;
  auto &p = Chart.Points;
  // The angles, the cusps and the Part of Fortune come from the houses below.
  for (int n = 0; n <= 31; ++n)
    if (n != 15 && n != 16 && n != 17 && p[n].Computed) MirrorLongitude(p[n].Longitude);
  // Its own mirrored houses, whatever the setting that gives derived charts the natal ones.
  const TKeptValue keepNatalHouses(Vars.NatalDomif);
  Vars.NatalDomif = false;
  ComputeDomification(false);
  RefreshCuspPoints();
}

void TAstroEvent::ComputeHousesAtSecondPlace()
{
  const double st = Chart.SiderealTime, ramc = Chart.RamcRad, lat = Chart.GeoLatitudeRad,
               lon = Chart.GeoLongitudeRad, dlat = Chart.Date.PlaceLatitude, obl = Chart.Obliquity;
  const int kind = Chart.Kind, prev = Chart.PrevKind;
  const auto cusps = Chart.Cusps, starts = Chart.HouseStarts;
  std::array<TPointEntry, 14> kept;
  kept[0] = Chart.Points[16];
  kept[1] = Chart.Points[17];
  for (int n = 32; n <= 43; ++n) kept[n - 30] = Chart.Points[n];
  const TTrueDate date = Chart.Date;

  Chart.SiderealTime = Second.SiderealTime;
  Chart.RamcRad = Second.RamcRad;
  Chart.GeoLatitudeRad = Second.GeoLatitudeRad;
  Chart.GeoLongitudeRad = Second.GeoLongitudeRad;
  Chart.Obliquity = Second.Obliquity;
  Chart.Date = Second.Date;
  Chart.Kind = 107;
  ComputeDomification(false);
  Second.Cusps = Chart.Cusps;
  Second.HouseStarts = Chart.HouseStarts;
  Second.Points[16] = Chart.Points[16];
  Second.Points[17] = Chart.Points[17];
  for (int n = 32; n <= 43; ++n) Second.Points[n] = Chart.Points[n];

  Chart.SiderealTime = st;
  Chart.RamcRad = ramc;
  Chart.GeoLatitudeRad = lat;
  Chart.GeoLongitudeRad = lon;
  Chart.Obliquity = obl;
  Chart.Date = date;
  Chart.Date.PlaceLatitude = dlat;
  Chart.Kind = static_cast<uint8_t>(kind);
  Chart.PrevKind = static_cast<uint8_t>(prev);
  Chart.Cusps = cusps;
  Chart.HouseStarts = starts;
  Chart.Points[16] = kept[0];
  Chart.Points[17] = kept[1];
  for (int n = 32; n <= 43; ++n) Chart.Points[n] = kept[n - 30];
}

double TAstroEvent::AscendantOfRamc(double phi, double theta) const
{
  const double eps = Chart.Obliquity;
  const double a = (M_PI / 2 + eps - phi) / 2, b = (M_PI / 2 + eps + phi) / 2;
  const double t = std::tan((theta - 1.5 * M_PI) / 2);
  double lambda = std::atan(t * std::sin(a) / std::cos(b)) - std::atan(-t * std::cos(a) / std::sin(b));
  if (lambda < 0) lambda += 2 * M_PI;
  return Mod2Pi(lambda);
}

double TAstroEvent::LongitudeOfRightAscension(double alpha) const
{
  const double t = std::atan(std::tan(alpha) / std::cos(Chart.Obliquity));
  if (std::isnan(t)) return 0;
  const double s = std::sin(alpha);
  if (t < 0 && s > 0) return t + M_PI;
  if (t > 0 && s < 0) return t + M_PI;
  if (t < 0 && s < 0) return t + 2 * M_PI;
  return t;
}

double TAstroEvent::MidheavenFromRamc() const { return Mod2Pi(LongitudeOfRightAscension(Chart.RamcRad)) * kRad; }

double TAstroEvent::AscendantFromRamc() const
{
  return AscendantOfRamc(Chart.GeoLatitudeRad, Chart.RamcRad) * kRad;
}

namespace {

// Searches x (radians) with lambda on the arc from g(x) to g(x + step): 15 degrees,
// then 0.25 degree, then 15 seconds of arc; the last x less 7.5 seconds.
template <class G>
double SearchArgument(double lambda, G g)
{
  const double steps[3] = {15.0, 0.25, 15.0 / 3600.0};
  const int counts[3] = {24, 61, 61};
  double x = 0;
  for (int level = 0; level < 3; ++level) {
    const double st = steps[level];
    for (int k = 0; k < counts[level]; ++k) {
      const double a = g(x / kRad) * kRad, b = g((x + st) / kRad) * kRad;
      if (InArc(lambda, Mod360(a), Mod360(b))) break;
      x += st;
    }
  }
  return (x - 7.5 / 3600.0) / kRad;
}

template <class G>
double SearchMoment(double jd, G g, double lambda)
{
  double t = std::nearbyint(jd) - 0.5;
  const double steps[3] = {1.0 / 24, 1.0 / 1440, 1.0 / 86400};
  const int counts[3] = {24, 61, 61};
  for (int level = 0; level < 3; ++level) {
    for (int k = 0; k < counts[level]; ++k) {
      if (InArc(lambda, g(t), g(t + steps[level]))) break;
      t += steps[level];
    }
  }
  return t - 0.5 / 86400;
}

}  // namespace

double TAstroEvent::RightAscensionOfLongitude(double lambda) const
{
  return SearchArgument(lambda, [this](double a) { return LongitudeOfRightAscension(a); });
}

double TAstroEvent::RamcForAscendant(double phi, double lambda) const
{
  return SearchArgument(lambda, [this, phi](double r) { return AscendantOfRamc(phi, r); });
}

double TAstroEvent::RamcForAscendantAtCity(const tcity& place, double lambda) const
{
  return RamcForAscendant(place.Latitude / kRad, lambda);
}

double TAstroEvent::AscendantTimeOfDay(const tcity& place, double lambda, double jd) const
{
  return SearchMoment(
      jd,
      [&](double t) {
        const double ramc = (swe_sidtime(t) + place.Longitude / 15.0) * 15.0 / kRad;
        return Mod360(AscendantOfRamc(place.Latitude / kRad, ramc) * kRad);
      },
      lambda);
}

double TAstroEvent::MidheavenTimeOfDay(const tcity& place, double lambda, double jd) const
{
  return SearchMoment(
      jd,
      [&](double t) {
        const double ramc = (swe_sidtime(t) + place.Longitude / 15.0) * 15.0 / kRad;
        return Mod360(LongitudeOfRightAscension(Mod2Pi(ramc)) * kRad);
      },
      lambda);
}

double TAstroEvent::AscendantAtTime(const tcity& place, double jd) const
{
  const double ramc = (swe_sidtime(jd) + place.Longitude / 15.0) * 15.0 / kRad;
  return AscendantOfRamc(place.Latitude / kRad, ramc) * kRad;
}
