#pragma once
// Positions from swetest (2.10.03 here), the outside reference of the chart tests, at a
// Julian day in Universal Time given to eight places. The runner, and ArcBetween to
// compare with it, are those of every test folder.
#include "../shared/swetest_run.h"

#include <utility>

// The longitude of one body (0 the Sun, 1 the Moon ...); 0 when swetest did not answer.
double SwetestLongitude(int body, double jdUt);
// The longitudes of the Sun and the Moon; NaN when swetest did not answer.
std::pair<double, double> SwetestSunMoon(double jdUt);
