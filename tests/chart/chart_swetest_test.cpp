// The chart's points, cusps and sidereal positions against swetest of the Swiss
// Ephemeris 2.10.03 (the reference nobody here wrote). Every table row runs one
// batched swetest call; tolerance 1e-6 degree (swetest prints seven decimals).

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <cmath>

#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/FixedStars.h"
#include "chart/OrbSets.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

#include "../shared/swetest_run.h"

#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr double kTolerance = 1e-6;

QString Swetest() { return qEnvironmentVariable("MYREL_SWETEST", "/usr/bin/swetest"); }

QStringList RunProgram(const QString &program, const QStringList &args)
{
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(-1)) return {};
  return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Rows "index,lon,lat,speed,ra,dec" of swetest, keyed by body index.
QMap<int, QList<double>> SwetestBodies(const QString &date, const QString &time, const QStringList &extra)
{
  QStringList args = {"-b" + date, "-ut" + time, "-p0123456789mtABDFGHIJKLMNOPQ", "-fplbsad", "-head", "-g,",
                      "-edir/usr/share/libswe/ephe"};
  args += extra;
  QMap<int, QList<double>> rows;
  for (const QString &line : RunProgram(Swetest(), args)) {
    const QStringList f = line.split(',');
    if (f.size() != 6) continue;
    QList<double> values;
    for (int i = 1; i < 6; ++i) values << f[i].trimmed().toDouble();
    rows[f[0].trimmed().toInt()] = values;
  }
  return rows;
}

