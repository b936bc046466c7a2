// Two-chart charts of every type, the progressed lunation phases of a year and the
// monthly Moon calendar, checked against swetest at the moments found.

#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/CombinedCharts.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"
#include "../shared/swetest_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <swephexp.h>

namespace {

class CombinedCharts : public TStandardChartTest {
 protected:
  void SetUp() override
  {
    TStandardChartTest::SetUp();
    Vars.MidPointsMinDistance = true;
  }

  // A birth chart whose second record is itself, as a chart window holds it.
  static std::unique_ptr<TAstroEvent> Natal(const char *name, int y, int m, int d, double hourUt, double lat,
                                            double lon, double zone = 0.0)
  {
    auto ev = std::make_unique<TAstroEvent>();
    ev->Chart.Names[D_nom] = QString::fromLatin1(name);
    ev->Chart.Label = QStringLiteral("label of %1").arg(name);
    ComputeChartAt(*ev, TestPlace(QStringLiteral("Place of %1").arg(name), lat, lon),
                   swe_julday(y, m, d, hourUt, SE_GREG_CAL), 107, zone);
    ev->StoreAsReference();
    return ev;
  }
};

TEST_F(CombinedCharts, EveryTypeBuildsItsKindAndReportsSuccess)
{
  auto a = Natal("Anne", 1980, 5, 17, 8.5, 48.85, 2.35);
  auto b = Natal("Bernard", 1978, 11, 2, 21.25, 45.76, 4.84);
  struct Case {
    int type, kind;
    bool pair;  // the second record repeats the chart for a two-wheel display
  };
  const Case cases[] = {{0, 136, false}, {1, 137, false}, {2, 138, false}, {3, 144, false}, {4, 143, false},
                        {5, 166, false}, {6, 75, true},   {7, 77, true},   {8, 75, true},   {9, 75, true},
                        {10, 77, false}, {11, 77, false}, {12, 79, true},  {13, 80, true},  {14, 68, false},
                        {15, 69, false}, {16, 107, false}};
  for (const Case &c : cases) {
    TAstroEvent ev;
    // Every type that completes says so, the pairs for two wheels included.
    EXPECT_TRUE(ev.BuildTwoChartChart(a->Chart, b->Chart, c.type)) << c.type;
    EXPECT_EQ(ev.Chart.Kind, c.kind) << c.type;
    ASSERT_NE(ev.KeptWheel3, nullptr);
    ASSERT_NE(ev.KeptSecond, nullptr);
    EXPECT_EQ(ev.KeptWheel3->Kind, 68);
    EXPECT_EQ(ev.KeptSecond->Kind, 69);
    EXPECT_EQ(ev.KeptWheel3->Names[D_nom], QStringLiteral("Anne"));
    EXPECT_EQ(ev.KeptSecond->Names[D_nom], QStringLiteral("Bernard"));
    if (c.pair) { EXPECT_EQ(ev.Second.Points[0].Longitude, ev.Chart.Points[0].Longitude) << c.type; }
    const bool typed = c.type <= 5 || c.type >= 14;
    EXPECT_EQ(ev.Chart.CombinedType, typed ? c.type : -1) << c.type;
    if (typed) { EXPECT_EQ(ev.KeptSecond->CombinedType, c.type); }
  }
}

TEST_F(CombinedCharts, ChartsOfTheTypesHoldWhatTheirKindShows)
{
  auto a = Natal("Anne", 1980, 5, 17, 8.5, 48.85, 2.35);
  auto b = Natal("Bernard", 1978, 11, 2, 21.25, 45.76, 4.84);
  const auto &pa = a->Chart.Points, &pb = b->Chart.Points;

  TAstroEvent ev;
  // House overlay: A's planets in B's houses, and the reverse in the second record.
  ASSERT_TRUE(ev.BuildTwoChartChart(a->Chart, b->Chart, 4));
  EXPECT_DOUBLE_EQ(ev.Chart.Points[4].Longitude, pa[4].Longitude);
  EXPECT_EQ(ev.Chart.Cusps, b->Chart.Cusps);
  EXPECT_DOUBLE_EQ(ev.Chart.Points[32].Longitude, pb[32].Longitude);
  EXPECT_DOUBLE_EQ(ev.Second.Points[4].Longitude, pb[4].Longitude);
  EXPECT_EQ(ev.Second.Cusps, a->Chart.Cusps);
  EXPECT_EQ(ev.Chart.Names[D_nom], QStringLiteral("Anne/Bernard"));
  EXPECT_EQ(ev.Chart.PairLabel, FormatResTextNum(20036, QStringLiteral("Anne"), QStringLiteral("Bernard")));

  // Composite: midpoints, the pair charts around it.
  ASSERT_TRUE(ev.BuildTwoChartChart(a->Chart, b->Chart, 0));
  double m = (pa[0].Longitude + pb[0].Longitude) / 2;
  if (std::fabs(pa[0].Longitude - pb[0].Longitude) > 180) m = std::fmod(m + 180, 360.0);
  EXPECT_NEAR(ev.Chart.Points[0].Longitude, m, 1e-9);
  EXPECT_EQ(ev.Chart.Label, GetResTextNum(174));
  ASSERT_NE(ev.Wheel3, nullptr);
  EXPECT_EQ(ev.Wheel3->Names[D_nom], QStringLiteral("Anne"));
  EXPECT_EQ(ev.Second.Names[D_nom], QStringLiteral("Bernard"));

  // What one brings the other (method 1): each point of A reflected over B's, houses from
  // the reflected Ascendant; the house system in use stays the user's.
  const int houseSystem = Vars.UsedDomification;
  ASSERT_TRUE(ev.BuildTwoChartChart(a->Chart, b->Chart, 1));
  EXPECT_EQ(Vars.UsedDomification, houseSystem);
  for (int p : {0, 1, 4}) {
    const double x = pa[p].Longitude, y = pb[p].Longitude;
    double gap = std::fabs(x - y);
    if (gap > 180) gap = 360 - gap;
    double r = std::fmod(y - gap + 360, 360.0);
    if (std::floor(r) == std::floor(x) || std::floor(r) == std::floor(y)) r = std::fmod(y + gap, 360.0);
    EXPECT_NEAR(ev.Chart.Points[p].Longitude, r, 1e-9) << p;
  }
  EXPECT_NEAR(ev.Chart.Cusps[0], ev.Chart.Points[16].Longitude, 1e-9);
  EXPECT_EQ(ev.Chart.Label, FormatResText(QStringLiteral("_waitfor_"), QStringLiteral("Anne"), QStringLiteral("Bernard")));

  // A second chart of kind 77 over the composite of method 2 is chart A.
  ASSERT_TRUE(ev.BuildTwoChartChart(a->Chart, b->Chart, 11));
  EXPECT_EQ(ev.Second.Names[D_nom], QStringLiteral("Anne"));

  // Two charts on one wheel; chart B alone keeps its own label.
  ASSERT_TRUE(ev.BuildTwoChartChart(a->Chart, b->Chart, 14));
  EXPECT_EQ(ev.Chart.PairLabel, FormatResTextNum(2638, QStringLiteral("Anne"), QStringLiteral("Bernard")));
  EXPECT_DOUBLE_EQ(ev.Second.Points[0].Longitude, pb[0].Longitude);
  ASSERT_TRUE(ev.BuildTwoChartChart(a->Chart, b->Chart, 15));
  EXPECT_EQ(ev.Chart.Kind, 69);
  EXPECT_EQ(ev.Chart.Label, QStringLiteral("label of Bernard"));
  EXPECT_DOUBLE_EQ(ev.Chart.Points[0].Longitude, pb[0].Longitude);

  // The records given may be the object's own.
  ASSERT_TRUE(ev.BuildTwoChartChart(ev.Chart, ev.Second, 14));
}

TEST_F(CombinedCharts, ProgressedLunationPhasesFollowTheSunMoonCycle)
{
  auto ev = Natal("Anne", 1980, 5, 17, 8.5, 48.85, 2.35);
  const double birth = ev->Chart.Date.Jjulien();
  const double angles[12] = {0, 315, 300, 270, 240, 225, 180, 135, 120, 90, 60, 45};
  for (int year : {1980, 2010}) {
    ev->Chart.LunationTable[12] = {1, 2, 3, 4};
    ev->ProgressedLunationPhases(year);
    const auto &t = ev->Chart.LunationTable;
    // The progressed date is the birth plus a day for each year; the new moon of entry 0
    // is the one of the lunation the series gives there (the one begun before it).
    const double progressed = birth + (year - 1980);
    EXPECT_LE(t[0][3], progressed) << year;
    EXPECT_GT(t[0][3], progressed - 29.9) << year;
    for (int p = 0; p < 12; ++p) {
      if (p > 0) { EXPECT_GT(t[p][3], t[p - 1][3]) << year << " " << p; }
      // swetest 2.10.03 at the phase found: Sun minus Moon is the phase angle; 1e-5 deg.
      const auto [sun, moon] = SwetestSunMoon(t[p][3]);
      EXPECT_LT(ArcBetween(sun - moon, angles[p]), 1e-5) << year << " " << p;
      EXPECT_NEAR(t[p][0], sun, 1e-5);
      EXPECT_NEAR(t[p][1], moon, 1e-5);
      // The calendar day the progressed day stands for.
      EXPECT_NEAR(t[p][2], birth + ev->TropicalYearDays() * (t[p][3] - birth), 1e-6);
    }
    // The whole cycle takes one lunation.
    EXPECT_NEAR(t[11][3] - t[0][3], 29.53 * 315 / 360, 1.5);
    EXPECT_EQ(t[12][3], 4);
    // The chart is put back.
    EXPECT_EQ(ev->Chart.Kind, 107);
    EXPECT_DOUBLE_EQ(ev->Chart.Date.Jjulien(), birth);
    EXPECT_FALSE(Vars.BOOLarray[3]);
  }
}

TEST_F(CombinedCharts, MoonCalendarListsTheIngressesOfTheMonth)
{
  // Born in Paris at 8h30 local (UTC+1: the offset -1 hour gives UT from the clock).
  auto ev = Natal("Anne", 1980, 5, 17, 7.5, 48.85, 2.35, -1.0);
  const double keptSun = ev->Chart.Points[0].Longitude;
  struct Case {
    int year, month, firstWeekDay;
  };
  // 1 March 2024 is a Friday, 1 September 2024 a Sunday (week day 0).
  const Case cases[] = {{2024, 3, 5}, {2024, 9, 0}};
  for (const Case &c : cases) {
    std::array<TAstroEvent::TMoonCalendarEntry, 33> entries;
    const int n = ev->MoonCalendar(entries, swe_julday(c.year, c.month, 12, 12.0, SE_GREG_CAL));
    ASSERT_GE(n, 12) << c.month;
    ASSERT_LE(n, 15) << c.month;
    const auto moonRow = ev->Chart.Ashtakavarga[1];
    const double first = swe_julday(c.year, c.month, 1, 0.0, SE_GREG_CAL);
    for (int i = 0; i < n; ++i) {
      const auto &e = entries[i];
      if (i > 0) { EXPECT_GT(e.TrueJulDay, entries[i - 1].TrueJulDay); }
      // Weeks run Monday to Sunday.
      EXPECT_EQ(e.Week, (e.Day - 1 + (c.firstWeekDay + 6) % 7) / 7 + 1) << c.month << " day " << e.Day;
      EXPECT_EQ(e.WeekDay, (c.firstWeekDay + e.Day - 1) % 7);
      EXPECT_EQ(e.Day, SplitJulDay(e.TrueJulDay).day);
      EXPECT_EQ(SplitJulDay(e.TrueJulDay).month, c.month);
      EXPECT_EQ(e.Points, moonRow[e.Sign - 1]);
      // The clock of the place is an hour ahead of UT.
      const double ut = e.TrueJulDay - 1.0 / 24.0;
      const double moon = SwetestSunMoon(ut).second;
      if (e.TrueJulDay == first) {
        // The first entry is the sign the Moon stands in at 0h on the 1st.
        EXPECT_EQ(int(moon / 30) + 1, e.Sign);
      } else {
        // swetest 2.10.03: the Moon has just entered the sign (0.2 s past its start).
        const double past = std::fmod(moon - (e.Sign - 1) * 30.0 + 360.0, 360.0);
        EXPECT_LT(past, 5e-4) << c.month << " sign " << e.Sign;
      }
    }
    EXPECT_EQ(entries[0].Day, 1);
    for (int i = n; i < 33; ++i) EXPECT_EQ(entries[i].Sign, 0);
    // The chart is put back.
    EXPECT_EQ(ev->Chart.Kind, 107);
    EXPECT_DOUBLE_EQ(ev->Chart.Points[0].Longitude, keptSun);
  }
}

}  // namespace
