#include "calculators/PrimaryDirections.h"

#include "chart/MundanePosition.h"
#include "chart/PrimaryDirectionLongitude.h"
#include "chart/YearLengths.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"

#include <swephexp.h>

#include <cmath>
#include <vector>

uint8_t PrimDirMethod = 1;

namespace {
constexpr double kTwoPi = 2 * M_PI;

double Mod2Pi(double x) {
  x = std::fmod(x, kTwoPi);
  return x < 0 ? x + kTwoPi : x;
}
}  // namespace

char HouseSystemLetter(const TAstroEvent& event) {
  int h = GetHouseSystem(event);
  if (h == 14 || h == 15) h = Vars.DefaultDomif;
  switch (h) {
    case 1: return 'C';
    case 3: return 'K';
    case 4: return std::fabs(event.Chart.Date.Place.Latitude) <= 66.3 ? 'X' : 'P';
    case 7: return 'O';
    case 8: return 'R';
    default: return 'P';
  }
}

void TCalcPrimDir::Calculate() {
  TEphem& chart = event.Chart;
  TEphem& natal = event.Second;
  const int chosen = event.ChosenPoint;
  const bool all = chosen == 31;

  // 1. The natal place; for the whole chart, the natal time of day on the chart's day of
  // its target year. The date dialog sets the year alone: counted from the natal day
  // itself the sky would not turn at all.
  chart.Date.SetCity(natal.Date.Place);
  if (all) {
    if (chart.EventsYear != 0) chart.Date.SetJjulien(JulDayInYear(chart.EventsYear, chart.Date.Jjulien()));
    chart.Date.SetJjulien(chart.Date.DayStart() + natal.Date.GetFractionOfDay());
  }

  // 2, 3. Whole years lived (or the fractional years with daily dates), each worth
  // the mean solar motion of a year, added to the natal RAMC.
  const double elapsed = chart.Date.Jjulien() - natal.Date.Jjulien();
  const double year = TropicalYearLength(natal.Date.Jjulien());
  double years = std::trunc(elapsed / year);
  if (Vars.IsDailyDate) years = elapsed / year;
  if (years * year - elapsed > year) years -= 1;
  const double arc = years * 360.0 / year;
  const double ramc = Mod2Pi(natal.RamcRad + arc * 0.01745329251994);
  event.SetChartKind(151);

  // 4. The directed and natal Ascendants.
  const double directedAsc = Mod360(event.AscendantOfRamc(natal.GeoLatitudeRad, ramc) * kRad);
  const double natalAsc = natal.Points[16].Longitude;

  // 5, 6. The points directed and their natal house positions.
  std::vector<int> points;
  if (all) {
    for (int p = 0; p <= 29; ++p) points.push_back(p);
  } else if (chosen >= 0 && chosen <= 29) {
    points.push_back(chosen);
  }
  const char letter = HouseSystemLetter(event);
  std::vector<double> housePositions(points.size(), 1.0);
  for (size_t i = 0; i < points.size(); ++i) {
    const TPointEntry& e = natal.Points[points[i]];
    double xpin[2] = {e.Longitude, e.Latitude};
    char err[AS_MAXCH] = {0};
    housePositions[i] = swe_house_pos(natal.SiderealTime * 15.0, natal.Date.PlaceLatitude, natal.Obliquity * kRad,
                                      letter, xpin, err);
  }

  // 7. The houses of the turned sky.
  auto houses = [&] {
    chart.RamcRad = ramc;
    chart.SiderealTime = ramc * 12.0 / M_PI;
    event.ComputeDomification(true);
  };
  houses();
  if (all) {
    chart.Names[Tp_sideral] = GetResTextNum(44) + u' ' + HoursToHmsText24(chart.SiderealTime);
    chart.Date.SetJjulien(JulDayInYear(chart.EventsYear, chart.Date.Jjulien()));
  }

  // 8. The directed degrees.
  const int method = PrimDirMethod;
  auto setDeclination = [&](int p) {
    TPointEntry& e = chart.Points[p];
    double ra = 0, dec = 0;
    event.EclipticToEquatorial(ra, dec, e.Latitude / kRad, e.Longitude / kRad);
    e.Declination = dec;
  };
  for (size_t i = 0; i < points.size(); ++i) {
    const int p = points[i];
    const TPointEntry& n = natal.Points[p];
    TPointEntry& e = chart.Points[p];
    if (method == 0) {
      const double position = MundanePosition(natal.RamcRad, natal.GeoLatitudeRad, n.Declination, n.RightAscension);
      e.Longitude = LongitudeAtMundanePosition(ramc, natal.GeoLatitudeRad, natal.Obliquity, position);
    } else if (method == 1) {
      // 0 means the natal values were out of range: the point stays where it is.
      const double l = PrimaryDirectionLongitude(event, p, arc * 0.01745329251994);
      if (l != 0) e.Longitude = Mod360(l);
    } else {
      if (p == 16 || p == 17) continue;  // the angles come with the houses
      const int h = std::clamp(static_cast<int>(housePositions[i]), 1, 12);
      const double f = housePositions[i] - std::trunc(housePositions[i]);
      const double next = chart.Cusps[h % 12], cusp = chart.Cusps[h - 1];
      double width = std::fabs(next - cusp);
      if (width > 360) width -= 360;
      if (width > 180) width = 360 - width;
      e.Longitude = Mod360(cusp + width * f);
      setDeclination(p);
    }
    e.Speed = 0;
  }

  // 9. A degree found on the wrong side of the sky is turned over; the declinations
  // follow the new degrees.
  if (method != 2) {
    const double ascArc = std::fabs(directedAsc - natalAsc);
    for (int p : points) {
      TPointEntry& e = chart.Points[p];
      const double own = Mod360(e.Longitude - natal.Points[p].Longitude);
      const double gap = std::fabs(ascArc - own);
      if (gap > 90 && gap < 355) e.Longitude = Mod360(e.Longitude + 180.0);
      setDeclination(p);
    }
  }

  // 10.
  chart.Label += u' ' + GetResTextNum(398);
  chart.IsDerived = true;

  // 11. The whole chart stands at the same day and time of the target year.
  if (all) {
    houses();
    chart.Names[Tp_sideral] = HoursToHmsText24(chart.SiderealTime);
    const double jd = JulDayInYear(chart.EventsYear, chart.Date.Jjulien());
    chart.Date.SetJjulien(jd);
    chart.Date.SetTrueJulDay(jd);
  }
}
