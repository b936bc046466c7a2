// The whole chart computation over the span of the ephemeris: every step of Compute for
// dates from -3000 to +5000, latitudes from -66 to +66 and every house system, tropical
// and sidereal. No chart may end the program, and no value a window shows (points,
// cusps, strengths, states, planetary hours) may be NaN. scripts/asan-sweep.sh runs
// this test under AddressSanitizer and UndefinedBehaviorSanitizer.

#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/PlanetStates.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct SweepDate {
  int year, month, day;
  double hour;
};
// Astronomical years (0 is 1 BC); Julian calendar before 15 October 1582. The charts
// before 1805 once ended the program (a negative weekday index in the shadbala).
const SweepDate kDates[] = {
    {-3000, 3, 21, 6.5}, {-2345, 11, 2, 23.9}, {-1200, 6, 30, 0.2}, {-500, 3, 1, 12.0}, {0, 1, 1, 0.0},
    {333, 9, 15, 18.3},  {675, 2, 28, 4.4},   {1000, 12, 31, 23.5}, {1250, 7, 7, 7.7}, {1500, 4, 14, 15.0},
    {1582, 10, 15, 9.0}, {1650, 8, 21, 3.1},  {1776, 7, 4, 17.17}, {1805, 5, 5, 5.5}, {1900, 1, 1, 0.0},
    {1969, 7, 20, 20.3}, {2000, 1, 1, 12.0},  {2024, 2, 29, 13.4}, {2100, 6, 21, 2.0}, {2600, 10, 10, 10.1},
    {3333, 3, 3, 3.3},   {4000, 12, 1, 21.0}, {4650, 6, 1, 12.0},  {5000, 1, 15, 16.6},
};
const double kLatitudes[] = {-66, -60, -45, -23.5, -5, 0, 5, 23.5, 45, 60, 66};
// Every house-system code of the options (9 keeps the cusps the chart holds).
const int kHouseSystems[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// The values of a computed chart that its windows show, NaN or infinite ones named.
QStringList NonFiniteValues(TAstroEvent& ev) {
  QStringList bad;
  auto check = [&](const QString& what, double v) {
    if (!std::isfinite(v)) bad << what;
  };
  for (int n = 0; n < 44; ++n) {
    if (n == 30 || n == 31 || !IsActivePoint(n)) continue;
    // A body the ephemeris cannot give at that date (Chiron outside 675..4650) is not shown.
    if (n < 32 && !ev.Chart.Points[n].Computed) continue;
    check(QStringLiteral("longitude %1").arg(n), ev.GetLongitude(n));
    check(QStringLiteral("declination %1").arg(n), ev.GetDeclination(n));
    check(QStringLiteral("speed %1").arg(n), ev.Chart.Points[n].Speed);
  }
  for (int i = 1; i <= 12; ++i) {
    check(QStringLiteral("cusp %1").arg(i), ev.GetCusp(i));
    check(QStringLiteral("house start %1").arg(i), ev.GetHouseBoundary(i));
  }
  for (int p = 0; p < 44; ++p) {
    check(QStringLiteral("strength ratio %1").arg(p), ev.Chart.ShadBalaRatio[p]);
    check(QStringLiteral("dominance %1").arg(p), ev.Chart.DominanceScore[p]);
  }
  check(QStringLiteral("shadbala total"), ev.Chart.ShadBalaTotal);
  check(QStringLiteral("Moon elongation"), ev.Chart.MoonElongation);
  for (size_t h = 0; h < 24 && h < ev.Chart.PlanetaryHours.size(); ++h)
    check(QStringLiteral("planetary hour %1").arg(h), ev.Chart.PlanetaryHours[h].JulDay);
  for (int p = 0; p <= 31; ++p) {
    const TStatePlane& st = ev.Chart.States[p];
    if (st.House < 0 || st.House > 12 || st.Sign < 0 || st.Sign > 12 || st.CombustPercent < 0 ||
        st.CombustPercent > 100)
      bad << QStringLiteral("state %1 (house %2, sign %3, combustion %4)")
                 .arg(p)
                 .arg(st.House)
                 .arg(st.Sign)
                 .arg(st.CombustPercent);
  }
  return bad;
}

class ChartSweep : public TStandardChartTest {};

TEST_F(ChartSweep, EveryStepOverDatesLatitudesAndHouseSystems) {
  Vars.Maitrises = DefaultRulershipTable();
  int index = 0, computed = 0;
  for (const double lat : kLatitudes) {
    for (const int system : kHouseSystems) {
      const SweepDate& d = kDates[index % std::size(kDates)];
      const double lon = -179.5 + std::fmod(37.3 * index, 359.0);
      Vars.UsedDomification = system;
      Vars.Opts[0] = index % 3 == 1;  // a third of the charts sidereal
      Vars.DominantesUsed = index % 4 == 3 ? 3 : 0;
      InvalidatePlanetStateCache();
      const double jd = JulDayOfDateTime(d.day, d.month, d.year, int(d.hour), int(std::fmod(d.hour, 1.0) * 60), 0);
      TAstroEvent ev;
      if (system == 9) {
        // Code 9 keeps the cusps a chart holds: first the chart with its houses, kept
        // as its own reference as the chart window keeps a natal chart.
        Vars.UsedDomification = 6;
        ComputeChartAt(ev, TestPlace(QStringLiteral("sweep"), lat, lon), jd);
        ev.StoreAsReference();
        Vars.UsedDomification = 9;
      }
      ComputeChartAt(ev, TestPlace(QStringLiteral("sweep"), lat, lon), jd);
      const QStringList bad = NonFiniteValues(ev);
      EXPECT_TRUE(bad.isEmpty()) << d.year << "-" << d.month << "-" << d.day << " lat " << lat << " lon " << lon
                                 << " houses " << system << ": " << bad.join(u", ").toStdString();
      ++index;
      ++computed;
    }
  }
  EXPECT_EQ(computed, int(std::size(kLatitudes) * std::size(kHouseSystems)));
}

// The chart that first showed the fault: 4 July 1776, 17:10 UT, Philadelphia.
TEST_F(ChartSweep, PhiladelphiaSeventeenSeventySix) {
  Vars.Maitrises = DefaultRulershipTable();
  InvalidatePlanetStateCache();
  TAstroEvent ev;
  ComputeChartAt(ev, TestPlace(QStringLiteral("Philadelphia"), 39.9526, -75.1652),
                 JulDayOfDateTime(4, 7, 1776, 17, 10, 0));
  EXPECT_TRUE(NonFiniteValues(ev).isEmpty());
  // Thursday: Jupiter rules the day.
  EXPECT_EQ(DayRulerOfJulianDay(JulDayOfDateTime(4, 7, 1776, 17, 10, 0)), 5);
}

}  // namespace
