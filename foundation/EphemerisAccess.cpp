#include "foundation/EphemerisAccess.h"

#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

#include <bitset>
#include <cmath>
#include <cstring>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>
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
  // The moments the files of `path` give positions for, once known on this thread.
  bool spanKnown = false;
  TEphemerisSpan span;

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

// Whether the files of the folder give the Sun, the Moon, Mercury and Pluto at a moment
// (ephemeris time), asked of a library that holds no file open: near the end of a file the
// answer otherwise depends on the files the calls before it left open.
bool FilesGivePositions(const QByteArray& path, double et, bool needFiles) {
  swe_close();
  QByteArray p = path;
  swe_set_ephe_path(p.data());
  char err[AS_MAXCH] = "";
  double x[6];
  for (const int body : {SE_SUN, SE_MOON, SE_MERCURY, SE_PLUTO}) {
    const int32_t rc = swe_calc(et, body, SEFLG_SWIEPH | SEFLG_SPEED, x, err);
    if (rc < 0 || (needFiles && !(rc & SEFLG_SWIEPH))) return false;
  }
  return true;
}

// The first and the last moment the ephemeris files of a folder give positions for. Without
// any planet or Moon file the library computes on its own (the Moshier ephemeris): its span.
TEphemerisSpan MeasureSpan(const QString& folder) {
  TEphemerisSpan span;
  // The library keeps its open files per thread: the measure has a thread of its own, so
  // that closing and reopening the files there disturbs no computation.
  std::thread([&] {
    const QByteArray path = folder.toLocal8Bit();
    const QStringList found = QDir(folder).entryList({QStringLiteral("sepl*.se1"), QStringLiteral("semo*.se1")}, QDir::Files);
    const bool needFiles = !found.isEmpty();
    // A moment the files give: J2000, else the middle of one of their six-hundred-year blocks
    // ("sepl_18.se1" holds 1800 to 2400, "seplm54.se1" -5400 to -4800).
    std::vector<double> tries = {2451545.0};
    static const QRegularExpression block(QStringLiteral("^se(pl|mo)(_|m)(\\d\\d)\\.se1$"));
    for (const QString& name : found)
      if (const auto m = block.match(name); m.hasMatch()) {
        const int start = (m.captured(2) == QLatin1String("m") ? -100 : 100) * m.captured(3).toInt();
        tries.push_back(swe_julday(start + 300, 1, 1, 0.0, start + 300 < 1582 ? SE_JUL_CAL : SE_GREG_CAL));
      }
    double good = 0;
    bool any = false;
    for (double t : tries)
      if (FilesGivePositions(path, t, needFiles)) {
        good = t;
        any = true;
        break;
      }
    if (any) {
      // Halved down to a minute between a moment given and one twenty thousand years away.
      constexpr double kFar = 20000 * 365.25, kMinute = 1.0 / 1440;
      for (const double direction : {-1.0, 1.0}) {
        double in = good, out = good + direction * kFar;
        if (FilesGivePositions(path, out, needFiles)) {
          in = out;
        } else {
          while (std::fabs(out - in) > kMinute) {
            const double middle = (in + out) / 2;
            (FilesGivePositions(path, middle, needFiles) ? in : out) = middle;
          }
        }
        (direction < 0 ? span.FirstEt : span.LastEt) = in;
      }
    }
    swe_close();
  }).join();
  return span;
}

const TEphemerisSpan& Span() {
  EphemerisState& s = State();
  if (!s.spanKnown) {
    // Measured once for each folder, whichever thread asks first.
    static std::mutex guard;
    static QHash<QString, TEphemerisSpan> measured;
    const std::lock_guard<std::mutex> lock(guard);
    auto it = measured.find(s.path);
    if (it == measured.end()) it = measured.insert(s.path, MeasureSpan(s.path));
    s.span = *it;
    s.spanKnown = true;
  }
  return s.span;
}

}  // namespace

TEphemerisSpan EphemerisFilesSpan() { return Span(); }

namespace {

// A moment the files give (a day that is not a number is none).
bool WithinSpan(double jdEt) {
  const TEphemerisSpan& span = Span();
  return jdEt >= span.FirstEt && jdEt <= span.LastEt;
}

}  // namespace

QString EphemerisPath() { return State().path; }

void SetEphemerisPath(const QString& path) {
  EphemerisState& s = State();
  if (s.pathSet) swe_close();
  s.path = path.isEmpty() ? QStringLiteral(MYREL_SWE_EPHE_DIR) : path;
  s.pathSet = false;
  s.spanKnown = false;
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
  if (!WithinSpan(jdEt)) return false;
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
  if (!WithinSpan(jd)) {
    if (computed) *computed = false;
    return 0.0;
  }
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
