// The astro-cartography lines of a chart against the ephemeris, worked outside the
// program: swetest's right ascensions and declinations (-fad), the library's sidereal
// time (swe_sidtime), horizon coordinates (swe_azalt) and meridian transits
// (swe_rise_trans). Charts north and south, east and west, one at 60° N, each with its
// clock on a zone other than UT. Tolerance 0.05 degree everywhere (the lines are worked
// in single precision).
#include "chart/AstroEvent.h"
#include "foundation/Names.h"
#include "texts/AstroCartoLines.h"

#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

namespace {

constexpr double kTolerance = 0.05;
constexpr double kRad = M_PI / 180.0;

struct TCartoCase {
  const char* name;
  double latitude, longitude;  // north, east positive
  int year, month, day;
  double utHour;
  double zone;  // hours west positive: the clock reads UT − zone
};

// Bodies swetest knows by letter, with their point numbers: Sun to Pluto, Chiron,
// Ceres, Pallas, Juno, Vesta.
const char kBodies[] = "0123456789DFGHI";
const int kPoints[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 18, 19, 20, 21, 22};

struct TEquatorial {
  double ra, dec;
};

// swetest's apparent geocentric right ascension and declination of each body, by point.
std::map<int, TEquatorial> SwetestEquatorial(double ut) {
  const QString out = SwetestOutput({QStringLiteral("-bj%1").arg(ut, 0, 'f', 8), QStringLiteral("-ut"),
                                     QStringLiteral("-p") + QLatin1String(kBodies), QStringLiteral("-fad")});
  std::map<int, TEquatorial> result;
  int i = 0;
  for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
    const QStringList v = line.simplified().split(' ');
    if (v.size() < 2 || i >= int(std::size(kPoints))) continue;
    result[kPoints[i++]] = {v[0].toDouble(), v[1].toDouble()};
  }
  return result;
}

// "p@x@dec@..." entries of a meridian list: x by point.
std::map<int, double> MeridianXs(const QString& data) {
  std::map<int, double> xs;
  QRegularExpressionMatchIterator it =
      QRegularExpression(QStringLiteral("\"(\\d+)@(-?[\\d.]+)@(-?[\\d.]+)@")).globalMatch(data);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    xs[m.captured(1).toInt()] = m.captured(2).toDouble();
  }
  return xs;
}

// The (latitude, x) pairs of each point of a rising or setting list.
std::map<int, std::vector<std::pair<double, double>>> HorizonPairs(const QString& data) {
  std::map<int, std::vector<std::pair<double, double>>> pairs;
  QRegularExpressionMatchIterator it =
      QRegularExpression(QStringLiteral("\\{pla: (\\d+), coords: \\[([^\\]]*)\\]")).globalMatch(data);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    auto& list = pairs[m.captured(1).toInt()];
    const QStringList v = m.captured(2).split(',', Qt::SkipEmptyParts);
    for (int k = 0; k + 1 < v.size(); k += 2) list.emplace_back(v[k].toDouble(), v[k + 1].toDouble());
  }
  return pairs;
}

double LocalSiderealDegrees(double ut, double eastLongitude) {
  return std::fmod(swe_sidtime(ut) * 15.0 + eastLongitude + 720.0, 360.0);
}

class AstroCartoLinesTest : public TPlacidusDatabaseTest {};

