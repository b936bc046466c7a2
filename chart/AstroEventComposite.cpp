// Charts computed from the chart record and the second record: the midpoint composite,
// the reflected charts (each point mirrored about the partner's), and the Part of
// Fortune of the second record.
#include <cmath>

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/CombinedCharts.h"
#include "chart/IndianChart.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"

namespace {


QString ShortName(const TEphem &e)
{
  QString name = e.Names[D_nom];
  ShortenLongName(name);
  return name;
}

// The base longitudes of the Sun and the Moon in the sidereal zodiac, in both records.
void SiderealBaseLongitudes(TAstroEvent &ev)
{
  if (!Vars.Opts[0]) return;
  const double sun = ev.BaseLongitude(0, 0), moon = ev.BaseLongitude(1, 0);
  for (TEphem *e : {&ev.Chart, &ev.Second}) {
    e->BaseSunLongitude = Mod360(sun - e->Ayanamsa);
    e->BaseMoonLongitude = Mod360(moon - e->Ayanamsa);
  }
}

}  // namespace

std::array<int, 63> &ReflectedDegreeTable()
{
  static std::array<int, 63> table{};
  return table;
}

void TAstroEvent::ComputeComposite(int flag)
{
  InvalidateZodiacCache();
  auto &c = Chart.Points;
  const auto &s = Second.Points;
  // How far the chart's house starts lie from its cusps (whole signs, antique houses):
  // the composite boundaries keep that relation to the composite cusps.
  std::array<double, 12> startOffsets{};
  for (int i = 0; i < 12; ++i) startOffsets[i] = SignedArcDifference(Chart.HouseStarts[i], Chart.Cusps[i]);

  for (int n = 0; n < PointCount; ++n) {
    if (n == 30 || n == 31) continue;
    TPointEntry &e = c[n];
    const TPointEntry &o = s[n];
    e.Longitude = MidPointOf(o.Longitude, e.Longitude);
    e.RightAscension = MidPointOf(o.RightAscension, e.RightAscension);
    e.HelioLongitude = MidPointOf(o.HelioLongitude, e.HelioLongitude);
    e.Declination = (o.Declination + e.Declination) / 2;
    e.Speed = (o.Speed + e.Speed) / 2;
    e.Latitude = (o.Latitude + e.Latitude) / 2;
    e.Distance = (o.Distance + e.Distance) / 2;
    e.RetroMark = ' ';
    e.Computed = e.Computed && o.Computed;
  }

  const QString chartName = ShortName(Chart), secondName = ShortName(Second);
  Chart.Names[D_nom] = chartName + QStringLiteral("/") + secondName;
  Chart.PairLabel = FormatResTextNumChecked(2632, chartName, secondName);

  // Cusps always on the short arc: a composite house never spans more than half the circle.
  const bool keptMinDistance = Vars.MidPointsMinDistance;
  Vars.MidPointsMinDistance = true;
  for (int i = 0; i < 12; ++i) Chart.Cusps[i] = MidPointOf(Second.Cusps[i], Chart.Cusps[i]);
  Vars.MidPointsMinDistance = keptMinDistance;
  ComposeCuspOrder();
  for (int i = 0; i < 12; ++i) {
    Chart.HouseStarts[i] = Mod360(Chart.Cusps[i] + startOffsets[i]);
    TPointEntry &e = c[32 + i];
    e.Longitude = Chart.Cusps[i];
    EclipticToEquatorial(e.RightAscension, e.Declination, c[0].Latitude / kRad, e.Longitude / kRad);
  }

  Chart.RefSunLongitude = BaseLongitude(0, 0);
  Chart.RefMoonLongitude = BaseLongitude(1, 0);
  Second.RefSunLongitude = c[0].Longitude;
  Second.RefMoonLongitude = c[1].Longitude;
  SiderealBaseLongitudes(*this);

  for (int n = 0; n <= 29; ++n) c[n].PartnerLongitude = ToChartZodiac(s[n].Longitude);

  Chart.IsDerived = false;
  StoreAsReference();
  ComputeAshtakavarga(*this);
  Aspects.clear();
  Work.AspectCount = 0;
  Work.SavedAspectCount = 0;
}

