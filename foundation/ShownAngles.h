#pragma once
// Angles and hours as pages, pictures and prints show them. A value is rounded once, to
// the precision shown, and only then split into degrees, minutes and seconds, so that
// the carries reach the degrees, the sign of the zodiac and the hemisphere: 29°59.7'
// shows 30°00' (00°00' of the next sign for a longitude), 3.99437° shows 04°00', never
// 03°60'. Every text of a degree or an hour takes its numbers from here.
#include <QString>

// How finely a value is shown.
enum class TShownTo { Degree, Minute, Second };

struct TAngleParts {
  bool Negative = false;  // below zero, and not rounded to zero
  int Sign = 1;           // SplitLongitude: the sign 1..12, after the carry
  int Degrees = 0;        // whole degrees (or hours); within the sign for SplitLongitude
  int Minutes = 0;
  int Seconds = 0;
};

// |x| rounded (halves to even) to the minute or the second, then split. Shown to the
// degree alone, the value is cut instead: a degree alone names the degree a point stands
// in, and rounding it would move a body into its next sign half a degree early. With
// `turn` (360 for a longitude, 24 for hours) x is first taken modulo the turn, and a
// value that rounds up to a full turn reads 0.
TAngleParts SplitAngle(double x, TShownTo shown, int turn = 0);
// A longitude as its sign and its place in the sign: 359.9999° to the minute is 00°00'
// of Aries, 29.99999° is 00°00' of Taurus.
TAngleParts SplitLongitude(double longitude, TShownTo shown);

// Common plain forms, from the parts above.
// "04° N 00’" (or "S"): a declination or latitude to the minute, degrees two digits.
QString DeclinationMinuteText(double x);
// "12° 05’": |x| to the minute.
QString AngleMinuteText(double x);
// "12° 05’ 09”": |x| to the second.
QString AngleSecondText(double x);
