#include "chart/PlanetaryHours.h"

#include <swephexp.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "chart/AstroEvent.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"

namespace {

const int kChaldean[7] = {6, 5, 4, 0, 3, 2, 1};

// The first rising or setting of the Sun's upper limb after `jd` (UT) at the place; false
// when the library finds none (the Sun circumpolar or never up).
bool SunEvent(double jd, int mode, const tcity& place, double& t) {
  double geo[3] = {place.Longitude, place.Latitude, static_cast<double>(place.Elevation)};
  char err[AS_MAXCH];
  t = 0;
  const bool found = swe_rise_trans(jd, SE_SUN, nullptr, SEFLG_SWIEPH, mode, geo, 1000.0, 14.0, &t, err) == 0;
  return found && t > jd;
}

// Whether the Sun's centre stands above the horizon (refraction at 1000 hPa) at `jd`.
bool SunIsUp(double jd, const tcity& place) {
  double x[6] = {};
  char err[AS_MAXCH];
  if (swe_calc_ut(jd, SE_SUN, SEFLG_SWIEPH, x, err) < 0) return false;
  double geo[3] = {place.Longitude, place.Latitude, static_cast<double>(place.Elevation)};
  double hor[3] = {};
  swe_azalt(jd, SE_ECL2HOR, geo, 1000.0, 14.0, x, hor);
  return hor[2] > 0;
}

// The day from a sunrise: its sunset and the next sunrise, each within a day of the event
// before it (a search that runs further has passed into a midnight sun or a polar night).
TPlanetaryDay DayFromSunrise(double sunrise, int dayRuler, const tcity& place) {
  TPlanetaryDay day;
  day.DayRuler = dayRuler;
  day.Sunrise = sunrise;
  double set = 0, next = 0;
  if (!SunEvent(sunrise, SE_CALC_SET, place, set) || set - sunrise > 1.0) {
    day.Status = TSunDay::NoSunset;
    return day;
  }
  day.Sunset = set;
  if (!SunEvent(set, SE_CALC_RISE, place, next) || next - set > 1.0) {
    day.Status = TSunDay::NoNextSunrise;
    return day;
  }
  day.NextSunrise = next;
  day.Status = TSunDay::Hours;
  return day;
}

bool Holds(const TPlanetaryDay& day, double ut) {
  return day.HasHours() && day.Sunrise <= ut && ut < day.NextSunrise;
}

}  // namespace

int DayRulerOfJulianDay(double jd) {
  static const int rulers[7] = {0, 1, 4, 2, 5, 3, 6};
  if (!std::isfinite(jd)) return 0;
  return rulers[CycleIndex(static_cast<long long>(std::floor(jd + 1.5)), 7)];
}

int ChaldeanAfter(int ruler, int steps) {
  int start = 0;
  for (int i = 0; i < 7; ++i)
    if (kChaldean[i] == ruler) start = i;
  return kChaldean[CycleIndex(start + steps, 7)];
}

double TPlanetaryDay::HourStart(int h) const {
  if (!HasHours() || h < 0 || h > 23) return 0;
  return h < 12 ? Sunrise + h * (Sunset - Sunrise) / 12.0 : Sunset + (h - 12) * (NextSunrise - Sunset) / 12.0;
}

int TPlanetaryDay::HourRuler(int h) const { return h < 0 || h > 23 ? 31 : ChaldeanAfter(DayRuler, h); }

int TPlanetaryDay::HourAt(double ut) const {
  if (!Holds(*this, ut)) return -1;
  if (ut < Sunset) return std::clamp(int((ut - Sunrise) / ((Sunset - Sunrise) / 12.0)), 0, 11);
  return std::clamp(12 + int((ut - Sunset) / ((NextSunrise - Sunset) / 12.0)), 12, 23);
}

namespace {

TPlanetaryDay FindPlanetaryDay(const tcity& place, double start, double end, int ruler) {
  double rise = 0;
  if (SunEvent(start, SE_CALC_RISE, place, rise) && rise < end) return DayFromSunrise(rise, ruler, place);
  TPlanetaryDay day;
  day.DayRuler = ruler;
  // No sunrise that date: the Sun stays up (midnight sun) unless it sets that date or is
  // down at midday.
  double set = 0;
  const bool setsThatDate = SunEvent(start, SE_CALC_SET, place, set) && set < end;
  day.Status = !setsThatDate && SunIsUp(start + (end - start) / 2, place) ? TSunDay::NoSunset : TSunDay::NoSunrise;
  return day;
}

// The last days found on this thread: a chart's computation asks for the day of its date
// for its hours and again for the strengths of its day and hour lords.
struct TKnownDay {
  double Longitude = 0, Latitude = 0, Elevation = 0, Start = 0, End = 0;
  TPlanetaryDay Day;
};
thread_local std::array<TKnownDay, 4> g_knownDays{};
thread_local size_t g_nextKnownDay = 0;

}  // namespace

double DateBefore(const TTrueDate& date, double civil) {
  // The clock a second before the date's first instant: the day before, or the last day the
  // clock showed before a change that skipped whole dates (Samoa went from Thursday
  // 29 December 2011 to Saturday 31).
  return ClockJulDayOfUt(date, UtOfClockJulDay(date, JulDayAtMidnight(civil)) - 1.0 / 86400.0);
}

