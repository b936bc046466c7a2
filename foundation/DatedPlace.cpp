#include "foundation/DatedPlace.h"

#include "foundation/MessageBoxes.h"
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
      SysErrorBox(QStringLiteral("The atlas is not open: zone offsets cannot be computed."));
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

QString ZoneOffsetText(double o) {
  const int hours = int(o);  // toward zero, sign kept
  const int minutes = int(std::lround(std::fabs(std::fmod(std::fabs(o) + 0.0000001, 1.0)) * 60.0));
  return QString::asprintf(" %.2dh %.2dm", hours, minutes);
}

QString StrDecalageGMT(const TTrueDate& date) { return ZoneOffsetText(OffsetHours(date, date.GetJjulien())); }
