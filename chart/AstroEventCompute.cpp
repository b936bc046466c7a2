// The chart computation: every point from the ephemeris at ephemeris time, the
// houses, then the data that windows read (lunations, local space, aspects,
// planetary hours).
#include <swephexp.h>

#include <array>
#include <cmath>

#include "chart/AstroEvent.h"
#include "foundation/AngleArithmetic.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartStars.h"
#include "chart/ChartStrengths.h"
#include "chart/PlanetStates.h"

// The night test of the rulership queries (their header brings an angle helper of the same name as ours).
bool IsNightChartForced(const TAstroEvent& ev);
#include "foundation/EphemerisAccess.h"
#include "foundation/EphemerisRange.h"
#include "foundation/Variables.h"

namespace {


bool ReturnSearchMode() { return Vars.BOOLarray[3]; }

bool TopocentricSwitch()
{
  return (Vars.UseParallaxInRL && Vars.ZodUsedRSRL != 2) ||
         (Vars.ZodUsedRSRL == 2 && Vars.UseTopocentricsPositions);
}

// Computes one body into a point entry; the entry keeps what it held when the
// ephemeris fails, and is marked as not computed.
bool CalcIntoEntry(int body, double et, TPointEntry &e)
{
  const bool ok = CalcBody(body, et, e.RawLongitude, e.Latitude, e.Distance, e.Speed, e.RightAscension,
                           e.Declination, e.HelioLongitude);
  e.Computed = ok;
  return ok;
}

// The settings that return searches change while the Sun or the Moon is computed.
class ReturnSettingsGuard {
 public:
  ReturnSettingsGuard()
      : topo_(Vars.UseTopocentricsPositions), truePos_(Vars.TruePositions), active_(ReturnSearchMode())
  {
    if (active_ && Vars.ZodUsedRSRL != 2) {
      Vars.UseTopocentricsPositions = Vars.UseParallaxInRL;
      Vars.TruePositions = Vars.UseParallaxInRL;
    }
  }
  ~ReturnSettingsGuard()
  {
    if (active_) {
      Vars.UseTopocentricsPositions = topo_;
      Vars.TruePositions = truePos_;
    }
  }

 private:
  bool topo_, truePos_, active_;
};

void SetTopoAt(const TTrueDate &date)
{
  swe_set_topo(date.Place.Longitude, date.Place.Latitude, date.Place.Elevation);
}

}  // namespace

double TAstroEvent::EphemerisTime() const { return ChartJulDay() + GetDeltaT(ChartJulDay()); }

void TAstroEvent::Compute()
{
  Chart.VariantType = 0;
  Second.VariantType = 0;
  Chart.Date.SaveJulDay();
  ComputePositions();
  const double st = Chart.SiderealTime, ramc = Chart.RamcRad, lat = Chart.GeoLatitudeRad,
               lon = Chart.GeoLongitudeRad;
  Work.Computed = true;
  ComputePrenatalLunations();
  Chart.SiderealTime = st;
  Chart.RamcRad = ramc;
  Chart.GeoLatitudeRad = lat;
  Chart.GeoLongitudeRad = lon;
  Chart.Names[Tp_sideral] = SiderealTimeText(Chart.SiderealTime);
  // Fixed stars, unless the transit animation runs.
  if (!Vars.RecTransChart.active) FixedStarPositions(*this, StarComputation, Chart.Date.Jjulien());
  auto &p = Chart.Points;
  if (Chart.Kind == 162 || Chart.Kind == 165) {
    for (int n : {28, 29}) {
      p[n].Longitude = p[1].Longitude;
      p[n].LunationLongitude = p[1].Longitude;
    }
  } else {
    p[29].Longitude = p[1].LunationLongitude;
    p[0].LunationLongitude = p[28].Longitude;
  }
  UpdateActivePointSet();
  const double sun = GetLongitude(0), moon = GetLongitude(1);
  double elongation = moon - sun;
  if (sun >= moon) elongation += 360.0;
  Chart.MoonElongation = static_cast<float>(elongation);
  PartOfFortuneFromAsc(GetLongitude(32));
  Chart.CuspTables[2] = Chart.Cusps;
  Chart.CuspTables[3] = Chart.HouseStarts;
  ComputeLocalSpace();
  if (!Vars.RecTransChart.active) {
    NodesApsides(*this);
    ComputeAspects();
  }
  // The strength scores of kinds 107 and 109.
  if (Chart.Kind == 107 || Chart.Kind == 109) ComputeStrengths(*this);
  Chart.Date.RestoreJulDay();
  // The planet states, unless the transit animation runs.
  if (!Vars.RecTransChart.active) UpdatePlanetStates(*this);
  UpdateDominantElement(*this);
  if (!Vars.RecTransChart.active) ComputePlanetaryHours(*this);
}

