#pragma once
// The zone side of a chart date (`TTrueDate`): its clock time at the place turned into UT by
// the zone history of the place, the equation-of-time helpers and the zone-offset text.
#include "foundation/AtlasService.h"
#include "foundation/TrueDate.h"

#include <QString>

// The equation of time in days (swe_time_equ) when the setting UseEqTimeInCity is on, else 0:
// the callback with which a place without recorded changes gets local apparent time.
double EqTimeOfJulDay(double jd);
// swe_time_equ in days, whatever the setting.
double EquationOfTime(double jd);
// UT hours of a local apparent (true solar) time at a longitude.
double TrueSolarToUtHours(double jd, double longitude, double hours);

// The place's offset in days at a local julian day (west positive); 0 when the place has no name.
double ZoneOffsetAt(const TTrueDate& date, double jd);
// UT of the chart: the true julian day plus the place's offset at that moment; kept in LastLocalJulDay.
double GetLocalJulDay(TTrueDate& date);
// " %.2dh %.2dm" of the zone offset in hours at the date's Jjulien (sign kept on the hours).
QString StrDecalageGMT(const TTrueDate& date);
// The hours and minutes of a zone offset as the texts show them.
QString ZoneOffsetText(double hours);
