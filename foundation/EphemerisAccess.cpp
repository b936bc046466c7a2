#include "foundation/EphemerisAccess.h"

#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <bitset>
#include <cmath>
#include <cstring>
#include <iterator>
#include <swephexp.h>

namespace {

constexpr double kRadToDeg = 57.29577951308232;

struct EphemerisState {
  QString path = QStringLiteral(MYREL_SWE_EPHE_DIR);
  bool pathSet = false;
  // Nutation cache: the key starts on a day no chart asks for.
  double nutKey = 12102.0;
  // The day whose nutation the readers want: computed when first read, so that a search
  // that only asks for longitudes never pays for it.
  double nutWanted = 12102.0;
  double trueObliquity = 0, meanObliquity = 0, nutationLongitude = 0;  // degrees
  double oblKey = -10001.0, oblRad = 0;
  double deltaTKey = -10000.0, deltaT = 0;
  bool meeusDeltaT = false;
  double lastSpeed = 0;
  // One bit per body number 0..255: its failure was reported and no success came since.
  std::bitset<256> warned;

  ~EphemerisState() {
    if (pathSet) swe_close();
  }
};

EphemerisState& State() {
  thread_local EphemerisState state;
  return state;
}

void EnsurePath() {
  EphemerisState& s = State();
  if (s.pathSet) return;
  QByteArray p = s.path.toLocal8Bit();
  swe_set_ephe_path(p.data());
  s.pathSet = true;
}

void RefreshNutation(double jd) { State().nutWanted = jd; }

// The nutation and obliquity of the day last wanted.
const EphemerisState& Nutation() {
  EphemerisState& s = State();
  const double jd = s.nutWanted;
  if (jd == s.nutKey) return s;
  double x[6] = {0, 0, 0, 0, 0, 0};
  char err[AS_MAXCH] = "";
  swe_calc(jd, SE_ECL_NUT, 0, x, err);
  s.trueObliquity = x[0];
  s.meanObliquity = x[1];
  s.nutationLongitude = x[2];
  s.nutKey = jd;
  return s;
}

// The warning of a body the ephemeris could not compute, once until it computes again.
// Returns true when this failure is the first of the body.
bool WarnOnce(int body, double jd, const char* err) {
  EphemerisState& s = State();
  if (body < 0 || body > 255 || s.warned[body]) return false;
  const int point = PointOfSweBody(body);
  if (point >= 0 && point < PointCount && Vars.CorpsRecherches1[point]) {
    // The point's name by the ephemeris (the names of the program's own point
    // list are not at hand in this layer).
    char name[AS_MAXCH] = "";
    swe_get_planet_name(body, name);
    QString text = FormatResTextNum(2629, QString::fromLatin1(name), DateStrOfJulDay(jd));
    const QString reason = QString::fromLocal8Bit(err).trimmed();
    if (!reason.isEmpty()) text += "\n" + reason;  // names the ephemeris file and its path
    ShowErrorBox(text);
  }
  s.warned[body] = true;
  return true;
}

}  // namespace

QString EphemerisPath() { return State().path; }

void SetEphemerisPath(const QString& path) {
  EphemerisState& s = State();
  if (s.pathSet) swe_close();
  s.path = path.isEmpty() ? QStringLiteral(MYREL_SWE_EPHE_DIR) : path;
  s.pathSet = false;
  // Positions of the old files must not be served from the caches.
  s.nutKey = 12102.0;
  s.nutWanted = 12102.0;
  s.oblKey = -10001.0;
  s.deltaTKey = -10000.0;
  EnsurePath();
}

int32_t SweCalcFlags() {
  int32_t flags = SEFLG_SPEED + SEFLG_SWIEPH;
  if (Vars.TruePositions) flags += SEFLG_TRUEPOS;
  if (!Vars.UseNutation) flags += SEFLG_NONUT;
  if (Vars.UseTopocentricsPositions) flags += SEFLG_TOPOCTR;
  return flags;
}

namespace {

// The ecliptic place of the date with its speed, the first call of every CalcBody.
bool EclipticPlace(int16_t body, double jdEt, double x[6]) {
  if (jdEt > LastEphemerisJulDay) return false;
  EnsurePath();
  RefreshNutation(jdEt);
  char err[AS_MAXCH] = "";
  if (swe_calc(jdEt, body, SweCalcFlags(), x, err) < 0) {
    WarnOnce(body, jdEt, err);
    return false;
  }
  if (body >= 0 && body <= 255) State().warned[body] = false;
  return true;
}

}  // namespace

bool CalcBody(int16_t body, double jdEt, double& longitude, double& latitude, double& distance, double& speed,
              double& rightAscension, double& declination, double& helioLongitude, bool heliocentric) {
  double x[6] = {0, 0, 0, 0, 0, 0};
  if (!EclipticPlace(body, jdEt, x)) return false;
  longitude = x[0];
  latitude = x[1];
  distance = x[2];
  speed = x[3];
  const int32_t flags = SweCalcFlags();
  char err[AS_MAXCH] = "";
  double e[6] = {0, 0, 0, 0, 0, 0};
  swe_calc(jdEt, body, flags + SEFLG_EQUATORIAL, e, err);
  rightAscension = e[0];
  declination = e[1];
  if (!heliocentric) return true;
  // The heliocentric longitude always comes from the default ephemeris, apparent, with nutation.
  double h[6] = {0, 0, 0, 0, 0, 0};
  swe_calc(jdEt, body, SEFLG_SPEED + SEFLG_HELCTR, h, err);
  helioLongitude = h[0];
  return true;
}

