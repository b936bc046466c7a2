#pragma once
// Searches in time on one chart: the exact moment of an aspect of a moving body
// (to another body or to a fixed longitude) and the returns of a body to a
// longitude within a year. They move the chart's date and recompute the points
// they need with the chart's own routines.

#include "chart/AstroEvent.h"

// Mean speed of a point in degrees per day (the step sizes of the searches);
// -1.0 for the points that have none.
double MeanDailyMotion(int body);
// Makes a pair of longitudes continuous across 0 Aries: when they are more than
// 330 degrees apart, the smaller one gains a turn.
void UnwrapLongitudePair(double& a, double& b);
// Whether t (0..360) lies between a and b, made continuous by UnwrapLongitudePair, in
// either order: a passage across 0 Aries is found on the unwrapped pair.
bool LongitudeBetweenUnwrapped(double t, double a, double b);
// Recomputes one point at the chart's current date (the Sun, the nodes and the
// obliquity first).
void ComputeChartPoint(TAstroEvent& ev, int point);
// Whether a point's place needs nothing but its own ephemeris: the planets, Chiron and
// the asteroids; the Sun and the Moon outside the return searches, which read the
// derived longitudes that their own steps store.
bool IsOwnEphemerisBody(int point);
// A point as the searches compute it at the chart's current date: such a body by its
// longitude and speed alone, in one ephemeris call; any other with ComputeChartPoint.
void ComputeSearchPoint(TAstroEvent& ev, int point);

// The moment at which body1 makes the aspect `aspectType` with body2 (or with
// `targetLongitude` when `fixedTarget`, or when body2 does not move in the chart),
// searched from *jd under the position model `mode`: 0 and 1 the bodies' own
// motion, 2 primary directions, 3 solar arc (one degree a year), 4 Naibod, 5 the
// symbolic point of TransitChartKind (chart/SymbolicPoints.h) over the natal position.
// Returns the Julian day found (also left in *jd and as the chart's date), or 0.0
// when no search can be made: a point that does not move (15..17, 26..43, or a
// speed of 0), the node pair against a fixed target, or no crossing found by the
// primary directions. *outPos1 and *outPos2 receive the positions of body1 and of the target at
// the last evaluation; the four snapshots give the bodies' relative motion when
// the caller has them (0 otherwise).
double FindExactTime(TAstroEvent& ev, int mode, bool fixedTarget, int body1, int body2, double* outPos1,
                     double* outPos2, double* jd, int aspectType, double pos1Before, double pos2Before,
                     double pos1After, double pos2After, double targetLongitude);
// The longitude of `point` at `jd` under the position model `mode` of FindExactTime, as
// that search measures it: a chart cast for a moment it found shows the same degree.
double PositionUnderModel(TAstroEvent& ev, int mode, int point, double jd);

// The returns of `body` to `targetLongitude` from `startJd` to a year after the
// first one found, into the chart's ReturnDates (at most 100); the chart then
// stands on the day after the last return, as a planetary-return chart (kind 180).
void FindPlanetaryReturns(TAstroEvent& ev, int mode, double startJd, double targetLongitude, int body);
