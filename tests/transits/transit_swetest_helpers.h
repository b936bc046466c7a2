#pragma once
// The outside reference of the transit searches: swetest's positions of the ten planets
// (apparent geocentric, the chart's standard options) at a list of moments, day by day,
// and of a natal chart with its Placidus houses; the probe transitdump run on a natal
// chart; and the crossings of the daily positions over target longitudes, which every
// search must find.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// One event of the probe's list.
struct TDumpEvent {
  int kind = 0, b1 = 0, b2 = 0, type = 0;
  double exact = 0, start = 0, end = 0, lon1 = 0, lon2 = 0;
  int toNatal = 0, retro1 = 0, house = 0;
};

// The probe's events for its arguments; fails the running test when it does not answer.
std::vector<TDumpEvent> RunTransitDump(const QStringList& args);

// A natal chart by swetest: the ten planets, the twelve Placidus cusps, the Ascendant
// and the Midheaven, at a moment in Universal Time and a place (east and north positive).
struct TSwetestNatal {
  std::array<double, 10> planets{};
  std::array<double, 12> cusps{};
  double asc = 0, mc = 0;
};
TSwetestNatal SwetestNatal(double jdUt, double latitude, double longitude);

// The ten planets' longitudes and speeds at 0h UT of `days` days from `jd0`.
struct TSwetestDaily {
  double jd0 = 0;
  std::vector<std::array<double, 10>> lon, speed;
  double Day(int i) const { return jd0 + i; }
  int Count() const { return int(lon.size()); }
};
TSwetestDaily SwetestDaily(double jd0, int days);
// The longitude of the planet at each moment (UT), one swetest run for all of them.
std::vector<std::array<double, 10>> SwetestAt(const std::vector<double>& jdsUt);
// One body by swetest's letter ("D" Chiron): its longitude and speed at 0h UT of `days` days
// from `jd0`, and its longitude at each moment (UT).
struct TSwetestBodyDaily {
  double jd0 = 0;
  std::vector<double> lon, speed;
  double Day(int i) const { return jd0 + i; }
  int Count() const { return int(lon.size()); }
};
TSwetestBodyDaily SwetestBodyDaily(const QString& letter, double jd0, int days);
std::vector<double> SwetestBodyAt(const QString& letter, const std::vector<double>& jdsUt);
// The Moon's longitudes every hour over `hours` hours from `jd0`.
std::vector<double> SwetestMoonHourly(double jd0, int hours);

// Signed b - a folded into (-180, 180].
double FoldArc(double a, double b);
// Whether a motion from a to b (the shorter way) passes x.
bool PassesOver(double a, double b, double x);