bool CalcBody(int16_t body, double jdEt, TPointEntry& p) {
  p.Computed = CalcBody(body, jdEt, p.RawLongitude, p.Latitude, p.Distance, p.Speed, p.RightAscension,
                        p.Declination, p.HelioLongitude);
  return p.Computed;
}

bool CalcBodyEcliptic(int16_t body, double jdEt, TPointEntry& p) {
  double x[6] = {0, 0, 0, 0, 0, 0};
  p.Computed = EclipticPlace(body, jdEt, x);
  if (!p.Computed) return false;
  p.RawLongitude = x[0];
  p.Latitude = x[1];
  p.Distance = x[2];
  p.Speed = x[3];
  return true;
}

double CalcBodyLongitude(int16_t body, int32_t flags, double jd, bool* computed) {
  EnsurePath();
  RefreshNutation(jd);
  double x[6] = {0, 0, 0, 0, 0, 0};
  char err[AS_MAXCH] = "";
  if (swe_calc(jd, body, flags, x, err) < 0) {
    if (computed) *computed = false;
    return WarnOnce(body, jd, err) ? -1.0 : 0.0;
  }
  if (body >= 0 && body <= 255) State().warned[body] = false;
  State().lastSpeed = x[3];
  if (computed) *computed = true;
  return x[0];
}

void EquatorialOfDate(double jdEt, bool nutation, double longitude, double latitude, double& rightAscension,
                      double& declination) {
  EnsurePath();
  RefreshNutation(jdEt);
  const EphemerisState& s = Nutation();
  double ecliptic[3] = {longitude, latitude, 1.0}, equatorial[3];
  swe_cotrans(ecliptic, equatorial, -(nutation ? s.trueObliquity : s.meanObliquity));
  rightAscension = equatorial[0];
  declination = equatorial[1];
}

double LastLongitudeSpeed() { return State().lastSpeed; }

bool UseMeeusDeltaT() { return State().meeusDeltaT; }
void SetUseMeeusDeltaT(bool on) {
  State().meeusDeltaT = on;
  State().deltaTKey = -10000.0;
}

double GetDeltaT(double jdUt) {
  EphemerisState& s = State();
  if (jdUt == s.deltaTKey) return s.deltaT;
  EnsurePath();
  if (s.meeusDeltaT && YearFromJulDay(jdUt) < 948) {
    const double t = (jdUt - 2451545.0) / 365.25 / 100.0;
    s.deltaT = (2177 + 497 * t + 44.1 * t * t) / 86400.0;
  } else {
    s.deltaT = swe_deltat(jdUt);
  }
  s.deltaTKey = jdUt;
  return s.deltaT;
}

double ObliquityAtJulDay(double jd) {
  EphemerisState& s = State();
  if (jd == s.oblKey) return s.oblRad;
  EnsurePath();
  double x[6] = {0, 0, 0, 0, 0, 0};
  char err[AS_MAXCH] = "";
  swe_calc(jd, SE_ECL_NUT, 0, x, err);
  s.oblRad = x[0] / kRadToDeg;
  s.oblKey = jd;
  return s.oblRad;
}

double NutationLongitudeRad() { return Nutation().nutationLongitude / kRadToDeg; }
double TrueObliquityRad() { return Nutation().trueObliquity / kRadToDeg; }
void SetNutationDate(double jdEt) { RefreshNutation(jdEt); }

namespace {

// The one table from the program's point numbers to the library's bodies, read by the chart
// and by every search (-1: a point the program computes itself). The nodes follow the setting.
constexpr int kNodeOfSetting = -2;
constexpr int kBodyOfPoint[] = {
    SE_SUN,       SE_MOON,      SE_MERCURY,   SE_VENUS,  SE_MARS,   SE_JUPITER, SE_SATURN,    SE_URANUS,
    SE_NEPTUNE,   SE_PLUTO,     kNodeOfSetting, kNodeOfSetting, SE_MEAN_APOG, SE_OSCU_APOG, SE_MEAN_APOG, -1,
    -1,           -1,           SE_CHIRON,    SE_CERES,  SE_PALLAS, SE_JUNO,    SE_VESTA,     SE_MEAN_APOG,
    SE_OSCU_APOG, SE_MEAN_APOG};

}  // namespace

int SweBodyNumber(int point) {
  if (point < 0 || point >= int(std::size(kBodyOfPoint))) return -1;
  const int body = kBodyOfPoint[point];
  return body == kNodeOfSetting ? (Vars.UseTrueNodes ? SE_TRUE_NODE : SE_MEAN_NODE) : body;
}

int PointOfSweBody(int body) {
  if (body == SE_MEAN_NODE || body == SE_TRUE_NODE) return 10;
  for (int point = 0; point < int(std::size(kBodyOfPoint)); ++point)
    if (kBodyOfPoint[point] == body) return point;
  return body;
}

void ResetEphemerisWarnings() { State().warned.reset(); }