namespace {

// Every point entry emptied, its list code kept.
void ClearPointEntries(TEphem &chart)
{
  for (TPointEntry &e : chart.Points) {
    const uint8_t code = e.ListCode;
    e = TPointEntry();
    e.ListCode = code;
  }
}

// The first steps of every computation of the positions: the plain chart, the
// topocentric place, nutation and obliquity, the points emptied.
void BeginPositions(TAstroEvent &event)
{
  TAstroEvent::InvalidateZodiacCache();
  event.Chart.VariantType = 0;
  event.Second.VariantType = 0;
  if (Vars.UseTopocentricsPositions) SetTopoAt(event.Chart.Date);
  event.ComputeNodeAndObliquity();
  event.Work.Computed = true;
  ClearPointEntries(event.Chart);
}

}  // namespace

void TAstroEvent::ComputePositions()
{
  BeginPositions(*this);
  RefreshPlaceFromAtlas();
  // House system 9 keeps the cusps the chart holds, with the angles and the sky of
  // the chart they came from; a chart that holds none gets its own (Placidus) cusps.
  const bool keptCusps = HasCusps(Chart);
  ComputePlanets();
  ComputeAsteroids();
  if (!Work.PointsOnly) ComputeUranians();
  ComputeDomification(false);
  ComputePartOfFortune();

  auto &p = Chart.Points;
  const double et = EphemerisTime();
  // One magnitude per body: the nodes and the Black Moon's variants share theirs.
  std::array<double, 64> magnitudeOfBody{};
  std::array<bool, 64> asked{};
  for (int n = 0; n <= 29 && !Work.PointsOnly; ++n) {
    const int b = SweBodyNumber(n);
    if (b < 0 || b >= int(asked.size())) {
      p[n].Magnitude = 28.0;
      continue;
    }
    if (!asked[size_t(b)]) {
      asked[size_t(b)] = true;
      double attr[20] = {0};
      char err[AS_MAXCH];
      magnitudeOfBody[size_t(b)] =
          swe_pheno(et, b, SweCalcFlags(), attr, err) >= 0 ? (attr[4] == 0 ? 28.0 : attr[4]) : std::nan("");
    }
    if (!std::isnan(magnitudeOfBody[size_t(b)])) p[n].Magnitude = magnitudeOfBody[size_t(b)];
  }
  p[26].Longitude = EastPointLongitude();
  p[26].Speed = 0;
  p[26].Computed = true;
  p[27].Longitude = VertexLongitude(Chart.GeoLatitudeRad, Chart.RamcRad);
  p[27].Speed = 0;
  p[27].Computed = true;
  ComputePartOfFortune();
  for (int n : {16, 17, 26, 27}) SetPointEquatorial(n, p[n].Longitude);
  for (int n = 0; n <= 29; ++n) p[n].DeclinationCopy = p[n].Declination;
  Chart.BaseSunLongitude = BaseLongitude(0, 0);
  Chart.BaseMoonLongitude = BaseLongitude(1, 0);
  const QChar retro = RetrogradeMark();
  for (int n = 0; n <= 29; ++n) {
    p[n].RetroMark = p[n].Speed >= 0 ? QChar(' ') : retro;
    if ((n >= 10 && n <= 17) || (n >= 23 && n <= 25)) p[n].HelioLongitude = p[1].HelioLongitude;
  }
  for (int n : {0, 1, 15, 16, 17, 27, 28, 29}) p[n].RetroMark = ' ';
  const int k = Chart.Kind;
  if ((GetHouseSystem(*this) == 9 && keptCusps) || k == 106 || k == 180 || k == 186 || k == 187) {
    p[16].Longitude = Chart.Cusps[0];
    p[17].Longitude = Chart.Cusps[9];
    PartOfFortuneFromAsc(Chart.Cusps[0]);
    Chart.RamcRad = Second.RamcRad;
    Chart.GeoLatitudeRad = Second.GeoLatitudeRad;
    p[27].Longitude = VertexLongitude(Chart.GeoLatitudeRad, Chart.RamcRad);
  }
  Work.AspectCount = 0;
  Work.SavedAspectCount = 0;
  Aspects.clear();
  // The list was emptied with the positions: the next aspect computation must run.
  Work.AspectRefresh = -1;
}

