// The third and fourth wheels of the drawing settings' modes, computed around a natal
// chart: year-bound progressions and directions through the calculators, current
// transits and the horary wheel by the chart's own computation.

#include "chart/AstroEvent.h"
#include "chart/DerivedChartService.h"
#include "chart/ChartSetup.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"
#include "../shared/swetest_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <swephexp.h>

namespace {

// Stands for the calculators: records each request and leaves a mark in the chart.
struct CalculatorCall {
  int kind;
  bool dailyDate;
  double trueJulDay;
  int eventsYear;
  QString city;
};
std::vector<CalculatorCall> g_calls;
bool g_calculatorsPresent = true;

class RecordingCalculator : public TDerivedChartCalculator {
 public:
  RecordingCalculator(TAstroEvent &chart, int kind) : chart_(chart), kind_(kind) {}
  void SavePlace() override {}
  void RestorePlace() override {}
  void StepPeriod(int) override {}
  void Calculate() override
  {
    g_calls.push_back({kind_, Vars.IsDailyDate, chart_.Chart.Date.GetTrueJulDay(), chart_.Chart.EventsYear,
                       chart_.Chart.Date.Place.CityName});
    chart_.SetChartKind(kind_);
    chart_.Chart.Points[0].Longitude = kind_ - 100;
    chart_.Second.Points[0].Longitude = 1;  // a calculator may touch the natal record too
  }