double AngleDiff(double a, double b)
{
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

QJsonObject ChartDump(const QStringList &args)
{
  const QString program = QStringLiteral(MYREL_CHARTDUMP);
  QProcess p;
  p.start(program, args);
  p.waitForFinished(-1);
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

struct Moment {
  const char *date;  // swetest form d.m.y
  const char *iso;
  const char *time;
  double lat, lon;
};

// Dates across the ephemeris files (1800 to 2100), places on both hemispheres.
const Moment kMoments[] = {
    {"1.1.2000", "2000-01-01", "12:00:00", 48.85, 2.35},      {"14.7.1789", "1789-07-14", "16:30:00", 48.85, 2.35},
    {"29.2.1904", "1904-02-29", "03:15:20", -33.87, 151.21},  {"21.3.1950", "1950-03-21", "23:59:59", 40.71, -74.0},
    {"6.8.1969", "1969-08-06", "08:05:00", 64.13, -21.9},     {"31.12.1999", "1999-12-31", "23:00:00", -54.8, -68.3},
    {"15.10.2024", "2024-10-15", "06:45:10", 35.68, 139.69},  {"1.6.2087", "2087-06-01", "18:20:00", 0.0, 0.0},
};

// Chart point → swetest body index, for the bodies swetest gives directly.
const QMap<int, int> kBodyOfPoint = {{0, 0},   {1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},
                                     {7, 7},   {8, 8},   {9, 9},   {10, 10}, {12, 12}, {13, 13}, {18, 15},
                                     {19, 17}, {20, 18}, {21, 19}, {22, 20}};

void ExpectPointMatches(const QJsonObject &p, const QList<double> &sw, const QString &what)
{
  EXPECT_LT(AngleDiff(p["lon"].toDouble(), sw[0]), kTolerance) << what.toStdString() << " lon";
  EXPECT_NEAR(p["lat"].toDouble(), sw[1], kTolerance) << what.toStdString() << " lat";
  EXPECT_NEAR(p["speed"].toDouble(), sw[2], kTolerance) << what.toStdString() << " speed";
  EXPECT_LT(AngleDiff(p["ra"].toDouble(), sw[3]), kTolerance) << what.toStdString() << " ra";
  EXPECT_NEAR(p["dec"].toDouble(), sw[4], kTolerance) << what.toStdString() << " dec";
}

QMap<int, QJsonObject> PointsOf(const QJsonObject &dump)
{
  QMap<int, QJsonObject> points;
  for (const QJsonValue &v : dump["points"].toArray()) points[v.toObject()["n"].toInt()] = v.toObject();
  return points;
}

}  // namespace

// Planets, nodes, apogees, Chiron and the asteroids of chartdump against swetest;
// the south node opposite the north node.
TEST(ChartAgainstSwetest, EveryPointOfTheTable)
{
  for (const Moment &m : kMoments) {
    const QString place = QString::number(m.lat) + "/" + QString::number(m.lon);
    const QString what = QString("%1 %2 %3").arg(m.iso, m.time, place);
    const QJsonObject dump = ChartDump({"--date", m.iso, "--time", m.time, "--lat", QString::number(m.lat), "--lon",
                                        QString::number(m.lon), "--house", "P"});
    ASSERT_FALSE(dump.isEmpty()) << what.toStdString();
    const auto points = PointsOf(dump);
    const auto sw = SwetestBodies(m.date, m.time, {});
    ASSERT_EQ(sw.size(), 27) << what.toStdString();
    for (auto it = kBodyOfPoint.begin(); it != kBodyOfPoint.end(); ++it) {
      ASSERT_TRUE(points.contains(it.key())) << what.toStdString() << " point " << it.key();
      ExpectPointMatches(points[it.key()], sw[it.value()], what + QString(" point %1").arg(it.key()));
    }
    const QJsonObject north = points[10], south = points[11];
    EXPECT_LT(AngleDiff(south["lon"].toDouble(), north["lon"].toDouble() + 180.0), 1e-9);
    EXPECT_NEAR(south["dec"].toDouble(), -north["dec"].toDouble(), 1e-9);
    EXPECT_LT(AngleDiff(points[23]["lon"].toDouble(), points[12]["lon"].toDouble() + 180.0), 1e-9);
    EXPECT_EQ(points.size(), 42) << what.toStdString();  // 0..29 and the twelve cusps
  }
}

// The true node, the Uranian bodies and the topocentric Moon, computed in process.
TEST(ChartAgainstSwetest, TrueNodeUraniansAndTopocentricMoon)
{
  SetUpStandardChartOptions();
  LoadStandardOrbs();
  for (const Moment &m : kMoments) {
    const QString what = QString("%1 %2").arg(m.iso, m.time);
    int d, mo, y, h, mi, s;
    std::sscanf(m.iso, "%d-%d-%d", &y, &mo, &d);
    std::sscanf(m.time, "%d:%d:%d", &h, &mi, &s);
    const double jd = JulDayOfDateTime(d, mo, y, h, mi, s);
    tcity place;
    place.CityName = "test";
    place.Latitude = m.lat;
    place.Longitude = m.lon;
    place.Elevation = 250;

    Vars.UseTrueNodes = true;
    Vars.UseTopocentricsPositions = true;
    TAstroEvent chart;
    chart.SetDateAndPlace(place, jd, 0);
    chart.Chart.Date.SetJjulien(jd);
    chart.SetChartKind(107);
    chart.Compute();
    Vars.UseTrueNodes = false;
    Vars.UseTopocentricsPositions = false;

    const QString topo = QString("-topo%1,%2,250").arg(m.lon).arg(m.lat);
    const auto sw = SwetestBodies(m.date, m.time, {topo});
    ASSERT_TRUE(sw.contains(1) && sw.contains(11)) << what.toStdString();
    const TPointEntry &moon = chart.Chart.Points[1];
    EXPECT_LT(AngleDiff(moon.Longitude, sw[1][0]), kTolerance) << what.toStdString() << " topocentric Moon";
    EXPECT_NEAR(moon.Latitude, sw[1][1], kTolerance) << what.toStdString();
    EXPECT_NEAR(moon.Speed, sw[1][2], kTolerance) << what.toStdString();
    EXPECT_NEAR(moon.Declination, sw[1][4], kTolerance) << what.toStdString();
    const TPointEntry &node = chart.Chart.Points[10];
    EXPECT_LT(AngleDiff(node.Longitude, sw[11][0]), kTolerance) << what.toStdString() << " true node";
    EXPECT_NEAR(node.Speed, sw[11][2], kTolerance) << what.toStdString();
    for (int i = 0; i < 8; ++i) {
      ASSERT_TRUE(sw.contains(40 + i));
      const TExtraPoint &u = chart.Chart.UranianList[i];
      EXPECT_LT(AngleDiff(u.Longitude, sw[40 + i][0]), kTolerance) << what.toStdString() << " Uranian " << i;
      EXPECT_NEAR(u.Latitude, sw[40 + i][1], kTolerance);
      EXPECT_NEAR(u.Speed, sw[40 + i][2], kTolerance);
      EXPECT_LT(AngleDiff(u.RightAscension, sw[40 + i][3]), kTolerance);
      EXPECT_NEAR(u.Declination, sw[40 + i][4], kTolerance);
    }
  }
}

// The Sun of the chart is the one of its moment, to the last digits swetest prints with -ep
// (eleven decimals; 1e-9 degree): the Black Moon's step a day later must not leave it
// recomputed after that day, which the library answers a little differently.
TEST(ChartAgainstSwetest, SunOfTheMomentToExtraPrecision)
{
  SetUpStandardChartOptions();
  LoadStandardOrbs();
  // With the star catalogue, as the program computes a chart (the stars' zodiac data ask
  // for the Sun once more).
  const bool ownCatalogue = LoadedStars() == nullptr;
  if (ownCatalogue) {
    auto stars = std::make_unique<TLoadStars>();
    ASSERT_TRUE(stars->Load(FixedStarCatalogPath(qEnvironmentVariable("MYREL_BASE_DIR") + "/astro_datas"), {}));
    SetLoadedStars(std::move(stars));
  }
  // Besides the table's moments, one where the day after lies in another block of the
  // ephemeris file (the Sun recomputed after that day was 1.4e-7 degree off there).
  std::vector<Moment> moments(std::begin(kMoments), std::end(kMoments));
  moments.push_back({"1.1.1800", "1800-01-01", "00:00:00", -66.0, -170.0});
  for (const Moment &m : moments) {
    const QString what = QString("%1 %2").arg(m.iso, m.time);
    int d, mo, y, h, mi, s;
    std::sscanf(m.iso, "%d-%d-%d", &y, &mo, &d);
    std::sscanf(m.time, "%d:%d:%d", &h, &mi, &s);
    const double jd = JulDayOfDateTime(d, mo, y, h, mi, s);
    tcity place;
    place.CityName = "test";
    place.Latitude = m.lat;
    place.Longitude = m.lon;
    TAstroEvent chart;
    chart.SetDateAndPlace(place, jd, 0);
    chart.Chart.Date.SetJjulien(jd);
    chart.SetChartKind(107);
    chart.Compute();
    const QStringList rows = RunProgram(Swetest(), {"-b" + QString(m.date), "-ut" + QString(m.time), "-p0", "-fplbs",
                                                    "-ep", "-head", "-g,", "-edir/usr/share/libswe/ephe"});
    ASSERT_EQ(rows.size(), 1) << what.toStdString();
    const QStringList f = rows[0].split(',');
    ASSERT_EQ(f.size(), 4) << what.toStdString();
    const TPointEntry &sun = chart.Chart.Points[0];
    EXPECT_LT(AngleDiff(sun.Longitude, f[1].toDouble()), 1e-9) << what.toStdString();
    EXPECT_NEAR(sun.Latitude, f[2].toDouble(), 1e-9) << what.toStdString();
    EXPECT_NEAR(sun.Speed, f[3].toDouble(), 1e-9) << what.toStdString();
  }
  if (ownCatalogue) SetLoadedStars(nullptr);
}

// Sidereal longitudes for the ayanamsas of the options: Fagan-Bradley, Lahiri,
// Raman, Krishnamurti, Yukteshwar, J. N. Bhasin, True Citra, Galactic Centre.
TEST(ChartAgainstSwetest, SiderealPositions)
{
  const int modes[] = {0, 1, 3, 5, 7, 8, 27, 17};
  const Moment &a = kMoments[0], &b = kMoments[6];
  for (int mode : modes) {
    for (const Moment *m : {&a, &b}) {
      const QString what = QString("mode %1 %2").arg(mode).arg(m->iso);
      const QJsonObject dump = ChartDump({"--date", m->iso, "--time", m->time, "--lat", QString::number(m->lat),
                                          "--lon", QString::number(m->lon), "--house", "P", "--sidereal",
                                          QString::number(mode)});
      const auto points = PointsOf(dump);
      const auto sw = SwetestBodies(m->date, m->time, {QString("-sid%1").arg(mode)});
      ASSERT_EQ(sw.size(), 27) << what.toStdString();
      for (int n : {0, 1, 2, 4, 5, 9, 10, 12, 18, 20}) {
        ASSERT_TRUE(points.contains(n));
        EXPECT_LT(AngleDiff(points[n]["lon"].toDouble(), sw[kBodyOfPoint[n]][0]), kTolerance)
            << what.toStdString() << " point " << n;
      }
    }
  }
}

// Two charts: the second chart's points, every aspect between the charts and the midpoint
// composite, against swetest's longitudes of both moments; and the time lords of the first
// chart at a later date, worked by hand.
TEST(ChartAgainstSwetest, TwoChartsCompositeAndTimeLords)
{
  const QJsonObject dump =
      ChartDump({"--date", "2000-01-01", "--time", "12:00:00", "--lat", "48.85", "--lon", "2.35", "--house", "P",
                 "--date2", "1969-08-06", "--time2", "08:05:00", "--lat2", "64.13", "--lon2", "-21.9",
                 "--lords-at", "2046-06-01T00:00:00"});
  ASSERT_FALSE(dump.isEmpty());
  const auto first = SwetestBodies("1.1.2000", "12:00:00", {});
  const auto second = SwetestBodies("6.8.1969", "08:05:00", {});
  const auto points2 = PointsOf(dump["chart2"].toObject());
  for (int p : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    ASSERT_TRUE(points2.contains(p)) << p;
    EXPECT_LT(AngleDiff(points2[p]["lon"].toDouble(), second[p][0]), kTolerance) << "chart2 point " << p;
  }

  // Each listed aspect: the arc between the two longitudes is the aspect's angle give or
  // take the orb given (parallels are by declination and not checked here).
  const QJsonArray aspects = dump["inter_aspects"].toArray();
  EXPECT_GT(aspects.size(), 10);
  int checked = 0;
  for (const QJsonValue &v : aspects) {
    const QJsonObject a = v.toObject();
    const int p1 = a["a"].toInt(), p2 = a["b"].toInt(), type = a["type"].toInt();
    if (type == 0 || p1 > 9 || p2 > 9) continue;
    const double arc = AngleDiff(first[p1][0], second[p2][0]);
    const double angle = AspectAngle(type) > 180 ? 360 - AspectAngle(type) : AspectAngle(type);
    EXPECT_NEAR(std::fabs(arc - angle), a["orb"].toDouble(), 1e-5) << p1 << "-" << p2 << " type " << type;
    EXPECT_LE(a["orb"].toDouble(), 10.0);
    ++checked;
  }
  EXPECT_GT(checked, 10);

  // The composite: each planet at the midpoint of its two places on the shorter arc.
  const auto composite = PointsOf(dump["composite"].toObject());
  for (int p : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    const double a = first[p][0], b = second[p][0];
    double mid = std::fmod((a + b) / 2, 360.0);
    if (std::fabs(a - b) > 180) mid = std::fmod(mid + 180, 360.0);
    ASSERT_TRUE(composite.contains(p)) << p;
    EXPECT_LT(AngleDiff(composite[p]["lon"].toDouble(), mid), kTolerance) << "composite point " << p;
  }

  // Born by day (the Sun culminating over Paris), 46 years and 5 months old on 1 June 2046:
  // the Firdaria of Saturn (years 40 to 51) in its fifth seventh, Venus's (46.29 to 47.86);
  // the Ascendant (Aries 26) profected 46 signs to Aquarius, ruled by Saturn, the 11th house.
  const QJsonObject lords = dump["time_lords"].toObject();
  EXPECT_FALSE(lords["night"].toBool());
  EXPECT_EQ(lords["firdaria"].toArray()[0].toInt(), 6);
  EXPECT_EQ(lords["firdaria"].toArray()[1].toInt(), 3);
  EXPECT_EQ(lords["profection_ruler"].toInt(), 6);
  EXPECT_EQ(lords["profection_house"].toInt(), 11);
}

// chartdump takes astronomical years with their sign, in the Julian calendar before
// 15 October 1582, as the program does (swetest reads its dates the same way).
TEST(ChartAgainstSwetest, SignedYearsOfTheProbe)
{
  const Moment moments[] = {{"1.3.-500", "-0500-03-01", "12:00:00", 37.97, 23.72},
                            {"15.8.-3000", "-3000-08-15", "04:30:00", 30.0, 31.2},
                            {"4.10.1582", "1582-10-04", "20:00:00", 41.9, 12.5}};
  for (const Moment &m : moments) {
    const QJsonObject dump = ChartDump({"--date", m.iso, "--time", m.time, "--lat", QString::number(m.lat), "--lon",
                                        QString::number(m.lon), "--house", "P"});
    ASSERT_FALSE(dump.isEmpty()) << m.iso;
    const auto points = PointsOf(dump);
    const auto sw = SwetestBodies(m.date, m.time, {});
    for (int n : {0, 1, 6}) ExpectPointMatches(points[n], sw[n], QString("%1 point %2").arg(m.iso).arg(n));
  }
  EXPECT_TRUE(ChartDump({"--date", "-0500-02-30", "--lat", "1", "--lon", "1"}).isEmpty());
}

// One chart object computed at a moment and place, then at another, then at the first
// again, as a window stepping its chart does: every answer kept from the computation
// before (the node, the star table, the folded star names, the aspects) must follow.
// Planets, node, Uranian bodies, the Ascendant and two stars against swetest, 1e-6 degree.
TEST(ChartAgainstSwetest, OneChartRecomputedAtOtherMomentsAndPlaces)
{
  SetUpStandardChartOptions();
  LoadStandardOrbs();
  const bool ownCatalogue = LoadedStars() == nullptr;
  if (ownCatalogue) {
    auto stars = std::make_unique<TLoadStars>();
    ASSERT_TRUE(stars->Load(FixedStarCatalogPath(qEnvironmentVariable("MYREL_BASE_DIR") + "/astro_datas"), {}));
    SetLoadedStars(std::move(stars));
  }
  TAstroEvent chart;
  for (const Moment *m : {&kMoments[0], &kMoments[6], &kMoments[2], &kMoments[0]}) {
    const QString what = QString("%1 %2").arg(m->iso, m->time);
    int d, mo, y, h, mi, s;
    std::sscanf(m->iso, "%d-%d-%d", &y, &mo, &d);
    std::sscanf(m->time, "%d:%d:%d", &h, &mi, &s);
    const double jd = JulDayOfDateTime(d, mo, y, h, mi, s);
    tcity place;
    place.CityName = "test";
    place.Latitude = m->lat;
    place.Longitude = m->lon;
    chart.SetDateAndPlace(place, jd, 0);
    chart.Chart.Date.SetJjulien(jd);
    chart.SetChartKind(107);
    chart.Compute();

    const auto sw = SwetestBodies(m->date, m->time, {});
    ASSERT_EQ(sw.size(), 27) << what.toStdString();
    for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13}) {
      const TPointEntry &e = chart.Chart.Points[n];
      EXPECT_LT(AngleDiff(e.Longitude, sw[kBodyOfPoint[n]][0]), kTolerance) << what.toStdString() << " point " << n;
      EXPECT_NEAR(e.Declination, sw[kBodyOfPoint[n]][4], kTolerance) << what.toStdString() << " point " << n;
    }
    for (int i = 0; i < 8; ++i)
      EXPECT_LT(AngleDiff(chart.Chart.UranianList[i].Longitude, sw[40 + i][0]), kTolerance)
          << what.toStdString() << " Uranian " << i;
    EXPECT_LT(AngleDiff(chart.Chart.Points[16].Longitude, SwetestAscendant(jd, m->lon, m->lat)), kTolerance)
        << what.toStdString() << " Ascendant";
    // swetest -b<date> -ut<time> -pf -xf,<star> -fPlbad: the star table of this moment.
    for (const char *nomenclature : {"alTau", "alLeo"}) {
      const QStringList f = SwetestOutput({QString("-b") + m->date, QString("-ut") + m->time, "-pf",
                                           QString("-xf,") + nomenclature, "-fPlbad", "-g,"})
                                .trimmed()
                                .split(',');
      ASSERT_GE(f.size(), 6) << nomenclature;
      const TStarComputation &stars = chart.StarComputation;
      int k = -1;
      for (int i = 0; i < stars.StarCount(); ++i)
        if (stars.Star(i).SweName == QByteArray(",") + nomenclature) k = i;
      ASSERT_GE(k, 0) << what.toStdString() << " " << nomenclature;
      EXPECT_LT(AngleDiff(stars.GetLongitude(k), f[2].toDouble()), kTolerance) << what.toStdString() << " " << nomenclature;
      EXPECT_NEAR(stars.GetDeclination(k), f[5].toDouble(), kTolerance) << what.toStdString() << " " << nomenclature;
    }
    // The aspect list is this chart's: each aspect's longitudes are the points' of now.
    ASSERT_FALSE(chart.Aspects.empty()) << what.toStdString();
    for (const TAsp &a : chart.Aspects)
      if (a.Point1 <= 9 && a.Point2 <= 9 && a.Point1 != a.Point2) {
        EXPECT_LT(AngleDiff(a.Longitude1, sw[a.Point1][0]), kTolerance) << what.toStdString();
        EXPECT_LT(AngleDiff(a.Longitude2, sw[a.Point2][0]), kTolerance) << what.toStdString();
      }
  }
  if (ownCatalogue) SetLoadedStars(nullptr);
}
