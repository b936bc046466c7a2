/*
 * Each helper builds swetest arguments, has the shared runner turn the output into numbers, and
 * picks its values from them by position.
 */
#include "swetest_helpers.h"

#include <QStringList>
#include <cmath>

namespace {

QList<double> RunSwetest(const QString& bodies, double jdUt, const QString& format, const QStringList& extra = {}) {
  // Nine fixed decimals keep the time of day; QString::number's default six significant digits
  // would turn 2451545.25 into 2.45155e+06.
  return SwetestNumbers(QStringList{"-bj" + QString::number(jdUt, 'f', 9), "-ut", "-p" + bodies, "-f" + format} +
                        extra);
}

}  // namespace

QList<double> SwetestLongitudes(const QString& bodies, double jdUt) { return RunSwetest(bodies, jdUt, "l"); }

namespace {

// swetest's house lines: the twelve cusps, then the Ascendant, the Midheaven and the rest.
QList<double> SwetestHouseLines(double jdUt, double latitude, double longitude, char system) {
  // Longitude goes before latitude here, the reverse of the parameter order.
  const QString house = QStringLiteral("-house%1,%2,%3")
                            .arg(QString::number(longitude, 'f', 6), QString::number(latitude, 'f', 6), QChar(system));
  return RunSwetest(QString(), jdUt, "l", {house});
}

}  // namespace

QList<double> SwetestCusps(double jdUt, double latitude, double longitude, char system) {
  // mid() clips, so a failed run gives an empty or short list; check its size before indexing.
  return SwetestHouseLines(jdUt, latitude, longitude, system).mid(0, 12);
}

QList<double> SwetestAscMc(double jdUt, double latitude, double longitude) {
  return SwetestHouseLines(jdUt, latitude, longitude, 'P').mid(12, 2);
}

double SwetestLongitude(char body, double jdUt) {
  const QList<double> v = RunSwetest(QString(QChar(body)), jdUt, "l");
  // NAN fails every tolerance comparison, so a missing result cannot pass as a position.
  return v.isEmpty() ? NAN : v.front();
}

double SwetestSpeed(char body, double jdUt) {
  const QList<double> v = RunSwetest(QString(QChar(body)), jdUt, "s");
  return v.isEmpty() ? NAN : v.front();
}
