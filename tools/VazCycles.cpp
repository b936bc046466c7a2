/*
 * Splits the reference date into calendar fields, steps the year or the month by 15 and turns each
 * step back into a julian day.
 */
#include "tools/VazCycles.h"

#include "foundation/JulianDate.h"

#include <algorithm>

std::vector<double> VazCycleDates(double referenceJulDay) {
  int32_t day = 0, month = 0, year = 0, hour = 0, minutes = 0, seconds = 0, weekDay = 0;
  SplitJulDayInt(referenceJulDay, day, month, year, hour, minutes, seconds, weekDay);
  std::vector<double> dates;
  dates.reserve(VazYearCycleCount + VazMonthCycleCount);
  for (int k = 1; k <= VazYearCycleCount; ++k)
    dates.push_back(JulDayOfDateTime(day, month, year + 15 * k, hour, minutes, seconds));
  int m = month, y = year;
  for (int k = 1; k <= VazMonthCycleCount; ++k) {
    m += 15;
    // November plus 15 is 26, which takes two turns to become February two years on.
    while (m > 12) {
      m -= 12;
      ++y;
    }
    dates.push_back(JulDayOfDateTime(std::min(day, MonthLength(m, y)), m, y, hour, minutes, seconds));
  }
  return dates;
}