void TAstroEvent::ComputeBodyPositions()
{
  BeginPositions(*this);
  ComputePlanets();
  ComputeAsteroids();
  ComputeSiderealTime();
  auto &p = Chart.Points;
  for (int n = 10; n <= 14; ++n) p[n].HelioLongitude = p[1].HelioLongitude;
  for (int n = 0; n <= 22; ++n) p[n].DeclinationCopy = p[n].Declination;
}

void TAstroEvent::ComputePlanets()
{
  ComputeSun();
  ComputeMoon();
  for (int n = 2; n <= 8; ++n) ComputeBody(n);
  ComputePluto();
  for (int n = 2; n <= 9; ++n) CopyRawLongitude(n);
  ComputeNodesAndBlackMoon();
}

void TAstroEvent::ComputePluto() { ComputeBody(9); }

void TAstroEvent::CopyRawLongitude(int point) { Chart.Points[point].Longitude = Chart.Points[point].RawLongitude; }

void TAstroEvent::ComputeSun()
{
  if (TopocentricSwitch()) SetTopoAt(Chart.Date);
  if (ChartJulDay() > EndEphemerisRangeJulDay()) return;
  Work.EphemerisDay = EphemerisTime() - 2415020.0;
  TPointEntry &sun = Chart.Points[0];
  {
    ReturnSettingsGuard guard;
    CachedBodyInto(0, EphemerisTime(), sun);
    ComputeNodeAndObliquity();
  }
  sun.SunDistance = sun.Distance;
  if (!ReturnSearchMode())
    sun.Longitude = sun.RawLongitude;
  else
    Chart.DerivedSunLongitude = Vars.UseARPosition ? sun.RightAscension : sun.RawLongitude;
}

void TAstroEvent::ComputeMoon()
{
  Work.EphemerisDay = EphemerisTime() - 2415020.0;
  TPointEntry &moon = Chart.Points[1];
  {
    ReturnSettingsGuard guard;
    ComputeNodeAndObliquity();
    CalcIntoEntry(1, EphemerisTime(), moon);
  }
  if (!ReturnSearchMode())
    moon.Longitude = Mod360(moon.RawLongitude);
  else
    Chart.DerivedMoonLongitude = Vars.UseARPosition ? moon.RightAscension : Mod360(moon.RawLongitude);
}

void TAstroEvent::ComputeBody(int point)
{
  const int body = SweBodyNumber(point);
  if (body < 0) return;  // a point of the program's own: no library body
  CalcIntoEntry(body, EphemerisTime(), Chart.Points[point]);
  Chart.Points[point].Longitude = Chart.Points[point].RawLongitude;
}

void TAstroEvent::ComputeNodeAndObliquity()
{
  if (TopocentricSwitch()) SetTopoAt(Chart.Date);
  TPointEntry &node = Chart.Points[10];
  // The Sun, Moon and Black Moon steps all ask for the node again at the same
  // moment; one computation per moment, flags and node kind serves them all.
  CachedBodyInto(Vars.UseTrueNodes ? 11 : 10, EphemerisTime(), node);
  node.Longitude = node.RawLongitude;
  Chart.NodeEntryCopy = node;
  Chart.Nutation = NutationLongitudeRad();
  Chart.Obliquity = TrueObliquityRad();
  Chart.SinObliquity = std::sin(Chart.Obliquity);
  Chart.CosObliquity = std::cos(Chart.Obliquity);
}

