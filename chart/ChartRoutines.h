#pragma once
// Routines of the derived-chart family that the chart computation runs as its own
// steps: osculating nodes and apsides, the dominant element,
// the planetary hours and the day ruler, the standard point set.
#include <QChar>
#include <QString>

#include "chart/AstroEvent.h"
#include "chart/PlanetaryHours.h"

void NodesApsides(TAstroEvent &chart);

void UseStandardPointSet();
void ResetFixedStarCache();
double FixedStarCacheDay();
double FoldAngle180(double x);
double ShortArc(double a, double b);
int PointDominanceScore(TAstroEvent &chart, int point, TPointSet set);
int PointHouseScore(TAstroEvent &chart, int point);
int ComputeDominantElement(TAstroEvent &chart);
int ComputeDominantHouse(TAstroEvent &chart);
void UpdateDominantElement(TAstroEvent &chart);
bool IsBasicChartKind(const TAstroEvent &chart);
// Whether a planet (points 1 to 9 of the active set) lies within its combustion orb of
// the Sun (OrbeCombustion, entry p - 1 for point p), and within MaxCombust degrees of the
// Sun's declination when considereDeclInCombustion is on; the orb comes back in `orb`
// (0 for a point that cannot be combust; not written for the Sun).
bool IsCombust(TAstroEvent &event, int point, double &orb);

double DayNumberToJulianDay(double dayNumber);

// Whether the ephemeris gave the chart its planets (Sun to Pluto), and its angles and cusps
// are numbers: a chart without them is no chart (its points would read 0° Aries, or
// nothing at all). Else `refusal`, when given, says why the chart `name` (a file, a
// chart's name) is refused: the points missing, its date and the first and last
// moments the ephemeris gives, in the edition's language.
bool ChartPointsGiven(const TEphem &chart, const QString &name, QString *refusal);

// The house of a longitude among the chart's house starts (1..12).
int HouseOfPoint(TAstroEvent &chart, int point);

// Sidereal time in hours as "hh:mm:ss".
QString SiderealTimeText(double hours);
QChar RetrogradeMark();
// The Julian day of the chart's moment: Universal Time of the civil date at the
// place, by the place's zone history (kept in the date's LastLocalJulDay).
double ChartLocalJulDay(TTrueDate &date);
bool UseHouseShifted();
void SetUseHouseShifted(bool on);
