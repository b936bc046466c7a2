// Readings of a chart in its own frame: the sidereal zodiac (ayanamsa of the
// ephemeris plus the user's correction), divisional charts and harmonics, and the
// alternative readings (heliocentric, right ascension, local space).
#include <swephexp.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/AstroEvent.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/Variables.h"

namespace {

constexpr double kInvalidZodiacDay = 100000.0;
thread_local double g_zodiacCacheDay = kInvalidZodiacDay;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();



bool IsDivisional(int variant) { return variant >= 1 && variant <= 19; }

// The thirtieth division (trimsamsa): five unequal parts of a sign, ruled in odd signs by
// Mars, Saturn, Jupiter, Mercury and Venus (5, 5, 8, 7 and 5 degrees), each part falling
// in its ruler's odd sign; in even signs the order and the widths run the other way
// (Venus, Mercury, Jupiter, Saturn, Mars: 5, 7, 8, 5 and 5 degrees), each part falling in
// its ruler's even sign and read from its end. `d` is the degree within the sign.
double TrimsamsaLongitude(double d, bool odd)
{
  struct Part {
    double end;
    int sign0;  // the part's sign, 0 Aries
  };
  static const Part kOdd[5] = {{5, 0}, {10, 10}, {18, 8}, {25, 2}, {30, 6}};
  static const Part kEven[5] = {{5, 1}, {12, 5}, {20, 11}, {25, 9}, {30, 7}};
  const Part* parts = odd ? kOdd : kEven;
  // The first part is open at its end, the others closed (as 5 degrees of an odd sign
  // opens Saturn's part).
  int i = 0;
  while (i < 4 && (i == 0 ? d >= parts[0].end : d > parts[i].end)) ++i;
  const double start = i == 0 ? 0.0 : parts[i - 1].end, width = parts[i].end - start;
  const double through = odd ? (d - start) / width : (parts[i].end - d) / width;
  // A degree on a bound stays in its own part's sign, just short of the next one.
  const double degree = std::clamp(through * 30.0, 0.0, 30.0 - 1e-9);
  return 30.0 * parts[i].sign0 + degree;
}

// The Jagannatha decanates: the three parts of a sign go to the signs of its element in
// the order movable, fixed, dual (the movable sign, then the 5th and 9th from it).
double JagannathaDrekkanaLongitude(double x)
{
  const int k = SignIndex0(x);
  const int movable = CycleIndex(-3LL * (k % 4), 12);  // Aries, Capricorn, Libra, Cancer
  const int part = std::min(2, int(DegreeInSign(false, x) / 10.0));
  return 30.0 * ((movable + 4 * part) % 12) + DegreeInSign(false, 3 * x);
}

// Restores the chart's local-space flag when a reading ends.
struct LocalSpaceGuard {
  bool &flag;
  bool saved;
  explicit LocalSpaceGuard(bool &f) : flag(f), saved(f) {}
  ~LocalSpaceGuard() { flag = saved; }
};

}  // namespace

bool IsSiderealOn() { return Vars.Opts[0]; }

namespace {

// The last ayanamsas asked, by day and sidereal mode. A chart reads the same one or two days
// hundreds of times while its divisional charts and strengths are computed, and the library
// recomputes precession and nutation on every call.
struct AyanamsaMemo {
  double jd = 0;
  int mode = -1;
  std::optional<double> value;
};
thread_local AyanamsaMemo g_ayanamsaMemo[4];
thread_local int g_ayanamsaNext = 0;

}  // namespace

std::optional<double> AyanamsaOf(double jd)
{
  const int mode = Vars.SVPUsed + 256;
  for (const AyanamsaMemo &m : g_ayanamsaMemo)
    if (m.mode == mode && m.jd == jd) return m.value;
  swe_set_sid_mode(mode, 0, 0);
  double aya = 0;
  char err[AS_MAXCH];
  std::optional<double> value;
  // The ayanamsa of the ephemeris files in use, as for the positions themselves, with
  // nutation: apparent tropical positions less this value are the sidereal positions that
  // swetest -sid gives (the mean ayanamsa would leave them up to 17" off).
  if (swe_get_ayanamsa_ex_ut(jd, SEFLG_SWIEPH, &aya, err) >= 0) value = -aya;
  g_ayanamsaMemo[g_ayanamsaNext] = {jd, mode, value};
  g_ayanamsaNext = (g_ayanamsaNext + 1) % 4;
  return value;
}

