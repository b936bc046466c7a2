#pragma once
// A chart date bound to a place of the atlas. This header holds the place record
// and the date-and-place fields that the chart records carry; the zone history,
// the local Julian day and the place texts come from the atlas.
#include "foundation/JulianDate.h"

#include <QString>
#include <cstdint>

// A place of the atlas.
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

// A chart's own zone offset in hours (UT minus clock time) that replaces the zone history of
// its place. The clocks of the world run from 12 hours behind UT (Baker Island) to 14 hours
// ahead (Kiritimati, Apia in summer 2012-2021, Chatham at 13:45 in summer): every offset
// from -14 to +14 hours, minutes included, is such a zone. The values below (-23, -24)
// mean "the atlas's rules".
constexpr double kFixedZoneLimit = 14.0;
inline bool IsFixedZone(double hours) { return hours >= -kFixedZoneLimit && hours <= kFixedZoneLimit; }

class TTrueDate : public TJulianDate {
public:
  TTrueDate() = default;
  TTrueDate(const TTrueDate&) = default;
  TTrueDate& operator=(const TTrueDate&) = default;

  void GetCity(tcity& out) const { out = Place; }
  const tcity& City() const { return Place; }
  void SetCity(const tcity& city);
  void PutCityRecord(const tcity& city) { Place = city; }
  void ClearCity() { Place = tcity{}; }
  void SetCityName(const QString& name) { Place.CityName = name; }
  void SetCountryNum(int16_t n) { Place.CountryNumber = n; }
  void SetCityLatitude(double v) { Place.Latitude = v; }
  void SetCityLongitude(double v) { Place.Longitude = v; }
  void SetCityElevation(int32_t v) { Place.Elevation = v; }
  void ClearCityIndex() { Place.Indx = -1; }
  void Assign(const TJulianDate* other) override;
  double GetTrueJulDay() const { return TrueJulDay; }
  void SetTrueJulDay(double jd) { TrueJulDay = jd; }

  // The calendar part i (0 day .. 5 seconds) of TrueJulDay, Jjulien left as it was; other i give 0.
  int GetTrueByIndex(int i);
  int TrueDay() { return GetTrueByIndex(0); }
  int TrueMonth() { return GetTrueByIndex(1); }
  int TrueYear() { return GetTrueByIndex(2); }
  int TrueHour() { return GetTrueByIndex(3); }
  int TrueMin() { return GetTrueByIndex(4); }
  int TrueSec() { return GetTrueByIndex(5); }
  // Date and time with seconds (FormatTrueDateJulDay mode 2) of Jjulien, of TrueJulDay, of the UT
  // of the place.
  QString DateTimeText();
  QString TrueDateTimeText();
  QString LocalDateTimeText();

  // Civil date and time at the place, as a Julian day.
  double TrueJulDay = 0;
  double LastLocalJulDay = 0;
  tcity Place;
  // A fixed zone offset in hours replacing the atlas's when IsFixedZone; -24 means none.
  double SpecialZone = -24.0;
  // Coordinates used by the computations (degrees); the derived charts may move them off the place record.
  double PlaceLatitude = 0;
  double PlaceLongitude = 0;
};
