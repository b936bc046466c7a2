#include "chart/ChartStrengths.h"
#include "foundation/AngleArithmetic.h"

#include "chart/AspectTypes.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "chart/Dignities.h"
#include "chart/Shadbala.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <cmath>

namespace {

thread_local int g_lastAspectIndex = -1;

int Count(const TAstroEvent& ev) { return std::min<int>(ev.Work.AspectCount, int(ev.Aspects.size())); }

// First matching record with a positive strength, then the first later one
// that is stronger than it (one replacement only).
template <typename Match>
int TwoStepSearch(const TAstroEvent& ev, Match match) {
  int found = -1;
  const int n = Count(ev);
  for (int i = 0; i < n; ++i)
    if (match(ev.Aspects[i]) && ev.Aspects[i].Strength > 0) {
      found = i;
      break;
    }
  if (found < 0) return -1;
  for (int i = found + 1; i < n; ++i)
    if (match(ev.Aspects[i]) && ev.Aspects[i].Strength > ev.Aspects[found].Strength) return i;
  return found;
}

}  // namespace

int LastAspectIndex() { return g_lastAspectIndex; }

bool HasPairAspect(TAstroEvent& ev, int a, int b, bool conjunctionOnly) {
  for (int i = 0; i < Count(ev); ++i) {
    const TAsp& r = ev.Aspects[i];
    if ((r.Point1 == a && r.Point2 == b) ||
        (r.Point1 == b && r.Point2 == a && (!conjunctionOnly || r.AspectType == 1))) {
      g_lastAspectIndex = i;
      return true;
    }
  }
  return false;
}

bool HasAspectOfTypes(TAstroEvent& ev, int a, int b, const std::bitset<256>& types) {
  for (int i = 0; i < Count(ev); ++i) {
    const TAsp& r = ev.Aspects[i];
    const bool typed = r.AspectType >= 0 && r.AspectType < 256 && types[r.AspectType];
    if ((r.Point1 == a && r.Point2 == b) || (r.Point1 == b && r.Point2 == a && typed)) {
      g_lastAspectIndex = i;
      return true;
    }
  }
  return false;
}

bool HasAspect(TAstroEvent& ev, int a, int b) {
  for (int i = 0; i < Count(ev); ++i) {
    const TAsp& r = ev.Aspects[i];
    if ((r.Point1 == a && r.Point2 == b) || (r.Point1 == b && r.Point2 == a && r.AspectType <= 10)) {
      g_lastAspectIndex = i;
      return true;
    }
  }
  return false;
}

int PairAspectType(TAstroEvent& ev, int a, int b, int* strength) {
  const int i = TwoStepSearch(ev, [&](const TAsp& r) {
    return (r.Point1 == a && r.Point2 == b) || (r.Point1 == b && r.Point2 == a);
  });
  if (i < 0) return 51;
  if (strength) *strength = int(std::nearbyint(ev.Aspects[i].Strength));
  return ev.Aspects[i].AspectType;
}

int PairAspectIndexOf(TAstroEvent& ev, int a, int b) {
  return TwoStepSearch(ev, [&](const TAsp& r) {
    return (r.Point1 == a && r.Point2 == b) ||
           (r.Point1 == b && r.Point2 == a && (r.AspectType == 0 || r.AspectType == 1));
  });
}

int StrongestAspect(TAstroEvent& ev, int a, int b, bool sameChart) {
  const int i = TwoStepSearch(ev, [&](const TAsp& r) {
    return ((r.Point1 == a && r.Point2 == b) || (r.Point1 == b && r.Point2 == a)) && (!sameChart || r.PairKind == 0);
  });
  ev.Work.StrongestAspectIndex = i + 1;
  return i < 0 ? 51 : ev.Aspects[i].AspectType;
}

int PairAspectInRange(TAstroEvent& ev, int a, int b, double minimum, double maximum) {
  const int i = TwoStepSearch(ev, [&](const TAsp& r) {
    return r.Point1 == a && r.Point2 == b && minimum <= r.Strength && r.Strength <= maximum;
  });
  ev.Work.StrongestAspectIndex = i + 1;
  return i < 0 ? 51 : ev.Aspects[i].AspectType;
}