double GetAyanamsa(double jd) { return AyanamsaOf(jd).value_or(kNaN); }
double AyanamsaAt(double jd) { return GetAyanamsa(jd); }

double EphemZodiacLongitude(const TEphem &e, double x, double jd)
{
  if (!e.LocalSpace && (IsSiderealOn() || IsDivisional(e.VariantType))) x += Vars.DiffsvpAnayamsa + GetAyanamsa(jd);
  return Mod360(x);
}

void MirrorLongitude(double &x) { x = Mod360(360.0 - x); }
int SignIndex0(double x) { return std::isfinite(x) ? std::min(static_cast<int>(Mod360(x) / 30.0), 11) : 0; }
double DegreeInSign(bool reverse, double x)
{
  const double d = Mod360(x) - 30.0 * SignIndex0(x);
  return reverse ? 30.0 - d : d;
}
bool IsOddSign(double x) { return SignOfLongitude(x) % 2 == 1; }
bool IsEvenSign(double x) { return SignOfLongitude(x) % 2 == 0; }
bool IsCardinalSign(double x) { return SignIndex0(x) % 3 == 0; }
bool IsFixedSign(double x) { return SignIndex0(x) % 3 == 1; }

int HouseLead(int house)
{
  switch (house) {
    case 1: case 4: case 7: case 10: return 8;
    case 2: case 5: case 8: case 11: return 5;
    case 3: case 6: case 9: case 12: return 3;
    default: return 0;
  }
}

void TAstroEvent::InvalidateZodiacCache()
{
  g_zodiacCacheDay = kInvalidZodiacDay;
  for (AyanamsaMemo &m : g_ayanamsaMemo) m = AyanamsaMemo{};
}

double TAstroEvent::ChartJulianDay() const
{
  if (Chart.Kind == 151) return Second.Date.Jjulien();
  if (Chart.Kind == 153 || Chart.Kind == 154) return Chart.ProgressedJulDay;
  return Chart.Date.Jjulien();
}

double TAstroEvent::AyanamsaDrift() { return GetAyanamsa(Second.Date.Jjulien()) - GetAyanamsa(Chart.Date.Jjulien()); }

bool TAstroEvent::PrecessionToEpoch(double jd)
{
  const int saved[] = {0, 10, 11, 12, 13, 14, 23, 24, 25};
  TPointEntry keep[9];
  for (int i = 0; i < 9; ++i) keep[i] = Chart.Points[saved[i]];
  UpdateSun();
  ComputeNodeAndObliquity();
  const bool ok = Chart.Points[0].Computed;
  if (ok) {
    const double jd0 = ChartJulDay();
    const double T = (jd0 - 2451545.0) / 365250.0, t = (jd - jd0) / 365250.0;
    // IAU 1976 (Lieske) precession angles, arcseconds, with T and t in Julian millennia.
    const double Tc = T * 10.0, tc = t * 10.0;
    const double zeta = ((2306.2181 + 1.39656 * Tc - 0.000139 * Tc * Tc) * tc +
                         (0.30188 - 0.000344 * Tc) * tc * tc + 0.017998 * tc * tc * tc) / 3600.0 / kRad;
    const double z = ((2306.2181 + 1.39656 * Tc - 0.000139 * Tc * Tc) * tc + (1.09468 + 0.000066 * Tc) * tc * tc +
                      0.018203 * tc * tc * tc) / 3600.0 / kRad;
    const double theta = ((2004.3109 - 0.85330 * Tc - 0.000217 * Tc * Tc) * tc -
                          (0.42665 + 0.000217 * Tc) * tc * tc - 0.041833 * tc * tc * tc) / 3600.0 / kRad;
    const TPointEntry &sun = Chart.Points[0];
    const double lam = sun.RawLongitude / kRad, r = sun.SunDistance, eps = Chart.Obliquity;
    const double x = r * std::cos(lam), y = r * std::sin(lam) * std::cos(eps), zc = r * std::sin(lam) * std::sin(eps);
    const double cz = std::cos(zeta), sz = std::sin(zeta), cZ = std::cos(z), sZ = std::sin(z), ct = std::cos(theta),
                 st = std::sin(theta);
    const double x2 = (cz * ct * cZ - sz * sZ) * x + (-sz * ct * cZ - cz * sZ) * y + (-st * cZ) * zc;
    const double y2 = (cz * ct * sZ + sz * cZ) * x + (-sz * ct * sZ + cz * cZ) * y + (-st * sZ) * zc;
    double alpha = std::atan2(y2, x2);
    if (alpha < 0) alpha += 2 * M_PI;
    Chart.PrecessionRa = Mod360(sun.RightAscension - (alpha - Chart.Nutation) * kRad);
  }
  for (int i = 0; i < 9; ++i) Chart.Points[saved[i]] = keep[i];
  return ok;
}

