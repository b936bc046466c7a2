// Progressions, directions at a fixed rate, solar-arc progressions, profections and the
// re-derivation of directed charts. Secondary progressions and solar arcs are checked
// against the positions of swetest 2.10.03 at the progressed moment (1e-6 degree); the
// fixed-rate arcs and profections by hand.

#include "calculators/CalcFixedProgs.h"
#include "calculators/CalcProfections.h"
#include "calculators/CalcProgSymb.h"
#include "calculators/CalcSecondaryProgressions.h"
#include "calculators/DirectedCharts.h"
#include "calculators/EventChartDialogs.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/DerivedChartService.h"
#include "chart/YearLengths.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "../shared/swetest_run.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>

#include <swephexp.h>

#include <cmath>
#include <memory>

namespace {

// The birth of the tests: 17 May 1980, 08:30 summer time in Paris (06:30 UT).
const double kBirthUt = 2444376.7708333335;  // swe_julday(1980, 5, 17, 6.5)

class Progressions : public TStandardChartTest {
protected:
  void SetUp() override {
    TStandardChartTest::SetUp();
    Vars.IsDailyDate = false;
    Vars.PasTransits = 2;
    Vars.ResetDCChart = false;
    ev = Natal();
  }
  void TearDown() override {
    SetDirectedChartsBusy(false);
    TStandardChartTest::TearDown();
  }

  static std::unique_ptr<TAstroEvent> Natal() {
    // A fixed zone: two hours east of Greenwich.
    auto ev = NewChartAt(TestPlace(QStringLiteral("Paris"), 48.85, 2.35), kBirthUt, 107, -2.0);
    ev->CopyMainToSecond();
    return ev;
  }
  // The chart date as the date dialog leaves it: a clock time, Julian day and true
  // Julian day alike, in the target year.
  void SetChartDate(double clock) {
    ev->Chart.Date.SetJjulien(clock);
    ev->Chart.Date.SetTrueJulDay(clock);
    ev->Chart.EventsYear = static_cast<int16_t>(JulDayYear(clock));
  }

