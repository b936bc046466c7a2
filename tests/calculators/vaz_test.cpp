// The VAZ phase charts and the symbolic points: the arcs by hand (rate times the days
// since birth over the year length of the options), the set of five charts in VAZ order,
// one variant rebuilt alone, and the exact-time search of a symbolic point.

#include "calculators/CalcVAZ.h"
#include "calculators/VazPhases.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/SymbolicPoints.h"
#include "chart/TimeSearches.h"
#include "chart/YearLengths.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/AppSettings.h"
#include "foundation/ChartRecordsUnit.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const double kVazBirthUt = 2444376.7708333335;  // 17 May 1980, 06:30 UT
const double kBirthLocal = kVazBirthUt + 2.0 / 24;  // 08:30 in Paris

class Vaz : public ::testing::Test {
protected:
  void SetUp() override {
    keptVars = std::make_unique<TVariables>(Vars);
    keptKind = TransitChartKind;
    SetUpStandardChartOptions();
    LoadStandardOrbs();
    ev = NewChartAt(TestPlace(QStringLiteral("Paris"), 48.85, 2.35), kVazBirthUt, 107, -2.0);
    ev->CopyMainToSecond();
  }
  void TearDown() override {
    Vars = *keptVars;
    TransitChartKind = keptKind;
  }

  // The arc of a variant at a local clock time, by hand.
  static double ArcAt(int code, double local) {
    return VazRate(code) / YearLength(local) * (local - 2.0 / 24 - kVazBirthUt);
  }

  std::unique_ptr<TVariables> keptVars;
  int keptKind = 106;
  std::unique_ptr<TAstroEvent> ev;
};

TEST_F(Vaz, RatesOfTheVariantsAndOfOtherCodes) {
  EXPECT_EQ(VazRate(VazTSV), ValueTSV);
  EXPECT_EQ(VazRate('\\'), VazSettings().ValueTSCVrai);
  EXPECT_EQ(VazRate(']'), ValueTSU);
  EXPECT_EQ(VazRate('^'), ValueTSG);
  EXPECT_EQ(VazRate(106), ValueTSV);
  // At the birth every symbolic point stands at its natal degree.
  for (int code : {91, 92, 93, 94, 106, 153}) EXPECT_EQ(SymbolicPointArc(*ev, code, kVazBirthUt), 0.0) << code;
  EXPECT_DOUBLE_EQ(SymbolicPointDailyRate(*ev, 106, kVazBirthUt + 1000), ValueTSV / 365.2422);
  EXPECT_DOUBLE_EQ(SymbolicPointDailyRate(*ev, VazTSG, kVazBirthUt + 1000), ValueTSG / YearLength(kVazBirthUt + 1000));
  EXPECT_DOUBLE_EQ(SymbolicPointArc(*ev, VazTSU, kVazBirthUt + 3652.5),
                   3652.5 * ValueTSU / YearLength(kVazBirthUt + 3652.5));
}

TEST_F(Vaz, AVariantAtTheBirthIsTheNatalChart) {
  Vars.jdTSCVrai = kBirthLocal;
  BuildVazPhase(*ev, VazTSCVrai);
  EXPECT_EQ(ev->Chart.Kind, VazTSCVrai);
  EXPECT_EQ(ev->Chart.Label, GetResText(QStringLiteral("VazPhaseTSCVrai")));
  EXPECT_NEAR(ev->Chart.Date.Jjulien(), kVazBirthUt, 1e-9);
  for (int p = 0; p <= 29; ++p) EXPECT_NEAR(ev->Chart.Points[p].Longitude, ev->Second.Points[p].Longitude, 1e-9) << p;
}

TEST_F(Vaz, TheSetOfFivePhaseCharts) {
  const double dates[4] = {kBirthLocal + 10000, kBirthLocal + 12000.25, kBirthLocal + 9000.5, kBirthLocal + 365.25};
  const int codes[4] = {VazTSV, VazTSCVrai, VazTSU, VazTSG};
  for (int i = 0; i < 4; ++i) VazPhaseDate(codes[i]) = dates[i];
  std::unique_ptr<TAstroCalculs> calc = CreateCalculator(*ev, 95);
  ASSERT_NE(dynamic_cast<TCalcVAZ*>(calc.get()), nullptr);
  calc->Calculate();
  ASSERT_NE(ev->Wheel3, nullptr);
  ASSERT_NE(ev->Wheel4, nullptr);
  ASSERT_NE(ev->Wheel5, nullptr);
  const TEphem* charts[4] = {&ev->Chart, ev->Wheel3, ev->Wheel4, ev->Wheel5};
  for (int i = 0; i < 4; ++i) {
    const TEphem& e = *charts[i];
    EXPECT_EQ(e.Kind, codes[i]);
    EXPECT_EQ(e.Label, VazPhaseLabel(codes[i]));
    EXPECT_DOUBLE_EQ(e.Date.GetTrueJulDay(), dates[i]);
    EXPECT_NEAR(e.Date.Jjulien(), dates[i] - 2.0 / 24, 1e-9);
    const double arc = ArcAt(codes[i], dates[i]);
    for (int p : {0, 1, 5, 16, 29})
      EXPECT_NEAR(e.Points[p].Longitude, Mod360(ev->Second.Points[p].Longitude + arc), 1e-9) << i << " " << p;
    // Points beyond 29 do not move.
    EXPECT_EQ(e.Points[32].Longitude, ev->Second.Points[32].Longitude);
  }
  EXPECT_EQ(ev->Second.Kind, 107);

  // One variant again for another date: its wheel changes, the others stay.
  const TEphem tsv = ev->Chart, tscvrai = *ev->Wheel3, tsg = *ev->Wheel5;
  RecomputeVazPhase(*ev, VazTSU, kBirthLocal + 20000);
  EXPECT_DOUBLE_EQ(Vars.jdTSU, kBirthLocal + 20000);
  EXPECT_NEAR(ev->Wheel4->Points[0].Longitude,
              Mod360(ev->Second.Points[0].Longitude + ArcAt(VazTSU, kBirthLocal + 20000)), 1e-9);
  EXPECT_EQ(ev->Chart.Points[0].Longitude, tsv.Points[0].Longitude);
  EXPECT_EQ(ev->Wheel3->Points[0].Longitude, tscvrai.Points[0].Longitude);
  EXPECT_EQ(ev->Wheel5->Points[0].Longitude, tsg.Points[0].Longitude);
  EXPECT_EQ(ev->Chart.Kind, VazTSV);
  EXPECT_EQ(ev->Second.Kind, 107);
}

// Mode 5 of the exact-time search: the symbolic Sun over a natal degree 10 degrees
// ahead, for the transit engine's code (the TSV rate over 365.2422 days) and for TSU.
TEST_F(Vaz, ExactTimeOfASymbolicPoint) {
  for (int code : {106, int(VazTSU)}) {
    TransitChartKind = code;
    const double target = Mod360(ev->Second.Points[0].Longitude + 10.0);
    const double guess = kVazBirthUt + 10.0 / SymbolicPointDailyRate(*ev, code, kVazBirthUt) * 0.9;
    ev->Chart.Date.SetJjulien(guess);
    double jd = guess, p1 = 0, p2 = 0;
    const double found = FindExactTime(*ev, 5, true, 0, 31, &p1, &p2, &jd, 1, 0, 0, 0, 0, target);
    ASSERT_GT(found, 0) << code;
    EXPECT_NEAR(SymbolicPointArc(*ev, code, found), 10.0, 1e-6) << code;
    EXPECT_NEAR(Mod360(p1), target, 1e-6);
  }
}

}  // namespace
