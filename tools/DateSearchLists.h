#pragma once
// The lists of dates that the planetary returns and the position search offer: the cycles
// a planet's return can be asked for, the dates of its returns to its natal longitude, and
// the dates at which a body reaches a sign, a degree or a natal house. Dates are universal
// julian days.

#include <QString>
#include <vector>

struct TEphem;

// One cycle of TDlgCyclesRev: the number of years shown and the offset, in days, of that
// many revolutions of the planet after the birth.
struct TReturnCycle {
  int years = 0;
  double offsetDays = 0.0;
};
// The cycles offered for a planet: Jupiter 1..10 revolutions of 4332.5893487 days, Saturn
// 1..4 of 10759.227219 … ; empty for Mercury, Venus and Mars (a year is asked instead) and
// for points that have no cycle.
std::vector<TReturnCycle> ReturnCycles(int planet);
// Whether the planet's returns are asked by a year (Mercury, Venus, Mars).
inline bool ReturnAskedByYear(int planet) { return planet >= 2 && planet <= 4; }
// The points of the planet list of the returns (Mercury .. the corrected Black Moon).
inline constexpr int FirstReturnPoint = 2;
inline constexpr int LastReturnPoint = 14;

// The days after the birth at which to look for a return: the cycle's offset, or for
// Mercury, Venus and Mars the years from the birth year to the chosen year.
double ReturnOffsetDays(int planet, double cycleOffsetOrYear, int birthYear);

// Why a list is empty.
enum class TDateListError { None, OutOfRange, NothingFound };

struct TDateList {
  std::vector<double> dates;  // universal julian days, in order
  TDateListError error = TDateListError::None;
};

// The first universal julian day and the last one the ephemeris computes.
inline constexpr double EphemerisFirstJulDay = 625673.5;   // 1 January 3000 BC
inline constexpr double EphemerisLastJulDay = 2818000.5;   // AD 3000

// The returns of `planet` to its longitude in `natal`: from 1 January of the year that
// begins a year before natal + offsetDays, every return up to a year after the first.
TDateList PlanetaryReturnDates(const TEphem& natal, int planet, double offsetDays);

// The dates at which `point` reaches, from `startJd`: house 1..12 (its natal cusp) when
// house > 0, else the start of sign 1..12, or `degree` (0..360) when it is not negative;
// every passage up to a year after the first.
TDateList PassageDates(const TEphem& natal, int point, double startJd, int house, int sign, double degree);
