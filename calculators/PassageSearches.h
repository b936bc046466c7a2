#pragma once
// Searches in time for the windows and pages above the chart: the hour in which a body
// passes a longitude, and the whole days during which an aspect between two bodies holds.
// Both work on a chart object, move its date to compute the bodies they need and give the
// chart back as they found it. (The exact moment of an aspect and the returns of a body
// are in chart/TimeSearches.h, since the chart computation needs them too.)

#include "chart/AstroEvent.h"

// The start of the hour during which `body` passes `longitude`, at or after `startJd`:
// whole days first, then the hours of the day found; the start of the day's last hour when
// no hour of it shows the passage. 0.0 when the point does not move in the chart (its
// daily speed is 0) or does not reach the longitude within `PassageSearchYears` years.
inline constexpr double PassageSearchYears = 300.0;
double FindPassageDate(TAstroEvent& ev, int body, double startJd, double longitude);

// The first and last whole day, stepping one day at a time from `jd`, during which the
// orbs table finds an aspect (any aspect) between body1 and body2. `secondChartBody` 1
// takes body1, 2 takes body2 from the second record (a natal position that does not
// move); 0 computes both at each day. When no aspect holds at `jd` itself, lastDay is
// jd - 1 and firstDay jd + 1. Nothing is done when either body is above 25. The walk
// stops after `AspectSpanYears` years each way, so that two points that never move apart
// end the search. `aspectType` is the caller's aspect; the test does not restrict to it.
inline constexpr double AspectSpanYears = 100.0;
void AspectSpanDates(TAstroEvent& ev, int aspectType, int body1, int body2, int secondChartBody, double jd,
                     double& firstDay, double& lastDay);
