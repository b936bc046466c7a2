#include "calculators/MoonCalendar.h"

#include "foundation/DatedPlace.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/JulianDate.h"
#include "foundation/TrueDate.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSweMoon = 1;

double MoonLongitudeAt(double jdUt) {
  return CalcBodyLongitude(kSweMoon, SweCalcFlags(), jdUt + GetDeltaT(jdUt));
}

int SignOf(double longitude) {
  const int sign = int(std::floor(std::fmod(std::fmod(longitude, 360.0) + 360.0, 360.0) / 30.0)) + 1;
  return sign > 12 ? 12 : sign;
}

// The local clock time of a moment in UT.
double LocalOf(const TTrueDate& place, double jdUt) { return ClockJulDayOfUt(place, jdUt); }

}  // namespace

int MonthGridColumn(int day, int firstColumn) { return (day + firstColumn - 1) % 7; }

int MonthGridRow(int day, int firstColumn) {
  int row = 1;
  for (int d = 1; d < day; ++d)
    if (MonthGridColumn(d, firstColumn) == 0) ++row;
  return row;
}

int MoonSignAt(double jdUt) { return SignOf(MoonLongitudeAt(jdUt)); }

int MoonSignValue(int natalMoonSign, int sign) {
  if (natalMoonSign < 1 || natalMoonSign > 12 || sign < 1 || sign > 12) return 0;
  static constexpr int kByHouse[12] = {5, 4, 6, 3, 4, 6, 5, 2, 4, 7, 8, 3};
  return kByHouse[(sign - natalMoonSign + 12) % 12];
}

std::vector<TMoonSignEntry> MoonSignChanges(const TTrueDate& place, int month, int year) {
  std::vector<TMoonSignEntry> entries;
  const double firstLocal = JulDayOf(1, month, year);  // local midnight of the first
  const int days = MonthLength(month, year);
  const double endLocal = firstLocal + days;
  const int firstColumn = WeekDayOfJulDay(firstLocal);
  auto entryAt = [&](int sign, double ut, double local) {
    TMoonSignEntry e;
    e.Sign = sign;
    e.UtJulDay = ut;
    e.LocalJulDay = local;
    e.Day = std::clamp(int(std::floor(local - firstLocal)) + 1, 1, days);
    e.Column = MonthGridColumn(e.Day, firstColumn);
    e.Row = MonthGridRow(e.Day, firstColumn);
    return e;
  };
  const double startUt = UtOfClockJulDay(place, firstLocal);
  const double endUt = UtOfClockJulDay(place, endLocal);
  int sign = MoonSignAt(startUt);
  entries.push_back(entryAt(sign, startUt, firstLocal));
  // Six hours a step: the Moon needs two days and more to cross a sign.
  constexpr double kStep = 0.25;
  for (double t = startUt; t < endUt;) {
    const double next = std::min(t + kStep, endUt);
    const int after = MoonSignAt(next);
    if (after != sign) {
      double lo = t, hi = next;
      // Halved down to a tenth of a second.
      while (hi - lo > 1.0 / 864000.0) {
        const double mid = (lo + hi) / 2;
        (MoonSignAt(mid) == sign ? lo : hi) = mid;
      }
      const TMoonSignEntry e = entryAt(after, hi, LocalOf(place, hi));
      // One cell per day: an ingress on the first day replaces the sign at midnight.
      if (entries.size() == 1 && e.Day == 1) entries.clear();
      entries.push_back(e);
      sign = after;
    }
    t = next;
  }
  entries.push_back(TMoonSignEntry{});
  return entries;
}
