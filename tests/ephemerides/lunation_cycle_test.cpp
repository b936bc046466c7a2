// The progressed lunation cycle: each phase moment against swetest's Sun and Moon
// (2.10.03, -bj<jd> -ut -p01 -fl), the cycle around the year's start, the day of life
// of each phase by the day-for-a-year rule worked by hand, and the page's twelve links.
#include "ephemerides/LunationCycle.h"

#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "texts/TextServices.h"

#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"

#include <gtest/gtest.h>

namespace {

class LunationCycleTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    // Born in Lyon, 14 March 1975, 09:30 in the clock of the place (UT + 1).
    natal = swe_julday(1975, 3, 14, 8.5, SE_GREG_CAL);
    ComputeChartAt(chart, TestPlace(QStringLiteral("Lyon"), 45.764, 4.8357), natal, 107, -1.0);
  }
  TAstroEvent chart;
  double natal = 0;
};

TEST_F(LunationCycleTest, PhasesAgainstSwetest) {
  for (int year : {2000, 2026}) {
    const std::vector<TRecMoonProg> phases = ComputeLunationYear(chart, year);
    ASSERT_EQ(phases.size(), 13u) << year;
    // The progressed moment of 1 January of the year: a day after birth for each year.
    const double start = natal + (swe_julday(year, 1, 1, 0, SE_GREG_CAL) - natal) / 365.25;
    EXPECT_LE(phases.front().Moment, start) << year;
    EXPECT_GT(phases.back().Moment, start) << year;
    for (int k = 0; k < 13; ++k) {
      const TRecMoonProg& p = phases[size_t(k)];
      const QList<double> sw = SwetestNumbers({QStringLiteral("-bj%1").arg(p.Moment, 0, 'f', 8), QStringLiteral("-ut"),
                                               QStringLiteral("-p01"), QStringLiteral("-fl")});
      ASSERT_EQ(sw.size(), 2);
      EXPECT_NEAR(std::remainder(sw[1] - sw[0] - 30.0 * k, 360.0), 0.0, 1e-4) << year << " phase " << k;
      EXPECT_LT(ArcBetween(p.Sun, sw[0]), 1e-4);
      EXPECT_LT(ArcBetween(p.Moon, sw[1]), 1e-4);
      // A progressed day is a year of life.
      EXPECT_NEAR(p.Date, natal + (p.Moment - natal) * 365.25, 1e-6);
      if (k > 0) { EXPECT_GT(p.Moment, phases[size_t(k - 1)].Moment); }
    }
    // A progressed cycle lasts about a synodic month of progressed days: some 29.5 years.
    EXPECT_NEAR((phases.back().Date - phases.front().Date) / 365.25, 29.5, 1.0);
  }
}

TEST_F(LunationCycleTest, PageShowsTwelvePhasesLinkedFromZero) {
  const std::vector<TRecMoonProg> phases = ComputeLunationYear(chart, 2026);
  ASSERT_EQ(phases.size(), 13u);
  const QString base = LoadFileToStr(LangResPath(QStringLiteral("base-lunaisons.htm")));
  ASSERT_FALSE(base.isEmpty());
  const QString page = BuildLunationPage(chart, phases, base, QStringLiteral("Cycle"), false);
  for (int i = 0; i < 12; ++i) {
    EXPECT_TRUE(page.contains(QStringLiteral("href=\"Call_%1\"").arg(i))) << i;
    EXPECT_TRUE(page.contains(phases[size_t(i)].DateText)) << i;
  }
  EXPECT_FALSE(page.contains(QStringLiteral("Call_12")));
  EXPECT_FALSE(page.contains(phases[12].DateText));
  EXPECT_FALSE(page.contains(QStringLiteral("<ph")));
  EXPECT_FALSE(page.contains(QStringLiteral("<!--ph")));
}

}  // namespace
