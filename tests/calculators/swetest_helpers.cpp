#include "swetest_helpers.h"

#include <QStringList>
#include <cmath>

namespace {

QList<double> RunSwetest(const QString& bodies, double jdUt, const QString& format, const QStringList& extra = {}) {
  return SwetestNumbers(QStringList{"-bj" + QString::number(jdUt, 'f', 9), "-ut", "-p" + bodies, "-f" + format} +
                        extra);
}

}  // namespace

QList<double> SwetestLongitudes(const QString& bodies, double jdUt) { return RunSwetest(bodies, jdUt, "l"); }

QList<double> SwetestCusps(double jdUt, double latitude, double longitude, char system) {
  const QString house = QStringLiteral("-house%1,%2,%3")
                            .arg(QString::number(longitude, 'f', 6), QString::number(latitude, 'f', 6), QChar(system));
  return RunSwetest(QString(), jdUt, "l", {house}).mid(0, 12);
}

double SwetestLongitude(char body, double jdUt) {
  const QList<double> v = RunSwetest(QString(QChar(body)), jdUt, "l");
  return v.isEmpty() ? NAN : v.front();
}

double SwetestSpeed(char body, double jdUt) {
  const QList<double> v = RunSwetest(QString(QChar(body)), jdUt, "s");
  return v.isEmpty() ? NAN : v.front();
}
