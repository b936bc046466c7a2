#pragma once
// Moments searched on a chart object: the exact time at which a moving point makes an
// aspect with another point or a fixed longitude, the recomputation of one point at the
// chart's date that such searches need, and the next ingress of the Moon into a sign.
// The searches move the chart's date and leave its points as the last trial left them.
#include "chart/AstroEvent.h"

// Mean daily motion of a point in degrees per day (-1 for the points that have none).
double MeanDailyMotion(int point);
// Recomputes one point at the chart's current date (the Sun first).
void ComputeChartPoint(TAstroEvent &chart, int point);

// The Julian day at which body1 minus body2 (or minus the fixed target longitude) equals
// the angle of the aspect type, searched from *jd; 0.0 when no search is made. Mode 0 (and
// 1) moves the bodies by the ephemeris, 3 and 4 by solar-arc and Naibod arcs over the
// second chart. Modes 2 (primary directions) and 5 (symbolic points) need position models
// the chart layer does not hold and answer 0.0. The before and after positions are two
// snapshots of the pair whose change gives the search rate; callers with none pass 0.
// On success the chart date is set to the day found, *outPos1 and *outPos2 hold the
// positions of body1 and of the target there.
double FindExactTime(TAstroEvent &chart, int mode, bool fixedTarget, int body1, int body2, double *outPos1,
                     double *outPos2, double *jd, int aspectType, double pos1Before, double pos2Before,
                     double pos1After, double pos2After, double targetLongitude);

// Sets the chart to the next moment after `start` at which the Moon enters the sign
// (1..12, wrapping), computes the chart there and labels it as a Moon ingress (kind 196).
// False when no ingress was found within the search (the chart is then left at its last
// trial date, not computed).
bool MoonIngressSearch(TAstroEvent &chart, int sign, double start);

// The year of the second (natal) chart's date.
int NatalYear(TAstroEvent &chart);
