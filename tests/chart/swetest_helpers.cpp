/*
 * Each function turns a Julian day into swetest arguments, runs it and parses the printed
 * longitudes.
 */
#include "swetest_helpers.h"

#include <cmath>

namespace {

QStringList AtUt(double jdUt) { return {QStringLiteral("-bj%1").arg(jdUt, 0, 'f', 8), QStringLiteral("-ut")}; }

}  // namespace

double SwetestLongitude(int body, double jdUt) {
  return SwetestOutput(AtUt(jdUt) + QStringList{QStringLiteral("-p%1").arg(body), QStringLiteral("-fl")})
      .trimmed()
      .toDouble();
}

std::pair<double, double> SwetestSunMoon(double jdUt) {
  // The digits of -p01 select bodies 0 and 1 in one run, so the Sun's longitude comes first.
  const QList<double> l = SwetestNumbers(AtUt(jdUt) + QStringList{QStringLiteral("-p01"), QStringLiteral("-fl")});
  if (l.size() < 2) return {NAN, NAN};
  return {l[0], l[1]};
}
