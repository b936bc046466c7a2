// Rulerships, sect, Indian tables, strengths and states of computed charts.

#include "chart/AstroEvent.h"
#include "chart/Ashtakavarga.h"
#include "chart/ChartRulers.h"
#include "chart/ChartSetup.h"
#include "chart/ChartStrengths.h"
#include "chart/IndianChart.h"
#include "chart/PlanetStates.h"
#include "chart/Shadbala.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>

#include <swephexp.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

class ChartAstrology : public ::testing::Test {
protected:
  void SetUp() override {
    SetUpPlacidusChartOptions();
    keptVars = std::make_unique<TVariables>(Vars);
  }
  void TearDown() override { Vars = *keptVars; }

  std::unique_ptr<TAstroEvent> Chart(int y, int m, int d, double hourUt, double lat, double lon) {
    return NewChartAt(TestPlace(QStringLiteral("test"), lat, lon), swe_julday(y, m, d, hourUt, SE_GREG_CAL));
  }

  std::unique_ptr<TVariables> keptVars;
};

// The Sun's Placidus house position straight from the library:
// swe_sidtime and the true obliquity of the moment, swe_house_pos with "P".
double SunHousePosition(double jdUt, double lat, double lon) {
  double x[6], nut[6];
  char serr[AS_MAXCH];
  const double jdEt = jdUt + swe_deltat_ex(jdUt, SEFLG_SWIEPH, serr);
  swe_calc(jdEt, SE_SUN, SEFLG_SWIEPH, x, serr);
  swe_calc(jdEt, SE_ECL_NUT, 0, nut, serr);
  const double armc = swe_degnorm(swe_sidtime(jdUt) * 15.0 + lon);
  double xpin[2] = {x[0], x[1]};
  return swe_house_pos(armc, lat, nut[0], 'P', xpin, serr);
}

TEST_F(ChartAstrology, NightChartFollowsTheSunsHousePosition) {
  struct Place {
    double lat, lon;
  };
  const Place places[] = {{48.85, 2.35}, {-33.87, 151.21}, {64.13, -21.9}};
  int nights = 0, days = 0;
  for (const Place& p : places) {
    for (double hour = 0.5; hour < 24; hour += 2.75) {
      auto ev = Chart(2000, 6, 21, hour, p.lat, p.lon);
      const double jd = swe_julday(2000, 6, 21, hour, SE_GREG_CAL);
      // swe_house_pos: houses 1 to 6 lie below the horizon; 1e-4 of a house.
      const double hp = SunHousePosition(jd, p.lat, p.lon);
      if (std::abs(hp - 7.0) < 1e-4 || std::abs(hp - 1.0) < 1e-4) continue;
      const bool night = hp < 7.0;
      Vars.CalcNightFortuna = true;
      EXPECT_EQ(IsNightChart(*ev), night) << p.lat << " " << hour << " " << hp;
      EXPECT_EQ(IsNightChartForced(*ev), night);
      Vars.CalcNightFortuna = false;
      EXPECT_FALSE(IsNightChart(*ev));
      EXPECT_EQ(IsNightChartForced(*ev), night);
      (night ? nights : days) += 1;
    }
  }
  EXPECT_GT(nights, 3);
  EXPECT_GT(days, 3);
  // A second chart at the same Julian day but another place is judged afresh.
  Vars.CalcNightFortuna = true;
  auto paris = Chart(2000, 6, 21, 12.0, 48.85, 2.35);
  auto tokyo = Chart(2000, 6, 21, 12.0, 35.68, 139.69);
  EXPECT_FALSE(IsNightChart(*paris));
  EXPECT_TRUE(IsNightChart(*tokyo));
}

TEST_F(ChartAstrology, SunBetweenDescendantAndAscendant) {
  EXPECT_TRUE(SunBetweenDescAndAsc(190, 10, 100));   // Sun in house 4 region
  EXPECT_FALSE(SunBetweenDescAndAsc(190, 10, 280));  // Sun above the horizon
}