  std::unique_ptr<TAstroEvent> ev;
};

// Positions of the planets of the chart against swetest at a moment (Universal Time).
void ExpectPlanetsAt(const TAstroEvent& ev, double ut) {
  const QList<double> l = SwetestLongitudes(QStringLiteral("0123456789"), ut);
  ASSERT_EQ(l.size(), 10);
  for (int p = 0; p <= 9; ++p) EXPECT_LT(ArcBetween(ev.Chart.Points[p].Longitude, l[p]), 1e-6) << p;
}

TEST_F(Progressions, SecondaryProgressionsADayForAYear) {
  struct Case {
    int kind;
    double clock;      // the chart date chosen
    bool daily;
    double progressed; // the day whose sky the chart shows (UT)
  };
  const double birthday2010 = swe_julday(2010, 5, 17, 8.5, SE_GREG_CAL);
  const Case cases[] = {
      {153, birthday2010, false, kBirthUt + 30},
      {154, birthday2010, false, kBirthUt - 30},
      // Daily progressions half a year after the birthday: about half a day more.
      {153, birthday2010 + 182.625, true, kBirthUt + 30.5},
  };
  for (const Case& c : cases) {
    ev = Natal();
    Vars.IsDailyDate = c.daily;
    SetChartDate(c.clock);
    TCalcSecondaryProgressions calc(*ev, 0, c.kind);
    calc.Calculate();
    // The formula's own year start: the natal moment in 2010.
    const double expected = c.daily ? (c.clock - JulDayInYear(2010, kBirthUt)) / 365.25 + kBirthUt + 30 : c.progressed;
    EXPECT_NEAR(expected, c.progressed, 0.01);
    EXPECT_NEAR(ev->Chart.Date.Jjulien(), expected, 1e-9) << c.kind;
    EXPECT_NEAR(ev->Chart.ProgressedJulDay, expected, 1e-9);
    ExpectPlanetsAt(*ev, expected);
    // Shown under the chart's day (the birthday unless the dates are daily) at the natal
    // clock time, to the second.
    EXPECT_NEAR(ev->Chart.Date.GetTrueJulDay(), JulDayAtMidnight(c.clock) + 8.5 / 24, 2e-5) << c.kind;
    EXPECT_EQ(ev->Chart.Kind, c.kind);
    EXPECT_TRUE(ev->Chart.IsDerived);
  }
}

TEST_F(Progressions, SecondaryProgressionsStepByYearOrByDay) {
  SetChartDate(swe_julday(2010, 5, 17, 8.5, SE_GREG_CAL));
  {
    TCalcSecondaryProgressions calc(*ev, 0, 153);
    calc.Calculate();
  }
  // A year a step.
  TCalcSecondaryProgressions next(*ev, 0, 153);
  next.StepPeriod(+1);
  next.Calculate();
  EXPECT_EQ(ev->Chart.EventsYear, 2011);
  EXPECT_NEAR(ev->Chart.Date.Jjulien(), kBirthUt + 31, 1e-9);
  EXPECT_NEAR(ev->Chart.Date.GetTrueJulDay(), swe_julday(2011, 5, 17, 8.5, SE_GREG_CAL), 2e-5);
  // A day a step with daily progressions: a 365.25th of a day further.
  Vars.IsDailyDate = true;
  const double before = ev->Chart.Date.GetTrueJulDay();
  TCalcSecondaryProgressions daily(*ev, 0, 153);
  daily.StepPeriod(+1);
  daily.Calculate();
  const double expected = (before + 1 - JulDayInYear(2011, kBirthUt)) / 365.25 + kBirthUt + 31;
  EXPECT_NEAR(ev->Chart.Date.Jjulien(), expected, 1e-9);
  // Direction 0 stays.
  TCalcSecondaryProgressions same(*ev, 0, 153);
  same.StepPeriod(0);
  same.Calculate();
  EXPECT_NEAR(ev->Chart.Date.Jjulien(), expected, 1e-9);
}

// Kind 152 at age 30 moves every point by exactly 30 degrees, kind 131 by 30 times the
// Naibod rate; the points keep their latitudes and speeds; the declination is the one of
// the new degree on the ecliptic; kind 161 with the cusps moves the houses too.
TEST_F(Progressions, DirectionsAtAFixedRate) {
  struct Case {
    int kind;
    double rate;
    int chosen;
    bool cusps;
  };
  const Case cases[] = {{152, 1.0, 0, false}, {131, 0.9856091129861111, 0, false}, {161, 0.5, 4, true}};
  for (const Case& c : cases) {
    ev = Natal();
    SetChartDate(swe_julday(2010, 9, 1, 12.0, SE_GREG_CAL));
    ev->Work.Rate = c.rate;
    ev->Work.MoveCusps = c.cusps ? 1 : 0;
    ev->ChosenPoint = static_cast<uint8_t>(c.chosen);
    TCalcFixedProgs calc(*ev, 0, c.kind);
    calc.Calculate();
    const TEphem& natal = ev->Second;
    const TEphem& chart = ev->Chart;
    const double arc = 30 * c.rate;
    for (int p = 0; p <= 43; ++p) {
      if (p == 30 || p == 31) continue;
      const bool moves = p <= 29 || c.cusps;
      const double expected = moves ? Mod360(natal.Points[p].Longitude + arc) : natal.Points[p].Longitude;
      EXPECT_NEAR(chart.Points[p].Longitude, expected, 1e-9) << c.kind << " " << p;
      if (p <= 9) {  // the planets
        EXPECT_EQ(chart.Points[p].Latitude, natal.Points[p].Latitude);
        EXPECT_EQ(chart.Points[p].Speed, natal.Points[p].Speed);
        // On the ecliptic: sin(dec) = sin(obliquity) sin(longitude), to the Sun's latitude.
        const double dec = std::asin(std::sin(chart.Obliquity) * std::sin(expected / kRad)) * kRad;
        EXPECT_NEAR(chart.Points[p].Declination, dec, 1e-3) << p;
      }
    }
    if (c.cusps) {
      EXPECT_NEAR(chart.Cusps[0], Mod360(natal.Cusps[0] + arc), 1e-9);
    }
    EXPECT_EQ(chart.Kind, c.kind);
    EXPECT_EQ(chart.EventsYear, 2010);
    // The birthday of the target year at the natal clock time.
    EXPECT_NEAR(chart.Date.GetTrueJulDay(), swe_julday(2010, 5, 17, 8.5, SE_GREG_CAL), 2e-5) << c.kind;
  }
}

// A step in degrees counts the exact years to the chart's moment.
TEST_F(Progressions, ChosenStepInDegrees) {
  const double moment = kBirthUt + 20.5 * TropicalYearLength(kBirthUt + 20.5 * 365.2422);
  SetChartDate(moment);
  ev->Work.Rate = 2.0;
  ev->ChosenPoint = 31;
  ev->Work.StepPoint = 31;
  TCalcFixedProgs calc(*ev, 0, 161);
  calc.Calculate();
  const double years = (moment - kBirthUt) / TropicalYearLength(moment);
  EXPECT_NEAR(ev->Chart.Points[0].Longitude, Mod360(ev->Second.Points[0].Longitude + 2.0 * years), 1e-9);
  EXPECT_DOUBLE_EQ(ev->Chart.Date.Jjulien(), moment);
  EXPECT_DOUBLE_EQ(ev->Chart.DerivedJulDay, moment);
}

// Solar arc: the Sun's way in as many days after (before) birth as years lived,
// against swetest; the cusps stay.
TEST_F(Progressions, SymbolicProgressionsBySolarArc) {
  for (int kind : {163, 169}) {
    ev = Natal();
    const double shown = swe_julday(2010, 8, 1, 12.0, SE_GREG_CAL);
    SetChartDate(shown);
    ev->Chart.DerivedJulDay = shown;
    TCalcProgSymb calc(*ev, 0, kind);
    calc.Calculate();
    const double progressed = kBirthUt + (kind == 163 ? 30 : -30);
    const double arc = Mod360(SwetestLongitude('0', progressed) - SwetestLongitude('0', kBirthUt));
    const TEphem& natal = ev->Second;
    for (int p = 0; p <= 29; ++p)
      EXPECT_LT(ArcBetween(ev->Chart.Points[p].Longitude, natal.Points[p].Longitude + arc), 1e-6) << kind << " " << p;
    EXPECT_EQ(ev->Chart.Cusps[0], natal.Cusps[0]);
    EXPECT_NEAR(ev->Chart.ProgressedJulDay, progressed, 1e-9);
    EXPECT_NEAR(ev->Chart.Date.GetTrueJulDay(), shown, 1e-9);
    EXPECT_EQ(ev->Chart.Kind, kind);
  }
}

// Profections: 30 degrees a year; at the birthday of the 30th year every cusp and point
// has turned by 900 degrees, that is 180; half a year later by 15 degrees more.
TEST_F(Progressions, ProfectionsByYear) {
  struct Case {
    double clock;
    double arc;
  };
  const double birthday = swe_julday(2010, 5, 17, 0.0, SE_GREG_CAL);
  const Case cases[] = {{birthday + 0.4, 180.0}, {birthday + 182.6, Mod360(900 + 182.0 / 365.2422 * 30)}};
  for (const Case& c : cases) {
    ev = Natal();
    SetChartDate(c.clock);
    TCalcProfections calc(*ev, 0, 145);
    calc.Calculate();
    const TEphem& natal = ev->Second;
    for (int h = 0; h < 12; ++h) EXPECT_NEAR(ev->Chart.Cusps[h], Mod360(natal.Cusps[h] + c.arc), 1e-6) << h;
    for (int p = 0; p <= 29; ++p)
      EXPECT_NEAR(ev->Chart.Points[p].Longitude, Mod360(natal.Points[p].Longitude + c.arc), 1e-6) << p;
    EXPECT_DOUBLE_EQ(ev->Chart.Points[16].Longitude, ev->Chart.Cusps[0]);
    EXPECT_DOUBLE_EQ(ev->Chart.Points[17].Longitude, ev->Chart.Cusps[9]);
    EXPECT_EQ(ev->Chart.Kind, 145);
  }
  // The year's arc itself, before reduction.
  EXPECT_NEAR(ProfectionArc(kBirthUt, 2010, birthday + 0.4), 900.0, 1e-9);
}

// Directed charts measured from the start of a progression (BeginProgression keeps its
// day, RAMC and longitudes): the arcs of each kind by hand, the turned sky against the
// houses of the library for that sidereal time, the stepped day against swetest.
TEST_F(Progressions, DirectedChartsFollowTheirDate) {
  SetDirectedChartsBusy(true);  // no main window to redraw
  const double start = kBirthUt;
  auto begin = [&](int kind) {
    ev = Natal();
    ev->BeginProgression(0, kind);
    ev->Work.ReferenceJulDay = start;
  };
  const double later = start + 100;  // the same hour, 100 days on

  begin(122);
  ev->Chart.Date.SetJjulien(later);
  UpdateDirectedChart(*ev, 122);
  for (int p : {0, 1, 9, 32})
    EXPECT_NEAR(ev->Chart.Points[p].Longitude,
                Mod360(ev->ProgressionReferenceLongitudes[p] + 100.000001 * 0.936518437220512),
                1e-6)
        << p;
  EXPECT_NEAR(ev->Chart.DerivedJulDay, later, 1e-5);

  begin(214);
  ev->Chart.Date.SetJjulien(later);
  UpdateDirectedChart(*ev, 214);
  EXPECT_NEAR(ev->Chart.Points[0].Longitude, Mod360(ev->Second.Points[0].Longitude + 100.000001 * 0.9856076686), 1e-6);

  begin(172);
  ev->Chart.Date.SetJjulien(later);
  UpdateDirectedChart(*ev, 172);
  const double ramc = ev->ProgressionReferenceRamc + 100.000001 * 0.002737909265 * 2 * M_PI;
  double cusps[13], ascmc[10];
  swe_houses_armc(Mod360(ramc * kRad), 48.85, ev->Chart.Obliquity * kRad, 'P', cusps, ascmc);
  EXPECT_NEAR(ev->Chart.Points[16].Longitude, ascmc[0], 1e-6);
  EXPECT_NEAR(ev->Chart.Points[17].Longitude, ascmc[1], 1e-6);

  begin(212);
  ev->Chart.Date.SetJjulien(later);
  UpdateDirectedChart(*ev, 212);
  const double stepped = start + 100.000001 / TropicalYearLength(start);
  EXPECT_NEAR(ev->Chart.Date.Jjulien(), stepped, 1e-9);
  ExpectPlanetsAt(*ev, stepped);
  EXPECT_NEAR(ev->Chart.DerivedJulDay, later, 1e-5);
}

TEST_F(Progressions, DirectedDateOutsideItsYearIsRefused) {
  SetDirectedChartsBusy(true);
  auto previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  ev->BeginProgression(0, 214);
  ev->Work.ReferenceJulDay = kBirthUt;
  ev->Chart.Date.SetJjulien(kBirthUt + 400);
  UpdateDirectedChart(*ev, 214);
  TRecordingMessageBoxService* boxes = RecordingMessageBoxService();
  ASSERT_NE(boxes, nullptr);
  ASSERT_EQ(boxes->requests.size(), 1u);
  // The start day is taken: the Sun stands at its natal degree.
  EXPECT_NEAR(ev->Chart.Points[0].Longitude, ev->Second.Points[0].Longitude, 1e-5);
  InstallMessageBoxService(std::move(previous));
}

// The road of the main window: the date asked in the event-chart dialog, the chart built
// by the driver, then stepped a year on.
class ScriptedDate : public TEventChartDialogs {
public:
  double clock = 0;
  bool AskEventDate(TEventDateRequest& request) override {
    const TSplitJulDay d = SplitJulDay(clock);
    ApplyEventDate(*request.Chart, d.day, d.month, d.year, nullptr);
    return true;
  }
  std::optional<int> AskPoint(const QString&) override { return std::nullopt; }
  std::optional<TProgressionStep> AskProgressionStep(double, const QString&) override { return std::nullopt; }
  std::optional<int> AskLunarPhase(const QString&) override { return std::nullopt; }
  std::unique_ptr<TWaitCloseBox> ShowWaitBox(int) override { return nullptr; }
};

TEST_F(Progressions, ThroughTheDriverAndItsSteps) {
  ScriptedDate dialogs;
  dialogs.clock = swe_julday(2010, 5, 17, 8.5, SE_GREG_CAL);
  InstallEventChartDialogs(&dialogs);
  TAstroEvent target;
  ASSERT_TRUE(ComputeDerivedChart(target, 153, *ev, false));
  EXPECT_EQ(target.Chart.Kind, 153);
  EXPECT_EQ(target.Chart.EventsYear, 2010);
  EXPECT_NEAR(target.Chart.Date.Jjulien(), kBirthUt + 30, 1e-9);
  ExpectPlanetsAt(target, kBirthUt + 30);
  StepDerivedChart(target, +1);
  EXPECT_EQ(target.Chart.Kind, 153);
  EXPECT_NEAR(target.Chart.Date.Jjulien(), kBirthUt + 31, 1e-9);
  ExpectPlanetsAt(target, kBirthUt + 31);
  InstallEventChartDialogs(nullptr);
}

}  // namespace
