#pragma once
// Atlases of one place each, whose zone offset follows the published rules, for the tests
// whose local times must not be UT. Header-only: included by relative path.
#include "foundation/AtlasService.h"
#include "foundation/JulianDate.h"

// Paris by the IANA rules of Europe/Paris since 1996: UTC+1, and UTC+2 from the last
// Sunday of March 01:00 UT to the last Sunday of October 01:00 UT.
class TParisAtlas : public TAtlasService {
 public:
  bool LocateTCity(const tcity&) override { return true; }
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
  QString CountryName(int) const override { return QStringLiteral("France"); }
  int CurrentCountryIndex() const override { return 0; }
};

// New York by the IANA rules of America/New_York since 2007: UTC-5, and UTC-4 from the
// second Sunday of March 07:00 UT to the first Sunday of November 06:00 UT.
class TNewYorkAtlas : public TAtlasService {
 public:
  bool LocateTCity(const tcity&) override { return true; }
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
  QString CountryName(int) const override { return QStringLiteral("United States"); }
  int CurrentCountryIndex() const override { return 0; }
};
