// Lunation charts: the exact moment of the new moon, the quarters and the full moon,
// against published phase times; stepping from one lunation to the next and back; the
// four phase moments of a lunation; the Sun's rate over a lunation.
//
// Published times: Meeus, Astronomical Algorithms (2nd ed.), example 49.a, new moon of
// 1977 February 18, 3h37m40s TD (the correct instant the example gives beside its series
// value); U.S. Naval Observatory, Phases of the Moon 2023 and 2024 (UT, to the minute).
// Beside the published times, swetest 2.10.03 confirms the elongation at the moment found.

#include "calculators/CalcFixedProgs.h"
#include "calculators/CalcPhaseLune.h"
#include "calculators/EventChartDialogs.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/TimeSearches.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "../shared/swetest_run.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>

#include <swephexp.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kSecond = 1.0 / 86400;

double Ut(int year, int month, int day, int hour, int minute, double second = 0) {
  return swe_julday(year, month, day, hour + minute / 60.0 + second / 3600.0, SE_GREG_CAL);
}

// The Moon's elongation from the Sun by swetest, 0..360.
double Elongation(double ut) {
  const QList<double> l = SwetestLongitudes(QStringLiteral("01"), ut);
  return l.size() == 2 ? Mod360(l[1] - l[0]) : NAN;
}

class Lunations : public TStandardChartTest {
protected:

  // A chart object whose chart and natal chart stand at a clock time in Paris in winter
  // (an hour east of Greenwich).
  static std::unique_ptr<TAstroEvent> ChartAt(double clock) {
    auto ev = std::make_unique<TAstroEvent>();
    tcity paris;
    paris.CityName = QStringLiteral("Paris");
    paris.Latitude = 48.85;
    paris.Longitude = 2.35;
    ev->SetDateAndPlace(paris, clock, -1.0);
    ev->Chart.Date.SetJjulien(clock - 1.0 / 24);
    ev->SetChartKind(107);
    ev->Compute();
    ev->CopyMainToSecond();
    ev->Chart.Date.SetJjulien(clock);
    ev->Chart.Date.SetTrueJulDay(clock);
    ev->Chart.EventsYear = static_cast<int16_t>(JulDayYear(clock));
    return ev;
  }

};

TEST_F(Lunations, PhaseMomentsAgainstPublishedTimes) {
  struct Case {
    double from;       // the chart date
    int phase;         // 0 new, 1 full, 2 first quarter, 3 last quarter
    double published;  // UT
    double tolerance;  // days
    double elongation;
  };
  // Meeus' instant is in dynamical time: UT = TD - delta T.
  const double meeusTd = Ut(1977, 2, 18, 3, 37, 40);
  const Case cases[] = {
      {Ut(1977, 2, 20, 12, 0), 0, meeusTd - swe_deltat(meeusTd), 1.0 * kSecond, 0},
      {Ut(2024, 1, 13, 12, 0), 0, Ut(2024, 1, 11, 11, 57), 31 * kSecond, 0},
      {Ut(2024, 1, 13, 12, 0), 1, Ut(2024, 1, 25, 17, 54), 31 * kSecond, 180},
      {Ut(2024, 1, 13, 12, 0), 2, Ut(2024, 1, 18, 3, 53), 31 * kSecond, 90},
      {Ut(2024, 1, 13, 12, 0), 3, Ut(2024, 2, 2, 23, 18), 31 * kSecond, 270},
  };
  for (const Case& c : cases) {
    auto ev = ChartAt(c.from);
    TCalcPhaseLune calc(*ev, 0, c.phase == 0 ? 165 : 162);
    calc.SetPhase(c.phase);
    calc.Calculate();
    const double found = ev->Chart.Date.Jjulien();
    EXPECT_NEAR(found, c.published, c.tolerance) << c.phase;
    EXPECT_LT(ArcBetween(Elongation(found), c.elongation), 1e-6) << c.phase;
    // The clock time at the place, an hour later than UT.
    EXPECT_NEAR(ev->Chart.Date.GetTrueJulDay(), found + 1.0 / 24, 1e-9);
    EXPECT_EQ(ev->Chart.Kind, c.phase == 0 ? 165 : 162);
    static const int kTitles[4] = {452, 454, 453, 455};
    EXPECT_EQ(ev->Chart.Label, GetResTextNum(457) + " - " + GetResTextNum(kTitles[c.phase]));
    EXPECT_EQ(ev->Chart.PhaseTitles[2], GetResTextNum(457) + " - " + GetResTextNum(453));
    // The chart is computed at that moment.
    EXPECT_LT(ArcBetween(ev->Chart.Points[1].Longitude, SwetestLongitude('1', found)), 1e-6);
  }
}

