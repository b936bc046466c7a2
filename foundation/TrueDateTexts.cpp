// The calendar parts of a chart date's clock time at the place (the true julian day), its
// date-time texts, and the longitude as time.
#include "foundation/DatedPlace.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/TrueDate.h"
#include "foundation/TrueDateFormat.h"

#include <cmath>

int TTrueDate::GetTrueByIndex(int i) {
  if (i < 0 || i > 5) return 0;
  const double kept = GetJjulien();
  SetJjulien(TrueJulDay);
  const int part = GetByIndex(i);
  SetJjulien(kept);
  return part;
}

QString TTrueDate::DateTimeText() { return FormatTrueDateJulDay(*this, 2, GetJjulien()); }
QString TTrueDate::TrueDateTimeText() { return FormatTrueDateJulDay(*this, 2, TrueJulDay); }
QString TTrueDate::LocalDateTimeText() { return FormatTrueDateJulDay(*this, 2, GetLocalJulDay(*this)); }

QString LongitudeHoursText(double x) {
  const TAngleParts a = SplitAngle(x / 15.0, TShownTo::Second);
  return QString::asprintf("%2dh%s%2dm%2ds ", a.Degrees, a.Negative ? "W" : "E", a.Minutes, a.Seconds);
}
