#pragma once
// Eclipses of a year, risings, settings and culminations of the chart's bodies,
// and the clean-up of planetary-hour tables.
#include <QString>
#include <cstdint>
#include <vector>

#include "chart/AstroEvent.h"

struct TEclipseEntry {
  double JulDay = 0;     // maximum, Universal Time
  int32_t Type = 0;      // eclipse type flags of the library
  // Solar: at the chart's place; lunar: umbral, or penumbral for a penumbral eclipse. 0
  // when unknown.
  double Magnitude = 0;
  // Solar: the eclipse's begin and end on the Earth; lunar: the penumbral phase.
  double Begin = 0, End = 0;
};

// Why the last eclipse search stopped early (a search call that failed or did not move
// forward in time); empty when it ran to its end.
const QString& LastEclipseSearchError();

int SolarEclipseSearch(TAstroEvent &chart, int year, std::vector<TEclipseEntry> &entries);
int LunarEclipseSearch(TAstroEvent &chart, int year, std::vector<TEclipseEntry> &entries);
// The same between two Julian days (maxima start <= t <= end), in time order.
int SolarEclipsesBetween(TAstroEvent &chart, double start, double end, std::vector<TEclipseEntry> &entries);
int LunarEclipsesBetween(TAstroEvent &chart, double start, double end, std::vector<TEclipseEntry> &entries);

// One row of the rising tables: the Julian day of its event, in the event's column too.
struct TRiseSetRow {
  double EventJulDay = 0;
  double Rising = 0, Setting = 0, UpperCulmination = 0, LowerCulmination = 0;
  QString DateTimeText, EventText, Name;
  uint8_t Point = 0;
};
// Room for the four events of every star of a full catalogue.
inline constexpr int kRiseSetRowCount = 4 * TLoadStars::MaxStars;
// The events of the active bodies from the chart's local day (index of the last row, -1 none).
int PlanetRiseSetTimes(TAstroEvent &chart, std::vector<TRiseSetRow> &rows);
// The same for the stars of the chart's star table, from the option's orb before that day.
int RiseSetTimes(TAstroEvent &chart, std::vector<TRiseSetRow> &rows);

void RemovePlanetaryHour(TArrayPlanetaryH &hours, int index);
void SortPlanetaryHours(int first, int last, TArrayPlanetaryH &hours);
void CleanPlanetaryHours(TArrayPlanetaryH &hours, int first);
