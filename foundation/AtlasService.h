#pragma once
// What the foundation and the chart computation use of the atlas: positioning on a place,
// the zone offset of a place at a moment, country names. The atlas (a layer above) installs
// its data module here at start; the dated place reaches it through this interface only.
#include "foundation/TrueDate.h"

#include <QString>

// The equation of time (days) at a julian day.
using TEquationOfTimeFn = double (*)(double jd);

class TAtlasService {
public:
  virtual ~TAtlasService() = default;
  virtual bool LocateTCity(const tcity& city) = 0;
  // The place record of the atlas's current row (after LocateTCity); an empty record without one.
  virtual tcity GetCurrentCity() const { return {}; }
  // Hours added to the place's clock time to get UT at that local julian day.
  virtual double ZoneOffsetOfCity(const tcity& city, TEquationOfTimeFn equationOfTime, double specialZone,
                                  double jd) = 0;
  virtual QString CountryName(int number) const = 0;
  virtual int CurrentCountryIndex() const = 0;
};

// The installed atlas, or nullptr before the atlas started.
TAtlasService* AtlasService();
void InstallAtlasService(TAtlasService* service);
