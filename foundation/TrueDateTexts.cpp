// The calendar parts and texts of a chart date: its clock time at the place (the true julian
// day), its UT and its working julian day.
#include "foundation/DatedPlace.h"
#include "foundation/ResTexts.h"
#include "foundation/TrueDate.h"
#include "foundation/Variables.h"

#include <cmath>

int TTrueDate::GetTrueByIndex(int i) {
  if (i < 0 || i > 5) return 0;
  const double kept = GetJjulien();
  SetJjulien(TrueJulDay);
  const int part = GetByIndex(i);
  SetJjulien(kept);
  return part;
}

QString TTrueDate::FormatJulDay(int mode, double jd) {
  const double kept = GetJjulien();
  SetJjulien(jd + 0.00000001);
  const int day = GetByIndex(0), month = GetByIndex(1), year = GetByIndex(2);
  const int hour = GetByIndex(3), minutes = GetByIndex(4), seconds = GetByIndex(5);
  const QString weekDay = GetStrByIndex(6);
  SetJjulien(kept);
  const QString date = DateText(day, month, year);
  switch (mode) {
  case 0: return date;
  case 3: return weekDay + u' ' + date;
  case 1: return date + u' ' + TimeTextHm(hour, minutes);
  case 4: return weekDay + u' ' + date + u' ' + TimeTextHm(hour, minutes);
  case 2: return date + u' ' + TimeTextHms(hour, minutes, seconds);
  case 5: return weekDay + u' ' + date + u' ' + TimeTextHms(hour, minutes, seconds);
  case 6: return TimeTextHm(hour, minutes);
  case 8: return TimeTextHms(hour, minutes, seconds);
  case 7:
    if (Vars.FormatCalendar == 1) return FormatResTextNum(2351, month, day, year, hour, minutes, seconds);
    return FormatResTextNum(2351, day, month, year, hour, minutes, seconds);
  default: return {};
  }
}

QString TTrueDate::FormatIn(int which, int mode) {
  const double kept = GetJjulien();
  const double jd = which == 0 ? TrueJulDay : which == 1 ? GetLocalJulDay(*this) : kept;
  const QString text = FormatJulDay(mode, jd);
  SetJjulien(kept);
  return text;
}

QString TTrueDate::LocalDateTimeText() { return FormatJulDay(2, GetLocalJulDay(*this)); }

QString LongitudeHoursText(double x) {
  const double y = std::fabs(x) / 15.0 + 1e-8;
  return QString::asprintf("%2dh%s%2dm%2ds ", int(std::trunc(y)), x >= 0 ? "E" : "W", ArcMinutes(y), RoundedArcSeconds(y));
}
