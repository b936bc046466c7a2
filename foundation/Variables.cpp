/*
 * Holds the options record, one copy per thread, so another thread starts from the built-in
 * defaults and not from what the GUI thread loaded, and converts the predefined city to and from
 * the chart records' city type.
 */
#include "foundation/Variables.h"

#include "foundation/ConfigurationFile.h"
#include "foundation/Language.h"

// Usable from the start: the built-in starting values, until start-up reads the
// user's configuration over them.
thread_local TVariables Vars = DefaultVariables(LangFrench);
// Unlike Vars, this is one value shared by all threads.
int32_t ChartsLayoutKind = 1;

// Copies field by field, so a new city field is dropped silently unless it is added both here and
// in FromCity.
tcity ToCity(const TVillePredefine& c) {
  tcity city;
  city.CityName = c.namecity;
  city.Indx = c.index;
  city.Latitude = c.lat;
  city.Longitude = c.lon;
  city.Region = c.region;
  city.IndexCity = c.indexcity;
  city.Elevation = c.elev;
  city.CountryNumber = c.pays;
  city.TimeZone = c.timezone;
  return city;
}

TVillePredefine FromCity(const tcity& c) {
  TVillePredefine city;
  city.namecity = c.CityName;
  city.index = c.Indx;
  city.lat = c.Latitude;
  city.lon = c.Longitude;
  city.region = c.Region;
  city.indexcity = c.IndexCity;
  city.elev = c.Elevation;
  city.pays = c.CountryNumber;
  city.timezone = c.TimeZone;
  return city;
}
