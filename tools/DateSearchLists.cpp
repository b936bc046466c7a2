/*
 * Turns a request for a planet's return or a point's passage into a list of julian days.
 * ReturnOffsetDays gives the offset that PlanetaryReturnDates takes; that function and
 * PassageDates check their range against the ephemeris, run a search on a TAstroEvent filled twice
 * with the natal chart, and let Collect copy out the dates.
 */
#include "tools/DateSearchLists.h"

#include "chart/AstroEvent.h"
#include "chart/CombinedCharts.h"
#include "chart/DerivedChartService.h"
#include "chart/TimeSearches.h"
#include "foundation/JulianDate.h"

#include <cmath>

std::vector<TReturnCycle> ReturnCycles(int planet) {
  struct TCycle {
    double years;  // one revolution, in years (the list shows k revolutions rounded)
    double days;   // one revolution, in days
    int count;
  };
  TCycle c{};
  switch (planet) {
    case 5: c = {11.8, 4332.5893487, 10}; break;
    case 6: c = {29.457221081451060917, 10759.227219, 4}; break;
    case 7: c = {84.0, 30688.47788, 2}; break;
    case 8: c = {164.0, 60182.29063, 2}; break;
    case 9: c = {247.0, 90469.2, 2}; break;
    case 10: case 11: c = {18.6, 6798.3840043, 6}; break;
    case 12: case 13: case 14: case 23: case 24: case 25: c = {8.848733744010951403, 3232.0, 13}; break;
    default: return {};
  }
  std::vector<TReturnCycle> cycles;
  // The years are rounded for display but the offset is not: Jupiter's second cycle shows 24 (from
  // 23.6) and carries 8665.1786974 days.
  for (int k = 1; k <= c.count; ++k) cycles.push_back({int(std::lround(k * c.years)), k * c.days});
  return cycles;
}

double ReturnOffsetDays(int planet, double cycleOffsetOrYear, int birthYear) {
  // From a birth in 1960 to the year 2000 this gives 40 * 365.25 = 14610 days.
  if (ReturnAskedByYear(planet)) return (cycleOffsetOrYear - birthYear) * 365.25;
  return cycleOffsetOrYear;
}

namespace {

bool InRange(double jd) { return jd >= EphemerisFirstJulDay && jd <= EphemerisLastJulDay; }

TDateList Collect(const TAstroEvent& work) {
  TDateList list;
  // Both limits are needed: a count larger than the vector must not read past its end. Zero
  // entries are skipped.
  for (int i = 0; i < work.ReturnCount && i < int(work.ReturnDates.size()); ++i)
    if (work.ReturnDates[size_t(i)] != 0.0) list.dates.push_back(work.ReturnDates[size_t(i)]);
  if (list.dates.empty()) list.error = TDateListError::NothingFound;
  return list;
}

}  // namespace

TDateList PlanetaryReturnDates(const TEphem& natal, int planet, double offsetDays) {
  const double from = natal.Date.TrueJulDay + offsetDays - 365.25;
  if (!InRange(from) || !InRange(from + 2 * 365.25)) return {{}, TDateListError::OutOfRange};
  TAstroEvent work;
  AssignEphems(work, natal, natal);
  const double target = natal.Points[size_t(planet)].Longitude;
  const TSplitJulDay d = SplitJulDay(from);
  // The search starts at the beginning of the year: if the checked date is 15 June 1989, from 1
  // January 1989.
  const double start = JulDay(1, 1, d.year, 1, 0.0);
  FindPlanetaryReturns(work, 0, start, target, planet);
  return Collect(work);
}

TDateList PassageDates(const TEphem& natal, int point, double startJd, int house, int sign, double degree) {
  if (!InRange(startJd) || !InRange(startJd + 2 * 365.25)) return {{}, TDateListError::OutOfRange};
  TAstroEvent work;
  AssignEphems(work, natal, natal);
  // A negative degree means that none was asked; the search gets 0 with the house and sign.
  FindReturnsToPoint(work, house, sign, startJd, point, degree >= 0 ? degree : 0.0);
  return Collect(work);
}