// Forward to the next lunation's phase, back to the previous one's (USNO 2023-2024).
TEST_F(Lunations, SteppingFromOneLunationToTheNext) {
  struct Case {
    int phase;
    double start;
    double previous, next;
  };
  const Case cases[] = {
      {0, Ut(2024, 1, 11, 11, 57), Ut(2023, 12, 12, 23, 32), Ut(2024, 2, 9, 22, 59)},
      {1, Ut(2024, 1, 25, 17, 54), Ut(2023, 12, 27, 0, 33), Ut(2024, 2, 24, 12, 30)},
      {2, Ut(2024, 1, 18, 3, 53), Ut(2023, 12, 19, 18, 39), Ut(2024, 2, 16, 15, 1)},
      {3, Ut(2024, 2, 2, 23, 18), Ut(2024, 1, 4, 3, 30), Ut(2024, 3, 3, 15, 23)},
  };
  for (const Case& c : cases) {
    auto ev = ChartAt(Ut(2024, 1, 13, 12, 0));
    ev->Chart.LunarPhaseKind = static_cast<TphaseLune>(c.phase);
    {
      TCalcPhaseLune calc(*ev, 0, 162);
      calc.SetPhase(c.phase);
      calc.Calculate();
    }
    ASSERT_NEAR(ev->Chart.Date.Jjulien(), c.start, 31 * kSecond) << c.phase;
    auto step = [&](int direction) {
      TCalcPhaseLune calc(*ev, 0, 162);
      calc.StepPeriod(direction);
      calc.Calculate();
      return ev->Chart.Date.Jjulien();
    };
    EXPECT_NEAR(step(+1), c.next, 31 * kSecond) << c.phase;
    EXPECT_NEAR(step(-1), c.start, 31 * kSecond) << c.phase;
    EXPECT_NEAR(step(-1), c.previous, 31 * kSecond) << c.phase;
  }
}

TEST_F(Lunations, FourMomentsOfALunation) {
  auto ev = ChartAt(Ut(2024, 1, 13, 12, 0));
  TCalcPhaseLune calc(*ev, 0, 165);
  double moments[4] = {0, 0, 0, 0};
  LunationPhaseMoments(calc, moments);
  // New moon, full moon, first quarter, last quarter, as clock times in Paris (UT + 1 h).
  const double expected[4] = {Ut(2024, 1, 11, 11, 57), Ut(2024, 1, 25, 17, 54), Ut(2024, 1, 18, 3, 53),
                              Ut(2024, 2, 2, 23, 18)};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(moments[i], expected[i] + 1.0 / 24, 31 * kSecond) << i;
  // The chart date is left at the Universal Time of the chart's clock time.
  EXPECT_NEAR(ev->Chart.Date.Jjulien(), Ut(2024, 1, 13, 11, 0), 1e-9);
}

