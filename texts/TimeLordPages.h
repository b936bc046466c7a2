#pragma once
// The helpers of the time-lord pages (divisors, chronocrators and firdaria, kind 72;
// the annual chart after Juctin de Florence, kind 62), beside their builders in
// TConstructInfos; and the registration of those builders.
#include "chart/TimeLords.h"

#include <QString>
#include <array>
#include <vector>

class TAstroEvent;

// One divisor of the directed Ascendant: its ruler (31 none), the directed position
// (degrees) and the day (UT) it begins.
struct TRecDivs {
  int Divisor = 31;
  double Position = 0;
  double Date = 0;
};
// The first twenty divisors from the birth: the one at the birth, then each change of
// term ruler found day by day.
std::vector<TRecDivs> DivisorEntries(TAstroEvent& chart);

// The first column of a period row: the major lord's glyph on the period's first
// sub-period (where the lord rules both), else a blank cell.
QString ChronoMajorCell(const TRecChrono& period);

// A planet 0..6 and the date the profected Ascendant reaches its degree (0: none).
struct TDatedPlanet {
  double Date = 0;
  int Planet = 0;
};
// Earliest first; records of equal dates keep their planet order.
void SortDatedPlanets(std::array<TDatedPlanet, 7>& planets);

// Registers the builders of kinds 72 and 62 for the information panel.
void RegisterTimeLordPages();
