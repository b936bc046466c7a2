// Charts of a chosen moment: the horary chart of a given moment against swetest 2.10.03
// (positions and Regiomontanus cusps, 1e-6 degree), transits with the natal houses, the
// daily solar and lunar charts (the moment of the day when the body stands in its natal
// Placidus house position), the steps, and the dialog of the moment.

#include "calculators/CalcHoraire.h"
#include "calculators/MomentChartDialog.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "../shared/swetest_run.h"

#include "../shared/test_charts.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <swephexp.h>

#include <cmath>
#include <memory>

namespace {


double Clock(int year, int month, int day, double hour) { return swe_julday(year, month, day, hour, SE_GREG_CAL); }

class Horary : public TStandardChartTest {
protected:
  void SetUp() override {
    TStandardChartTest::SetUp();
    Vars.horaryDomification = HouseCodeOfSweLetter('R');
    Vars.PasTransits = 0;
  }
  void TearDown() override {
    InstallMomentChartDialog(nullptr);
    TStandardChartTest::TearDown();
  }

  // Born in Paris on 17 May 1980 at 08:30 summer time (UT + 2 h); the chart date set to a
  // clock time in winter (UT + 1 h) as the dialog leaves it.
  static std::unique_ptr<TAstroEvent> Event(double clock) {
    auto ev = std::make_unique<TAstroEvent>();
    tcity paris;
    paris.CityName = QStringLiteral("Paris");
    paris.Latitude = 48.85;
    paris.Longitude = 2.35;
    ev->SetDateAndPlace(paris, Clock(1980, 5, 17, 8.5), -2.0);
    ev->Chart.Date.SetJjulien(Clock(1980, 5, 17, 6.5));
    ev->SetChartKind(107);
    ev->Compute();
    ev->CopyMainToSecond();
    ev->Chart.Date.SpecialZone = -1.0;
    ev->Chart.Date.SetJjulien(clock);
    ev->Chart.Date.SetTrueJulDay(clock);
    return ev;
  }

};

TEST_F(Horary, HoraryChartOfAGivenMoment) {
  const double clock = Clock(2024, 3, 1, 15.25);  // 1 March 2024, 15:15 in Paris
  auto ev = Event(clock);
  TCalcHoraire calc(*ev, 0, 0, 109);
  calc.Calculate();
  const double ut = clock - 1.0 / 24;
  EXPECT_NEAR(ev->Chart.Date.Jjulien(), ut, 1e-9);
  const QList<double> l = SwetestLongitudes(QStringLiteral("0123456789"), ut);
  ASSERT_EQ(l.size(), 10);
  for (int p = 0; p <= 9; ++p) EXPECT_LT(ArcBetween(ev->Chart.Points[p].Longitude, l[p]), 1e-6) << p;
  const QList<double> cusps = SwetestCusps(ut, 48.85, 2.35, 'R');
  ASSERT_EQ(cusps.size(), 12);
  for (int h = 0; h < 12; ++h) EXPECT_LT(ArcBetween(ev->Chart.Cusps[h], cusps[h]), 1e-6) << h;
  EXPECT_EQ(ev->Chart.Kind, 109);
  EXPECT_TRUE(ev->Chart.IsDerived);
  EXPECT_TRUE(ev->Chart.Label.endsWith(GetResTextNum(494)));
  EXPECT_NEAR(ev->Chart.DerivedJulDay, clock, 1e-9);
}

TEST_F(Horary, TransitsKeepTheNatalHouses) {
  auto ev = Event(Clock(2024, 3, 1, 15.25));
  HoraryChartAt(*ev, Clock(2024, 3, 1, 15.25));
  EXPECT_EQ(ev->Chart.Kind, 106);
  EXPECT_NEAR(ev->Chart.Date.Jjulien(), Clock(2024, 3, 1, 14.25), 1e-9);
  for (int h = 0; h < 12; ++h) EXPECT_EQ(ev->Chart.Cusps[h], ev->Second.Cusps[h]) << h;
  EXPECT_EQ(ev->Chart.Points[16].Longitude, ev->Second.Points[16].Longitude);
  EXPECT_LT(ArcBetween(ev->Chart.Points[0].Longitude, SwetestLongitude('0', Clock(2024, 3, 1, 14.25))), 1e-6);
}

// Whatever the chart held before, the houses come from the asked moment and place: the
// chart of the moment takes the cusps and angles of its own moment at the default place;
// a transit chart (kind 106) takes those of the natal chart it is cast over, even when
// the chart record held a horary chart of another moment and place. Against swetest
// 2.10.03 (Regiomontanus for the horary chart, Placidus for the natal), 1e-6 degree.
TEST_F(Horary, HousesOfTheAskedMomentWhateverTheChartHeld) {
  Vars.UsedDomification = HouseCodeOfSweLetter('P');
  tcity lyon;
  lyon.CityName = QStringLiteral("Lyon");
  lyon.Latitude = 45.76;
  lyon.Longitude = 4.84;
  Vars.VillePredefine = FromCity(lyon);
  const double natalUt = Clock(1980, 5, 17, 6.5);
  struct Expected {
    double ut, latitude, longitude;
    char system;
  };
  auto check = [](const TEphem& chart, const Expected& e, const char* what) {
    SCOPED_TRACE(what);
    const QList<double> cusps = SwetestCusps(e.ut, e.latitude, e.longitude, e.system);
    const QList<double> angles = SwetestAscMc(e.ut, e.latitude, e.longitude);
    ASSERT_EQ(cusps.size(), 12);
    ASSERT_EQ(angles.size(), 2);
    for (int h = 0; h < 12; ++h) {
      EXPECT_LT(ArcBetween(chart.Cusps[h], cusps[h]), 1e-6) << "cusp " << h + 1;
      EXPECT_LT(ArcBetween(chart.Points[32 + h].Longitude, cusps[h]), 1e-6) << "cusp point " << h + 1;
    }
    EXPECT_LT(ArcBetween(chart.Points[16].Longitude, angles[0]), 1e-6) << "Ascendant";
    EXPECT_LT(ArcBetween(chart.Points[17].Longitude, angles[1]), 1e-6) << "Midheaven";
  };
  {
    // The chart of the moment, cast over a chart of 1980 in Paris.
    auto ev = Event(Clock(2024, 3, 1, 15.25));
    ev->Chart.Date.SpecialZone = 0;
    HoraryChartNow(*ev);
    check(ev->Chart, {ev->Chart.Date.Jjulien(), lyon.Latitude, lyon.Longitude, 'R'}, "now");
    check(ev->Second, {ev->Chart.Date.Jjulien(), lyon.Latitude, lyon.Longitude, 'R'}, "now, second");
  }
  {
    // A horary chart of 2024 at Lyon left in the chart record, then the transits of 2010
    // at the natal place over the natal chart.
    auto ev = Event(Clock(2024, 3, 1, 15.25));
    ev->Chart.Date.SetCity(lyon);
    ev->Chart.Date.PlaceLatitude = lyon.Latitude;
    ev->Chart.Date.PlaceLongitude = lyon.Longitude;
    {
      TCalcHoraire calc(*ev, 0, 0, 109);
      calc.Calculate();
    }
    ev->Chart.Date.SetCity(ev->Second.Date.Place);
    ev->Chart.Date.PlaceLatitude = ev->Second.Date.PlaceLatitude;
    ev->Chart.Date.PlaceLongitude = ev->Second.Date.PlaceLongitude;
    const double clock = Clock(2010, 7, 1, 12.0);
    HoraryChartAt(*ev, clock);
    check(ev->Chart, {natalUt, 48.85, 2.35, 'P'}, "transits");
    EXPECT_NEAR(ev->Chart.Date.Jjulien(), clock - 1.0 / 24, 1e-9);
    EXPECT_LT(ArcBetween(ev->Chart.Points[1].Longitude, SwetestLongitude('1', clock - 1.0 / 24)), 1e-6);
  }
}

// The daily solar (167) and lunar (168) charts: at the moment found the body's Placidus
// house position at the place equals the natal one, to the change of half a second.
TEST_F(Horary, DailySolarAndLunarCharts) {
  for (int kind : {167, 168}) {
    auto ev = Event(Clock(2024, 3, 1, 12.0));
    const int body = kind == 167 ? SE_SUN : SE_MOON;
    const TEphem& natal = ev->Second;
    char err[AS_MAXCH];
    double natalPoint[2] = {natal.Points[body].Longitude, natal.Points[body].Latitude};
    const double natalPosition =
        swe_house_pos(natal.SiderealTime * 15, 48.85, natal.Obliquity * kRad, 'P', natalPoint, err);
    TCalcHoraire calc(*ev, 0, 0, kind);
    calc.Calculate();
    const double found = ev->Chart.Date.Jjulien();
    // From the chosen day at the place: the Sun within the day; the Moon, a little later
    // every day, may come back only just after midnight (on 1 March 2024 it stood there at
    // 23:4x the evening before and again at 00:4x the next night).
    EXPECT_GE(found, Clock(2024, 3, 1, -1.0)) << kind;
    EXPECT_LT(found, Clock(2024, 3, 2, kind == 167 ? -1.0 : 1.0)) << kind;
    auto positionAt = [&](double ut) {
      double x[6], nut[6];
      swe_calc_ut(ut, SE_ECL_NUT, 0, nut, err);
      swe_calc_ut(ut, body, SEFLG_SWIEPH, x, err);
      double xp[2] = {x[0], x[1]};
      return swe_house_pos((swe_sidtime(ut) + 2.35 / 15) * 15, 48.85, nut[0], 'P', xp, err);
    };
    const double halfSecond = std::fabs(positionAt(found + 0.5 / 86400) - positionAt(found));
    EXPECT_LE(std::fabs(positionAt(found) - natalPosition), halfSecond * 1.01) << kind;
    EXPECT_EQ(ev->Chart.Kind, kind);
    EXPECT_LT(ArcBetween(ev->Chart.Points[body].Longitude, SwetestLongitude(char('0' + body), found)), 1e-6);
  }
}

TEST_F(Horary, StepsOfADayAMonthAndAYear) {
  struct Case {
    int unit;
    int direction;
    double to;
  };
  const double from = Clock(2024, 1, 31, 15.0);
  const Case cases[] = {
      {0, +1, Clock(2024, 2, 1, 15.0)},
      {0, -1, Clock(2024, 1, 30, 15.0)},
      {1, +1, Clock(2024, 3, 2, 15.0)},  // 31 February rolls into March
      {2, -1, Clock(2023, 1, 31, 15.0)},
      {2, 0, from},
  };
  for (const Case& c : cases) {
    Vars.PasTransits = static_cast<uint8_t>(c.unit);
    auto ev = Event(from);
    TCalcHoraire calc(*ev, 0, 0, 109);
    calc.StepPeriod(c.direction);
    // The step is made on the Universal Time of the clock time and turned back.
    EXPECT_NEAR(ev->Chart.Date.GetTrueJulDay(), c.to, 2e-5) << c.unit << " " << c.direction;
    EXPECT_NEAR(ev->Chart.Date.Jjulien(), c.to - 1.0 / 24, 2e-5);
    EXPECT_DOUBLE_EQ(ev->Chart.DerivedJulDay, ev->Chart.Date.GetTrueJulDay());
  }
}

class ScriptedMoment : public TMomentChartDialog {
public:
  bool answer = true;
  double clock = 0;
  TMomentDateRequest seen;
  bool AskMomentDate(TMomentDateRequest& request) override {
    seen = request;
    if (answer) {
      request.Chart->Date.SetJjulien(clock);
      request.Chart->Date.SetTrueJulDay(clock);
    }
    return answer;
  }
};

TEST_F(Horary, TheMomentIsAskedWithTheCaptionOfItsKind) {
  ScriptedMoment dialog;
  InstallMomentChartDialog(&dialog);
  dialog.clock = Clock(2024, 3, 1, 15.25);
  auto ev = Event(Clock(2024, 1, 1, 0));
  {
    TCalcHoraire calc(*ev, 0, 0, 109);
    ASSERT_TRUE(calc.Prepare());
    EXPECT_EQ(dialog.seen.Caption, GetResTextNum(8650));
    EXPECT_TRUE(dialog.seen.NameEnabled);
    EXPECT_FALSE(dialog.seen.PlacePanelEnabled);
    EXPECT_DOUBLE_EQ(calc.TargetWork().Date.Jjulien(), dialog.clock);
    EXPECT_EQ(calc.TargetWork().Kind, 109);
    EXPECT_EQ(ev->Chart.Date.Place.CityName, QStringLiteral("Paris"));
  }
  {
    TCalcHoraire calc(*ev, 0, 0, 167);
    ASSERT_TRUE(calc.Prepare());
    EXPECT_EQ(dialog.seen.Caption, GetResText(QStringLiteral("namecalc_qsol")));
    EXPECT_FALSE(dialog.seen.NameEnabled);
  }
  dialog.answer = false;
  TCalcHoraire cancelled(*ev, 0, 0, 106);
  EXPECT_FALSE(cancelled.Prepare());
  InstallMomentChartDialog(nullptr);
  TCalcHoraire none(*ev, 0, 0, 109);
  EXPECT_FALSE(none.Prepare());
}

// The road of the main window for a horary chart: the moment asked, the chart built by
// the driver at that moment, then stepped a day on.
TEST_F(Horary, ThroughTheDriver) {
  ScriptedMoment dialog;
  InstallMomentChartDialog(&dialog);
  dialog.clock = Clock(2024, 3, 1, 15.25);
  auto source = Event(Clock(2024, 1, 1, 0));
  TAstroEvent target;
  ASSERT_TRUE(ComputeDerivedChart(target, 109, *source, false));
  EXPECT_EQ(target.Chart.Kind, 109);
  // The moment is cast at the natal place, whose date here carries a fixed zone of UT + 2 h.
  EXPECT_NEAR(target.Chart.Date.Jjulien(), Clock(2024, 3, 1, 13.25), 1e-9);
  EXPECT_LT(ArcBetween(target.Chart.Points[1].Longitude, SwetestLongitude('1', Clock(2024, 3, 1, 13.25))), 1e-6);
  StepDerivedChart(target, +1);
  EXPECT_NEAR(target.Chart.Date.Jjulien(), Clock(2024, 3, 2, 13.25), 1e-9);
  EXPECT_NEAR(target.Chart.Date.GetTrueJulDay(), Clock(2024, 3, 2, 15.25), 1e-9);
  EXPECT_LT(ArcBetween(target.Chart.Points[1].Longitude, SwetestLongitude('1', Clock(2024, 3, 2, 13.25))), 1e-6);
}

// The chart of the present moment at the default place, kept as the second chart too.
TEST_F(Horary, ChartOfTheMomentNow) {
  tcity lyon;
  lyon.CityName = QStringLiteral("Lyon");
  lyon.Latitude = 45.76;
  lyon.Longitude = 4.84;
  Vars.VillePredefine = FromCity(lyon);
  auto ev = Event(Clock(2024, 1, 1, 0));
  // A fixed zone two hours east, whatever zone the computer running the test is set to:
  // the chart shows the clock at the place, from the computer's universal clock.
  ev->Chart.Date.SpecialZone = -2;
  const double before = double(QDateTime::currentMSecsSinceEpoch()) / 86400000.0 + 2440587.5 + 2.0 / 24;
  HoraryChartNow(*ev);
  EXPECT_EQ(ev->Chart.Kind, 109);
  EXPECT_EQ(ev->Second.Kind, 109);
  EXPECT_EQ(ev->Chart.Date.Place.CityName, QStringLiteral("Lyon"));
  EXPECT_GE(ev->Chart.Date.GetTrueJulDay(), before);
  EXPECT_LT(ev->Chart.Date.GetTrueJulDay(), before + 1.0 / 1440);
  EXPECT_TRUE(ev->Chart.Label.endsWith(GetResTextNum(494)));
  EXPECT_EQ(ev->Chart.Label.count(GetResTextNum(494)), 1);
  EXPECT_EQ(ev->Second.Points[0].Longitude, ev->Chart.Points[0].Longitude);
}

}  // namespace