TEST_F(ChartAstrology, AshtakavargaOfAComputedChart) {
  auto ev = Chart(1969, 7, 20, 20.3, 28.4, -80.6);
  ComputeAshtakavarga(*ev);
  const int expected[7] = {48, 49, 54, 52, 39, 56, 39};
  int all = 0;
  for (int i = 0; i < 7; ++i) {
    int sum = 0;
    for (int s = 0; s < 12; ++s) sum += ev->Chart.Ashtakavarga[i][s];
    EXPECT_EQ(sum, expected[i]) << i;
    all += sum;
  }
  EXPECT_EQ(all, 337);
  // The Sun marks its own sidereal sign from itself (place 1).
  TSiderealSwitch sidereal(true);
  const int sunSign = ev->GetSign2(0);
  EXPECT_EQ(ev->Chart.IndianBlock[0][0][sunSign - 1], 1);
}

TEST_F(ChartAstrology, DignityCodesAndRulersOfAChart) {
  auto ev = Chart(2000, 1, 1, 12.0, 48.85, 2.35);
  // 1 January 2000: Sun 10° Capricorn, Saturn 10° Taurus (tropical).
  Vars.Opts[0] = false;
  EXPECT_EQ(ev->GetSign(0), 10);
  EXPECT_EQ(DignityCode(*ev, 0), dcNone);
  EXPECT_EQ(SignHouseOf(*ev, 16), 1);
  EXPECT_EQ(CuspRuler(*ev, 1), DomicileRulerOf(ev->GetLongitude(32)));
  // Mars in Aquarius, Jupiter in Aries: no reception; Venus in Sagittarius.
  EXPECT_EQ(MutualReceptionPartner(*ev, 4), NoPoint);
  for (int h = 1; h <= 12; ++h) EXPECT_GE(HouseWidth(*ev, h), 0);
  EXPECT_EQ(CountCardinal(*ev) + CountFixed(*ev) + CountMutable(*ev),
            CountAngular(*ev) + CountSuccedent(*ev) + CountCadent(*ev));
}

TEST_F(ChartAstrology, ShadbalaComponents) {
  EXPECT_DOUBLE_EQ(TCalcShad_Balas::Strength60(19, 19), 60);
  EXPECT_DOUBLE_EQ(TCalcShad_Balas::Strength60(19, 199), 0);
  EXPECT_DOUBLE_EQ(TCalcShad_Balas::Strength60(350, 10), 60 - 20 / 3.0);
  auto ev = Chart(1969, 7, 20, 20.3, 28.4, -80.6);
  TCalcShad_Balas benefic(*ev, true), malefic(*ev, false);
  const float natural[7] = {60.0f, 51.43f, 25.71f, 42.86f, 17.14f, 34.29f, 8.57f};
  for (int p = 0; p < 7; ++p) {
    EXPECT_FLOAT_EQ(benefic.Strength[TCalcShad_Balas::Naisargika][p], natural[p]);
    EXPECT_GE(benefic.Strength[TCalcShad_Balas::Uccha][p], 0);
    EXPECT_LE(benefic.Strength[TCalcShad_Balas::Uccha][p], 60);
  }
  // Mercury's fortnight strength follows the benefic flag.
  EXPECT_FLOAT_EQ(benefic.Strength[TCalcShad_Balas::Paksha][2] + malefic.Strength[TCalcShad_Balas::Paksha][2], 60);
  // One weekday lord, one month lord, one year lord.
  for (int row : {TCalcShad_Balas::Vara, TCalcShad_Balas::Masa, TCalcShad_Balas::Varsha}) {
    int lords = 0;
    for (int p = 0; p < 7; ++p) lords += benefic.Strength[row][p] > 0;
    EXPECT_EQ(lords, 1) << row;
  }
  // 20 July 1969 was a Sunday: the Sun takes the weekday strength.
  EXPECT_FLOAT_EQ(benefic.Strength[TCalcShad_Balas::Vara][0], 45);
}

