// CalcBody against the swetest program of the Swiss Ephemeris (same library,
// same ephemeris files): positions, speeds, right ascension and declination under
// every flag word SweCalcFlags can give, and heliocentric longitudes.
#include "foundation/EphemerisAccess.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"

#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <gtest/gtest.h>
#include <swephexp.h>

namespace {

// 13 dates from -3000 to +2999 (Julian days in ephemeris time, at varied hours).
constexpr double kFirstJd = 625400.3;
constexpr double kStepDays = 182622.3;
constexpr int kDates = 13;
// The ten planets, both nodes, both apogees, Chiron and the four asteroids (swetest letters).
const char* const kBodies = "0123456789mtABDFGHI";
// Chiron's orbit is chaotic: the ephemeris covers it only from 675 to 4650.
constexpr double kChironFirstJd = 1967601.5;
// Where topocentric positions are asked: Paris, 35 m.
constexpr double kTopoLon = 2.35, kTopoLat = 48.85, kTopoElev = 35;

struct Row {
  int body;
  double jd;
  double v[6];  // longitude, latitude, distance, speed, RA, declination
};

// One run per date: within a series swetest carries the topocentric observer of
// the previous date into the speeds of the next.
std::vector<Row> RunSwetestAt(double jd, int32_t flags, bool topo) {
  const char* program = std::getenv("MYREL_SWETEST");
  QStringList args = {QStringLiteral("-edir") + EphemerisPath(),
                      QString("-bj%1").arg(jd, 0, 'f', 1),
                      QStringLiteral("-p") + kBodies,
                      QStringLiteral("-fpJlbRsad"),
                      QStringLiteral("-head"),
                      QStringLiteral("-ep"),
                      QStringLiteral("-g;"),
                      QString("-i%1").arg(flags)};
  if (topo) args << QString("-topo%1,%2,%3").arg(kTopoLon).arg(kTopoLat).arg(kTopoElev);
  QProcess p;
  p.start(QString::fromLocal8Bit(program ? program : "/usr/bin/swetest"), args);
  EXPECT_TRUE(p.waitForFinished(-1));
  std::vector<Row> rows;
  for (const QString& line : QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n')) {
    const QStringList f = line.split(';');
    if (f.size() != 8) continue;  // error lines of swetest
    bool ok = false;
    Row r{};
    r.body = f[0].trimmed().toInt(&ok);
    if (!ok) continue;
    r.jd = f[1].trimmed().toDouble();
    for (int i = 0; i < 6; ++i) r.v[i] = f[2 + i].trimmed().toDouble();
    rows.push_back(r);
  }
  return rows;
}

std::vector<Row> RunSwetest(int32_t flags, bool topo) {
  std::vector<Row> rows;
  for (int i = 0; i < kDates; ++i) {
    const std::vector<Row> day = RunSwetestAt(kFirstJd + i * kStepDays, flags, topo);
    rows.insert(rows.end(), day.begin(), day.end());
  }
  return rows;
}

// The library keeps the last positions of the Sun, the Earth and the observer and
// reuses them across dates; at the 1e-7 degree level the result of an asteroid or of
// a topocentric speed depends on what was computed before. Each swetest run starts
// afresh for its date, and so does each date here.
void FreshLibraryState(bool topo) {
  SetEphemerisPath(EphemerisPath());
  if (topo) swe_set_topo(kTopoLon, kTopoLat, kTopoElev);
}

double AngleDiff(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

class EphemerisVsSwetest : public ::testing::Test {
protected:
  void SetUp() override {
    saved = Vars;
    previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    ResetEphemerisWarnings();
  }
  void TearDown() override {
    Vars = saved;
    InstallMessageBoxService(std::move(previous));
  }
  TVariables saved;
  std::unique_ptr<TMessageBoxService> previous;
};

// Tolerance 1e-7 degree (and 1e-9 AU, 1e-7 degree/day); swetest prints 11 decimals.
TEST_F(EphemerisVsSwetest, EveryFlagWordOfTheOptions) {
  ASSERT_NE(std::getenv("MYREL_SWETEST"), nullptr);
  int compared = 0;
  for (int combo = 0; combo < 8; ++combo) {
    Vars.TruePositions = combo & 1;
    Vars.UseNutation = combo & 2;
    Vars.UseTopocentricsPositions = combo & 4;
    const int32_t flags = SweCalcFlags();
    const std::vector<Row> rows = RunSwetest(flags, Vars.UseTopocentricsPositions);
    ASSERT_GE(rows.size(), size_t(kDates * 18)) << flags;
    double lastJd = 0;
    for (const Row& r : rows) {
      if (r.jd != lastJd) FreshLibraryState(Vars.UseTopocentricsPositions);
      lastJd = r.jd;
      double lon = -1, lat = -1, dist = -1, speed = -1, ra = -1, dec = -1, helio = -1;
      const bool ok = CalcBody(int16_t(r.body), r.jd, lon, lat, dist, speed, ra, dec, helio);
      const auto where = ::testing::Message() << "body " << r.body << " jd " << r.jd << " flags " << flags;
      if (r.body == SE_CHIRON && r.jd < kChironFirstJd) {
        EXPECT_FALSE(ok) << where;
        EXPECT_EQ(lon, -1.0) << where;  // outputs untouched
        continue;
      }
      ASSERT_TRUE(ok) << where;
      EXPECT_LT(AngleDiff(lon, r.v[0]), 1e-7) << where;
      EXPECT_NEAR(lat, r.v[1], 1e-7) << where;
      EXPECT_NEAR(dist, r.v[2], 1e-9) << where;
      EXPECT_NEAR(speed, r.v[3], 1e-7) << where;
      EXPECT_LT(AngleDiff(ra, r.v[4]), 1e-7) << where;
      EXPECT_NEAR(dec, r.v[5], 1e-7) << where;
      ++compared;
    }
  }
  EXPECT_GE(compared, 8 * (kDates * 18 - 4));
}

// Heliocentric longitude: swetest under SEFLG_SPEED + SEFLG_HELCTR (it lists no
// heliocentric nodes or apogees), whatever the option flags are.
TEST_F(EphemerisVsSwetest, HeliocentricLongitudes) {
  Vars.TruePositions = true;
  Vars.UseNutation = false;
  const std::vector<Row> rows = RunSwetest(SEFLG_SPEED + SEFLG_HELCTR, false);
  int compared = 0;
  double lastJd = 0;
  for (const Row& r : rows) {
    if (r.jd != lastJd) FreshLibraryState(false);
    lastJd = r.jd;
    if (r.body == SE_CHIRON && r.jd < kChironFirstJd) continue;
    double lon, lat, dist, speed, ra, dec, helio = -1;
    ASSERT_TRUE(CalcBody(int16_t(r.body), r.jd, lon, lat, dist, speed, ra, dec, helio));
    EXPECT_LT(AngleDiff(helio, r.v[0]), 1e-7) << "body " << r.body << " jd " << r.jd;
    ++compared;
  }
  EXPECT_GE(compared, kDates * 14 - 4);
}

}  // namespace
