// The horary judgement on charts of Paris, whose clock is not UT (CET, UT+1 in March 2024):
// the chart against swetest, the radical tests against positions read from swetest, the
// void-of-course Moon of a month and the passage of the Moon into its next sign against
// swetest, and the settings the computation changes given back.
#include "calculators/ChartQueries.h"
#include "calculators/PassageSearches.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "printing/ChartImages.h"
#include "techniques/AstroHoraire.h"

#include "../shared/swetest_run.h"
#include "../shared/test_atlas.h"
#include "../shared/test_charts.h"

#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// 15 March 2024, 14:30 on the clock at Paris (CET): 13:30 UT.
constexpr double kClock = 2460385.1041666667;
constexpr double kUt = 2460385.0625;

class HoraryTest : public TPlacidusDatabaseTest {
 protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    BuildTreeAtlas();
    const std::optional<tcity> city = DataModule2().NearestCityOfAtlas(2.3522, 48.8566);
    ASSERT_TRUE(city.has_value());
    paris = *city;
    Vars.horaryDomification = -1;  // Placidus (6)
    keptBoxes = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  }
  void TearDown() override {
    InstallMessageBoxService(std::move(keptBoxes));
    TPlacidusDatabaseTest::TearDown();
  }
  double SwetestAt(double ut, const char* body) {
    const QList<double> v =
        SwetestNumbers({QStringLiteral("-bj%1").arg(ut, 0, 'f', 9), QStringLiteral("-ut"), QStringLiteral("-p") + body,
                        QStringLiteral("-fl")});
    return v.isEmpty() ? -1 : v[0];
  }
  tcity paris;
  std::unique_ptr<TMessageBoxService> keptBoxes;
};

TEST_F(HoraryTest, ChartOfTheClockTimeAndSettingsGivenBack) {
  // A user of the sidereal zodiac and of Koch houses, during a return search.
  Vars.Opts[0] = true;
  Vars.UsedDomification = 3;
  Vars.BOOLarray[3] = true;
  const TVariables before = Vars;
  TAstroHoraire h(paris, 7, 4, kClock);  // "Vais-je acheter cette maison ?", house IV
  EXPECT_EQ(Vars.Opts, before.Opts);
  EXPECT_EQ(Vars.UsedDomification, before.UsedDomification);
  EXPECT_EQ(Vars.BOOLarray, before.BOOLarray);
  // Tropical positions of 13:30 UT, Placidus houses (swetest, within 0.01 degree), whatever
  // zodiac the user reads the other charts in.
  EXPECT_NEAR(ArcBetween(h.Event.Second.Points[1].Longitude, SwetestAt(kUt, "1")), 0, 0.01);
  EXPECT_NEAR(ArcBetween(h.Event.Second.Points[0].Longitude, SwetestAt(kUt, "0")), 0, 0.01);
  EXPECT_NEAR(ArcBetween(h.Event.Second.Points[16].Longitude, SwetestAscendant(kUt, paris.Longitude, paris.Latitude)),
              0, 0.01);
  // The page and the wheel's picture beside it.
  EXPECT_TRUE(QFileInfo::exists(h.PageFile));
  const QImage wheel(h.ImageFile);
  EXPECT_FALSE(wheel.isNull());
  EXPECT_EQ(wheel.width(), LastImageWidth);
  EXPECT_TRUE(h.BodyText.contains(FormatResTextNum(2676, QStringLiteral("IV"), h.Question)));
  EXPECT_EQ(h.Event.Chart.Kind, 109);
}