// The weekday's and the hour's lords are those of the planetary day and hour, which begin
// at the local sunrise. Paris (UT + 1 h), swetest 2.10.03 -rise -p0 -at1000,14: sunset
// 31 December 1989 16:03:13.2 UT, sunrise 1 January 1990 07:44:13.5, sunset 16:04:10.8.
// Monday 1 January 1990 at 12:00 (11:00 UT): 195.8 minutes into a day of 41.66-minute
// hours, the fifth hour of the Moon's day: Moon, Saturn, Jupiter, Mars, the Sun. At 07:00
// (06:00 UT), before sunrise: Sunday still, 836.8 minutes into a night of 78.42-minute
// hours, the 23rd hour: Venus.
TEST_F(ChartAstrology, ShadbalaDayAndHourLordsFromTheLocalSunrise) {
  struct Case {
    double hourUt;
    int day, hour;
  };
  const Case cases[] = {{11.0, 1, 0}, {6.0, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hourUt);
    auto ev = NewChartAt(TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), swe_julday(1990, 1, 1, c.hourUt, SE_GREG_CAL),
                         107, -1.0);
    TCalcShad_Balas s(*ev, true);
    for (int p = 0; p < 7; ++p) {
      EXPECT_FLOAT_EQ(s.Strength[TCalcShad_Balas::Vara][p], p == c.day ? 45 : 0) << p;
      EXPECT_FLOAT_EQ(s.Strength[TCalcShad_Balas::Hora][p], p == c.hour ? 60 : 0) << p;
    }
  }
}

// Before 1805 the month and year counts are negative. 4 July 1776, 17:10 UT: R =
// 2369916, base = R - 2415020.5 + 0.5 + 34462 = -10642 days; month count floor(-10642 / 30)
// = -355, lord of weekday code (2 x -355) mod 7 = 4: Jupiter; year count floor(-10642 / 360)
// = -30, lord of weekday code (3 x -30) mod 7 = 1: the Moon. A Thursday: Jupiter's day.
TEST_F(ChartAstrology, ShadbalaLordsBeforeTheMonthCountsEpoch) {
  auto ev = Chart(1776, 7, 4, 17 + 10 / 60.0, 39.9526, -75.1652);
  TCalcShad_Balas s(*ev, true);
  for (int p = 0; p < 7; ++p) {
    EXPECT_FLOAT_EQ(s.Strength[TCalcShad_Balas::Vara][p], p == 5 ? 45 : 0) << p;
    EXPECT_FLOAT_EQ(s.Strength[TCalcShad_Balas::Masa][p], p == 5 ? 30 : 0) << p;
    EXPECT_FLOAT_EQ(s.Strength[TCalcShad_Balas::Varsha][p], p == 1 ? 15 : 0) << p;
  }
}

// Nathonnatha measures the true solar time of the place: the same local time gives the
// same value at Greenwich, 75 W and 77 E; the Sun near 60 at noon and near 0 at midnight
// (the equation of time moves them by at most 16 minutes, 1.3 units), the Moon 60 less.
TEST_F(ChartAstrology, NathonnathaFollowsTheLocalTimeOfDay) {
  for (const double localHour : {0.0, 12.0, 8.5}) {
    float sun[3];
    int i = 0;
    for (const double lon : {0.0, -75.0, 77.0}) {
      auto ev = Chart(2024, 2, 11, std::fmod(localHour - lon / 15.0 + 24.0, 24.0), 20.0, lon);
      TCalcShad_Balas s(*ev, true);
      sun[i] = s.Strength[TCalcShad_Balas::Nathonnatha][0];
      EXPECT_FLOAT_EQ(s.Strength[TCalcShad_Balas::Nathonnatha][1], 60 - sun[i]) << lon;
      EXPECT_FLOAT_EQ(s.Strength[TCalcShad_Balas::Nathonnatha][2], 60);
      EXPECT_GE(sun[i], 0);
      EXPECT_LE(sun[i], 60);
      ++i;
    }
    EXPECT_EQ(sun[0], sun[1]) << localHour;
    EXPECT_EQ(sun[0], sun[2]) << localHour;
    // 11 February: the true Sun 14 minutes behind the mean one.
    if (localHour == 12.0) { EXPECT_EQ(sun[0], 59); }
    if (localHour == 0.0) { EXPECT_EQ(sun[0], 1); }
    if (localHour == 8.5) { EXPECT_EQ(sun[0], 41); }  // (8.5 h - 14 min) x 5 = 41.3
  }
}

