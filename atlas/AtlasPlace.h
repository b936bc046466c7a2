#pragma once
// The place record of the atlas. The foundation's chart records own it; until they are
// part of the build this header gives the same record.
#if __has_include("foundation/TrueDate.h")
#include "foundation/TrueDate.h"
#else
#include <QString>
#include <cstdint>

struct tcity {
  QString CityName;
  int32_t Indx = 0;           // the city's unique number; -1 for none
  double Latitude = 0;        // degrees, north positive
  double Longitude = 0;       // degrees, east positive
  QString Region;
  int32_t IndexCity = 0;      // number inside its country table
  int32_t Elevation = 0;      // metres
  int16_t CountryNumber = 0;
  QString TimeZone;           // IANA zone name
  bool operator==(const tcity&) const = default;
};
#endif