// The Sun's motion over the lunation that begins the age in days after birth: between
// the two new moons (found here by the exact-time search of the Sun-Moon conjunction).
TEST_F(Lunations, SunRateOverTheLunation) {
  auto ev = ChartAt(Ut(1980, 5, 17, 8, 30));
  ev->Chart.EventsYear = 2010;  // 30 years: the lunation of 16 June 1980
  const QString label = ev->Chart.Label;
  const double rate = LunationSunRate(*ev);
  auto newMoonSun = [&](double from) {
    auto probe = ChartAt(from);
    double jd = probe->Chart.Date.Jjulien(), p1 = 0, p2 = 0;
    const double found = FindExactTime(*probe, 0, false, 0, 1, &p1, &p2, &jd, 1, 0, 0, 0, 0, 0);
    return SwetestLongitude('0', found);
  };
  const double s1 = newMoonSun(Ut(1980, 6, 12, 0, 0));
  const double s2 = newMoonSun(Ut(1980, 7, 11, 0, 0));
  EXPECT_NEAR(rate, Mod360(s2 - s1) / 29.53058868, 1e-6);
  EXPECT_EQ(ev->Chart.Label, label + " " + GetResTextNum(460));
  EXPECT_EQ(ev->Chart.EventsYear, 2010);
}

// Kind 162 asks the phase; its answer becomes the chart's phase choice; cancel stops.
class ScriptedPhase : public TEventChartDialogs {
public:
  std::optional<int> answer;
  double clock = 0;  // the date chosen, when set
  bool AskEventDate(TEventDateRequest& request) override {
    if (clock != 0) {
      const TSplitJulDay d = SplitJulDay(clock);
      ApplyEventDate(*request.Chart, d.day, d.month, d.year, nullptr);
    }
    return true;
  }
  std::optional<int> AskPoint(const QString&) override { return std::nullopt; }
  std::optional<TProgressionStep> AskProgressionStep(double, const QString&) override { return std::nullopt; }
  std::optional<int> AskLunarPhase(const QString&) override { return answer; }
  std::unique_ptr<TWaitCloseBox> ShowWaitBox(int) override { return nullptr; }
};

TEST_F(Lunations, PhaseChosenInTheDialog) {
  ScriptedPhase dialogs;
  InstallEventChartDialogs(&dialogs);
  dialogs.answer = 3;
  auto ev = ChartAt(Ut(2024, 1, 13, 12, 0));
  {
    TCalcPhaseLune calc(*ev, 0, 162);
    EXPECT_TRUE(calc.Prepare());
    EXPECT_EQ(calc.Phase(), 3);
    EXPECT_EQ(ev->Chart.LunarPhaseKind, ph_DQ);
  }
  dialogs.answer.reset();
  {
    TCalcPhaseLune calc(*ev, 0, 162);
    EXPECT_FALSE(calc.Prepare());
  }
  InstallEventChartDialogs(nullptr);
}

// The road of the main window: a full moon chart for a chosen date (the full moon of its
// lunation) and a new moon chart (the driver starts two days before the date chosen).
TEST_F(Lunations, ThroughTheDriver) {
  ScriptedPhase dialogs;
  InstallEventChartDialogs(&dialogs);
  auto source = ChartAt(Ut(1980, 5, 17, 8, 30));
  dialogs.clock = Ut(2024, 1, 13, 12, 0);
  dialogs.answer = 1;
  TAstroEvent full;
  ASSERT_TRUE(ComputeDerivedChart(full, 162, *source, false));
  EXPECT_NEAR(full.Chart.Date.Jjulien(), Ut(2024, 1, 25, 17, 54), 31 * kSecond);
  EXPECT_EQ(full.Chart.LunarPhaseKind, Ph_FullMoon);
  StepDerivedChart(full, +1);
  EXPECT_NEAR(full.Chart.Date.Jjulien(), Ut(2024, 2, 24, 12, 30), 31 * kSecond);
  EXPECT_EQ(full.Chart.Kind, 162);

  TAstroEvent fresh;
  ASSERT_TRUE(ComputeDerivedChart(fresh, 165, *source, false));
  EXPECT_NEAR(fresh.Chart.Date.Jjulien(), Ut(2024, 1, 11, 11, 57), 31 * kSecond);
  EXPECT_EQ(fresh.Chart.Kind, 165);
  InstallEventChartDialogs(nullptr);
}

}  // namespace