TEST_F(ChartAstrology, NatureClassesAndMoonScores) {
  struct Case {
    int score;
    TTypePlane nature;
  };
  const Case cases[] = {{-401, MMP},      {-400, Malefique}, {-15, Malefique}, {-14, Neutre},
                        {30, Neutre},     {31, Benefique},   {20000, Benefique}, {20001, MP}};
  for (const Case& c : cases) EXPECT_EQ(NatureClassOfScore(c.score), c.nature) << c.score;
  EXPECT_EQ(MoonNaturalScore(36.0), -150);
  EXPECT_EQ(MoonNaturalScore(180.0), 112);
}

TEST_F(ChartAstrology, StatesOnlyMethodOfAKnownChart) {
  Vars.DominantesUsed = 3;
  auto ev = Chart(2000, 1, 1, 12.0, 48.85, 2.35);
  UpdatePlanetStates(*ev);
  // Checked by hand from the rules of the states-only method (sidereal positions
  // of 1 January 2000, 12h UT, Paris; Placidus):
  //  Sun 16.5 Sagittarius, house 9: no factor, 0.
  //  Moon 19.5 Libra, house 7: angular +1.
  //  Mercury 8.0 Sagittarius, 8.48 from the Sun (orb 14): combust 39 %, -1.
  //  Venus 7.7 Scorpio, house 7: +1, but its dispositor Pluto is weak: afflicted, so -1.
  //  Mars 4.1 Aquarius, Saturn in Aries: mutual reception; edge 82 %, house 11: afflicted, -1.
  //  Jupiter 1.4 Aries, house 12 (-1), ruler of the sign of the second record's Ketu (-2): -3.
  //  Saturn 16.5 Aries, reception with Mars, house 1: +1.
  //  Pluto 17.6 Scorpio, domicile +1, house 8 -1, afflicted: -1. The nodes 0.
  struct Expected {
    int point, score, dignity, edge, house;
  };
  const Expected expected[] = {{0, 0, 2, 0, 9},  {1, 1, 2, 0, 7},   {2, -1, 2, 0, 9},  {3, -1, 2, 0, 7},
                               {4, -1, 8, 82, 11}, {5, -3, 2, 28, 12}, {6, 1, 8, 0, 1},   {9, -1, 3, 0, 8},
                               {10, 0, 2, 0, 5}, {11, 0, 2, 0, 11}};
  for (const Expected& e : expected) {
    const TStatePlane& st = ev->Chart.States[e.point];
    EXPECT_EQ(st.StateScore, e.score) << e.point;
    EXPECT_EQ(st.Dignity, e.dignity) << e.point;
    EXPECT_EQ(st.EdgePercent, e.edge) << e.point;
    EXPECT_EQ(st.House, e.house) << e.point;
  }
  EXPECT_EQ(ev->Chart.States[2].CombustPercent, 39);
  EXPECT_TRUE(ev->Chart.States[3].WeakDispositor);
  for (int p = 0; p <= 9; ++p) {
    const TStatePlane& st = ev->Chart.States[p];
    EXPECT_GE(st.Sign, 1);
    EXPECT_LE(st.Sign, 12);
    EXPECT_FALSE(st.StateText.isEmpty()) << p;
  }
}

