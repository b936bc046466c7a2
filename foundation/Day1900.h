#pragma once
// Older helpers of the ephemeris layer count days from 1900 January 0.5
// (the 1900 day number: Julian day - 2415020). Years are astronomical here as
// everywhere inside the computations (year 0 is 1 BC).

inline constexpr double Day1900Epoch = 2415020.0;

double DateToDay1900(int month, int year, double day);
// The same with the day formed from day + (hour + minute/60 + seconds/3600)/24.
double DateTimeToDay1900(int day, int month, int year, int hour, int minute, double seconds);
void Day1900ToDate(int& month, double& day, int& year, double dayNumber);

// x = r cos(lat) cos(lon), y = r cos(lat) sin(lon), z = r sin(lat); radians.
void SphericalToCartesian(double& x, double& y, double& z, double radius, double latitude, double longitude);

// Times of the four phases of the lunation found from a 1900 day number, by the
// mean-lunation series with Meeus' periodic terms for pocket calculators; the
// results are 1900 day numbers in the series' time scale (dynamical time).
void LunationPhaseTimes(double& newMoon, double& fullMoon, double& firstQuarter, double& lastQuarter,
                        double dayNumber);
// The last new moon and the last full moon strictly before the day number.
void LastNewAndFullMoon(double& newMoon, double& fullMoon, double dayNumber);
