#pragma once
// What the foundation and the chart computation use of the atlas: positioning on a place,
// the zone offset of a place at a moment, country names. The atlas (a layer above) installs
// its data module here at start; the dated place reaches it through this interface only.
#include "foundation/TrueDate.h"

#include <QString>

#include <functional>

// The equation of time (days) at a julian day.
using TEquationOfTimeFn = double (*)(double jd);

class TAtlasService {
public:
  virtual ~TAtlasService() = default;
  virtual bool LocateTCity(const tcity& city) = 0;
  // The place record of the atlas's current row (after LocateTCity); an empty record without one.
  virtual tcity GetCurrentCity() const { return {}; }
  // Hours added to the place's clock time to get UT at that local julian day. A clock time
  // that a change of clock repeated reads the earlier offset; one that it skipped the offset
  // before the change too (the instant it names is the clock time as far after the change).
  virtual double ZoneOffsetOfCity(const tcity& city, TEquationOfTimeFn equationOfTime, double specialZone,
                                  double jd) = 0;
  // The same hours in force at a UT moment: the zone's rule at that instant, which a clock
  // time cannot name within the hour a change repeats. This default reads it from the clock
  // answers above (see OffsetAtUtFromClock); an atlas that knows its rules by instant says so.
  virtual double ZoneOffsetOfCityAtUt(const tcity& city, TEquationOfTimeFn equationOfTime, double specialZone,
                                      double ut);
  virtual QString CountryName(int number) const = 0;
  virtual int CurrentCountryIndex() const = 0;
};

// The offset (hours, west positive) in force at the UT moment `ut` of a zone known by its
// offset at a clock time (`atClock`, under the convention of ZoneOffsetOfCity): the offset o
// whose clock time ut - o reads o back; the new one of two that do (after a change that
// skips clock times), the later of the two offsets when none does (within the hour a change
// repeats). Exact when no two changes of clock lie within three hours of each other.
double OffsetAtUtFromClock(double ut, const std::function<double(double clockJd)>& atClock);

// The installed atlas, or nullptr before the atlas started.
TAtlasService* AtlasService();
void InstallAtlasService(TAtlasService* service);