// The full method worked by hand on 1 January 2000, 12h UT, Paris, from the chart's
// readings (Lahiri longitudes, Placidus houses for the first pass and whole signs for
// the second, the aspects of the Indian orbs, the rulers and the shadbala ratios, which
// are the same in both passes: they are taken before the houses of the pass).
// Shadbala ratios (total / required - 1) x 4: Sun 2.47, Moon 1.22, Mercury -0.24, Venus
// 0.31, Mars 0.57, Jupiter 0.72, Saturn -0.25; each pass adds the ratio to the points of
// the pass and rounds.
//  Sun 16.5 Sagittarius, house 9 in both passes: its degree 13.6 from the Ascendant's
//  gives m = |100 - 13.6 / 5 x 100| = 172, +4; opposite the Midheaven within 5 degrees,
//  +2 and +2 for a luminary; own sign in D9, +3. Its dispositor Jupiter is weak in the
//  first pass only (-6). With the ratio 2.47: pass 1 Round(5 + 2.47) = 7, pass 2
//  Round(11 + 2.47) = 13; state score Round((7 + 13) / 2 x 1.8654) = 19.
//  Jupiter 1.4 Aries: edge 28 % (-4), house 12 in the first pass (-5) and 1 in the second
//  (+3), on the Ascendant (+2), ratio 0.72: -6 and 2, state score Round(-2 x 1.8654) = -4.
// Dominance: the functional natures for an Aries rising, the Indian aspects, the
// conjunctions and the relations of the dispositors, averaged over the two passes: Mars,
// ruler of the Ascendant, is the strongest and Pluto, ruler of the eighth, the weakest.
// The lord of the hour takes 60 virupas of hora bala: at 12:00 UT (this chart's clock) the
// Sun rose in Paris at 07:44:09 and sets at 16:03:47 (swetest 2.10.03 -rise -at1000,14),
// hours of 41.6 minutes: the seventh hour of Saturday, the Moon's. The lunar fortnight
// gives the benefics a third of the Moon's 57.05 degrees from the Sun, 19.02, and the
// malefics the rest of 60, the waning Moon (24.85 lunar days, a malefic) twice that; the
// aspect strengths count for the planet aspected by the nature of the planet aspecting.
// The Moon's passes stay 2 and 2 (score Round(2 x 1.8654) = 4); Saturn's become 7 and 7
// (score 13), Mars' 3 and 3 (score 6), Venus' -2 and -10 (score -11).
// Saturn's trine to the Sun (Saturn 16.54 Aries, the Sun 16.52 Sagittarius: 120.03
// degrees, strength 20 of the Sun's row of the Indian aspects, 20 x 50 / 3 = 333.3 at 99 %
// of the orb = 330) counts in full, the Sun (7) not outscoring Saturn (7) in the first
// pass: -330 / 2 from a malefic, -217.25 on average, a malefic Sun (below -200).
// Jupiter, second ruler of the twelfth, looks at Mars: 25 halved as the twelfth's second
// ruler and halved again against Mars, -6.25, in the second pass; there Mars (3) now
// outscores Jupiter (2) and the aspect counts a quarter, -1.5625: Mars gains 4.6875 in that
// pass, 2.34 on average (923.23 + 2.34), and the Ascendant, which takes half its ruler's,
// 1.17 (461.61 + 1.17).
TEST_F(ChartAstrology, FullMethodOfAKnownChart) {
  Vars.DominantesUsed = 0;
  InvalidatePlanetStateCache();
  auto ev = Chart(2000, 1, 1, 12.0, 48.85, 2.35);
  struct Expected {
    int point, pass1, pass2, score;
    double dominance;
    TTypePlane nature;
  };
  // pass1 and pass2 document the working; the chart keeps the averaged score.
  const Expected expected[] = {
      {0, 7, 13, 19, -217.25, Malefique},   {1, 2, 2, 4, 729.75, Benefique},     {2, -8, -2, -9, -780, Malefique},
      {3, -2, -10, -11, -242.5, Malefique}, {4, 3, 3, 6, 925.57, MP},            {5, -6, 2, -4, 400, Benefique},
      {6, 7, 7, 13, -319.62, Malefique},    {7, 6, 9, 14, -24, Neutre},          {8, 6, 9, 14, -300, Malefique},
      {9, 5, 5, 9, -1250, MMP},             {10, 0, 0, 0, -721.25, Malefique},   {11, 0, 0, 0, -800, Malefique},
      {12, -1, -6, -7, 0, Neutre},          {13, -1, -1, -2, 0, Neutre},         {14, -6, 0, -6, 0, Neutre},
      {16, 4, 4, 7, 462.79, Benefique},     {17, 1, 4, 5, 200, Benefique},
  };
  for (const Expected& e : expected) {
    EXPECT_EQ(e.score, int(std::nearbyint((e.pass1 + e.pass2) / 2.0 * 1.8654))) << e.point;
    EXPECT_EQ(ev->Chart.States[e.point].StateScore, e.score) << e.point;
    EXPECT_NEAR(ev->Chart.DominanceScore[e.point], e.dominance, 0.01) << e.point;
    EXPECT_EQ(ev->Chart.States[e.point].Nature, e.nature) << e.point;
  }
  int strongest = 31, weakest = 31;
  for (int p = 0; p <= 11; ++p) {
    if (ev->Chart.States[p].Nature == MP) strongest = p;
    if (ev->Chart.States[p].Nature == MMP) weakest = p;
  }
  EXPECT_EQ(strongest, 4);
  EXPECT_EQ(weakest, 9);
}

