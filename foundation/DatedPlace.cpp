#include "foundation/DatedPlace.h"

#include <QDateTime>

#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ShownAngles.h"
#include "foundation/StringUtils.h"
#include "foundation/Variables.h"

#include <atomic>
#include <cmath>
#include <swephexp.h>

namespace {

double OffsetHours(const TTrueDate& date, double jd, bool locate = true) {
  if (IsFixedZone(date.SpecialZone)) return date.SpecialZone;
  TAtlasService* atlas = AtlasService();
  if (!atlas) {
    if (!IsWindowThread()) {
      // The atlas answers the window thread only: a computation on a worker gets its
      // clock fixed beforehand (FixClockOfDate), and one that did not is a fault to report.
      ReportOffWindowThread(FormatResText(QStringLiteral("zone_worker"), date.Place.CityName));
      return 0.0;
    }
    // A date converted before the atlas started would silently be UT: say so once.
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) SysErrorBox(GetResText(QStringLiteral("atlas_notopen")));
    return 0.0;
  }
  if (locate) atlas->LocateTCity(date.Place);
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

double ClockOffsetHours(const TTrueDate& date, bool locate) { return OffsetHours(date, date.TrueJulDay, locate); }

void FixClockOfDate(TTrueDate& date) { date.SpecialZone = ClockOffsetHours(date); }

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

QString ZoneOffsetText(double o) {
  // The sign stands before the hours, also for an offset of less than an hour.
  const TAngleParts a = SplitAngle(o, TShownTo::Minute);
  return QString::asprintf(" %s%.2dh %.2dm", a.Negative ? "-" : "", a.Degrees, a.Minutes);
}

QString ZoneOffsetClockText(double o) {
  const TAngleParts a = SplitAngle(o, TShownTo::Minute);
  return QString::asprintf("%s%.2d:%.2d", a.Negative ? "-" : "", a.Degrees, a.Minutes);
}

QString StrDecalageGMT(const TTrueDate& date) { return ZoneOffsetText(-OffsetHours(date, date.GetJjulien())); }

QString LatitudeToStr(double x) {
  const TAngleParts a = SplitAngle(x, TShownTo::Second);
  return QString::asprintf("%2d° %s %2d’ %2d”", a.Degrees,
                           qPrintable(GetResTextKey(a.Negative ? QStringLiteral("sud") : QStringLiteral("nord"))),
                           a.Minutes, a.Seconds);
}

QString LongitudeToStr(double x) {
  const TAngleParts a = SplitAngle(x, TShownTo::Second);
  // Only a place east of Greenwich reads "Est" (the meridian itself reads "Ouest").
  const bool east = !a.Negative && (a.Degrees != 0 || a.Minutes != 0 || a.Seconds != 0);
  return QString::asprintf("%3d° %s %2d’ %2d”", a.Degrees,
                           qPrintable(GetResTextKey(east ? QStringLiteral("Est") : QStringLiteral("Ouest"))),
                           a.Minutes, a.Seconds);
}

QString LongitudeHoursStr(double x) {
  const TAngleParts a = SplitAngle(x / 15.0, TShownTo::Second);
  const QString format = QStringLiteral("%.2d") + GetResTextKey(QStringLiteral("Hr")) + QStringLiteral(" %s %.2d") +
                         GetResTextKey(QStringLiteral("Mn")) + QStringLiteral(" %.2d") +
                         GetResTextKey(QStringLiteral("Sc"));
  return QString::asprintf(format.toUtf8().constData(), a.Degrees,
                           qPrintable(GetResTextKey(a.Negative ? QStringLiteral("Ouest") : QStringLiteral("Est"))),
                           a.Minutes, a.Seconds);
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
