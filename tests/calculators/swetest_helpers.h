#pragma once
// Positions from swetest, the command-line program of the Swiss Ephemeris (2.10.03 here):
// the outside reference of the calculator tests. Apparent geocentric positions, the
// program's defaults, which are the chart's standard options. The runner, and ArcBetween
// to compare with it, are those of every test folder.
#include "../shared/swetest_run.h"

#include <QList>
#include <QString>

// The ecliptic longitudes of the bodies named by swetest's letters (for example "01" for
// the Sun and the Moon) at a Julian day in Universal Time; empty when swetest did not run.
QList<double> SwetestLongitudes(const QString& bodies, double jdUt);
double SwetestLongitude(char body, double jdUt);
// The twelve house cusps (house 1 first) of a house system letter at a place
// (degrees, east and north positive) and a Julian day in Universal Time.
QList<double> SwetestCusps(double jdUt, double latitude, double longitude, char system);
// The Ascendant and the Midheaven at a place and a Julian day in Universal Time.
QList<double> SwetestAscMc(double jdUt, double latitude, double longitude);
// The daily speed in longitude of one body.
double SwetestSpeed(char body, double jdUt);