TPlanetaryDay PlanetaryDayOfCivilDate(const TTrueDate& date, double civil) {
  const tcity& place = date.Place;
  const double midnight = JulDayAtMidnight(civil);
  const double start = UtOfClockJulDay(date, midnight), end = UtOfClockJulDay(date, midnight + 1);
  for (const TKnownDay& k : g_knownDays)
    if (k.End != 0 && k.Start == start && k.End == end && k.Longitude == place.Longitude &&
        k.Latitude == place.Latitude && k.Elevation == place.Elevation)
      return k.Day;
  TKnownDay& known = g_knownDays[g_nextKnownDay];
  g_nextKnownDay = (g_nextKnownDay + 1) % g_knownDays.size();
  known = {place.Longitude, place.Latitude, double(place.Elevation), start, end,
           FindPlanetaryDay(place, start, end, DayRulerOfJulianDay(midnight))};
  return known.Day;
}

TPlanetaryDay PlanetaryDayAt(const TTrueDate& date, double ut) {
  const double civil = ClockJulDayOfUt(date, ut);
  const TPlanetaryDay today = PlanetaryDayOfCivilDate(date, civil);
  if (Holds(today, ut)) return today;
  TPlanetaryDay around = today;
  if (today.HasHours() && ut >= today.NextSunrise) {
    // Two sunrises on one date (near the polar circles): the day of the second one.
    around = DayFromSunrise(today.NextSunrise, ChaldeanAfter(today.DayRuler, 24), date.Place);
  } else if (!today.HasHours() || ut < today.Sunrise) {
    around = PlanetaryDayOfCivilDate(date, DateBefore(date, civil));
  }
  if (Holds(around, ut)) return around;
  // No planetary day holds the moment: the day of its civil date, without hours, saying
  // what the Sun does not do around it.
  TPlanetaryDay none;
  none.DayRuler = today.DayRuler;
  none.Status = !around.HasHours() ? around.Status : !today.HasHours() ? today.Status : TSunDay::NoSunrise;
  return none;
}

int DayRulerAtSunrise(const TTrueDate& date, double ut) { return PlanetaryDayAt(date, ut).DayRuler; }

int PlanetaryHourRulerAt(const TTrueDate& date, double ut) {
  const TPlanetaryDay day = PlanetaryDayAt(date, ut);
  return day.HourRuler(day.HourAt(ut));
}

double ChartMomentUt(TAstroEvent& chart) { return chart.Chart.Date.Jjulien(); }

TPlanetaryDay ComputePlanetaryHours(TAstroEvent& chart) {
  TTrueDate& date = chart.Chart.Date;
  const TPlanetaryDay day = PlanetaryDayOfCivilDate(date, ClockJulDayOfUt(date, ChartMomentUt(chart)));
  auto& hours = chart.Chart.PlanetaryHours;
  hours.assign(38, TPlanetaryH{});
  if (day.HasHours())
    for (int h = 0; h < 24; ++h) {
      hours[size_t(h)].JulDay = day.HourStart(h);
      hours[size_t(h)].Planet = day.HourRuler(h);
    }
  return day;
}

int ChartDayRuler(TAstroEvent& chart) { return DayRulerAtSunrise(chart.Chart.Date, ChartMomentUt(chart)); }

namespace {

// The ruler of the planetary day of a civil date at local noon at the chart's place.
int RulerOfLocalDay(const TTrueDate& date, int day, int month, int year) {
  const double localNoon = swe_julday(year, month, day, 12.0, SE_GREG_CAL);
  return DayRulerAtSunrise(date, UtOfClockJulDay(date, localNoon));
}

}  // namespace

TMomentRulers MomentRulers(TAstroEvent& chart) {
  TMomentRulers r;
  TTrueDate& date = chart.Chart.Date;
  const double ut = ChartMomentUt(chart);
  const TPlanetaryDay day = PlanetaryDayAt(date, ut);
  r.Day = day.DayRuler;
  r.Hour = day.HourRuler(day.HourAt(ut));
  r.HourStatus = day.Status;
  const TSplitJulDay civil = SplitJulDay(ClockJulDayOfUt(date, ut));
  r.Month = RulerOfLocalDay(date, 1, civil.month, civil.year);
  r.Year = RulerOfLocalDay(date, 1, 1, civil.year);
  return r;
}

QString SunDayText(TSunDay status, bool brief) {
  switch (status) {
    case TSunDay::Hours: return {};
    case TSunDay::NoSunrise:
      return brief ? GetResText(QStringLiteral("hp_brief_nosunrise")) : GetResText(QStringLiteral("hp_nosunrise"));
    case TSunDay::NoSunset:
      return brief ? GetResText(QStringLiteral("hp_brief_nosunset")) : GetResText(QStringLiteral("hp_nosunset"));
    case TSunDay::NoNextSunrise:
      return brief ? GetResText(QStringLiteral("hp_brief_nonextsunrise"))
                   : GetResText(QStringLiteral("hp_nonextsunrise"));
  }
  return {};
}
