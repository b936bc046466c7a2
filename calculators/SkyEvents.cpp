#include "calculators/SkyEvents.h"

#include <swephexp.h>

#include <algorithm>
#include <functional>

#include "chart/ChartRoutines.h"
#include "chart/Dignities.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"
#include "foundation/Names.h"
#include "foundation/DatedPlace.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"

namespace {

void GeoPosition(const TAstroEvent &chart, double geo[3])
{
  const tcity &place = chart.Chart.Date.Place;
  geo[0] = place.Longitude;
  geo[1] = place.Latitude;
  geo[2] = place.Elevation;
}

QString &EclipseSearchError()
{
  static QString error;
  return error;
}

// The eclipses from `from` on, while `past` says no to the maximum found; `beginEnd` are
// the indexes of the begin and end times among the search's results.
template <class When, class How>
int EclipseSearchFrom(TAstroEvent &chart, double from, const std::function<bool(double)> &past,
                      std::vector<TEclipseEntry> &entries, When when, How how, int begin = 2, int end = 3)
{
  entries.clear();
  EclipseSearchError().clear();
  const int32_t flags = SweCalcFlags();
  double geo[3];
  GeoPosition(chart, geo);
  double t = from;
  for (;;) {
    double tret[10] = {0};
    char err[AS_MAXCH] = {0};
    const int32_t type = when(t, flags, tret, err);
    // A failed call, or one that does not move forward, ends the search: it would never end.
    if (type < 0 || (!entries.empty() && tret[0] <= entries.back().JulDay)) {
      EclipseSearchError() = type < 0 ? QString::fromLatin1(err) : QStringLiteral("no progress");
      break;
    }
    if (past(tret[0])) break;
    TEclipseEntry e;
    e.JulDay = tret[0];
    e.Type = type;
    e.Begin = tret[begin];
    e.End = tret[end];
    e.Magnitude = how(type, tret[0], flags, geo, err);
    entries.push_back(e);
    t = tret[0] + 1;
  }
  return static_cast<int>(entries.size());
}

int SolarEclipses(TAstroEvent &chart, double from, const std::function<bool(double)> &past,
                  std::vector<TEclipseEntry> &entries)
{
  return EclipseSearchFrom(
      chart, from, past, entries,
      [](double t, int32_t f, double *tret, char *err) { return swe_sol_eclipse_when_glob(t, f, 0, tret, 0, err); },
      [](int32_t, double t, int32_t f, double *geo, char *err) {
        // A place where the eclipse is not seen has magnitude 0 (result 0, attributes zero).
        double attr[20] = {0};
        return swe_sol_eclipse_how(t, f, geo, attr, err) < 0 ? 0.0 : attr[0];
      });
}

int LunarEclipses(TAstroEvent &chart, double from, const std::function<bool(double)> &past,
                  std::vector<TEclipseEntry> &entries)
{
  return EclipseSearchFrom(
      chart, from, past, entries,
      [](double t, int32_t f, double *tret, char *err) { return swe_lun_eclipse_when(t, f, 0, tret, 0, err); },
      [](int32_t type, double t, int32_t f, double *geo, char *err) {
        // A penumbral eclipse is measured by the penumbra (its umbral magnitude is below 0).
        double attr[20] = {0};
        if (swe_lun_eclipse_how(t, f, geo, attr, err) < 0) return 0.0;
        return (type & SE_ECL_PENUMBRAL) ? attr[1] : attr[0];
      },
      6, 7);
}

std::function<bool(double)> PastYear(int year)
{
  return [year](double jd) { return JulDayYear(jd) > year; };
}

std::function<bool(double)> PastDay(double end)
{
  return [end](double jd) { return jd > end; };
}

}  // namespace

const QString &LastEclipseSearchError()
{
  return EclipseSearchError();
}

int SolarEclipsesBetween(TAstroEvent &chart, double start, double end, std::vector<TEclipseEntry> &entries)
{
  return SolarEclipses(chart, start, PastDay(end), entries);
}

int LunarEclipsesBetween(TAstroEvent &chart, double start, double end, std::vector<TEclipseEntry> &entries)
{
  return LunarEclipses(chart, start, PastDay(end), entries);
}

int SolarEclipseSearch(TAstroEvent &chart, int year, std::vector<TEclipseEntry> &entries)
{
  return SolarEclipses(chart, JulDayOf(1, 1, year), PastYear(year), entries);
}

int LunarEclipseSearch(TAstroEvent &chart, int year, std::vector<TEclipseEntry> &entries)
{
  return LunarEclipses(chart, JulDayOf(1, 1, year), PastYear(year), entries);
}

