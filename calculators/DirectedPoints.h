#pragma once
// Points carried along the zodiac by a symbolic arc (directions at a fixed rate, solar
// arc, VAZ phases): the longitude and the heliocentric longitude turn by the arc, the
// right ascension and declination become those of the new degree of the ecliptic, and
// nothing else of the point changes (its latitude and speed stay the natal ones).

#include "chart/AstroEvent.h"

// Turns point `point` of the chart by `arc` degrees.
void TurnChartPoint(TAstroEvent& ev, int point, double arc);
// Stores the right ascension and declination of the point's longitude taken on the
// ecliptic, leaving the rest of the entry as it is.
void StoreDegreeEquatorial(TAstroEvent& ev, int point);