std::bitset<48> PairAspectSet(TAstroEvent& ev, int a, int b, double minimum, double maximum) {
  std::bitset<48> s;
  for (int i = 0; i < Count(ev); ++i) {
    const TAsp& r = ev.Aspects[i];
    if (r.Point1 == a && r.Point2 == b && minimum <= r.Strength && r.Strength <= maximum && b >= 0 && b <= 47)
      s.set(b);
  }
  return s;
}

std::vector<TAsp> CopyPairAspects(TAstroEvent& ev, int a, int b) {
  std::vector<TAsp> out;
  for (int i = 0; i < Count(ev); ++i) {
    const TAsp& r = ev.Aspects[i];
    if ((r.Point1 == a && r.Point2 == b) || (r.Point1 == b && r.Point2 == a)) out.push_back(r);
  }
  return out;
}

std::vector<TAsp> PointAspects(TAstroEvent& ev, int a) {
  ev.ComputeAspects();
  std::vector<TAsp> out;
  for (int i = 0; i < Count(ev); ++i) {
    const TAsp& r = ev.Aspects[i];
    if ((r.Point1 == a || r.Point2 == a) && r.AspectType >= 1 && r.AspectType <= 8) out.push_back(r);
  }
  return out;
}

bool IsMoonWeak(TAstroEvent& ev) {
  const double age = MoonAgeDays(ev);
  return age < 7 || age > 17;
}

bool IsMercuryAfflicted(TAstroEvent& ev) {
  int counter = 0;
  const bool moonWeak = IsMoonWeak(ev);
  for (int i = 0; i < Count(ev); ++i) {
    const TAsp& r = ev.Aspects[i];
    const int p = r.Point1;
    if (r.Point2 != 2 || !((p >= 0 && p <= 6) || p == 10 || p == 11)) continue;
    if (!IsAngleAspectOfPlanet(p, r.AspectType)) continue;
    if (p == 0 || p == 4 || p == 6 || p == 10 || p == 11) counter -= 1;
    else if (p == 1) counter += moonWeak ? -1 : 1;
    else counter += 1;
  }
  return counter < 0;
}

void ComputeStrengths(TAstroEvent& ev) {
  ev.Chart.ShadBalaRatio.fill(0);
  ev.ComputeAspects();
  if (IsInKindSet(ev.Chart.Kind)) return;
  TCalcShad_Balas shad(ev, !IsMercuryAfflicted(ev));
  ev.Chart.PointStrength.fill(0);
  for (auto& row : ev.Chart.PlanetRelations) row.fill(0);
  ev.Chart.ShadBalaTotal = 0;
  for (int i = 0; i < 7; ++i) {
    ev.Chart.ShadBalaTotal += shad.Total[i];
    const float ratio = float((shad.Total[i] / TCalcShad_Balas::RequiredStrength(i) - 1.0) * 4.0);
    // A planet without position gives no strength, and no number a cast could make of NaN.
    const bool measured = std::isfinite(ratio) && std::fabs(ratio) < 1e9f;
    ev.Chart.ShadBalaRatio[i] = measured ? ratio : 0.0f;
    ev.Chart.PointStrength[i] = measured ? int32_t(std::nearbyint(ratio)) : 0;
  }
  for (int p = 7; p <= 29; ++p) {
    if (!IsActivePoint(p) || p == 16 || p == 17) continue;
    const int h = HouseOfPointLead(ev, false, p);
    if (h == 1 || h == 4 || h == 7 || h == 10) ev.Chart.PointStrength[p] += 2;
    ev.Chart.PointStrength[p] += shad.OtherStrengths[p] / 30;
    ev.Chart.ShadBalaRatio[p] = float(ev.Chart.PointStrength[p]);
  }
  ev.Chart.PlanetRelations = shad.Relations;
  ev.Chart.DominantElement = uint8_t(ComputeDominantElement(ev));
}

bool IsRetrograde(TAstroEvent& ev, int point) { return ev.Chart.Points[point].Speed < 0; }

