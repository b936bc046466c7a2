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

// The offset in hours that GetLocalJulDay adds to the date's clock time: its own fixed zone,
// else the zone rules of its place at that time. The rules depend on the place alone:
// `locate` false leaves the atlas where it is (a run over many files).
double ClockOffsetHours(const TTrueDate& date, bool locate = true);
// The date's clock fixed at that offset (its SpecialZone): it gives the same UT without the
// atlas, which answers the window thread only. A chart computed on a worker is fixed so first.
void FixClockOfDate(TTrueDate& date);
// The place's offset in days at a local julian day (west positive); 0 when the place has no name.
// A clock time a change repeated or skipped reads the offset before the change.
double ZoneOffsetAt(const TTrueDate& date, double jd);
// The place's offset in days (west positive) in force at a UT moment; 0 when the place has no name.
double ZoneOffsetAtUt(const TTrueDate& date, double ut);
// The one way from a UT moment to the place's clock, as a Julian day: the offset of that
// instant, so that the hours around a change of clock read the clock then in force.
double ClockJulDayOfUt(const TTrueDate& date, double ut);
// And back: the UT of a clock time at the place. A clock time a change repeated is taken the
// first time the clock reads it; one it skipped with the offset before the change, so that
// it stays on its date (02:30 in a gap from 02:00 to 03:00 is the instant the clock shows as
// 03:30; a skipped midnight is the day's first instant).
double UtOfClockJulDay(const TTrueDate& date, double clock);
// UT of the chart: the true julian day plus the place's offset at that moment; kept in LastLocalJulDay.
double GetLocalJulDay(TTrueDate& date);
// The computer's universal clock at this instant, as a Julian day (UT).
double UniversalJulDayNow();
// The clock time at the date's place at this instant, as a Julian day: the computer's
// universal clock turned into the place's zone, so that a chart "of the moment" is right
// whatever zone the computer itself is set to.
double NowAtPlace(const TTrueDate& date);
// Zone offsets are shown to the user east of Greenwich positive, everywhere in the program
// (Paris in winter is UT+1, "01h 00m"; New York -05h 00m), while the zone rules and the
// atlas count them west positive.
// The offset (hours, west positive) that links the chart's clock time to its UT: the one in
// force at its instant, or, for a clock time the change skipped, the one its clock time took.
double ChartOffsetHours(const TTrueDate& date);
// " %.2dh %.2dm" of that offset, east positive.
QString StrDecalageGMT(const TTrueDate& date);
// The hours and minutes of a zone offset as the texts show them (" 01h 00m", " -00h 30m").
QString ZoneOffsetText(double hours);
// "01:00", "-05:30", "-00:30": a zone offset in hours as the atlas's tables show it.
QString ZoneOffsetClockText(double hours);

// Coordinate texts with the words of the interface language ("nord", "sud", "Est", "Ouest",
// "Hr", "Mn", "Sc"): "%2d° %s %2d’ %2d”", "%3d° %s %2d’ %2d”", and the longitude as time.
QString LatitudeToStr(double x);
QString LongitudeToStr(double x);
QString LongitudeHoursStr(double x);
// The longitude as time with E or W: "%2dh%s%2dm%2ds " (0 and east: E).
QString LongitudeHoursText(double x);
// The place texts of a date: 0 name, 1 latitude, 2 longitude, 3 country, 4 zone offset,
// 6 and 7 the short latitude and longitude; any other index gives nothing.
QString GetPlaceStr(const TTrueDate& date, int index);