TEST_F(ChartAstrology, FullMethodComputesOnceAndMirrorsTheSecondRecord) {
  Vars.DominantesUsed = 0;
  InvalidatePlanetStateCache();
  auto ev = Chart(1969, 7, 20, 20.3, 28.4, -80.6);
  UpdatePlanetStates(*ev);
  int natures[5] = {};
  for (int p = 0; p <= 11; ++p) natures[ev->Chart.States[p].Nature] += 1;
  EXPECT_EQ(natures[MP], 1);
  EXPECT_EQ(natures[MMP], 1);
  for (int p = 0; p <= 31; ++p) EXPECT_EQ(ev->Second.States[p].StateScore, ev->Chart.States[p].StateScore);
  EXPECT_GT(ev->Chart.DominantsCount, 0);
}

// A stored state text edited out of shape (its placeholders no longer match the
// values) does not end the computation: it is reported once and shown as it stands.
TEST_F(ChartAstrology, AStateTextOutOfShapeIsReportedAndTheChartIsComputed) {
  QTemporaryDir dir;
  const QString copy = dir.filePath(QStringLiteral("myrel.db"));
  ASSERT_TRUE(QFile::copy(DatabasePath(), copy));
  QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  auto module = std::make_unique<TDataModuleBase>();
  ASSERT_TRUE(module->OpenDatabase(copy));
  SqlQuery edit(module->Connection());
  ASSERT_TRUE(edit.Prepare(QStringLiteral("UPDATE ressources SET FR = ?1, EN = ?1 WHERE IndxKey = ?2")));
  edit.Bind(1, QStringLiteral("%s %d %d %d"));
  edit.Bind(2, SqlKeyForm(QStringLiteral("_2217")));
  ASSERT_TRUE(edit.Exec());
  InstallDataModule(std::move(module));
  TRecordingMessageBoxService* boxes = RecordingMessageBoxService();
  ASSERT_NE(boxes, nullptr);
  boxes->requests.clear();

  Vars.DominantesUsed = 0;
  for (const int year : {1990, 1991}) {
    InvalidatePlanetStateCache();
    auto ev = Chart(year, 3, 1, 12.0, 48.85, 2.35);
    EXPECT_EQ(ev->Chart.States[0].StateText, QStringLiteral("%s %d %d %d "));
    EXPECT_NE(ev->Chart.DominantsCount, 0);
  }
  ASSERT_EQ(boxes->requests.size(), 1u);
  EXPECT_TRUE(boxes->requests[0].message.contains(QStringLiteral("_2217")));
  InstallDataModule(nullptr);
}

}  // namespace
