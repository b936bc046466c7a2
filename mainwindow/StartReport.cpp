#include "mainwindow/StartReport.h"

#include "foundation/AngleArithmetic.h"
#include "foundation/ChartRecords.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"

#include <QStringList>
#include <cmath>

namespace {

QString Tr(const char* french, const char* english) { return QString::fromUtf8(IsEnglish() ? english : french); }

const char* const kPlanetsFr[10] = {"Soleil", "Lune",    "Mercure", "Vénus",  "Mars",
                                    "Jupiter", "Saturne", "Uranus", "Neptune", "Pluton"};
const char* const kPlanetsEn[10] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                                    "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};
const char* const kSignsFr[12] = {"Bélier", "Taureau",    "Gémeaux", "Cancer",  "Lion",    "Vierge",
                                  "Balance", "Scorpion", "Sagittaire", "Capricorne", "Verseau", "Poissons"};
const char* const kSignsEn[12] = {"Aries", "Taurus",      "Gemini",    "Cancer",   "Leo",      "Virgo",
                                  "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

// 12°34'56" in its sign, seconds rounded and carried.
QString DegreesInSign(double longitude, int& sign) {
  long total = long(std::lround(FloatMod(longitude, 360) * 3600));
  if (total >= 360L * 3600) total -= 360L * 3600;
  sign = int(total / (30 * 3600)) + 1;
  const long inSign = total % (30 * 3600);
  return QString::asprintf("%2ld°%02ld'%02ld\"", inSign / 3600, (inSign / 60) % 60, inSign % 60);
}

}  // namespace

QString PlanetPositionsReport(double jdUt) {
  const bool english = IsEnglish();
  const double jdEt = jdUt + GetDeltaT(jdUt);
  QStringList lines;
  lines << Tr("Positions géocentriques des planètes le %1 TU (Swiss Ephemeris) :",
              "Geocentric positions of the planets on %1 UT (Swiss Ephemeris):")
               .arg(FormatJulDayText(2, jdUt));
  for (int p = 0; p <= 9; ++p) {
    TPointEntry point;
    const QString name = QString::fromUtf8(english ? kPlanetsEn[p] : kPlanetsFr[p]);
    if (!CalcBody(int16_t(p), jdEt, point)) {
      lines << QString("  %1  %2").arg(name, -8).arg(Tr("non calculé", "not computed"));
      continue;
    }
    int sign = 1;
    const QString degrees = DegreesInSign(point.RawLongitude, sign);
    const QString signName = QString::fromUtf8(english ? kSignsEn[sign - 1] : kSignsFr[sign - 1]);
    lines << QString("  %1 %2 %3 %4  %5")
                 .arg(name, -8)
                 .arg(degrees)
                 .arg(signName, -12)
                 .arg(point.Speed < 0 ? "R" : " ")
                 .arg(Tr("%1 °/jour", "%1 °/day").arg(point.Speed, 9, 'f', 4));
  }
  return lines.join('\n');
}
