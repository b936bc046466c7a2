/*
 * Turns a Julian day into text by lending the date object that day, reading its calendar parts and
 * giving the old day back. FormatIn picks which of the date's moments to show and leaves the
 * wording to FormatTrueDateJulDay.
 */
#include "foundation/TrueDateFormat.h"

#include "foundation/DatedPlace.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

QString FormatTrueDateJulDay(TTrueDate& date, int mode, double jd) {
  const double kept = date.Jjulien();
  // The nudge keeps a moment stored a hair before a whole second on that second.
  date.SetJjulien(jd + 0.00000001);
  // The nudge is under a thousandth of a second (0.00000001 × 86400 s). The parts must be read
  // before Jjulien is put back below, since they follow it.
  const int day = date.Day(), month = date.Month(), year = date.Year();
  const int hour = date.Hour(), minutes = date.Minutes(), seconds = date.Seconds();
  const QString weekDay = date.StrDayOfWeek();
  date.SetJjulien(kept);
  const bool monthFirst = Vars.FormatCalendar == 1;
  // 5 March 2024 gives 05/03/2024, or 03/05/2024 when FormatCalendar is 1.
  const int first = monthFirst ? month : day, second = monthFirst ? day : month;
  const QString dmy = Format(QStringLiteral("%.2d/%.2d/%.4d"), first, second, year);
  switch (mode) {
    case 0: return dmy;
    case 3: return weekDay + u' ' + dmy;
    case 1: return Format(QStringLiteral("%.2d/%.2d/%.4d %s"), first, second, year, TimeTextHm(hour, minutes));
    case 4:
      return weekDay + u' ' + Format(QStringLiteral("%.2d/%.2d/%.4d %s"), first, second, year, TimeTextHm(hour, minutes));
    case 2:
      return Format(QStringLiteral("%.2d/%.2d/%.4d %s"), first, second, year, TimeTextHms(hour, minutes, seconds));
    case 5:
      return weekDay + u' ' +
             Format(QStringLiteral("%.2d/%.2d/%.4d %s"), first, second, year, TimeTextHms(hour, minutes, seconds));
    case 6: return TimeTextHm(hour, minutes);
    case 8: return TimeTextHms(hour, minutes, seconds);
    case 7: return FormatResTextNum(2351, first, second, year, hour, minutes, seconds);
    default: return QString();
  }
}

QString FormatIn(TTrueDate& date, int which, int mode) {
  const double kept = date.Jjulien();
  double jd = kept;
  if (which == 0)
    jd = date.TrueJulDay;
  else if (which == 1)
    jd = GetLocalJulDay(date);
  const QString text = FormatTrueDateJulDay(date, mode, jd);
  // FormatTrueDateJulDay restores only the value it finds on entry; this one dates from before
  // GetLocalJulDay.
  date.SetJjulien(kept);
  return text;
}