void TAstroEvent::UpdateZodiacData(TEphem *e)
{
  if (!e) return;
  const double j = ChartJulDay();
  if (e == &Chart) {
    if (j == g_zodiacCacheDay) return;
  } else if (e->Date.Jjulien() == g_zodiacCacheDay && j == g_zodiacCacheDay) {
    return;
  }
  const std::optional<double> a = AyanamsaOf(ChartJulianDay());
  if (!a) return;
  if (!Vars.BOOLarray[3]) e->AyanamsaOffset = Mod360(std::fabs(*a) - Vars.DiffsvpAnayamsa);
  e->Ayanamsa = Mod360(*a + 360.0);
  if (!PrecessionToEpoch(2433282.423)) return;
  e->VernalPoint = Mod360(337.742222222222 - Chart.PrecessionRa);
  const int s = SignOfLongitude(e->VernalPoint);
  if (s >= 4 && s <= 10) e->VernalPoint = Mod360(e->VernalPoint + 180.0);
  g_zodiacCacheDay = j;
}

void TAstroEvent::UpdateMainZodiacData()
{
  const double j0 = ChartJulDay();
  if (Chart.Kind == 153 || Chart.Kind == 154)
    SetChartJulDay(Chart.DerivedJulDay);
  else if (Chart.Kind == 151)
    SetChartJulDay(Second.Date.Jjulien());
  if (ChartJulDay() != g_zodiacCacheDay) UpdateZodiacData(&Chart);
  SetChartJulDay(j0);
}

std::optional<double> TAstroEvent::LongitudeOf(int n)
{
  if (n < 0 || n > 43) return std::nullopt;
  // Second-chart delegation: derived charts with the natal houses, and angles shared with it.
  if (n >= 32 && Chart.Kind != 107 && Vars.CanUseDomifNatal) return GetLongitude2(n);
  if ((n == 16 || n == 17 || n >= 32) &&
      std::fabs(Chart.Points[n].Longitude - Second.Points[n].Longitude) <= 0.00000001 && Second.Points[n].Computed)
    return GetLongitude2(n);

  const TPointEntry &e = Chart.Points[n];
  if (n <= 29 && !e.Computed) return std::nullopt;
  const bool divisional = IsDivisional(Chart.VariantType);
  const bool helio = Vars.ChartType == 2 && !(n >= 15 && n <= 17) && !(n >= 27 && n <= 43);
  double v;
  if (helio)
    v = e.HelioLongitude;
  else if (Vars.UseARPosition)
    v = (n > 31 && divisional) ? Chart.Points[16].RightAscension : e.RightAscension;
  else
    v = (n > 31 && divisional) ? Chart.Points[16].Longitude : e.Longitude;
  if (Chart.Kind == 102 || helio) {
    Chart.LocalSpace = false;
    return v;
  }
  LocalSpaceGuard guard(Chart.LocalSpace);
  if (Chart.LocalSpace && Chart.VariantType != 0) Chart.LocalSpace = false;
  if (Chart.LocalSpace) v = e.LocalAzimuth;

  double c = 0;
  const bool horaryTropical = Chart.Kind == 109 && Vars.HoraryTropical;
  if (!horaryTropical && !Chart.LocalSpace && (IsSiderealOn() || divisional)) {
    UpdateMainZodiacData();
    const double j = (Chart.Kind == 131 || Chart.Kind == 152) ? Second.Date.Jjulien() : ChartJulianDay();
    const std::optional<double> a = AyanamsaOf(j);
    if (!a) return std::nullopt;
    c = Vars.DiffsvpAnayamsa + *a;
    if (n >= 32 && divisional) {
      v = VariantTransform(Mod360(Chart.Points[16].Longitude + c), c);
      v = Mod360(v + (n - 32) * 30.0);
    } else {
      v = Mod360(v + c);
    }
  }
  if (!Chart.LocalSpace && n < 32) v = VariantTransform(v, c);
  if (n >= 32 && Chart.VariantType > 0) {
    const std::optional<double> asc = LongitudeOf(16);
    if (!asc) return std::nullopt;
    v = Mod360(*asc + (n - 32) * 30.0);
  }
  return Mod360(v);
}

double TAstroEvent::GetLongitude(int n) { return LongitudeOf(n).value_or(kNaN); }