TEST_F(HoraryTest, RadicalTestsFollowTheAscendantOfSwetest) {
  // Minutes after the fixture's moment whose Ascendant (swetest) stands 1 to 2.5 degrees into
  // a sign, and 12 to 18 degrees: the first is not radical (test 5), the second passes it.
  double early = -1, middle = -1;
  for (int m = 0; m < 240 && (early < 0 || middle < 0); m += 2) {
    const double ut = kUt + m / 1440.0;
    const double degree = std::fmod(SwetestAscendant(ut, paris.Longitude, paris.Latitude), 30.0);
    if (early < 0 && degree > 1.0 && degree < 2.5) early = ut;
    if (middle < 0 && degree > 12.0 && degree < 18.0) middle = ut;
  }
  ASSERT_GT(early, 0);
  ASSERT_GT(middle, 0);
  TAstroHoraire a(paris, 0, 1, early + (kClock - kUt));
  EXPECT_TRUE(a.Faults.test(5));
  EXPECT_TRUE(a.BodyText.contains(GetResTextNum(2692)));
  EXPECT_FALSE(a.BodyText.contains(GetResTextNum(2681)));
  TAstroHoraire b(paris, 0, 1, middle + (kClock - kUt));
  EXPECT_FALSE(b.Faults.test(5));
}

TEST_F(HoraryTest, JudgedChartNamesTheMoonAndDatesTheMeeting) {
  // The first radical chart every five hours from the fixture's moment, asked a question
  // of house I: its ruler is the querent's too, so the Moon takes the querent's part.
  std::unique_ptr<TAstroHoraire> h;
  for (int step = 0; step < 40 && !h; ++step) {
    auto c = std::make_unique<TAstroHoraire>(paris, 0, 1, kClock + step * 5 / 24.0);
    if (c->Faults.none()) h = std::move(c);
  }
  ASSERT_TRUE(h) << "no radical chart found";
  EXPECT_EQ(h->QuerentSignificator, 1);
  EXPECT_TRUE(h->BodyText.contains(GetResText(QStringLiteral("ahor2"))));
  EXPECT_NE(h->BodyText.contains(GetResTextNum(2681)), h->BodyText.contains(GetResTextNum(2682)));
  EXPECT_EQ(h->VerdictA, h->BodyText.contains(GetResTextNum(2681)));
  // The quesited's planet reaches the Moon's longitude (verdict A) or the Moon reaches the
  // quesited's (verdict B) within the hour found: swetest brackets it, a minute either side.
  const int a = h->QuesitedSignificator;
  const int moving = h->VerdictA ? a : 1;
  const double target = h->Event.Second.Points[size_t(h->VerdictA ? 1 : a)].Longitude;
  if (h->MeetingDate > 0 && moving <= 9) {
    const char body[2] = {char('0' + moving), 0};
    auto ahead = [&](double ut) { return std::remainder(SwetestAt(ut, body) - target, 360.0); };
    const double before = ahead(h->MeetingDate - 1 / 1440.0), after = ahead(h->MeetingDate + 61 / 1440.0);
    // Direct or retrograde, the body crosses the longitude within the hour.
    EXPECT_LT(before * after, 0) << "point " << moving << " at " << h->MeetingDate;
  }
}

