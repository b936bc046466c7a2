#pragma once
// Atlases of one place each, whose zone offset follows the published rules, for the tests
// whose local times must not be UT. Header-only: included by relative path.
#include "atlas/TZ.h"
#include "foundation/AtlasService.h"
#include "foundation/JulianDate.h"

#include <array>

// An atlas that finds every place and knows one zone (its offset: UT less local time, hours).
class TOneZoneAtlas : public TAtlasService {
 public:
  explicit TOneZoneAtlas(const char* country) : country_(country) {}
  bool LocateTCity(const tcity&) override { return true; }
  QString CountryName(int) const override { return QString::fromLatin1(country_); }
  int CurrentCountryIndex() const override { return 0; }

 private:
  const char* country_;
};

// Paris by the IANA rules of Europe/Paris since 1996: UTC+1, and UTC+2 from the last
// Sunday of March 01:00 UT to the last Sunday of October 01:00 UT.
class TParisAtlas : public TOneZoneAtlas {
 public:
  TParisAtlas() : TOneZoneAtlas("France") {}
  double ZoneOffsetOfCity(const tcity&, TEquationOfTimeFn, double, double jd) override {
    int32_t d, m, y;
    JulDayToDMYInt(jd, d, m, y);
    auto lastSunday = [&](int month) {
      double j = JulDayOf(31, month, y);
      while (WeekDayOfJulDay(j) != 0) j -= 1;
      return j + 1.0 / 24;
    };
    const double ut = jd - 1.0 / 24;  // near enough to tell the side of a change made at night
    const bool summer = ut >= lastSunday(3) && ut < lastSunday(10);
    return summer ? -2.0 : -1.0;
  }
};

// New York by the IANA rules of America/New_York since 2007: UTC-5, and UTC-4 from the
// second Sunday of March 07:00 UT to the first Sunday of November 06:00 UT.
class TNewYorkAtlas : public TOneZoneAtlas {
 public:
  TNewYorkAtlas() : TOneZoneAtlas("United States") {}
  double ZoneOffsetOfCity(const tcity&, TEquationOfTimeFn, double, double jd) override {
    int32_t d, m, y;
    JulDayToDMYInt(jd, d, m, y);
    auto sunday = [&](int month, int nth) {
      double j = JulDayOf(1, month, y);
      while (WeekDayOfJulDay(j) != 0) j += 1;
      return j + 7.0 * (nth - 1);
    };
    const bool summer = jd >= sunday(3, 2) + 7.0 / 24 && jd < sunday(11, 1) + 6.0 / 24;
    return summer ? 4.0 : 5.0;
  }
};

// The two zones in summer, with their local time less UT (hours).
struct TSummerZone {
  const char* name;
  TAtlasService* atlas;
  double hours;
};
inline std::array<TSummerZone, 2> SummerZones(TParisAtlas& paris, TNewYorkAtlas& newYork) {
  return {{{"Paris", &paris, 2}, {"New York", &newYork, -4}}};
}

// One zone by the installed IANA rules themselves (the program's reader of them), for the
// tests of days that a change of clock cut short.
class TRulesZoneAtlas : public TOneZoneAtlas {
 public:
  explicit TRulesZoneAtlas(const char* zone) : TOneZoneAtlas("Zone"), zone_(QString::fromLatin1(zone)) {
    tz_.LoadTzSources();
  }
  bool Knows() const { return tz_.HasZone(zone_); }
  double ZoneOffsetOfCity(const tcity&, TEquationOfTimeFn, double, double jd) override {
    return -tz_.ZoneOffsetAtLocal(zone_, jd).value_or(0);
  }

 private:
  QString zone_;
  TTZ tz_;
};