double TAstroEvent::GetLongitude2(int n)
{
  const TPointEntry &e = Second.Points[n];
  const bool helio = Vars.ChartType == 2 && !(n >= 15 && n <= 17) && !(n >= 27 && n <= 43);
  double v = helio ? e.HelioLongitude : (Vars.UseARPosition ? e.RightAscension : e.Longitude);
  if (Chart.Kind == 102) {
    Chart.VariantType = 0;
    Chart.LocalSpace = false;
    return v;
  }
  LocalSpaceGuard guard(Chart.LocalSpace);
  if (Chart.LocalSpace && Chart.VariantType != 0) Chart.LocalSpace = false;
  if (Chart.LocalSpace) v = e.LocalAzimuth;
  double c = 0;
  if (!Chart.LocalSpace && (IsSiderealOn() || IsDivisional(Chart.VariantType))) {
    const std::optional<double> a = AyanamsaOf(Second.Date.Jjulien());
    if (!a) return kNaN;
    c = Vars.DiffsvpAnayamsa + *a;
    if (n >= 32 && IsDivisional(Chart.VariantType))
      v = Mod360(VariantTransform(Mod360(Second.Points[16].Longitude + c), c) + (n - 32) * 30.0);
    else
      v = Mod360(v + c);
  }
  v = Mod360(v);
  if (!Chart.LocalSpace && n < 32) v = VariantTransform(v, c);
  return v;
}

int TAstroEvent::GetSign(int n) { return SignOfLongitude(GetLongitude(n)); }
int TAstroEvent::GetSign2(int n) { return SignOfLongitude(GetLongitude2(n)); }

double TAstroEvent::ToChartZodiac(double x)
{
  if (Chart.Kind == 102) {
    Chart.VariantType = 0;
    Chart.LocalSpace = false;
    return x;
  }
  LocalSpaceGuard guard(Chart.LocalSpace);
  if (Chart.LocalSpace && Chart.VariantType != 0) Chart.LocalSpace = false;
  double c = 0;
  if (!Chart.LocalSpace && (IsSiderealOn() || IsDivisional(Chart.VariantType))) {
    UpdateMainZodiacData();
    const std::optional<double> a = AyanamsaOf(ChartJulianDay());
    if (!a) return kNaN;
    c = Vars.DiffsvpAnayamsa + *a;
    x += c;
  }
  if (!Chart.LocalSpace) x = VariantTransform(x, c);
  return Mod360(x);
}

std::optional<double> TAstroEvent::FromChartZodiac(double x)
{
  if (Chart.LocalSpace || !(IsSiderealOn() || IsDivisional(Chart.VariantType))) return x;
  UpdateZodiacData(&Chart);
  const std::optional<double> a = AyanamsaOf(ChartJulianDay());
  if (!a) return std::nullopt;
  return Mod360(x - *a - Vars.DiffsvpAnayamsa - 0.0000001);
}

double TAstroEvent::SiderealAt(double x, double jd)
{
  if (!IsSiderealOn()) return Mod360(x);
  UpdateMainZodiacData();
  return Mod360(x + GetAyanamsa(jd) + Vars.DiffsvpAnayamsa);
}

std::optional<double> TAstroEvent::TropicalFromSidereal(double x)
{
  const std::optional<double> a = AyanamsaOf(Chart.Date.Jjulien());
  if (!a) return std::nullopt;
  return Mod360(x - (Vars.DiffsvpAnayamsa + *a));
}