QString RetrogradeMarkText(TAstroEvent& ev, int point) { return IsRetrograde(ev, point) ? GetResTextNum(2113) : QString(); }

void GetEphemPointCoords(TAstroEvent& ev, const TEphem& r, int n, double& declination, double& longitude) {
  if (ev.Chart.LocalSpace) {
    longitude = ev.Chart.Points[n].LocalAzimuth;
    declination = ev.Chart.Points[n].LocalAltitude;
    return;
  }
  longitude = Mod360(ev.ToChartZodiac(r.Points[n].Longitude));
  declination = ev.PrecessDeclination(r.Points[n].Declination, r.Points[n].RightAscension);
}

void FillPartnerLongitudes(TAstroEvent& ev, TEphem& t, const TEphem& s) {
  for (int p = 0; p <= 29; ++p)
    if (t.Points[p].PartnerLongitude != 0) return;
  for (int p = 0; p <= 29; ++p) t.Points[p].PartnerLongitude = ev.ToChartZodiac(s.Points[p].Longitude);
}

double EffectiveJulianDay(TAstroEvent& ev) {
  const int k = ev.Chart.Kind;
  if (k == 153 || k == 154 || k == 163 || k == 169) return ev.Chart.ProgressedJulDay;
  if (k == 131 || k == 152 || k == 161) return ev.Second.Date.Jjulien();
  return ev.Chart.Date.Jjulien();
}

double GetJulianDay2(TAstroEvent& ev) { return ev.Second.Date.Jjulien(); }

double DirectedLongitude(TAstroEvent& ev, int point, double D, double r) {
  return Mod360(ev.GetLongitude2(point) + ((D - ev.Second.Date.Jjulien()) / TropicalYearLength(D)) / r);
}

int TriRashiLord(TAstroEvent& ev) {
  TSiderealSwitch sidereal(true);
  const bool kept = Vars.CalcNightFortuna;
  Vars.CalcNightFortuna = true;
  const int s = SignNumberOf(ev.GetLongitude(16));
  const bool night = IsNightChart(ev);
  Vars.CalcNightFortuna = kept;
  if (night) {
    switch (s) {
      case 1: case 11: return 5;
      case 2: case 12: return 1;
      case 3: return 2;
      case 4: case 10: return 4;
      case 6: case 8: return 3;
      case 7: case 9: return 6;
      default: return 0;
    }
  }
  switch (s) {
    case 2: case 4: return 3;
    case 3: case 9: return 6;
    case 5: case 11: return 5;
    case 6: case 12: return 1;
    case 7: return 2;
    case 8: case 10: return 4;
    default: return 0;
  }
}

double SecondPlaceAngle(TAstroEvent& ev, double x, double y, double z) {
  const double phi = ev.Second.GeoLatitudeRad;
  const double c = std::sin(phi) * std::tan(y * kRadiansPerDegree) + std::cos(phi) * std::cos((x - z) * kRadiansPerDegree);
  const double s = std::sin((x - z) * kRadiansPerDegree);
  return Mod360(std::atan2(s, c) / kRadiansPerDegree);
}

double ChartPlaceAngle(TAstroEvent& ev, double x, double y) {
  const double phi = ev.Chart.GeoLatitudeRad, eps = ev.Chart.Obliquity;
  const double xr = x * kRadiansPerDegree, ty = std::tan(y * kRadiansPerDegree);
  const double s = std::sin(xr) * ty - std::cos(phi) * std::cos(xr);
  const double c = std::sin(eps) * std::sin(phi) + (std::sin(xr) * std::cos(phi) + ty * std::cos(xr)) * std::cos(eps);
  return Mod360(std::atan2(s, c) / kRadiansPerDegree);
}

float SunMoonElongation(TAstroEvent& ev) {
  const double sun = ev.GetLongitude(0), moon = ev.GetLongitude(1);
  double e = moon - sun;
  if (sun >= moon) e += 360.0;
  return float(e);
}

double MoonAgeDays(TAstroEvent& ev) { return SunMoonElongation(ev) * 29.53058868 / 360.0; }

void StoreSunMoonElongation(TAstroEvent& ev, TEphem& target) { target.MoonElongation = SunMoonElongation(ev); }
