#pragma once
// The moments the ephemeris files give positions for, and so the dates every way into a
// chart takes: the chart files, imported charts and the order tool's orders. The range is
// that of the files the program finds (their first and last moments, EphemerisFilesSpan),
// in UT. A date outside it is refused where it enters, with the value and the range named,
// instead of reaching the ephemeris, whose failure would leave every point at 0° Aries.
#include <QString>

// The first and the last moment of the range (Julian days, UT).
double FirstEphemerisRangeJulDay();
double EndEphemerisRangeJulDay();
// A finite Julian day (UT) from the first moment to the last, both included.
bool IsEphemerisJulDay(double jd);

// The years of the first and the last moment (the Julian calendar before 15 October 1582):
// with the Debian files -5401 (its last two days) to 5399 (but for its last hours).
int FirstEphemerisYear();
int LastEphemerisYear();
// A year with some moment in the range.
bool IsEphemerisYear(int year);

// The first and the last moment of the range as the user reads a date and a UT time, to the
// minute, each minute one the range holds ("30/12/-5401 05:12 TU", "31/12/5399 13:32 TU").
QString FirstEphemerisMomentText();
QString LastEphemerisMomentText();

// Plain texts in the edition's language, naming the value refused and the first and last
// moments taken.
QString EphemerisYearRefusal(int year);
QString EphemerisJulDayRefusal(double jd);