double TAstroEvent::VariantTransform(double x, double addend)
{
  const int t = Chart.VariantType;
  if (t == 0) return x;
  const double d = DegreeInSign(false, x);
  const int k = SignIndex0(x);
  const bool odd = k % 2 == 0;  // Aries, Gemini... are the odd signs
  double e = 0;
  switch (t) {
    case 1:
      switch (Vars.LectureHoras) {
        case 0: e = Mod360(x - 15.0) - std::floor(Mod360(x - 15.0) / 60.0) * 60.0 + 90.0; break;
        case 1: e = ((odd && d <= 15) || (!odd && d > 15)) ? x : x + 180.0; break;
        case 2: e = 2 * x; break;
        default: e = 0;
      }
      break;
    case 2:
      switch (Vars.LectureD3) {
        case 0: e = 120.0 * std::trunc(d / 10.0) + 30.0 * k + DegreeInSign(false, 3 * x); break;
        case 1: e = JagannathaDrekkanaLongitude(x); break;
        case 2: e = 3 * x; break;
        case 3:
          if (odd) {
            e = 3 * (x - 30.0 * (k / 2));
          } else {
            const double x1 = x - 30.0;
            e = 360.0 - 3 * (x1 - 30.0 * (SignIndex0(x1) / 2));
          }
          break;
        default: e = 0;
      }
      break;
    case 3: e = 90.0 * std::trunc(d / 7.5) + 30.0 * k + DegreeInSign(false, 4 * x); break;
    case 4: e = 5 * x; break;
    case 5: e = 6 * x; break;
    case 6: e = 7 * d + 30.0 * k + (odd ? 0 : 180.0); break;
    case 7: e = 8 * x; break;
    case 8: e = 9 * x; break;
    case 9: e = 30.0 * k + 10 * d + (odd ? 0 : 240.0); break;
    case 10:
      if (Vars.LectureD11 == 0) {
        e = 11 * x;
      } else if (Vars.LectureD11 == 1) {
        // Shifting parts: part p of sign s (each 30/11 degree wide) falls in sign ((p - s) mod 12) + 1.
        const int s = SignOfLongitude(x);
        int p = 0;
        double bound = 0;
        do {
          p = p % 11 + 1;
          bound += 30.0 / 11.0;
        } while (bound < d && p < 11);
        const int m = CycleIndex(p - s, 12);
        e = d + 30.0 * m;
      } else {
        e = 0;
      }
      break;
    case 11: e = 30.0 * k + 12 * d; break;
    case 12: e = 16 * x; break;
    case 13: e = 20 * x; break;
    case 14: e = 24 * d + (odd ? 120.0 : 90.0); break;
    case 15: e = 27 * x; break;
    case 16: e = TrimsamsaLongitude(d, odd); break;
    case 17: e = 40 * d + (odd ? 0 : 180.0); break;
    case 18: e = 45 * d + (k % 3 == 1 ? 120.0 : k % 3 == 2 ? 240.0 : 0.0); break;
    case 19: e = 60 * d + 30.0 * k; break;
    default:
      if (t >= 20 && t <= 31) {
        e = Mod360(x * (t - 16));
      } else if (t >= 101 && t <= 111) {
        return Mod360(x * (t - 99));
      } else if (t == 112) {
        const double age = (CurrentJulDay() - Second.Date.GetTrueJulDay()) / TropicalYearDays();
        e = Mod360(x * age);
      } else if (t >= 120 && t <= 141) {
        static const int points[] = {16, 17, 0, 1, 2, 3, 4, 5, 6, 10, 11};
        const double l = Chart.Points[points[(t - 120) / 2]].Longitude;
        e = (t % 2 == 0) ? addend + (x + l) : addend + (x - l);
      } else {
        e = 0;
      }
  }
  if (Vars.PortionOfDc == 0) return (SignOfLongitude(e) - 1) * 30.0 + std::fmod(x, 30.0);
  if (Vars.PortionOfDc == 1) return Mod360(e);
  return x;
}

bool TAstroEvent::HousesFollowZodiac() const
{
  return !Chart.LocalSpace && (IsSiderealOn() || IsDivisional(Chart.VariantType));
}

double TAstroEvent::HouseInZodiac(double v, TEphem *zodiacOf, double julDay, double nudge)
{
  if (zodiacOf)
    UpdateZodiacData(zodiacOf);
  else
    UpdateMainZodiacData();
  const std::optional<double> a = AyanamsaOf(julDay);
  if (!a) return kNaN;
  return Mod360(v + *a + Vars.DiffsvpAnayamsa + nudge);
}

// The speculum's houses are mirrored tropical ones: no zodiac moves them.
double TAstroEvent::GetCusp(int i)
{
  if (Chart.Kind != 107 && Vars.CanUseDomifNatal) return GetCusp2(i);
  const double v = Chart.Cusps[i - 1];
  if (Chart.Kind == 102 || !HousesFollowZodiac()) return v;
  return HouseInZodiac(v, &Chart, ChartJulianDay(), 0.0000031);
}

double TAstroEvent::GetHouseBoundary(int i)
{
  if (Chart.Kind != 107 && Vars.CanUseDomifNatal) return GetHouseBoundary2(i);
  const double v = Chart.HouseStarts[i - 1];
  if (Chart.Kind == 102 || !HousesFollowZodiac()) return v;
  const double j = (Chart.Kind == 106 || Chart.Kind == 180) ? Second.Date.Jjulien() : ChartJulianDay();
  return HouseInZodiac(v, &Chart, j, 0.0000001);
}

