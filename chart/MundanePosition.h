#pragma once
// Mundane positions after Regiomontanus: the place of a point among the circles
// that pass through the north and south points of the horizon, measured as the
// arc of the equator from the upper meridian westwards (0 the Midheaven, 90 the
// west, 180 the lower meridian, 270 the east). Primary directions "in mundo"
// carry a point to the ecliptic degree that holds its mundane position after the
// sky has turned.

// Mundane position (degrees) of a point of declination and right ascension given
// in degrees, for a RAMC and a geographic latitude in radians.
double MundanePosition(double ramcRad, double latitudeRad, double declination, double rightAscension);
// The ecliptic longitude (degrees) that stands at a mundane position for a RAMC,
// latitude and obliquity in radians.
double LongitudeAtMundanePosition(double ramcRad, double latitudeRad, double obliquityRad, double position);