namespace {

// The rising, setting and both culminations of one body (or, with body -1, of the star
// the library knows by `star`) from the moment t, each found event a row of its own.
// An event not found clears its column in the last row written. False once the table is full.
bool AppendRiseSetRows(TAstroEvent &chart, std::vector<TRiseSetRow> &rows, double t, int body, const QByteArray &star,
                       const QString &name, uint8_t point)
{
  double geo[3];
  GeoPosition(chart, geo);
  const int modes[4] = {SE_CALC_RISE, SE_CALC_SET, SE_CALC_MTRANSIT, SE_CALC_ITRANSIT};
  const char *keys[4] = {"lev", "cou", "culm", "cuinf"};
  for (int k = 0; k < 4; ++k) {
    double when = 0;
    char err[AS_MAXCH];
    char starName[AS_MAXCH] = {0};
    if (body < 0) qstrncpy(starName, star.constData(), sizeof starName);
    const bool found =
        swe_rise_trans(t, body, body < 0 ? starName : nullptr, 0, modes[k], geo, 1000.0, 14.0, &when, err) == 0;
    if (!found) {
      if (!rows.empty()) {
        TRiseSetRow &last = rows.back();
        double *columns[4] = {&last.Rising, &last.Setting, &last.UpperCulmination, &last.LowerCulmination};
        *columns[k] = 0;
      }
      continue;
    }
    if (static_cast<int>(rows.size()) >= kRiseSetRowCount) return false;
    TRiseSetRow row;
    row.EventJulDay = when;
    double *columns[4] = {&row.Rising, &row.Setting, &row.UpperCulmination, &row.LowerCulmination};
    *columns[k] = when;
    row.EventText = GetResText(keys[k]);
    // Clock time of the chart's place (the zone offset is west positive).
    row.DateTimeText = FormatJulDayText(2, ClockJulDayOfUt(chart.Chart.Date, when));
    row.Name = name;
    row.Point = point;
    rows.push_back(row);
  }
  return true;
}

}  // namespace

int PlanetRiseSetTimes(TAstroEvent &chart, std::vector<TRiseSetRow> &rows)
{
  rows.clear();
  const double t = ChartLocalJulDay(chart.Chart.Date) - 0.5;
  for (int p = 0; p <= 22; ++p) {
    if (!IsActivePoint(p) || (p >= 15 && p < 18)) continue;
    const int body = SweBodyNumber(p);
    if (body < 0) continue;
    if (!AppendRiseSetRows(chart, rows, t, body, {}, PlanetName(p), static_cast<uint8_t>(p))) break;
  }
  return static_cast<int>(rows.size()) - 1;
}

int RiseSetTimes(TAstroEvent &chart, std::vector<TRiseSetRow> &rows)
{
  rows.clear();
  const int orbMinutes = std::clamp(Vars.StarsOrbInMn, 0, 60);
  const double t = ChartLocalJulDay(chart.Chart.Date) - 0.5 - orbMinutes / 1440.0;
  const TStarComputation &stars = chart.StarComputation;
  for (int i = 0; i < stars.StarCount(); ++i) {
    // The library is asked by the star's own catalogue name: the display name of the
    // edition ("Aldébaran") is not one it knows.
    if (!AppendRiseSetRows(chart, rows, t, -1, stars.Star(i).SweName, stars.GetStarName(i), NoPoint)) break;
  }
  return static_cast<int>(rows.size()) - 1;
}

void RemovePlanetaryHour(TArrayPlanetaryH &hours, int index)
{
  if (index >= 0 && index < static_cast<int>(hours.size())) hours.erase(hours.begin() + index);
}

void SortPlanetaryHours(int first, int last, TArrayPlanetaryH &hours)
{
  if (first < 0 || last >= static_cast<int>(hours.size()) || first >= last) return;
  std::sort(hours.begin() + first, hours.begin() + last + 1,
            [](const TPlanetaryH &a, const TPlanetaryH &b) { return a.JulDay < b.JulDay; });
}

void CleanPlanetaryHours(TArrayPlanetaryH &hours, int first)
{
  auto removeZeros = [&]() {
    for (int i = first; i < static_cast<int>(hours.size()) - 1;) {
      if (hours[i].JulDay == 0)
        RemovePlanetaryHour(hours, i);
      else
        ++i;
    }
  };
  removeZeros();
  SortPlanetaryHours(first, static_cast<int>(hours.size()) - 1, hours);
  removeZeros();
  for (int i = first + 1; i < static_cast<int>(hours.size()) - 1;) {
    if (std::fabs(hours[i].JulDay - hours[i - 1].JulDay) < 1e-4)
      RemovePlanetaryHour(hours, i);
    else
      ++i;
  }
}