TEST_F(HoraryTest, EachRadicalTestOnItsOwnPoints) {
  TAstroHoraire h(paris, 7, 4, kClock);
  TEphem& c = h.Event.Chart;
  struct Case {
    const char* name;
    std::function<void()> set;
    int test;
    bool fails;
  };
  const Case cases[] = {
      {"Ascendant at 3.0 degrees", [&] { c.Points[16].Longitude = 63.0; }, 5, true},
      {"Ascendant at 3.2 degrees", [&] { c.Points[16].Longitude = 63.2; }, 5, false},
      {"Ascendant at 27.5 degrees", [&] { c.Points[16].Longitude = 87.5; }, 5, true},
      // 359 and 1 degrees are 2 degrees apart across 0 Aries.
      {"Mercury 2 degrees from the Sun across 0 Aries",
       [&] { h.QuerentSignificator = 2, c.Points[2].Longitude = 359.0, c.Points[0].Longitude = 1.0; }, 6, true},
      {"Mercury 3 degrees from the Sun",
       [&] { h.QuerentSignificator = 2, c.Points[2].Longitude = 10.0, c.Points[0].Longitude = 13.0; }, 6, false},
      {"Venus 3 degrees from the Sun across 0 Aries",
       [&] { h.QuerentSignificator = 3, c.Points[3].Longitude = 358.5, c.Points[0].Longitude = 1.5; }, 6, true},
      {"Venus 5 degrees from the Sun",
       [&] { h.QuerentSignificator = 3, c.Points[3].Longitude = 100.0, c.Points[0].Longitude = 105.0; }, 6, false},
      {"Saturn conjunct the Ascendant", [&] {
         TAsp a;
         a.Point1 = 6, a.Point2 = 16, a.AspectType = 1;
         h.Event.Aspects.insert(h.Event.Aspects.begin(), a);
         h.Event.Work.AspectCount += 1;
       }, 7, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CopyEphem(&h.Event.Second, &h.Event.Chart);
    h.Event.ComputeAspects();
    k.set();
    h.IsRadical();
    EXPECT_EQ(h.Faults.test(size_t(k.test)), k.fails);
  }
}

TEST_F(HoraryTest, VoidOfCourseMoonOfAMonthAgainstSwetest) {
  // Each day of March 2024 at 12:00 UT. The positions come from swetest; a Moon is void
  // when no body of Sun to Saturn or the nodes stands later in its sign than the Moon in a
  // sign making a Ptolemaic aspect (0, 2, 3, 4, 6 signs apart) to the Moon's sign.
  const double first = 2460371.0;  // 1 March 2024, 12:00 UT
  const QString nodes = Vars.UseTrueNodes ? QStringLiteral("t") : QStringLiteral("m");
  std::map<char, QList<double>> sw;
  for (char body : QByteArray("0123456") + nodes.toLatin1())
    sw[body] = SwetestNumbers({QStringLiteral("-bj%1").arg(first, 0, 'f', 6), QStringLiteral("-ut"),
                               QStringLiteral("-p") + QChar(body), QStringLiteral("-n31"), QStringLiteral("-s1"),
                               QStringLiteral("-fl")});
  ASSERT_EQ(sw['1'].size(), 31);
  int voidDays = 0;
  for (int d = 0; d < 31; ++d) {
    const double moon = sw['1'][d];
    auto aspects = [&](double l) {
      const int apart = (int(l / 30) - int(moon / 30) + 12) % 12;
      const bool ptolemaic = apart == 0 || apart == 2 || apart == 3 || apart == 4 || apart == 6 || apart == 8 ||
                             apart == 9 || apart == 10;
      return ptolemaic && std::fmod(l, 30.0) > std::fmod(moon, 30.0);
    };
    bool expected = true;
    for (char body : QByteArray("023456"))
      if (aspects(sw[body][d])) expected = false;
    const double node = sw[nodes.toLatin1()[0]][d];
    if (aspects(node) || aspects(std::fmod(node + 180.0, 360.0))) expected = false;
    voidDays += expected;
    auto chart = NewChartAt(paris, first + d);
    EXPECT_EQ(IsMoonVoidOfCourse(*chart), expected) << "1 March 2024 + " << d << " days";
  }
  EXPECT_GT(voidDays, 0) << "the month has void days to check";
  EXPECT_LT(voidDays, 31);
}

TEST_F(HoraryTest, MoonEntersItsNextSignWithinTheHourFound) {
  TAstroHoraire h(paris, 7, 4, kClock);
  const double moon = h.Event.Second.Points[1].Longitude;
  const double target = std::fmod((std::floor(moon / 30.0) + 1) * 30.0, 360.0);
  const double hour = h.ExitDate(1);
  ASSERT_GT(hour, kUt);
  // The passage lies in the hour that starts at the moment found: swetest puts the Moon
  // before the sign's first degree a minute before it, and past it a minute after its end.
  auto ahead = [&](double ut) { return std::remainder(SwetestAt(ut, "1") - target, 360.0); };
  EXPECT_LT(ahead(hour - 1 / 1440.0), 0);
  EXPECT_GT(ahead(hour + 61 / 1440.0), 0);
  // The chart is the horary chart again after the search.
  EXPECT_DOUBLE_EQ(h.Event.Chart.Points[1].Longitude, moon);
}

}  // namespace
