#pragma once
// What the program can show before its main window exists: the positions of the
// ten planets at a given moment, computed through the ephemeris gateway, as
// plain text in the edition's language.
#include <QString>

// `jdUt`: the moment in Universal Time.
QString PlanetPositionsReport(double jdUt);