void TAstroEvent::ComposeCuspOrder()
{
  auto &k = Chart.Cusps;  // k[i - 1] is cusp i
  for (double &x : k) x = Mod360(x);
  for (int i = 2; i <= 7; ++i) {
    // A cusp more than 90 degrees past the one before stands on the wrong side of the circle.
    if (Mod360(k[i - 1] - k[i - 2]) <= 90) continue;
    if (i == 7) {
      k[6] = k[0];
      k[0] = k[6] + 180;
    } else {
      k[i - 1] = k[i + 5];
      k[i + 5] = k[i - 1] + 180;
    }
  }
  for (double &x : k) x = Mod360(x);
}

void TAstroEvent::ReflectedChart(int mode, int flag)
{
  auto &c = Chart.Points;
  const auto &s = Second.Points;
  std::array<int, 63> &table = ReflectedDegreeTable();
  double kept[31] = {};
  int index = 1;
  for (int r = 0; r <= 30; ++r) {
    const double a = c[r].Longitude, b = s[r].Longitude;
    double gap = std::fabs(a - b);
    if (gap > 180) gap = 360 - gap;
    auto sameDegree = [&](double x) {
      const int whole = static_cast<int>(std::floor(x));
      return whole == static_cast<int>(std::floor(a)) || whole == static_cast<int>(std::floor(b));
    };
    double first = Mod360(a + gap);
    if (sameDegree(first)) first = Mod360(a - gap);
    double second = Mod360(b - gap);
    if (sameDegree(second)) second = Mod360(b + gap);
    if (mode == 2) kept[r] = first;
    if (mode == 1) kept[r] = second;
    if (mode == 0) {
      table[index++] = static_cast<int>(std::floor(first));
      table[index++] = static_cast<int>(std::floor(second));
    }
  }
  for (int n = 0; n <= 29; ++n) {
    TPointEntry &e = c[n];
    e.Longitude = kept[n];
    e.RetroMark = ' ';
    e.Speed = 0;
    e.PartnerLongitude = ToChartZodiac(s[n].Longitude);
    e.Latitude = 0;
    e.Distance = 0;
    e.DeclinationCopy = e.Declination;
    e.LongitudeCopy = e.Longitude;
    e.RightAscensionCopy = e.RightAscension;
    e.HelioLongitude = c[0].Longitude;
    e.LunationLongitude = 0;
    if (n == 0) {
      // The Sun's own branch of SetPointEquatorial reads the ephemeris longitude, which a
      // reflected degree does not have: its coordinates come from the degree itself.
      EclipticToEquatorial(e.RightAscension, e.Declination, 0.0, e.Longitude / kRad);
    } else {
      SetPointEquatorial(n, e.Longitude);
    }
  }
  const QString chartName = ShortName(Chart), secondName = ShortName(Second);
  Chart.PairLabel = mode == 1 ? FormatResTextNumChecked(2633, secondName, chartName)
                              : FormatResTextNumChecked(2633, chartName, secondName);
  Chart.Names[D_nom] = mode == 1 ? Chart.Names[D_nom] + QStringLiteral("/") + Second.Names[D_nom]
                                 : Second.Names[D_nom] + QStringLiteral("/") + Chart.Names[D_nom];
  SiderealBaseLongitudes(*this);
  Chart.IsDerived = false;
  StoreAsReference();
}

void TAstroEvent::SecondChartPartOfFortune()
{
  auto &s = Second.Points;
  // A second record never computed (its Ascendant and Sun both exactly 0) borrows the
  // chart's Ascendant and Sun, without writing them into it: it must still read as
  // uncomputed to the steps that fill it from the chart.
  const bool standIn = s[16].Longitude == 0 && s[0].Longitude == 0;
  const double asc = standIn ? Chart.Points[16].Longitude : s[16].Longitude;
  const double sun = standIn ? Chart.Points[0].Longitude : s[0].Longitude;
  const double moon = s[1].Longitude;
  const bool night = Vars.CalcNightFortuna && (standIn ? IsNightChartForced(*this) : IsNightChart2(*this));
  const double pf = Mod360(night ? asc + sun - moon : asc - sun + moon);
  s[15].Longitude = pf;
  s[15].Computed = true;
  // The second record's own coordinates; the chart's Part of Fortune is not touched.
  EclipticToEquatorial(s[15].RightAscension, s[15].Declination, s[0].Latitude / kRad, pf / kRad);
}
