// The risings and settings of the chart's day against swetest 2.10.03 (-rise and -metr
// from the same start, -geopos at 0°, 45° and 65° of latitude), within a minute; a
// circumpolar star has no rising; the one-hour limit keeps an event exactly an hour away.
#include "ephemerides/RiseSetPage.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartStars.h"
#include "foundation/DatedPlace.h"
#include "foundation/Language.h"
#include "texts/TextServices.h"

#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"

#include <gtest/gtest.h>

namespace {

// One minute as a fraction of a day, about 0.00069, because the events compared are Julian days.
constexpr double kRiseMinute = 1.0 / 1440;

class RiseSetPageTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangEnglish);
  }
  // 31 May 2024 12:00 UT, the clock two hours ahead.
  void ChartAt(double latitude) {
    // The zone is negative east of Greenwich, so -2.0 puts the clock at 14:00 for this 12:00 UT
    // moment.
    ComputeChartAt(chart, TestPlace(QStringLiteral("Here"), latitude, 2.3522), swe_julday(2024, 5, 31, 12, SE_GREG_CAL),
                   107, -2.0);
  }
  TAstroEvent chart;
};

TEST_F(RiseSetPageTest, PlanetEventsAgainstSwetest) {
  for (double latitude : {0.0, 45.0, 65.0}) {
    ChartAt(latitude);
    const std::vector<TRiseSetRow> rows = SortedRiseSetEvents(chart, false);
    ASSERT_FALSE(rows.empty());
    // Neighbours are compared with less-or-equal, so two events at the same instant may stand in
    // either order.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].EventJulDay, rows[i].EventJulDay);
    // The search starts where the program's does: the chart moment less half a day.
    const double start = ChartLocalJulDay(chart.Chart.Date) - 0.5;
    const QString geopos = QStringLiteral("-geopos2.3522,%1,0").arg(latitude);
    // Sun, Moon and Mars: the same number selects the body in swetest and the rows of the list.
    for (int point : {0, 1, 4}) {
      const QString body = QStringLiteral("-p%1").arg(point);
      // Eight decimals of a day are about a millisecond, so rounding the start cannot move an
      // event noticeably against the one-minute tolerance.
      const QList<double> riseSet = SwetestEventDays({QStringLiteral("-bj%1").arg(start, 0, 'f', 8), QStringLiteral("-rise"), body, geopos});
      const QList<double> transits = SwetestEventDays({QStringLiteral("-bj%1").arg(start, 0, 'f', 8), QStringLiteral("-metr"), body, geopos});
      // The size is asserted before the lists are indexed: a body that did not rise or set here
      // would leave fewer than two values. Index 0 is then the rising and 1 the setting; in the
      // transits, 0 is the upper culmination and 1 the lower.
      ASSERT_EQ(riseSet.size(), 2) << latitude << " point " << point;
      ASSERT_EQ(transits.size(), 2);
      // Zero stands for an event not found. Real values are near 2460462, so a missing row fails
      // the comparison below instead of passing unnoticed.
      double rise = 0, set = 0, upper = 0, lower = 0;
      for (const TRiseSetRow& r : rows) {
        if (r.Point != point) continue;
        if (r.Rising) rise = r.Rising;
        if (r.Setting) set = r.Setting;
        if (r.UpperCulmination) upper = r.UpperCulmination;
        if (r.LowerCulmination) lower = r.LowerCulmination;
      }
      const std::string what = std::to_string(latitude) + " point " + std::to_string(point);
      EXPECT_NEAR(rise, riseSet[0], kRiseMinute) << what;
      EXPECT_NEAR(set, riseSet[1], kRiseMinute) << what;
      EXPECT_NEAR(upper, transits[0], kRiseMinute) << what;
      EXPECT_NEAR(lower, transits[1], kRiseMinute) << what;
    }
  }
}

// swetest -rise -pf -xf,alTau -geopos2.3522,45,0 from the same start; Polaris (alUMi)
// never rises nor sets at 45° (swetest writes "-" for both) and has no such row.
TEST_F(RiseSetPageTest, StarEventsAndACircumpolarStar) {
  // A catalogue already loaded is left alone; one loaded here is removed at the end, so that later
  // tests find the state unchanged.
  const bool ownCatalogue = LoadedStars() == nullptr;
  if (ownCatalogue) {
    auto stars = std::make_unique<TLoadStars>();
    ASSERT_TRUE(stars->Load(FixedStarCatalogPath(qEnvironmentVariable("MYREL_BASE_DIR") + "/astro_datas"), {}));
    SetLoadedStars(std::move(stars));
  }
  ChartAt(45.0);
  // The stars are computed afresh for this chart's moment before the rows are built from them.
  chart.StarComputation.Invalidate();
  FixedStarPositions(chart, chart.StarComputation, chart.Chart.Date.Jjulien());
  const std::vector<TRiseSetRow> rows = SortedRiseSetEvents(chart, true);
  QString aldebaran, polaris;
  for (int i = 0; i < chart.StarComputation.StarCount(); ++i) {
    // The leading comma is the Swiss Ephemeris form for a search by nomenclature name. The rows
    // carry the display name instead, so it is fetched here for the comparisons below.
    if (chart.StarComputation.Star(i).SweName == ",alTau") aldebaran = chart.StarComputation.GetStarName(i);
    if (chart.StarComputation.Star(i).SweName == ",alUMi") polaris = chart.StarComputation.GetStarName(i);
  }
  ASSERT_FALSE(aldebaran.isEmpty());
  ASSERT_FALSE(polaris.isEmpty());
  const int orb = std::clamp(Vars.StarsOrbInMn, 0, 60);
  // For stars the search starts earlier than for planets by the orb: with 5 minutes, 5 / 1440 =
  // 0.0035 day. Swetest must start from the same moment, or it could return the next day's rising.
  const double start = ChartLocalJulDay(chart.Chart.Date) - 0.5 - orb / 1440.0;
  const QList<double> sw = SwetestEventDays({QStringLiteral("-bj%1").arg(start, 0, 'f', 8), QStringLiteral("-rise"),
                                             QStringLiteral("-pf"), QStringLiteral("-xf,alTau"),
                                             QStringLiteral("-geopos2.3522,45,0")});
  ASSERT_EQ(sw.size(), 2);
  double rise = 0;
  for (const TRiseSetRow& r : rows) {
    if (r.Name == aldebaran && r.Rising) rise = r.Rising;
    // Only risings and settings are excluded; a row for Polaris with a culmination is still
    // accepted.
    if (r.Name == polaris) { EXPECT_TRUE(r.Rising == 0 && r.Setting == 0) << "Polaris rises or sets"; }
  }
  EXPECT_NEAR(rise, sw[0], kRiseMinute);
  if (ownCatalogue) SetLoadedStars(nullptr);
}

TEST(RiseSetRows, OneHourLimitIsInclusive) {
  TRiseSetRow row;
  // This is a hair above 1/24 day (3600.0003 seconds), so the limit has to admit a little more
  // than the exact fraction. The 0.0417 below is 3602.9 seconds, nearly three seconds over the
  // hour, and is refused.
  row.EventJulDay = 100.0 + 0.04166667;
  EXPECT_TRUE(RiseSetRowShown(row, 100.0, true));
  row.EventJulDay = 100.0 + 0.0417;
  EXPECT_FALSE(RiseSetRowShown(row, 100.0, true));
  // The same late event is shown once the limit is switched off.
  EXPECT_TRUE(RiseSetRowShown(row, 100.0, false));
}

}  // namespace
