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

// The installed atlas on the window thread; none (said) before it started or on a worker.
TAtlasService* ReachAtlas(const TTrueDate& date) {
  TAtlasService* atlas = AtlasService();
  if (atlas) return atlas;
  if (!IsWindowThread()) {
    // The atlas answers the window thread only: a computation on a worker gets its
    // clock fixed beforehand (FixClockOfDate), and one that did not is a fault to report.
    ReportOffWindowThread(FormatResText(QStringLiteral("zone_worker"), date.Place.CityName));
    return nullptr;
  }
  // A date converted before the atlas started would silently be UT: say so once.
  static std::atomic<bool> told{false};
  if (!told.exchange(true)) SysErrorBox(GetResText(QStringLiteral("atlas_notopen")));
  return nullptr;
}

double OffsetHours(const TTrueDate& date, double jd, bool locate = true) {
  if (IsFixedZone(date.SpecialZone)) return date.SpecialZone;
  TAtlasService* atlas = ReachAtlas(date);
  if (!atlas) return 0.0;
  if (locate) atlas->LocateTCity(date.Place);
  return atlas->ZoneOffsetOfCity(date.Place, &EqTimeOfJulDay, date.SpecialZone, jd);
}

double OffsetHoursAtUt(const TTrueDate& date, double ut) {
  if (IsFixedZone(date.SpecialZone)) return date.SpecialZone;
  TAtlasService* atlas = ReachAtlas(date);
  if (!atlas) return 0.0;
  atlas->LocateTCity(date.Place);
  return atlas->ZoneOffsetOfCityAtUt(date.Place, &EqTimeOfJulDay, date.SpecialZone, ut);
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

double ZoneOffsetAtUt(const TTrueDate& date, double ut) {
  if (date.Place.CityName.isEmpty()) return 0.0;
  return OffsetHoursAtUt(date, ut) / 24.0;
}

double ClockJulDayOfUt(const TTrueDate& date, double ut) { return ut - ZoneOffsetAtUt(date, ut); }

double UtOfClockJulDay(const TTrueDate& date, double clock) { return clock + ZoneOffsetAt(date, clock); }

double GetLocalJulDay(TTrueDate& date) {
  const double local = date.TrueJulDay + OffsetHours(date, date.TrueJulDay) / 24.0;
  date.LastLocalJulDay = local;
  return local;
}

double UniversalJulDayNow() {
  // Unix epoch is Julian day 2440587.5.
  return double(QDateTime::currentMSecsSinceEpoch()) / 86400000.0 + 2440587.5;
}

double NowAtPlace(const TTrueDate& date) { return ClockJulDayOfUt(date, UniversalJulDayNow()); }

QString ZoneOffsetText(double o) {
  // The sign stands before the hours, also for an offset of less than an hour.
  const TAngleParts a = SplitAngle(o, TShownTo::Minute);
  return QString::asprintf(" %s%.2dh %.2dm", a.Negative ? "-" : "", a.Degrees, a.Minutes);
}

QString ZoneOffsetClockText(double o) {
  const TAngleParts a = SplitAngle(o, TShownTo::Minute);
  return QString::asprintf("%s%.2d:%.2d", a.Negative ? "-" : "", a.Degrees, a.Minutes);
}

double ChartOffsetHours(const TTrueDate& date) {
  const double ut = date.GetJjulien();
  const double atUt = OffsetHoursAtUt(date, ut);
  // A clock time the change skipped (02:30 in Paris on the last Sunday of March) has no
  // instant of its own: the chart took the offset of the clock time typed, and says so.
  constexpr double kSecond = 1.0 / 86400.0;
  if (std::fabs(ut - atUt / 24.0 - date.TrueJulDay) >= kSecond) {
    const double atClock = OffsetHours(date, date.TrueJulDay);
    if (std::fabs(date.TrueJulDay + atClock / 24.0 - ut) < kSecond) return atClock;
  }
  return atUt;
}

QString StrDecalageGMT(const TTrueDate& date) { return ZoneOffsetText(-ChartOffsetHours(date)); }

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