bool TAstroEvent::CachedBodyInto(int body, double et, TPointEntry &e)
{
  const int32_t flags = SweCalcFlags();
  const bool cacheable = !TopocentricSwitch() && (flags & SEFLG_TOPOCTR) == 0;
  if (cacheable)
    for (const BodyCacheSlot &slot : bodyCache_) {
      if (!slot.valid || slot.et != et || slot.body != body || slot.flags != flags) continue;
      const TPointEntry &c = slot.entry;
      e.RawLongitude = c.RawLongitude;
      e.Latitude = c.Latitude;
      e.Distance = c.Distance;
      e.Speed = c.Speed;
      e.RightAscension = c.RightAscension;
      e.Declination = c.Declination;
      e.HelioLongitude = c.HelioLongitude;
      e.Computed = true;
      // The nutation and obliquity read next are those of this date, as after a computation.
      SetNutationDate(et);
      return true;
    }
  const bool ok = CalcIntoEntry(body, et, e);
  if (ok && cacheable) {
    bodyCache_[size_t(bodyCacheNext_)] = {true, et, body, flags, e};
    bodyCacheNext_ = (bodyCacheNext_ + 1) % int(bodyCache_.size());
  }
  return ok;
}

void TAstroEvent::ComputeNodesAndBlackMoon()
{
  ComputeNodeAndObliquity();
  auto &p = Chart.Points;
  CalcIntoEntry(13, EphemerisTime(), p[13]);
  p[13].Longitude = p[13].RawLongitude;

  // The corrected Black Moon: the mean one moved by 12.5333 degrees times the sine
  // of twice its distance to the Sun; its speed from the value one day later.
  const double jd0 = ChartJulDay();
  double later = 0;
  for (int n = 1; n >= 0; --n) {
    SetChartJulDay(jd0 + n);
    UpdateSun();
    CalcIntoEntry(12, EphemerisTime(), p[12]);
    p[12].Longitude = p[12].RawLongitude;
    p[14] = p[12];
    p[14].Longitude =
        Mod360(p[12].Longitude + 12.5333333333333 * std::sin(2.0 * (p[0].Longitude - p[12].RawLongitude) / kRad));
    SetPointEquatorial(14, p[14].Longitude);
    p[14].HelioLongitude = Mod360(p[0].Longitude + 180.0);
    if (n == 1)
      later = p[14].Longitude;
    else
      p[14].Speed = later - p[14].Longitude;
  }
  SetChartJulDay(jd0);
  // The speed across 0 degrees Aries is the short difference, not a whole turn. The mean
  // Black Moon stands as the last round (the chart's moment) left it.
  if (p[14].Speed > 180.0) p[14].Speed -= 360.0;
  if (p[14].Speed < -180.0) p[14].Speed += 360.0;

  auto opposite = [&](int from, int to) {
    p[to] = p[from];
    p[to].Longitude = Mod360(p[from].Longitude + 180.0);
    p[to].HelioLongitude = Mod360(p[from].HelioLongitude + 180.0);
    p[to].RightAscension = Mod360(p[from].RightAscension + 180.0);
    p[to].Declination = -p[from].Declination;
    p[to].Latitude = -p[from].Latitude;
  };
  opposite(10, 11);
  opposite(12, 23);
  opposite(13, 24);
  opposite(14, 25);
}

void TAstroEvent::ComputeAsteroids()
{
  const double et = EphemerisTime();
  for (int n = 18; n <= 22; ++n) {
    TPointEntry &e = Chart.Points[n];
    CalcIntoEntry(SweBodyNumber(n), et, e);
    e.Longitude = e.RawLongitude;
  }
}

void TAstroEvent::ComputeUranians()
{
  const double et = EphemerisTime();
  for (int i = 0; i < 8; ++i) {
    TExtraPoint &u = Chart.UranianList[i];
    // No heliocentric place: nothing reads it for these bodies, and every call for a
    // fictitious body makes the library read its elements file again.
    double distance = 0;
    CalcBody(int16_t(SE_CUPIDO + i), et, u.Longitude, u.Latitude, distance, u.Speed, u.RightAscension, u.Declination,
             u.HelioLongitude, false);
  }
}

void TAstroEvent::ComputePartOfFortune() { PartOfFortuneFromAsc(Chart.Points[16].Longitude); }

void TAstroEvent::PartOfFortuneFromAsc(double a)
{
  const int32_t variant = Chart.VariantType;
  Chart.VariantType = 0;
  const double s = Chart.Points[0].Longitude, m = Chart.Points[1].Longitude;
  const double pf = (Vars.CalcNightFortuna && IsNightChart()) ? a + s - m : a - s + m;
  Chart.Points[15].Longitude = Mod360(pf);
  Chart.Points[15].Computed = true;
  SetPointEquatorial(15, Chart.Points[15].Longitude);
  Chart.VariantType = variant;
}

