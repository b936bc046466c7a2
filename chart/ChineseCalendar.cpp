// The Chinese calendar indexes of a chart. The year turns at the Chinese new year,
// the day of the second new moon after the winter solstice as the Chinese calendar
// dates it (the civil day in China): the rule of the calendar itself, which gives the
// published dates (Hong Kong Observatory, Gregorian-Lunar Calendar Conversion Table,
// 1901-2100; H. Aslaksen, "The Mathematics of the Chinese Calendar"). The last new moon at
// or before 22 February would miss every early new year followed by a new moon before that
// day (2004 and 2023 begin on 22 January, not on the new moon of 20 February). The sixty-year cycle
// is counted from Jia-Zi, 1984 (1924, 1864 ...), as the calendar numbers it: 1900 is
// Geng-Zi, the 37th. The day counts the sexagenary cycle by the civil date at the place;
// the month follows the Sun through the solar terms; the hour branches take the clock or
// the apparent solar time.
#include "chart/ChineseCalendar.h"

#include <cmath>
#include <limits>
#include <swephexp.h>

#include "chart/AstroEvent.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DatedPlace.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

namespace {

constexpr double kNoDay = std::numeric_limits<double>::quiet_NaN();
constexpr double kSynodicMonth = 29.530588853;
// China's solar hours are taken at 116.25 degrees east, near Beijing's meridian.
constexpr double kChinaSolarLongitude = 116.25;

// Ecliptic longitude and speed of the Sun or the Moon, apparent and geocentric in the
// tropical zodiac whatever the chart options, at a moment in UT.
bool Body(int body, double jdUt, double &longitude, double &speed)
{
  bool ok = false;
  longitude = CalcBodyLongitude(static_cast<int16_t>(body), SEFLG_SWIEPH | SEFLG_SPEED, jdUt + GetDeltaT(jdUt), &ok);
  speed = LastLongitudeSpeed();
  return ok;
}

// The new moon nearest to a moment (within half a lunation), in UT; NaN on failure.
double NewMoonNear(double jdUt)
{
  double t = jdUt;
  for (int round = 0; round < 30; ++round) {
    double sun, sunSpeed, moon, moonSpeed;
    if (!Body(SE_SUN, t, sun, sunSpeed) || !Body(SE_MOON, t, moon, moonSpeed)) return kNoDay;
    const double step = -SignedArcDifference(moon, sun) / (moonSpeed - sunSpeed);
    t += step;
    if (std::fabs(step) < 1e-8) return t;
  }
  return t;
}

// The moment (UT) nearest to a guess at which the Sun reaches a longitude; NaN on failure.
double SunAtLongitude(double target, double jdUt)
{
  double t = jdUt;
  for (int round = 0; round < 30; ++round) {
    double sun, speed;
    if (!Body(SE_SUN, t, sun, speed)) return kNoDay;
    const double step = SignedArcDifference(target, sun) / speed;
    t += step;
    if (std::fabs(step) < 1e-8) return t;
  }
  return t;
}

// 0h of the civil date in China of a moment in UT. The calendar has reckoned in UTC+8
// since 1929, before in the local mean time of Beijing (116 degrees 25 minutes east).
double ChinaDay(double jdUt)
{
  const double offsetHours = jdUt < JulDayOf(1, 1, 1929) ? (116.0 + 25.0 / 60.0) / 15.0 : 8.0;
  return JulDayAtMidnight(jdUt + offsetHours / 24.0);
}

int WrapHour(double h)
{
  const int hour = static_cast<int>(std::floor(FloatMod(h, 24.0)));
  return hour > 23 ? 0 : hour;
}

}  // namespace

int SexagenaryDayIndex(double civilDay)
{
  // The day count of the Julian day number at noon of the date: 1 January 2000 (number
  // 2451545) is wu-wu, the 55th day of the cycle.
  const long long number = static_cast<long long>(std::floor(civilDay + 0.5));
  return CycleIndex(number + 49, 60);
}

int SolarMonthBranch(double sunLongitude)
{
  // The Rat's month runs from the Sun at 255 degrees (Daxue) to 285; each branch after it
  // takes the next 30 degrees, the Tiger's beginning at 315 (Lichun).
  return static_cast<int>(std::floor(FloatMod(sunLongitude - 255.0, 360.0) / 30.0)) % 12;
}

