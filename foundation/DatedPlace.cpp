#include "foundation/DatedPlace.h"

#include <QDateTime>

#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"

#include <cmath>
#include <swephexp.h>

namespace {

double OffsetHours(const TTrueDate& date, double jd) {
  if (date.SpecialZone >= -12.0 && date.SpecialZone <= 12.0) return date.SpecialZone;
  TAtlasService* atlas = AtlasService();
  if (!atlas) {
    // A date converted before the atlas started would silently be UT: say so once.
    static bool told = false;
    if (!told) {
      told = true;
      SysErrorBox(GetResText(QStringLiteral("atlas_notopen")));
    }
    return 0.0;
  }
  atlas->LocateTCity(date.Place);
  return atlas->ZoneOffsetOfCity(date.Place, &EqTimeOfJulDay, date.SpecialZone, jd);
}

}  // namespace

double EquationOfTime(double jd) {
  double e = 0;
  char err[AS_MAXCH];
  if (swe_time_equ(jd, &e, err) < 0) return 0.0;
  return e;
}

double EqTimeOfJulDay(double jd) { return Vars.UseEqTimeInCity ? EquationOfTime(jd) : 0.0; }

double TrueSolarToUtHours(double jd, double longitude, double hours) {
  return hours - (EquationOfTime(jd) * 24.0 + longitude / 15.0);
}

double ZoneOffsetAt(const TTrueDate& date, double jd) {
  if (date.Place.CityName.isEmpty()) return 0.0;
  return OffsetHours(date, jd) / 24.0;
}

double GetLocalJulDay(TTrueDate& date) {
  const double local = date.TrueJulDay + OffsetHours(date, date.TrueJulDay) / 24.0;
  date.LastLocalJulDay = local;
  return local;
}

double UniversalJulDayNow() {
  // Unix epoch is Julian day 2440587.5.
  return double(QDateTime::currentMSecsSinceEpoch()) / 86400000.0 + 2440587.5;
}

double NowAtPlace(const TTrueDate& date) {
  const double ut = UniversalJulDayNow();
  // The offset depends on the local time sought; two passes settle it, also on the day
  // the clocks change.
  double local = ut - OffsetHours(date, ut) / 24.0;
  local = ut - OffsetHours(date, local) / 24.0;
  return local;
}

namespace {

// Whole hours and rounded minutes of |o|, 60 minutes carried into the hour.
void OffsetHoursMinutes(double o, int& hours, int& minutes) {
  const double a = std::fabs(o) + 0.0000001;
  hours = int(a);
  minutes = int(std::lround((a - hours) * 60.0));
  if (minutes >= 60) {
    minutes -= 60;
    ++hours;
  }
}

}  // namespace

QString ZoneOffsetText(double o) {
  int hours = 0, minutes = 0;
  OffsetHoursMinutes(o, hours, minutes);
  // The sign stands before the hours, also for an offset of less than an hour.
  return QString::asprintf(o < 0 && (hours > 0 || minutes > 0) ? " -%.2dh %.2dm" : " %.2dh %.2dm", hours, minutes);
}

QString ZoneOffsetClockText(double o) {
  int hours = 0, minutes = 0;
  OffsetHoursMinutes(o, hours, minutes);
  return QString::asprintf(o < 0 && (hours > 0 || minutes > 0) ? "-%.2d:%.2d" : "%.2d:%.2d", hours, minutes);
}

QString StrDecalageGMT(const TTrueDate& date) { return ZoneOffsetText(-OffsetHours(date, date.GetJjulien())); }

QString LatitudeToStr(double x) {
  const double v = std::fabs(x) + 0.00000001;
  return QString::asprintf("%2d° %s %2d’ %2d”", int(std::trunc(v)),
                           qPrintable(GetResTextKey(x >= 0 ? QStringLiteral("nord") : QStringLiteral("sud"))),
                           ArcMinutes(v), ArcSeconds(v));
}

QString LongitudeToStr(double x) {
  const double v = std::fabs(x) + 0.00000001;
  return QString::asprintf("%3d° %s %2d’ %2d”", int(std::trunc(v)),
                           qPrintable(GetResTextKey(x > 0 ? QStringLiteral("Est") : QStringLiteral("Ouest"))),
                           ArcMinutes(v), ArcSeconds(v));
}

QString LongitudeHoursStr(double x) {
  const double y = std::fabs(x) / 15.0 + 0.00000001;
  const QString format = QStringLiteral("%.2d") + GetResTextKey(QStringLiteral("Hr")) + QStringLiteral(" %s %.2d") +
                         GetResTextKey(QStringLiteral("Mn")) + QStringLiteral(" %.2d") +
                         GetResTextKey(QStringLiteral("Sc"));
  return QString::asprintf(format.toUtf8().constData(), int(std::trunc(y)),
                           qPrintable(GetResTextKey(x >= 0 ? QStringLiteral("Est") : QStringLiteral("Ouest"))),
                           ArcMinutes(y), ArcSeconds(y));
}

QString GetPlaceStr(const TTrueDate& date, int index) {
  const tcity& p = date.Place;
  switch (index) {
  case 0: return CapitalizeWords(p.CityName);
  case 1: return LatitudeToStr(p.Latitude);
  case 2: return Vars.COORD_EN_DEGMIN ? LongitudeToStr(p.Longitude) : LongitudeHoursStr(p.Longitude);
  case 3: return AtlasService() ? AtlasService()->CountryName(p.CountryNumber) : QString();
  case 4: return StrDecalageGMT(date);
  case 6: return LatitudeTextTight(p.Latitude);
  case 7: return Vars.COORD_EN_DEGMIN ? LongitudeTextTight(p.Longitude) : LongitudeAsHoursTight(p.Longitude);
  default: return {};
  }
}
