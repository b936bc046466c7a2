#pragma once
// The one gateway from chart computation to the Swiss Ephemeris for positions:
// the flag word built from the options, one body with every coordinate a chart
// point needs, delta T, nutation and obliquity with their one-entry caches, and
// a warning given once per body when the ephemeris cannot deliver.
#include "foundation/ChartRecords.h"

#include <QString>
#include <cstdint>

// The folder of the ephemeris files; the data of swe-basic-data/swe-standard-data
// unless a setting names another. Setting it closes the files opened so far.
QString EphemerisPath();
void SetEphemerisPath(const QString& path);

// The first and the last moment (Julian days in ephemeris time) for which the files of that
// folder give the planets and the Moon, measured once for each folder: the Debian files give
// 30 December -5401 (Julian calendar) to 31 December 5399, about noon. Days outside are
// refused without a word by the computations below; the callers say why.
struct TEphemerisSpan {
  double FirstEt = 0;
  double LastEt = -1;  // before FirstEt when no moment is given
};
TEphemerisSpan EphemerisFilesSpan();

// SEFLG_SPEED + SEFLG_SWIEPH, plus the option flags of the options record.
int32_t SweCalcFlags();

// Positions of one body (Swiss Ephemeris body number) at a Julian day in
// ephemeris time: ecliptic longitude, latitude, distance (AU), speed in longitude
// (degrees/day), right ascension, declination (degrees) and heliocentric longitude.
// False when nothing was computed (a day outside EphemerisFilesSpan, or a failure of the
// ephemeris, reported once per body): the outputs are then left untouched.
// Without `heliocentric` the heliocentric longitude is not asked for (left untouched).
bool CalcBody(int16_t body, double jdEt, double& longitude, double& latitude, double& distance, double& speed,
              double& rightAscension, double& declination, double& helioLongitude, bool heliocentric = true);
// The same into the fields of a chart point (RawLongitude, Latitude, Distance,
// Speed, RightAscension, Declination, HelioLongitude); Computed tells the outcome.
bool CalcBody(int16_t body, double jdEt, TPointEntry& point);
// Only the first of those places, the ecliptic one (RawLongitude, Latitude, Distance, Speed, the
// same values as CalcBody's), for the steps of a search that read nothing else.
bool CalcBodyEcliptic(int16_t body, double jdEt, TPointEntry& point);

// The equatorial place (right ascension, declination in degrees) of an ecliptic place of the
// date, turned by the obliquity of the date (the true one, or the mean one without nutation):
// what the library gives for the same body asked again with SEFLG_EQUATORIAL.
void EquatorialOfDate(double jdEt, bool nutation, double longitude, double latitude, double& rightAscension,
                      double& declination);

// Ecliptic longitude under the caller's flag word. On the first failure of a body
// the answer is -1.0 (with the warning), on later ones 0.0, and 0.0 without a word for a
// day outside EphemerisFilesSpan; `computed`, when given, tells success apart.
double CalcBodyLongitude(int16_t body, int32_t flags, double jd, bool* computed = nullptr);
// The speed in longitude of the last successful CalcBodyLongitude.
double LastLongitudeSpeed();

// Delta T in days for a Julian day in UT.
double GetDeltaT(double jdUt);
// The setting "Meeus" of app.ini: the program's own delta-T formula for years before 948.
bool UseMeeusDeltaT();
void SetUseMeeusDeltaT(bool on);

double ObliquityAtJulDay(double jd);
// From the nutation cache, whatever date the last CalcBody/CalcBodyLongitude used.
double NutationLongitudeRad();
double TrueObliquityRad();
// Makes `jdEt` the date those two read, as a CalcBody at that date does: for a caller that
// takes a body computed earlier from a cache of its own.
void SetNutationDate(double jdEt);

// Swiss Ephemeris body number of a chart point, or -1.
int SweBodyNumber(int point);
// Chart point named in the warning for a Swiss Ephemeris body number.
int PointOfSweBody(int body);

// Forgets which bodies were warned about (the next failure warns again).
void ResetEphemerisWarnings();
