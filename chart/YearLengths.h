#pragma once
// Lengths of the year that progressions, directions and returns count with,
// and whether returns take the precession into account.

// Tropical year at a Julian day, in days (Newcomb's secular decrease).
double TropicalYearLength(double julianDay);
// Sidereal year at a Julian day, in days.
double SiderealYearLength(double julianDay);
// The year of progressions and directions, by the "vaz_DaysByYear" setting:
// 1 the tropical year, 2 the sidereal year, anything else 365.25 days.
double YearLength(double julianDay);
// The tropical year at a Julian day.
double YearLengthAt(double julianDay);
// The precession correction of returns applies: return zodiac `ZodUsedRSRL`
// 1, or 2 with the sidereal zodiac on (a value above 2 is first set back to 2).
bool PrecessionCorrectionOn();
// The precession since birth for a return: the ayanamsa at the chart's date less the
// ayanamsa at the natal (second) chart's date, in degrees.
double PrecessionSinceNatal(const class TAstroEvent& event);
