#pragma once
// The years the ephemeris files cover, and so the years every way into a chart takes: the
// date controls, the chart files, imported charts and the order tool's orders. A date outside
// them is refused where it enters, with the value named, instead of reaching the ephemeris,
// whose failure would leave every point at 0° Aries.
#include <QString>

inline constexpr int FirstEphemerisYear = -5400;
inline constexpr int LastEphemerisYear = 5400;

bool IsEphemerisYear(int year);
// The Julian day (UT) at which those years begin (1 January -5400 of the Julian calendar, 0h)
// and the one at which they end (1 January 5401 of the Gregorian calendar, 0h).
double FirstEphemerisRangeJulDay();
double EndEphemerisRangeJulDay();
// A finite Julian day from the first day of those years up to, not including, their end.
bool IsEphemerisJulDay(double jd);

// Plain texts in the edition's language, naming the value refused and the years taken.
QString EphemerisYearRefusal(int year);
QString EphemerisJulDayRefusal(double jd);