double SolarTermMoment(double longitude, double nearUt)
{
  return SunAtLongitude(FloatMod(longitude, 360.0), nearUt);
}

int ChineseHourBranch(int hour)
{
  hour = CycleIndex(hour, 24);
  return ((hour + 1) / 2) % 12;
}

double ApparentSolarHours(double jdUt, double longitude)
{
  const double hours = (jdUt - JulDayAtMidnight(jdUt)) * 24.0;
  return hours + EquationOfTime(jdUt) * 24.0 + longitude / 15.0;
}

double ChineseNewYearDay(int year)
{
  const double solstice = SunAtLongitude(270.0, JulDayOf(21, 12, year - 1));
  if (std::isnan(solstice)) return kNoDay;
  const double solsticeDay = ChinaDay(solstice);
  // The eleventh month is the one whose first day (a new moon) is on or before the day
  // of the solstice; the new year begins two months later.
  double month11 = NewMoonNear(solstice);
  for (int guard = 0; guard < 3 && !std::isnan(month11) && ChinaDay(month11) > solsticeDay; ++guard)
    month11 = NewMoonNear(month11 - kSynodicMonth);
  for (int guard = 0; guard < 3 && !std::isnan(month11); ++guard) {
    const double next = NewMoonNear(month11 + kSynodicMonth);
    if (std::isnan(next) || ChinaDay(next) > solsticeDay) break;
    month11 = next;
  }
  if (std::isnan(month11)) return kNoDay;
  const double month12 = NewMoonNear(month11 + kSynodicMonth);
  if (std::isnan(month12)) return kNoDay;
  const double month1 = NewMoonNear(month12 + kSynodicMonth);
  if (std::isnan(month1)) return kNoDay;
  return ChinaDay(month1);
}

void TAstroEvent::ChinesePillars(TChinesePillars &record)
{
  TTrueDate &date = Chart.Date;
  const double savedDayCount = Work.EphemerisDay;
  const double t = date.GetTrueJulDay();
  // The civil date of the chart at its place, at 0h.
  const double d0 = JulDayAtMidnight(t);
  const int year = JulDayYear(t);
  const double newYear = ChineseNewYearDay(year);

  int yearIndex = static_cast<int>(RoundHalfEven(FloatMod(year - 1900, 12)));
  // Counted from Jia-Zi (1984, 1924, 1864 ...), as the sexagenary cycle is numbered.
  int cycleIndex = static_cast<int>(RoundHalfEven(FloatMod(year - 1984, 60)));
  record.DayIndex = SexagenaryDayIndex(d0) % 12;
  const double ut = GetLocalJulDay(date);
  double sun = 0, speed = 0;
  if (Body(SE_SUN, ut, sun, speed)) {
    record.MonthIndex = SolarMonthBranch(sun);
    // The term that opened the month: its longitude, and the moment the Sun reached it.
    const double into = FloatMod(sun - 255.0, 30.0);
    record.MonthTermLongitude = FloatMod(sun - into, 360.0);
    record.MonthStart = SolarTermMoment(record.MonthTermLongitude, ut - into / std::max(speed, 0.9));
  } else {
    // Without the ephemeris, the mean solar months of the old reckoning.
    const double r2 = JulDayOfDateTime(10, 12, 1958, 0, 24, 17);
    record.MonthIndex = static_cast<int>(FloatMod((d0 - r2) / 30.43685, 12));
  }
  if (!std::isnan(newYear) && d0 < newYear) {
    yearIndex = yearIndex == 0 ? 11 : yearIndex - 1;
    cycleIndex = cycleIndex == 0 ? 59 : cycleIndex - 1;
  }
  record.YearIndex = yearIndex;
  record.CycleIndex = cycleIndex + 1;

  const int chinaHour = Vars.UseSolarHoursChina ? WrapHour(ApparentSolarHours(ut, kChinaSolarLongitude))
                                                : WrapHour(HourOfJulDayInt(ut) + 8);
  record.ChinaHour = ChineseHourBranch(chinaHour);
  const int localHour = Vars.UseSolarHoursChina ? WrapHour(ApparentSolarHours(ut, date.Place.Longitude))
                                                : WrapHour(HourOfJulDayInt(t));
  record.LocalHour = ChineseHourBranch(localHour);
  Work.EphemerisDay = savedDayCount;
}