double TAstroEvent::GetCusp2(int i)
{
  const double v = Second.Cusps[i - 1];
  if (!HousesFollowZodiac()) return v;
  return HouseInZodiac(v, &Second, Second.Date.Jjulien(), 0.0000001 + 0.00000291);
}

double TAstroEvent::GetHouseBoundary2(int i)
{
  const double v = Second.HouseStarts[i - 1];
  if (!HousesFollowZodiac()) return v + 0.00000291;
  return HouseInZodiac(v, nullptr, Second.Date.Jjulien(), 0.0000001);
}

namespace {

template <class Boundary>
void HouseOf(int &house, double x, Boundary boundary)
{
  house = 0;
  for (int i = 1; i <= 12; ++i) {
    const double s = boundary(i);
    double e = boundary(i == 12 ? 1 : i + 1);
    double y = x;
    if (std::fabs(e - s) > 180.0) {
      e += 360.0;
      y = x >= 90.0 ? x : x + 360.0;
    }
    if (s <= y && y < e) {
      house = i;
      return;
    }
  }
  house = 12;
}

}  // namespace

void TAstroEvent::HouseOfLongitude(int &house, double x)
{
  HouseOf(house, x, [this](int i) { return GetHouseBoundary(i); });
}

void TAstroEvent::HouseOfLongitude2(int &house, double x)
{
  HouseOf(house, x, [this](int i) { return GetHouseBoundary2(i); });
}

void TAstroEvent::HouseOfLongitudeLead(int &house, double x)
{
  house = 0;
  const double y0 = x + 0.0000001;
  bool found = false;
  for (int i = 1; i <= 12; ++i) {
    const double s = GetHouseBoundary(i);
    double e = GetHouseBoundary(i == 12 ? 1 : i + 1);
    double y = y0;
    if (std::fabs(e - s) > 180.0) {
      e += 360.0;
      y = y0 >= 90.0 ? y0 : y0 + 360.0;
    }
    if (std::fabs(s - y) < 0.000005) {
      house = i;
      return;
    }
    if (s - HouseLead(i) <= y && y < e) {
      house = i;
      found = true;
    }
  }
  if (!found) house = 12;
}

double TAstroEvent::PrecessDeclination(double dec, double ra) const
{
  return PrecessDeclinationAt(dec, ra, Chart.Date.Jjulien());
}

double TAstroEvent::PrecessDeclinationAt(double dec, double /*ra*/, double /*jd*/)
{
  // The rule is to show a sidereal chart's declinations on the equator of its own date. Every
  // declination the program keeps (bodies, stars, points) is already of date, as the library
  // gives it: precessing it once more moved it by the years since 2000 (6' to 8' in 2024,
  // degrees for the sixteenth century). So it is returned as it is, for both zodiacs.
  return dec;
}

double TAstroEvent::GetDeclination(int n)
{
  const TPointEntry &e = Chart.Points[n];
  if (Chart.LocalSpace) return e.LocalAltitude;
  return PrecessDeclination(e.Declination, e.RightAscension);
}

double TAstroEvent::GetDeclination2(int n)
{
  const TPointEntry &e = Second.Points[n];
  if (Chart.LocalSpace) return e.LocalAltitude;
  // The second chart's declination at the second chart's own date.
  return PrecessDeclinationAt(e.Declination, e.RightAscension, Second.Date.Jjulien());
}

void TAstroEvent::RefreshCuspPoints()
{
  auto &p = Chart.Points;
  for (int n = 32; n <= 43; ++n) {
    p[n].Longitude = Chart.Cusps[n - 32];
    EclipticToEquatorial(p[n].RightAscension, p[n].Declination, p[0].Latitude / kRad, p[n].Longitude / kRad);
    p[n].RetroMark = ' ';
    p[n].Speed = 0;
    p[n].Computed = true;
  }
  PartOfFortuneFromAsc(p[32].Longitude);
  SetPointEquatorial(15, p[15].Longitude);
}

double TAstroEvent::DeltaTSeconds() const { return GetDeltaT(ChartJulianDay()) * 86400.0; }
double TAstroEvent::CenturiesSince1900(double x) const { return (ChartJulianDay() + x - 2415020.0) / 36525.0; }
double TAstroEvent::TropicalYearDays() const { return 365.242198781 - 0.000006138 * CenturiesSince1900(0); }
double TAstroEvent::ProgressedCalendarDate(double x) const
{
  const double j2 = Second.Date.Jjulien();
  return j2 + TropicalYearDays() * (x - j2);
}