 private:
  TAstroEvent &chart_;
  int kind_;
};

class RecordingWheelService : public TDerivedChartService {
 public:
  bool ComputeDerivedChart(TAstroEvent &, int, TAstroEvent &, bool, const QString &) override { return false; }
  std::unique_ptr<TDerivedChartCalculator> CreateCalculator(TAstroEvent &chart, int kind) override
  {
    if (!g_calculatorsPresent) return nullptr;
    return std::make_unique<RecordingCalculator>(chart, kind);
  }
  void UpdateDirectedChart(TAstroEvent &, int, int) override {}
  std::unique_ptr<TWaitCloseBox> ShowWaitCloseBox(int) override { return nullptr; }
};
RecordingWheelService g_service;

class WheelCharts : public TStandardChartTest {
 protected:
  void SetUp() override
  {
    TStandardChartTest::SetUp();
    g_calls.clear();
    g_calculatorsPresent = true;
    InstallDerivedChartService(&g_service);
    birth = swe_julday(1980, 5, 17, 8.5, SE_GREG_CAL);
    ev.Chart.Names[D_nom] = QStringLiteral("Anne");
    ComputeChartAt(ev, TestPlace(QStringLiteral("Paris"), 48.85, 2.35), birth);
    // The birth chart is its own reference: the wheels are derived from the second record.
    ev.StoreAsReference();
  }
  void TearDown() override
  {
    InstallDerivedChartService(nullptr);
    TStandardChartTest::TearDown();
  }
  void ExpectChartUnchanged()
  {
    EXPECT_EQ(ev.Chart.Kind, 107);
    EXPECT_DOUBLE_EQ(ev.Chart.Date.Jjulien(), birth);
    EXPECT_NEAR(ev.Chart.Points[0].Longitude, natalSun, 1e-12);
    EXPECT_NEAR(ev.Second.Points[0].Longitude, natalSun, 1e-12);
  }
  TAstroEvent ev;
  double birth = 0;
  double natalSun = 0;
};

TEST_F(WheelCharts, YearBoundModesAskTheirKindOnceForEachYear)
{
  natalSun = ev.Chart.Points[0].Longitude;
  struct Case {
    int mode, kind;
  };
  // "Progressions secondaires", "Directions symboliques primaires", "Directions Naibod",
  // "Progressions converses", and the solar return of the year.
  const Case cases[] = {{0, 153}, {1, 152}, {2, 131}, {4, 154}, {7, 156}};
  for (const Case &c : cases) {
    g_calls.clear();
    Vars.IsDailyDate = true;
    ev.Work.WheelYears[c.mode] = 2024;
    ev.WheelPlaces[0].CityName = QStringLiteral("Lyon");
    DisposeEphem(ev.Wheel3);
    Vars.Triple_Chart = c.mode;
    EXPECT_NEAR(ev.GetWheelLongitude(0, 3), c.kind - 100, 1e-9) << c.mode;
    ASSERT_EQ(g_calls.size(), 1u) << c.mode;
    const auto &call = g_calls[0];
    EXPECT_EQ(call.kind, c.kind);
    EXPECT_FALSE(call.dailyDate);
    EXPECT_EQ(call.eventsYear, 2024);
    // The birthday at the birth time in the requested year.
    EXPECT_NEAR(call.trueJulDay, swe_julday(2024, 5, 17, 8.5, SE_GREG_CAL), 1e-6);
    // Only the solar return moves to the place of the wheel.
    EXPECT_EQ(call.city, c.mode == 7 ? QStringLiteral("Lyon") : QStringLiteral("Paris"));
    EXPECT_TRUE(Vars.IsDailyDate);
    EXPECT_EQ(ev.Wheel3->Kind, c.kind);
    ExpectChartUnchanged();

    // The same year again computes nothing; another year does.
    ev.ComputeWheelEphem(c.mode, ev.Wheel3);
    EXPECT_EQ(g_calls.size(), 1u);
    ev.Work.WheelYears[c.mode] = 2025;
    ev.ComputeWheelEphem(c.mode, ev.Wheel3);
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_NEAR(g_calls[1].trueJulDay, swe_julday(2025, 5, 17, 8.5, SE_GREG_CAL), 1e-6);
    ExpectChartUnchanged();
  }
}

TEST_F(WheelCharts, WithoutCalculatorsTheYearStaysToBeComputed)
{
  natalSun = ev.Chart.Points[0].Longitude;
  g_calculatorsPresent = false;
  ev.Work.WheelYears[0] = 2024;
  NewEphem(ev.Wheel3);
  ev.ComputeWheelEphem(0, ev.Wheel3);
  EXPECT_EQ(ev.Wheel3->Kind, 0);
  EXPECT_EQ(ev.Work.WheelYearsCached[0], -11000);
  ExpectChartUnchanged();
  g_calculatorsPresent = true;
  ev.ComputeWheelEphem(0, ev.Wheel3);
  EXPECT_EQ(ev.Wheel3->Kind, 153);
  EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(WheelCharts, PrimaryDirectionModeLeavesTheWheelAsItIs)
{
  natalSun = ev.Chart.Points[0].Longitude;
  NewEphem(ev.Wheel3);
  ev.Wheel3->Points[0].Longitude = 42;
  ev.ComputeWheelEphem(3, ev.Wheel3);
  EXPECT_EQ(ev.Wheel3->Points[0].Longitude, 42);
  EXPECT_TRUE(g_calls.empty());
  ExpectChartUnchanged();
}

TEST_F(WheelCharts, TransitWheelIsTheSkyOfItsMomentOverTheNatalHouses)
{
  natalSun = ev.Chart.Points[0].Longitude;
  Vars.Triple_Chart = 5;
  const double moment = swe_julday(2024, 3, 10, 15.25, SE_GREG_CAL);
  ev.WheelTransitDays[0] = moment;
  // swetest 2.10.03 at the transit moment, 1e-6 deg.
  EXPECT_NEAR(ev.GetWheelLongitude(1, 3), SwetestLongitude('1', moment), 1e-6);
  ASSERT_NE(ev.Wheel3, nullptr);
  EXPECT_EQ(ev.Wheel3->Kind, 106);
  EXPECT_NEAR(ev.Wheel3->Points[4].Longitude, SwetestLongitude('4', moment), 1e-6);
  // Transits are read in the natal houses.
  EXPECT_EQ(ev.Wheel3->Cusps, ev.Second.Cusps);
  EXPECT_DOUBLE_EQ(ev.Wheel3->Points[16].Longitude, ev.Second.Points[16].Longitude);
  EXPECT_DOUBLE_EQ(ev.Work.WheelDay3, ev.Wheel3->Date.GetTrueJulDay());
  EXPECT_TRUE(g_calls.empty());
  ExpectChartUnchanged();

  // A new moment is taken only when the wheel's own day has moved from the last one by
  // more than 0.015 day; callers force it by resetting the remembered day.
  ev.WheelTransitDays[0] = moment + 1;
  ev.ComputeWheelEphem(5, ev.Wheel3);
  EXPECT_NEAR(ev.Wheel3->Points[1].Longitude, SwetestLongitude('1', moment), 1e-6);
  ev.Work.WheelDay3 = -12000.0;
  ev.ComputeWheelEphem(5, ev.Wheel3);
  EXPECT_NEAR(ev.Wheel3->Points[1].Longitude, SwetestLongitude('1', moment + 1), 1e-6);
  ExpectChartUnchanged();
}

TEST_F(WheelCharts, HoraryWheelIsCastForTheFourthWheelsMoment)
{
  natalSun = ev.Chart.Points[0].Longitude;
  Vars.Quadruple_Chart = 6;
  const double moment = swe_julday(2023, 8, 1, 6.0, SE_GREG_CAL);
  ev.WheelTransitDays[1] = moment;
  EXPECT_NEAR(ev.GetWheelLongitude(0, 4), SwetestLongitude('0', moment), 1e-6);
  ASSERT_NE(ev.Wheel4, nullptr);
  EXPECT_EQ(ev.Wheel4->Kind, 106);
  EXPECT_NEAR(ev.Wheel4->Date.Jjulien(), moment, 1e-9);
  EXPECT_DOUBLE_EQ(ev.Work.WheelDay4, ev.Wheel4->Date.Jjulien());
  // Houses of its own moment, not the natal ones.
  EXPECT_GT(std::fabs(ev.Wheel4->Cusps[0] - ev.Second.Cusps[0]), 1e-3);
  ExpectChartUnchanged();
  // Recomputed only when the wheel's day moved by more than 0.15 day.
  ev.WheelTransitDays[1] = moment + 0.1;
  ev.ComputeWheelEphem(6, ev.Wheel4);
  EXPECT_NEAR(ev.Wheel4->Date.Jjulien(), moment, 1e-9);
  ev.Work.WheelDay4 = -12442.0;
  ev.ComputeWheelEphem(6, ev.Wheel4);
  EXPECT_NEAR(ev.Wheel4->Date.Jjulien(), moment + 0.1, 1e-9);
}

TEST_F(WheelCharts, TwoChartChartsDrawTheirFirstPairChartAsTheThirdWheel)
{
  TEphem *partner = nullptr;
  NewEphemCopy(&ev.Chart, partner);
  partner->Points[3].Longitude = 77;
  partner->Date.SetJjulien(birth + 400);
  ev.KeptWheel3 = partner;
  ev.Chart.Kind = 136;
  EXPECT_NEAR(ev.GetWheelLongitude(3, 3), 77, 1e-12);
  ASSERT_NE(ev.Wheel3, nullptr);
  EXPECT_DOUBLE_EQ(ev.Wheel3->Date.Jjulien(), birth + 400);
  EXPECT_TRUE(g_calls.empty());
}

}  // namespace
