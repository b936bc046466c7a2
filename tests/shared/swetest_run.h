#pragma once
// swetest, the command-line program of the Swiss Ephemeris (2.10.03 here), run as the
// outside reference of the tests: the program named by MYREL_SWETEST, over the library's
// ephemeris files, without its header lines. Header-only: included by relative path.
#include <QList>
#include <QRegularExpression>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cmath>
#include <swephexp.h>
#include <utility>

// swetest's standard output for the arguments, over the files of `folder` (the library's
// own by default); empty when it did not finish.
inline QString SwetestOutput(const QStringList& args, const QString& folder = QStringLiteral(MYREL_SWE_EPHE_DIR)) {
  QProcess p;
  p.start(qEnvironmentVariable("MYREL_SWETEST", "/usr/bin/swetest"),
          args + QStringList{QStringLiteral("-head"), QStringLiteral("-edir") + folder});
  if (!p.waitForFinished(-1)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The number of each line of the output, for formats of one value a line ("-fl", "-fs").
inline QList<double> SwetestNumbers(const QStringList& args) {
  QList<double> values;
  for (const QString& line : SwetestOutput(args).split('\n', Qt::SkipEmptyParts)) values << line.trimmed().toDouble();
  return values;
}

// swetest's numbers at a Julian day in Universal Time (given to nine places, a tenth of a
// millisecond) for the bodies named by its letters, in a format of one value a line, with
// further arguments (a house system).
inline QList<double> SwetestAtUt(const QString& bodies, double jdUt, const QString& format,
                                 const QStringList& extra = {}) {
  return SwetestNumbers(QStringList{QStringLiteral("-bj") + QString::number(jdUt, 'f', 9), QStringLiteral("-ut"),
                                    QStringLiteral("-p") + bodies, QStringLiteral("-f") + format} +
                        extra);
}

// The apparent geocentric ecliptic longitudes (the chart's standard options) of the bodies
// named by swetest's letters ("01" the Sun and the Moon) at a Julian day in Universal Time;
// empty when swetest did not run.
inline QList<double> SwetestLongitudes(const QString& bodies, double jdUt) {
  return SwetestAtUt(bodies, jdUt, QStringLiteral("l"));
}
// The longitude of one body by its letter ('0' the Sun, '1' the Moon ...); NaN when
// swetest did not answer.
inline double SwetestLongitude(char body, double jdUt) {
  const QList<double> v = SwetestLongitudes(QString(QChar(body)), jdUt);
  return v.isEmpty() ? NAN : v.front();
}
// The longitudes of the Sun and the Moon; NaN when swetest did not answer.
inline std::pair<double, double> SwetestSunMoon(double jdUt) {
  const QList<double> v = SwetestLongitudes(QStringLiteral("01"), jdUt);
  if (v.size() < 2) return {NAN, NAN};
  return {v[0], v[1]};
}
// The daily speed in longitude of one body.
inline double SwetestSpeed(char body, double jdUt) {
  const QList<double> v = SwetestAtUt(QString(QChar(body)), jdUt, QStringLiteral("s"));
  return v.isEmpty() ? NAN : v.front();
}
// swetest's house lines at a place (degrees, east and north positive) for a house system
// letter: the twelve cusps (house 1 first), then the Ascendant, the Midheaven and the rest.
inline QList<double> SwetestHouseLines(double jdUt, double latitude, double longitude, char system) {
  return SwetestAtUt(QString(), jdUt, QStringLiteral("l"),
                     {QStringLiteral("-house%1,%2,%3")
                          .arg(QString::number(longitude, 'f', 6), QString::number(latitude, 'f', 6), QChar(system))});
}
inline QList<double> SwetestCusps(double jdUt, double latitude, double longitude, char system) {
  return SwetestHouseLines(jdUt, latitude, longitude, system).mid(0, 12);
}
// The Placidus Ascendant and Midheaven.
inline QList<double> SwetestAscMc(double jdUt, double latitude, double longitude) {
  return SwetestHouseLines(jdUt, latitude, longitude, 'P').mid(12, 2);
}
// The Placidus Ascendant at a UT julian day and a place (east longitude, north latitude);
// -1 when swetest gave nothing.
inline double SwetestAscendant(double ut, double lon, double lat) {
  const QList<double> v = SwetestAscMc(ut, lat, lon);
  return v.isEmpty() ? -1.0 : v.front();
}

// The shorter arc between two longitudes, 0..180.
inline double ArcBetween(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

// Whether a body going from longitude a to b in one short step (either way) passes
// `target` (a < target <= b along the step).
inline bool StepPassesLongitude(double a, double b, double target) {
  const double step = std::remainder(b - a, 360.0);
  const double to = std::remainder(target - a, 360.0);
  return step >= 0 ? (to > 0 && to <= step) : (to < 0 && to >= step);
}

// The starts of swetest's daily steps (UT, from `start`, `days` of them) in which the
// body (its swetest letter) passes the longitude `target`.
inline QList<double> SwetestCrossingDays(char body, double start, int days, double target) {
  const QList<double> v = SwetestNumbers({QStringLiteral("-bj%1").arg(start, 0, 'f', 8), QStringLiteral("-ut"),
                                          QStringLiteral("-p") + QChar(body), QStringLiteral("-fl"),
                                          QStringLiteral("-n%1").arg(days + 1), QStringLiteral("-s1")});
  QList<double> found;
  for (int i = 0; i + 1 < v.size(); ++i)
    if (StepPassesLongitude(v[i], v[i + 1], target)) found << start + i;
  return found;
}

// One event of swetest's event lines ("rise … set …" of -rise, "mtransit … itransit …" of
// -metr): its word and its moment as a UT julian day, NaN where swetest writes "-" (no such
// event that day).
struct TSwetestEvent {
  QString Kind;
  double Ut;
};
inline QList<TSwetestEvent> SwetestEvents(const QString& output) {
  static const QRegularExpression event(QStringLiteral(
      "\\b(rise|set|mtransit|itransit)\\s+(?:(\\d+)\\.(\\d+)\\.(-?\\d+)\\s+(\\d+):(\\d+):\\s*([\\d.]+)|-\\s+-)"));
  QList<TSwetestEvent> events;
  for (auto it = event.globalMatch(output); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    events << TSwetestEvent{m.captured(1), m.captured(2).isEmpty()
                                               ? NAN
                                               : swe_julday(m.captured(4).toInt(), m.captured(3).toInt(), m.captured(2).toInt(),
                                                            m.captured(5).toInt() + m.captured(6).toInt() / 60.0 +
                                                                m.captured(7).toDouble() / 3600.0,
                                                            SE_GREG_CAL)};
  }
  return events;
}
// Their moments in the order printed.
inline QList<double> SwetestEventMoments(const QString& output) {
  QList<double> moments;
  for (const TSwetestEvent& e : SwetestEvents(output)) moments << e.Ut;
  return moments;
}
// The first event of that word from `fromUt` on, before `toUt`; NaN when none.
inline double SwetestFirstEvent(const QString& output, const QString& kind, double fromUt, double toUt) {
  for (const TSwetestEvent& e : SwetestEvents(output))
    if (e.Kind == kind && e.Ut >= fromUt && e.Ut < toUt) return e.Ut;
  return NAN;
}

// The moments of the events swetest finds for the arguments, those it does not find left
// out.
inline QList<double> SwetestEventDays(const QStringList& args) {
  QList<double> days;
  for (double d : SwetestEventMoments(SwetestOutput(args)))
    if (!std::isnan(d)) days << d;
  return days;
}

// The sunrises and sunsets swetest prints from a UT moment (swetest -rise, upper limb,
// refraction at 1000 hPa and 14 °C, at an elevation in metres): rise, set, rise, set ...
// for `days` days, as UT julian days in the order printed; a day without an event ("-")
// ends the list there.
inline QList<double> SwetestSunEvents(double startUt, double lon, double lat, int days = 2, double elevation = 0) {
  int y = 0, m = 0, d = 0;
  double h = 0;
  swe_revjul(startUt, SE_GREG_CAL, &y, &m, &d, &h);
  const int seconds = int(std::lround(h * 3600.0));
  QList<double> found;
  for (double event : SwetestEventMoments(SwetestOutput(
           {QStringLiteral("-rise"), QStringLiteral("-b%1.%2.%3").arg(d).arg(m).arg(y),
            QStringLiteral("-ut%1:%2:%3").arg(seconds / 3600).arg(seconds / 60 % 60, 2, 10, QChar('0')).arg(seconds % 60, 2, 10, QChar('0')),
            QStringLiteral("-p0"), QStringLiteral("-geopos%1,%2,%3").arg(lon, 0, 'f', 6).arg(lat, 0, 'f', 6).arg(elevation, 0, 'f', 0),
            QStringLiteral("-at1000,14"), QStringLiteral("-n%1").arg(days)}))) {
    if (std::isnan(event)) break;
    found << event;
  }
  return found;
}