TEST_F(AstroCartoLinesTest, LinesAgreeWithTheEphemeris) {
  const TCartoCase cases[] = {
      {"Paris", 48.8566, 2.3522, 1990, 6, 21, 14.5, -2.0},
      {"Buenos Aires", -34.6037, -58.3816, 1985, 3, 10, 3.0, 3.0},
      {"Helsinki", 60.0, 24.9384, 1975, 12, 5, 20.0, -2.0},
      {"Sydney", -33.8688, 151.2093, 2010, 8, 15, 22.25, -10.0},
      {"New York", 40.7128, -74.006, 1969, 7, 20, 20.3, 4.0},
  };
  for (const TCartoCase& c : cases) {
    SCOPED_TRACE(c.name);
    const double ut = swe_julday(c.year, c.month, c.day, c.utHour, SE_GREG_CAL);
    TAstroEvent chart;
    ComputeChartAt(chart, TestPlace(QString::fromLatin1(c.name), c.latitude, c.longitude), ut, 107, c.zone);
    const TAstroCartoLines lines = ComputeAstroCartoLines(chart);
    const std::map<int, TEquatorial> sw = SwetestEquatorial(ut);
    ASSERT_EQ(sw.size(), std::size(kPoints));

    // Every head counts the 23 points.
    EXPECT_TRUE(lines.MC.startsWith(QStringLiteral("{count:23, lon:")));
    EXPECT_TRUE(lines.IC.startsWith(QStringLiteral("{count:23, lon:")));

    // Meridians: where the point culminates the local sidereal time is its right ascension.
    const std::map<int, double> mc = MeridianXs(lines.MC), ic = MeridianXs(lines.IC);
    ASSERT_EQ(mc.size(), 23u);
    ASSERT_EQ(ic.size(), 23u);
    for (const auto& [p, eq] : sw) {
      ASSERT_TRUE(chart.Chart.Points[size_t(p)].Computed) << p;
      EXPECT_LT(ArcBetween(LocalSiderealDegrees(ut, mc.at(p) - 180.0), eq.ra), kTolerance) << "MC " << p;
      EXPECT_LT(ArcBetween(LocalSiderealDegrees(ut, ic.at(p) - 180.0), eq.ra + 180.0), kTolerance) << "IC " << p;
    }
    // The Midheaven's own line runs through the birthplace.
    EXPECT_LT(ArcBetween(mc.at(17) - 180.0, c.longitude), kTolerance);

    // Horizon: altitude 0, east of the meridian for risings and west for settings;
    // nothing where the point never crosses the horizon.
    const auto rising = HorizonPairs(lines.Rising), setting = HorizonPairs(lines.Setting);
    EXPECT_EQ(rising.count(11), 0u);
    EXPECT_EQ(rising.count(16) + rising.count(17), 0u);
    for (const auto& [p, eq] : sw) {
      const auto& rise = rising.at(p);
      const auto& set = setting.at(p);
      ASSERT_EQ(set.size(), rise.size() + 2) << p;  // closed on the rising line
      size_t expected = 0;
      for (int lat = kCartoFirstLatitude; lat <= kCartoLastLatitude; lat += kCartoLatitudeStep)
        if (std::fabs(std::tan(lat * kRad) * std::tan(eq.dec * kRad)) <= 1.0) ++expected;
      EXPECT_EQ(rise.size(), expected) << p;
      for (size_t k = 0; k < rise.size(); ++k) {
        const auto check = [&](const std::pair<double, double>& pair, bool east, const char* what) {
          EXPECT_LE(std::fabs(std::tan(pair.first * kRad) * std::tan(eq.dec * kRad)), 1.0 + 1e-6);
          double geo[3] = {pair.second - 180.0, pair.first, 0};
          double equ[3] = {eq.ra, eq.dec, 1};
          double hor[3] = {0, 0, 0};
          swe_azalt(ut, SE_EQU2HOR, geo, 0, 0, equ, hor);
          EXPECT_NEAR(hor[1], 0.0, kTolerance) << what << ' ' << p << " at " << pair.first;
          // swe_azalt counts azimuths from the south through the west.
          if (east) EXPECT_GT(hor[0], 180.0) << what << ' ' << p << " at " << pair.first;
          else EXPECT_LT(hor[0], 180.0) << what << ' ' << p << " at " << pair.first;
        };
        check(rise[k], true, "rising");
        check(set[k + 1], false, "setting");
      }
    }
  }
}

TEST_F(AstroCartoLinesTest, TheSunAtLocalApparentNoonCulminatesOverTheBirthplace) {
  // Lyon (45.764 N, 4.836 E), clock on UT+1: swe_rise_trans gives the Sun's upper
  // transit of 1 March 1995; at that moment the Sun's MC line is Lyon's meridian.
  const double lat = 45.764, lon = 4.8357;
  double geo[3] = {lon, lat, 0};
  double transit = 0;
  char err[256] = {0};
  ASSERT_EQ(swe_rise_trans(swe_julday(1995, 3, 1, 0.0, SE_GREG_CAL), SE_SUN, nullptr, SEFLG_SWIEPH, SE_CALC_MTRANSIT,
                           geo, 0, 0, &transit, err),
            0)
      << err;
  TAstroEvent chart;
  ComputeChartAt(chart, TestPlace(QStringLiteral("Lyon"), lat, lon), transit, 107, -1.0);
  const std::map<int, double> mc = MeridianXs(ComputeAstroCartoLines(chart).MC);
  EXPECT_LT(ArcBetween(mc.at(0) - 180.0, lon), kTolerance);
}

TEST_F(AstroCartoLinesTest, TheSunOfTheSolsticeNeitherRisesNorSetsNearThePoles) {
  // 21 June 2000 at Greenwich: the Sun's declination is about 23.4°, so the lists hold
  // latitudes −66 to 66 and none from 68 to 80.
  TAstroEvent chart;
  ComputeChartAt(chart, TestPlace(QStringLiteral("Greenwich"), 51.48, 0.0), swe_julday(2000, 6, 21, 12.0, SE_GREG_CAL));
  const auto rising = HorizonPairs(ComputeAstroCartoLines(chart).Rising);
  const auto& sun = rising.at(0);
  ASSERT_FALSE(sun.empty());
  EXPECT_DOUBLE_EQ(sun.front().first, -66.0);
  EXPECT_DOUBLE_EQ(sun.back().first, 66.0);
  // Every point crosses the horizon at the equator.
  for (const auto& [p, pairs] : rising) {
    bool equator = false;
    for (const auto& pair : pairs) equator = equator || pair.first == 0.0;
    EXPECT_TRUE(equator) << p;
  }
}

}  // namespace
