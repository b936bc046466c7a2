#pragma once
// The dates at which the planets come by direction to an aspect of the Ascendant,
// the Midheaven, the Sun and the Moon, within 120 years of the chart.
#include <vector>

class TAstroEvent;

struct TDirectionDate {
  int Promissor = 0;
  int Aspect = 0;
  int Significator = 0;
  double JulDay = 0;  // true julian day
};

// The arc (degrees) from `raDegrees` to the first aspect of types 1..8 that the
// longitude `longitude` forms with it within 15 degrees, and that aspect; arc -1
// (aspect left as it was) when none.
void DirectionAspectArc(double& arc, int& aspect, double longitude, double raDegrees);
// Drops empty entries (date 0), sorts by date and keeps the first of entries less
// than 0.0001 day apart.
void CompactDirectionDates(std::vector<TDirectionDate>& dates);
// The directions of the chart's second record, direct then converse, significators
// Ascendant, Midheaven, Sun, Moon, by steps of 15 degrees up to 105, compacted. The
// list grows as it needs: no cap on the number of entries.
std::vector<TDirectionDate> ComputeDirectionDates(TAstroEvent& event);
// The years covered from the chart's date.
inline constexpr double kDirectionYears = 120.0;
