// The chart's fixed-star list: contacts at the edges of a star's orb and risings within
// the orb in minutes, with the star and Sun positions and the rising time from swetest;
// the full list and the page rows.
#include "ephemerides/FixedStarsList.h"

#include "chart/ChartStars.h"
#include "chart/ChartRulers.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/TextServices.h"

#include "../shared/one_star_catalogue.h"
#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"

#include <gtest/gtest.h>

namespace {

constexpr double kParisLat = 48.8566, kParisLon = 2.3522;
// Paris in summer: the clock two hours ahead of UT.
constexpr double kSummerZone = -2.0;

class FixedStarsListTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangEnglish);
    keptSet = ActivePointSet();
    // Aldebaran alone is selected.
    ASSERT_TRUE(catalogue.Select(QStringLiteral("alTau")));
    magnitude = catalogue.Magnitude;
    ASSERT_GT(magnitude, 0.5);
    Vars.AspectHouses = false;
    Vars.StarsAspectsWithOpps = false;
    Vars.ShowStarsAspectsSquare = false;
    Vars.ShowStarsAspectsDecl = false;
    Vars.StarsOrbInMn = 5;
  }
  void TearDown() override {
    ActivePointSet() = keptSet;
    TPlacidusDatabaseTest::TearDown();
  }
  std::vector<TFixedStar> ListAt(double ut) {
    ComputeChartAt(chart, TestPlace(QStringLiteral("Paris"), kParisLat, kParisLon), ut, 107, kSummerZone);
    chart.StarComputation.Invalidate();
    FixedStarPositions(chart, chart.StarComputation, ut);
    return TChartStarsList(chart).BuildAspectList();
  }
  TAstroEvent chart;
  TPointSet keptSet = 0;
  TOneStarCatalogue catalogue;
  double magnitude = 0;
};

// swetest -b<date> -ut<h> -p0 -fl and -pf -xf,alTau -fl (2.10.03), hourly on both sides
// of the Sun's conjunction with Aldebaran (31 May 2024): the Sun's contact is listed
// exactly when the separation is below the conjunction orb (7 − m) / 5 − 0.15 of the
// catalogue magnitude. Moments within 0.005° of the edge are left out.
TEST_F(FixedStarsListTest, SunContactFollowsTheOrbEdge) {
  const double orb = std::max(1.0, (7.0 - magnitude) / 5.0 - 0.15);
  const QString sunContact = StarContactText(1, 0);
  int inside = 0, outside = 0;
  for (const char* from : {"29.5.2024", "1.6.2024"}) {
    const double start = std::string(from) == "29.5.2024" ? swe_julday(2024, 5, 29, 20, SE_GREG_CAL)
                                                          : swe_julday(2024, 6, 1, 2, SE_GREG_CAL);
    const QString date = QString::fromLatin1(from);
    const int hour = std::string(from) == "29.5.2024" ? 20 : 2;
    const QList<double> sun = SwetestNumbers({QStringLiteral("-b") + date, QStringLiteral("-ut%1").arg(hour),
                                              QStringLiteral("-p0"), QStringLiteral("-fl"), QStringLiteral("-n8"),
                                              QStringLiteral("-s0.0416666666667")});
    const QList<double> star = SwetestNumbers({QStringLiteral("-b") + date, QStringLiteral("-ut%1").arg(hour),
                                               QStringLiteral("-pf"), QStringLiteral("-xf,alTau"), QStringLiteral("-fl")});
    ASSERT_EQ(sun.size(), 8);
    ASSERT_EQ(star.size(), 1);
    for (int h = 0; h < 8; ++h) {
      const double separation = ArcBetween(sun[h], star[0]);
      if (std::abs(separation - orb) < 0.005) continue;
      const std::vector<TFixedStar> list = ListAt(start + h / 24.0);
      bool listed = false;
      for (const TFixedStar& s : list)
        if (!s.Rising && s.LookupName == QLatin1String("alTau") && s.Comment.contains(sunContact)) listed = true;
      EXPECT_EQ(listed, separation < orb) << from << " +" << h << "h separation " << separation;
      (separation < orb ? inside : outside)++;
    }
  }
  EXPECT_GT(inside, 2);
  EXPECT_GT(outside, 2);
}

// swetest -b31.5.2024 -rise -pf -xf,alTau -geopos2.3522,48.8566,400: Aldebaran rises at
// 04:27:51 UT (06:27 in Paris). Two minutes after, the list holds the rising; seven
// minutes after (orb 5 minutes), it does not. One minute's tolerance on swetest's time.
TEST_F(FixedStarsListTest, RisingWithinTheMinutesOrb) {
  const QString out = SwetestOutput({QStringLiteral("-b31.5.2024"), QStringLiteral("-rise"), QStringLiteral("-pf"),
                                     QStringLiteral("-xf,alTau"),
                                     QStringLiteral("-geopos%1,%2,400").arg(kParisLon).arg(kParisLat)});
  const double day = swe_julday(2024, 5, 31, 0, SE_GREG_CAL);
  const double rise = SwetestFirstEvent(out, QStringLiteral("rise"), day, day + 1);
  ASSERT_FALSE(std::isnan(rise)) << out.toStdString();
  auto risings = [](const std::vector<TFixedStar>& list) {
    QStringList r;
    for (const TFixedStar& s : list)
      if (s.Rising) r << s.Comment;
    return r;
  };
  const QStringList near = risings(ListAt(rise + 2.0 / 1440));
  EXPECT_EQ(near, QStringList{GetResText(QStringLiteral("st_14"))});
  EXPECT_TRUE(risings(ListAt(rise + 7.0 / 1440)).isEmpty());
  EXPECT_TRUE(risings(ListAt(rise - 7.0 / 1440)).isEmpty());
}

// The full list holds every catalogue star the ephemeris finds, by longitude, with the
// latitude text; its page rows carry the lookup name in their command.
TEST_F(FixedStarsListTest, FullListAndPageRows) {
  ComputeChartAt(chart, TestPlace(QStringLiteral("Paris"), kParisLat, kParisLon),
                 swe_julday(2024, 5, 31, 12, SE_GREG_CAL), 107, kSummerZone);
  const std::vector<TFixedStar> all = TChartStarsList(chart).BuildFullList();
  EXPECT_EQ(int(all.size()) + StarsMissingFromEphemeris(*LoadedStars()).size(), LoadedStars()->Count());
  for (size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].Longitude, all[i].Longitude);
  const auto aldebaran = std::find_if(all.begin(), all.end(), [](const TFixedStar& s) { return s.LookupName == "alTau"; });
  ASSERT_NE(aldebaran, all.end());
  // swetest -b31.5.2024 -ut12 -pf -xf,alTau -fb: latitude -5.4667° = -05° 28'.
  EXPECT_EQ(aldebaran->Comment, QStringLiteral("-05° 28'"));
  EXPECT_EQ(aldebaran->Name, QStringLiteral("Aldebaran"));
  const QString rows = StarsTableRows({*aldebaran}, true, false);
  EXPECT_TRUE(rows.contains(QStringLiteral("data-star=\"alTau\"")));
  EXPECT_TRUE(rows.contains(QStringLiteral(">-05° 28'</td>")));
  // The header row, then one row for the star.
  EXPECT_EQ(rows.count(QStringLiteral("<thead><tr>")), 1);
  EXPECT_EQ(rows.count(QStringLiteral("<tr>")), 2);
}

}  // namespace