bool TAstroEvent::IsNightChart() const
{
  // The Sun in Placidus houses 1 to 6 (the caller checks the day-and-night option).
  return ::IsNightChartForced(*this);
}

double TAstroEvent::EastPointLongitude() const { return Mod360(AscendantOfRamc(0.0, Chart.RamcRad) * kRad); }

double TAstroEvent::VertexLongitude(double phi, double ramc) const
{
  // The Ascendant of the co-latitude at the opposite RAMC meets the prime vertical at
  // one of its two crossings with the ecliptic; below about 23 degrees of latitude the
  // formula's root is the eastern one. The Vertex is the western crossing.
  const double colat = phi > 0 ? M_PI / 2 - phi : -phi - M_PI / 2;
  double v = Mod360(AscendantOfRamc(colat, ramc + M_PI) * kRad);
  // Unit vector of the point in equatorial coordinates against the local east
  // (-sin RAMC, cos RAMC, 0): a positive product puts it east of the meridian.
  const double l = v / kRad, eps = Chart.Obliquity;
  const double east = -std::cos(l) * std::sin(ramc) + std::sin(l) * std::cos(eps) * std::cos(ramc);
  if (east > 0) v = Mod360(v + 180.0);
  return v;
}

double TAstroEvent::BaseLongitude(int point, double offset) const
{
  const TPointEntry &e = Chart.Points[point];
  const double v = Vars.UseARPosition ? e.RightAscension : e.Longitude;
  return offset != 0 ? Mod360(v + offset) : v;
}

void TAstroEvent::SetPointEquatorial(int point, double lambda)
{
  auto &p = Chart.Points;
  if (point != 0) {
    double ra = 0, dec = 0;
    EclipticToEquatorial(ra, dec, p[0].Latitude / kRad, lambda / kRad);
    p[point].RightAscension = ra;
    p[point].Declination = dec;
    p[point].HelioLongitude = p[0].HelioLongitude;
    p[point].Latitude = p[0].Latitude;
  } else {
    p[0].HelioLongitude = Mod360(lambda + 180.0);
    p[0].Declination = std::asin(std::sin(p[0].RawLongitude / kRad) * std::sin(Chart.Obliquity)) * kRad;
  }
}

void TAstroEvent::EclipticToEquatorial(double &ra, double &dec, double beta, double lambda) const
{
  const double se = Chart.SinObliquity, ce = Chart.CosObliquity;
  dec = std::asin(std::cos(beta) * std::sin(lambda) * se + std::sin(beta) * ce) * kRad;
  // The quadrant from both components, so that a longitude of exactly 90 or 270 degrees is safe.
  ra = Mod360(std::atan2(std::sin(lambda) * ce - std::tan(beta) * se, std::cos(lambda)) * kRad);
}

void TAstroEvent::ComputeLocalSpace()
{
  const double phi = Chart.Date.Place.Latitude / kRad;
  const double c = M_PI / 2 - phi;
  for (int n = 0; n < 44; ++n) {
    if (n == 31) continue;
    TPointEntry &e = Chart.Points[n];
    const double h = std::fmod(Chart.RamcRad - e.RightAscension / kRad + M_PI / 2 + 4 * M_PI, 2 * M_PI);
    const double d = e.Declination / kRad;
    const double y = std::cos(d) * std::sin(h) * std::cos(c) - std::sin(d) * std::sin(c);
    const double x = std::cos(d) * std::cos(h);
    const double a = Mod360(std::atan2(y, x) * kRad);
    const double alt = std::asin(std::cos(d) * std::sin(h) * std::sin(c) + std::sin(d) * std::cos(c)) * kRad;
    e.LocalAzimuth = Mod360(360.0 - a);
    e.LocalAltitude = n <= 29 ? alt : 90.0 - alt;
  }
}

void TAstroEvent::ComputeTransitEphem(TEphem &target)
{
  Chart.VariantType = 0;
  const auto cusps = target.Cusps;
  const auto starts = target.HouseStarts;
  TEphem *kept = nullptr;
  NewEphemCopy(&Chart, kept);
  Chart.Kind = 106;
  ComputePositions();
  CopyEphem(&Chart, &target);
  target.Cusps = cusps;
  target.HouseStarts = starts;
  CopyEphem(kept, &Chart);
  DisposeEphem(kept);
}
