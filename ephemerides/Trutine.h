#pragma once
// The trutine of Hermes: conception moments in the eleven lunar months before birth at
// which the birth Moon's degree stands on an angle of the place, the Moon's degree then,
// and the corrected birth at which that degree (or its opposite) rises. Candidates
// within 2 h 30 min of the recorded time and of a plausible gestation are kept.
#include "foundation/TrueDate.h"

#include <QString>
#include <vector>

class TAstroEvent;

struct TrutineCandidate {
  double EventMoment = 0;    // true Julian day (local) of the lunar event
  double Hours = 0;          // hours after the day's 0 h of the conception moment
  double MoonLongitude = 0;  // at the conception moment
  double EventMomentUt = 0;
  double CorrectedBirth = 0;  // true Julian day (local)
  double Conception = 0;      // true Julian day (local)
  double Correction = 0;      // recorded minus corrected birth, hours (signed)
  double Gestation = 0;       // whole days
  double SiderealTime = 0;    // Greenwich sidereal time at the day's 0 h UT, hours
};

// The sidereal angle (RAMC, degrees) at which the ecliptic degree rises at the latitude.
double RisingSiderealAngle(double latitude, double longitude, double obliquity);
// The right ascension (degrees) of an ecliptic degree.
double RightAscensionOfDegree(double longitude, double obliquity);
// The Ascendant (degrees, tropical) at a UT moment and a place.
double AscendantAt(double julianDayUt, double latitude, double longitude);
// The UT moment within half a sidereal day of `nearUt` at which the degree rises at the place.
double AscendantCrossingTime(double latitude, double longitude, double degree, double nearUt);

// Whether a gestation (days) falls in the range of a selection: 0 (and any other value)
// 8.5-9.5 months, 1 7.5-8.5, 2 6.5-7.5, 3 9.5-10, 4 10-105, 5 0-6.6; months of
// 30.4375 days rounded to one decimal.
bool GestationInRange(double days, int selection);

// The candidates of the birth chart `chart` (its moment and Moon) at `place`, smallest
// correction first.
std::vector<TrutineCandidate> ComputeTrutine(TAstroEvent& chart, const tcity& place);
