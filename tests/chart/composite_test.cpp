// Charts built from two charts: the midpoint composite, the reflected charts, the chart
// at the middle of two moments and places (Davison), the Part of Fortune of the second
// record. The tables are worked by hand.

#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/CombinedCharts.h"
#include "foundation/Day1900.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"
#include "../shared/swetest_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <swephexp.h>

namespace {

class Composite : public TStandardChartTest {
 protected:

  static std::unique_ptr<TAstroEvent> Natal(const char *name, int y, int m, int d, double hourUt, double lat, double lon)
  {
    auto ev = std::make_unique<TAstroEvent>();
    tcity place = TestPlace(QStringLiteral("Place of %1").arg(name), lat, lon);
    place.Elevation = 100;
    ev->Chart.Names[D_nom] = QString::fromLatin1(name);
    ComputeChartAt(*ev, place, swe_julday(y, m, d, hourUt, SE_GREG_CAL));
    return ev;
  }
};

// Equal houses from an Ascendant.
void EqualCusps(TEphem &e, double asc)
{
  for (int i = 0; i < 12; ++i) {
    e.Cusps[i] = std::fmod(asc + 30.0 * i, 360.0);
    e.HouseStarts[i] = e.Cusps[i];
  }
}

TEST_F(Composite, MidpointsOfEveryPointAndCuspWorkedByHand)
{
  Vars.MidPointsMinDistance = true;
  TAstroEvent ev;
  ev.Chart.Kind = 136;  // a composite keeps its second record
  ev.Chart.Names[D_nom] = QStringLiteral("Anne");
  ev.Second.Names[D_nom] = QStringLiteral("Bernard");
  struct Case {
    int point;
    double chart, second, midpoint;
  };
  // Midpoints on the shorter arc.
  const Case cases[] = {
      {0, 10, 350, 0},  // across 0 deg Aries
      {1, 100, 140, 120},
      {2, 300, 40, 350},
      {4, 181, 179, 180},
      {16, 355, 15, 5},
  };
  for (const Case &c : cases) {
    TPointEntry &a = ev.Chart.Points[c.point];
    TPointEntry &b = ev.Second.Points[c.point];
    a.Longitude = c.chart;
    b.Longitude = c.second;
    a.Declination = 10;
    b.Declination = -4;
    a.Speed = 1.5;
    b.Speed = -0.5;
    a.Distance = 1;
    b.Distance = 3;
    a.Latitude = 2;
    b.Latitude = 1;
    a.RetroMark = 'R';
  }
  EqualCusps(ev.Chart, 355);
  EqualCusps(ev.Second, 15);
  ev.ComputeComposite(1);
  for (const Case &c : cases) {
    const TPointEntry &e = ev.Chart.Points[c.point];
    EXPECT_NEAR(e.Longitude, c.midpoint, 1e-9) << c.point;
    EXPECT_DOUBLE_EQ(e.Declination, 3);
    EXPECT_DOUBLE_EQ(e.Speed, 0.5);
    EXPECT_DOUBLE_EQ(e.Distance, 2);
    EXPECT_DOUBLE_EQ(e.Latitude, 1.5);
    EXPECT_EQ(e.RetroMark, QChar(' '));
  }
  // Cusps 355 + 30 i and 15 + 30 i meet at 5 + 30 i; the cusp points and house starts follow.
  for (int i = 0; i < 12; ++i) {
    EXPECT_NEAR(ev.Chart.Cusps[i], 5 + 30.0 * i, 1e-9) << i;
    EXPECT_NEAR(ev.Chart.HouseStarts[i], 5 + 30.0 * i, 1e-9) << i;
    EXPECT_NEAR(ev.Chart.Points[32 + i].Longitude, 5 + 30.0 * i, 1e-9) << i;
  }
  EXPECT_EQ(ev.Chart.Names[D_nom], QStringLiteral("Anne/Bernard"));
  EXPECT_TRUE(ev.Chart.PairLabel.contains(QStringLiteral("Anne")));
  EXPECT_TRUE(ev.Chart.PairLabel.contains(QStringLiteral("Bernard")));
  // The second record is kept as it was.
  EXPECT_DOUBLE_EQ(ev.Second.Points[0].Longitude, 350);
  EXPECT_FALSE(ev.Chart.IsDerived);
  EXPECT_EQ(ev.Work.AspectCount, 0);
}

TEST_F(Composite, CuspsOnTheWrongSideAreTurnedOver)
{
  TAstroEvent ev;
  // Cusp 3 came out on the far side (240 for 60): it takes the opposite of cusp 9, which
  // takes 180 more. Composite cusps are shorter-arc midpoints, so this happens whenever two
  // cusps lie almost opposite each other.
  const double given[12] = {0, 30, 240, 90, 120, 150, 180, 210, 60, 270, 300, 330};
  const double expected[12] = {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330};
  for (int i = 0; i < 12; ++i) ev.Chart.Cusps[i] = given[i];
  ev.ComposeCuspOrder();
  for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(ev.Chart.Cusps[i], expected[i]) << i + 1;
  // An ordered set is left alone, also across 0 deg Aries.
  for (int i = 0; i < 12; ++i) ev.Chart.Cusps[i] = std::fmod(350 + 31.0 * i, 360.0);
  const auto before = ev.Chart.Cusps;
  ev.ComposeCuspOrder();
  EXPECT_EQ(ev.Chart.Cusps, before);
}

TEST_F(Composite, ReflectedChartsMirrorEachPointAboutThePartner)
{
  TAstroEvent ev;
  ev.Chart.Kind = 137;
  ev.Chart.Names[D_nom] = QStringLiteral("Anne");
  ev.Second.Names[D_nom] = QStringLiteral("Bernard");
  struct Case {
    double a, b;
  };
  // mode 2: A + |A - B|, or A - |A - B| when that lands in the whole degree of A or B;
  // mode 1: B - |A - B|, or B + |A - B| likewise.
  const Case cases[] = {
      {100, 90},
      {90, 100},
      {350, 20},    // gap 30 across 0 deg Aries: 350 + 30 is B's degree, -10 is A's
      {10.5, 10.2}, // 10.8 falls in A's degree 10, 9.9 does not
  };
  const double mode2[] = {110, 80, 320, 10.2};
  const double mode1[] = {80, 110, 50, 9.9};
  for (int mode : {2, 1}) {
    for (int i = 0; i < 4; ++i) {
      ev.Chart.Points[i].Longitude = cases[i].a;
      ev.Second.Points[i].Longitude = cases[i].b;
    }
    ev.ReflectedChart(mode, 1);
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(ev.Chart.Points[i].Longitude, mode == 2 ? mode2[i] : mode1[i], 1e-9) << mode << " " << i;
    EXPECT_EQ(ev.Chart.Points[0].Speed, 0);
    EXPECT_EQ(ev.Chart.Points[0].PartnerLongitude, cases[0].b);
  }
  // Mode 0 keeps no position but writes the degrees of both reflections in turn.
  for (int i = 0; i < 4; ++i) {
    ev.Chart.Points[i].Longitude = cases[i].a;
    ev.Second.Points[i].Longitude = cases[i].b;
  }
  ev.ReflectedChart(0, 1);
  const auto &table = ReflectedDegreeTable();
  EXPECT_EQ(table[1], 110);
  EXPECT_EQ(table[2], 80);
  EXPECT_EQ(table[3], 80);
  EXPECT_EQ(table[4], 110);
  EXPECT_EQ(ev.Chart.Points[0].Longitude, 0);
}

TEST_F(Composite, CompositeChartOfTwoNatalChartsShowsItsPairCharts)
{
  auto a = Natal("Anne", 1980, 5, 17, 8.5, 48.85, 2.35);
  auto b = Natal("Bernard", 1978, 11, 2, 21.25, 45.76, 4.84);
  Vars.MidPointsMinDistance = true;
  TAstroEvent ev;
  NewEphemCopy(&a->Chart, ev.KeptWheel3);
  NewEphemCopy(&b->Chart, ev.KeptSecond);
  CompositeChart(ev, GetResTextNum(174), a->Chart, b->Chart);
  EXPECT_EQ(ev.Chart.Kind, 136);
  EXPECT_EQ(ev.Chart.PrevKind, 136);
  EXPECT_EQ(ev.Chart.Label, GetResTextNum(174));
  EXPECT_FALSE(ev.Chart.Label.isEmpty());
  for (int p : {0, 1, 2, 5, 9, 16, 17}) {
    const double x = a->Chart.Points[p].Longitude, y = b->Chart.Points[p].Longitude;
    double m = (x + y) / 2;
    if (std::fabs(x - y) > 180) m = std::fmod(m + 180, 360.0);
    EXPECT_NEAR(ev.Chart.Points[p].Longitude, m, 1e-9) << p;
  }
  // The chart is computed over B, so the name reads B/A.
  EXPECT_EQ(ev.Chart.Names[D_nom], QStringLiteral("Bernard/Anne"));
  EXPECT_EQ(ev.Second.Names[D_nom], QStringLiteral("Bernard"));
  ASSERT_NE(ev.Wheel3, nullptr);
  EXPECT_EQ(ev.Wheel3->Names[D_nom], QStringLiteral("Anne"));
  EXPECT_DOUBLE_EQ(ev.Chart.BaseSunLongitude, ev.Chart.Points[0].Longitude);
  // The second record shows partner B as the object keeps it.
  EXPECT_DOUBLE_EQ(ev.Second.Points[0].Longitude, b->Chart.Points[0].Longitude);
}

TEST_F(Composite, DavisonChartIsCastAtTheMiddleOfBothMomentsAndPlaces)
{
  struct Case {
    double latA, lonA, latB, lonB;
    double lat, lon;
  };
  const Case cases[] = {
      {48.85, 2.35, 40.71, -74.01, 44.78, -35.83},   // Paris and New York
      {-36.85, 174.76, 21.31, -157.86, -7.77, -171.55},  // Auckland and Honolulu, across the date line
  };
  for (const Case &c : cases) {
    auto a = Natal("Anne", 2000, 1, 1, 12.0, c.latA, c.lonA);
    auto b = Natal("Bernard", 2000, 1, 3, 0.0, c.latB, c.lonB);
    TAstroEvent ev;
    CompositeByDate(ev, a->Chart, b->Chart);
    const double middle = swe_julday(2000, 1, 2, 6.0, SE_GREG_CAL);
    EXPECT_NEAR(ev.Chart.Date.Jjulien(), middle, 1e-9);
    EXPECT_EQ(ev.Chart.Kind, 144);
    EXPECT_NEAR(ev.Chart.Date.Place.Latitude, c.lat, 1e-9);
    EXPECT_NEAR(ev.Chart.Date.Place.Longitude, c.lon, 1e-9);
    EXPECT_EQ(ev.Chart.Date.Place.CityName, GetResTextNum(2349));
    EXPECT_EQ(ev.Chart.Date.Place.Indx, -1);
    // swetest 2.10.03 at the middle moment, 1e-6 deg.
    for (int body : {0, 1, 4})
      EXPECT_NEAR(ev.Chart.Points[body].Longitude, SwetestLongitude(char('0' + body), middle), 1e-6) << body;
    // The second record is chart A.
    EXPECT_EQ(ev.Second.Names[D_nom], QStringLiteral("Anne"));
    EXPECT_EQ(ev.Chart.Names[D_nom], QStringLiteral("Anne-Bernard"));
  }
}

TEST_F(Composite, PartOfFortuneOfTheSecondRecordByDayAndNight)
{
  // Born at 22h UT in Paris: the Sun is below the horizon.
  auto night = Natal("Anne", 1980, 5, 17, 22.0, 48.85, 2.35);
  auto day = Natal("Anne", 1980, 5, 17, 11.0, 48.85, 2.35);
  for (bool useNight : {false, true}) {
    Vars.CalcNightFortuna = useNight;
    for (TAstroEvent *source : {night.get(), day.get()}) {
      TAstroEvent ev;
      CopyEphem(&source->Chart, &ev.Second);
      ev.Chart.Points[15].Longitude = 123;
      const double keptDeclination = ev.Chart.Points[15].Declination;
      const auto &s = ev.Second.Points;
      const double asc = s[16].Longitude, sun = s[0].Longitude, moon = s[1].Longitude;
      const bool isNight = source == night.get() && useNight;
      const double expected = std::fmod(isNight ? asc + sun - moon + 720 : asc - sun + moon + 720, 360.0);
      ev.SecondChartPartOfFortune();
      EXPECT_NEAR(ev.Second.Points[15].Longitude, expected, 1e-9) << useNight;
      // The chart's own Part of Fortune is left alone.
      EXPECT_EQ(ev.Chart.Points[15].Longitude, 123);
      EXPECT_EQ(ev.Chart.Points[15].Declination, keptDeclination);
    }
  }
  // A second record never computed borrows the chart's Ascendant and Sun and stays
  // recognisably empty.
  Vars.CalcNightFortuna = false;
  TAstroEvent ev;
  CopyEphem(&day->Chart, &ev.Chart);
  ev.SecondChartPartOfFortune();
  const auto &c = ev.Chart.Points;
  EXPECT_NEAR(ev.Second.Points[15].Longitude, std::fmod(c[16].Longitude - c[0].Longitude + 360, 360.0), 1e-9);
  EXPECT_EQ(ev.Second.Points[0].Longitude, 0);
  EXPECT_EQ(ev.Second.Points[16].Longitude, 0);
}

}  // namespace
