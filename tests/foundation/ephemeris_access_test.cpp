#include "foundation/EphemerisAccess.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <swephexp.h>

namespace {

class EphemerisAccess : public ::testing::Test {
protected:
  void SetUp() override {
    saved = Vars;
    previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    rec = RecordingMessageBoxService();
    ResetEphemerisWarnings();
  }
  void TearDown() override {
    Vars = saved;
    SetEphemerisPath(QString());
    SetUseMeeusDeltaT(false);
    InstallMessageBoxService(std::move(previous));
  }
  TVariables saved;
  std::unique_ptr<TMessageBoxService> previous;
  TRecordingMessageBoxService* rec = nullptr;
};

TEST_F(EphemerisAccess, FlagWord) {
  Vars.TruePositions = Vars.UseNutation = Vars.UseTopocentricsPositions = false;
  EXPECT_EQ(SweCalcFlags(), 322);
  Vars.TruePositions = Vars.UseNutation = Vars.UseTopocentricsPositions = true;
  EXPECT_EQ(SweCalcFlags(), 33042);
  Vars.TruePositions = false;
  EXPECT_EQ(SweCalcFlags(), 33026);
}

// The last day is still handed to the library (whose Debian files stop at the end
// of 5399, so it answers with a reported failure); the day after is refused silently.
TEST_F(EphemerisAccess, LastDayOfTheEphemeris) {
  Vars.CorpsRecherches1[0] = true;
  TPointEntry p;
  p.RawLongitude = -5;
  EXPECT_FALSE(CalcBody(0, 3693734.5, p));
  EXPECT_EQ(rec->requests.size(), 1u);
  EXPECT_TRUE(CalcBody(0, 3693734.5 - 800, p));
  EXPECT_TRUE(p.Computed);
  EXPECT_GE(p.RawLongitude, 0);
  TPointEntry q;
  q.RawLongitude = -5;
  q.Computed = true;
  EXPECT_FALSE(CalcBody(0, 3693734.6, q));
  EXPECT_FALSE(q.Computed);
  EXPECT_EQ(q.RawLongitude, -5);
  EXPECT_EQ(rec->requests.size(), 1u);
}

// Chiron (body 15) lies outside its ephemeris in the year 500.
TEST_F(EphemerisAccess, FailureIsMarkedAndWarnedOncePerBody) {
  Vars.CorpsRecherches1.fill(false);
  Vars.CorpsRecherches1[18] = true;
  const double year500 = JulDayOf(1, 6, 500), year2000 = 2451545.0;
  TPointEntry chiron;
  chiron.RawLongitude = 77;
  EXPECT_FALSE(CalcBody(SE_CHIRON, year500, chiron));
  EXPECT_FALSE(chiron.Computed);
  EXPECT_EQ(chiron.RawLongitude, 77);  // never 0 Aries: the old value stays, flagged
  EXPECT_FALSE(CalcBody(SE_CHIRON, year500 + 1, chiron));
  ASSERT_EQ(rec->requests.size(), 1u);
  EXPECT_EQ(rec->requests[0].kind, TMessageKind::Error);
  EXPECT_TRUE(rec->requests[0].message.contains("Chiron"));
  EXPECT_TRUE(rec->requests[0].message.startsWith(FormatResTextNum(2629, "Chiron", DateStrOfJulDay(year500))))
      << rec->requests[0].message.toStdString();
  EXPECT_TRUE(rec->requests[0].message.contains(DateStrOfJulDay(year500)));
  // A success re-arms the warning.
  EXPECT_TRUE(CalcBody(SE_CHIRON, year2000, chiron));
  EXPECT_TRUE(chiron.Computed);
  EXPECT_FALSE(CalcBody(SE_CHIRON, year500, chiron));
  EXPECT_EQ(rec->requests.size(), 2u);

  // A point outside the active set is not reported, but still counted as warned.
  Vars.CorpsRecherches1[18] = false;
  EXPECT_TRUE(CalcBody(SE_CHIRON, year2000, chiron));
  EXPECT_FALSE(CalcBody(SE_CHIRON, year500, chiron));
  Vars.CorpsRecherches1[18] = true;
  EXPECT_FALSE(CalcBody(SE_CHIRON, year500, chiron));
  EXPECT_EQ(rec->requests.size(), 2u);
}

TEST_F(EphemerisAccess, LongitudeTellsFailureFromZeroDegrees) {
  bool ok = false;
  const double year500 = JulDayOf(1, 6, 500);
  EXPECT_EQ(CalcBodyLongitude(SE_CHIRON, SweCalcFlags(), year500, &ok), -1.0);
  EXPECT_FALSE(ok);
  EXPECT_EQ(CalcBodyLongitude(SE_CHIRON, SweCalcFlags(), year500, &ok), 0.0);
  EXPECT_FALSE(ok);
  const double lon = CalcBodyLongitude(SE_MOON, SEFLG_SWIEPH | SEFLG_SPEED, 2451545.0, &ok);
  EXPECT_TRUE(ok);
  double x[6];
  char err[256];
  swe_calc(2451545.0, SE_MOON, SEFLG_SWIEPH | SEFLG_SPEED, x, err);
  EXPECT_DOUBLE_EQ(lon, x[0]);
  EXPECT_DOUBLE_EQ(LastLongitudeSpeed(), x[3]);
}

// Without the asteroid files the asteroids cannot be computed; the planets fall back
// on the ephemeris' own analytical theory.
TEST_F(EphemerisAccess, MissingAsteroidFile) {
  QTemporaryDir empty;
  SetEphemerisPath(empty.path());
  EXPECT_EQ(EphemerisPath(), empty.path());
  TPointEntry ceres, mars;
  EXPECT_FALSE(CalcBody(SE_CERES, 2451545.0, ceres));
  EXPECT_TRUE(CalcBody(SE_MARS, 2451545.0, mars));
  SetEphemerisPath(QString());
  EXPECT_EQ(EphemerisPath(), QStringLiteral(MYREL_SWE_EPHE_DIR));
  EXPECT_TRUE(CalcBody(SE_CERES, 2451545.0, ceres));
}

TEST_F(EphemerisAccess, NutationObliquityAndDeltaT) {
  double x[6];
  char err[256];
  const double jd = 2448976.5;
  swe_calc(jd, SE_ECL_NUT, 0, x, err);
  TPointEntry p;
  CalcBody(SE_SUN, jd, p);
  EXPECT_DOUBLE_EQ(TrueObliquityRad(), x[0] / 57.29577951308232);
  EXPECT_DOUBLE_EQ(NutationLongitudeRad(), x[2] / 57.29577951308232);
  EXPECT_DOUBLE_EQ(ObliquityAtJulDay(jd), x[0] / 57.29577951308232);

  EXPECT_DOUBLE_EQ(GetDeltaT(jd), swe_deltat(jd));
  // The program's own formula for years before 948, when asked.
  SetUseMeeusDeltaT(true);
  const double y500 = JulDayOf(1, 1, 500);
  const double t = (y500 - 2451545.0) / 365.25 / 100.0;
  EXPECT_DOUBLE_EQ(GetDeltaT(y500), (2177 + 497 * t + 44.1 * t * t) / 86400.0);
  const double y948 = JulDayOf(1, 1, 948);
  EXPECT_DOUBLE_EQ(GetDeltaT(y948), swe_deltat(y948));
}

TEST_F(EphemerisAccess, BodyNumbersOfPoints) {
  struct Case { int point, mean, trueNode; };
  const Case cases[] = {{0, 0, 0},     {9, 9, 9},     {10, 10, 11}, {11, 10, 11}, {12, 12, 12}, {13, 13, 13},
                        {14, 12, 12},  {15, -1, -1},  {16, -1, -1}, {18, 15, 15}, {19, 17, 17}, {22, 20, 20},
                        {23, 12, 12},  {24, 13, 13},  {25, 12, 12}, {26, -1, -1}, {43, -1, -1}};
  for (const Case& c : cases) {
    Vars.UseTrueNodes = false;
    EXPECT_EQ(SweBodyNumber(c.point), c.mean) << c.point;
    Vars.UseTrueNodes = true;
    EXPECT_EQ(SweBodyNumber(c.point), c.trueNode) << c.point;
  }
  EXPECT_EQ(PointOfSweBody(SE_CHIRON), 18);
  EXPECT_EQ(PointOfSweBody(SE_TRUE_NODE), 10);
  EXPECT_EQ(PointOfSweBody(SE_VESTA), 22);
}

}  // namespace
