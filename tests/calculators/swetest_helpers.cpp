#include "swetest_helpers.h"

#include <QProcess>
#include <QStringList>
#include <cmath>

namespace {

QList<double> RunSwetest(const QString& bodies, double jdUt, const QString& format, const QStringList& extra = {}) {
  QProcess p;
  p.start(qEnvironmentVariable("MYREL_SWETEST", "/usr/bin/swetest"),
          QStringList{"-bj" + QString::number(jdUt, 'f', 9), "-ut", "-p" + bodies, "-f" + format, "-head",
                      "-edir/usr/share/libswe/ephe"} +
              extra);
  if (!p.waitForFinished(60000)) return {};
  QList<double> values;
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
    values << line.trimmed().toDouble();
  return values;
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

double ArcBetween(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}
