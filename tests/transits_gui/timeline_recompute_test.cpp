// The short-term timeline's computation as the page asks for it: a period too long is cut
// to 92 days and the page's dates reset, the events found past the period's last day by the
// last step are gone, eclipses of January are found from a December start, and the moments
// of the events stand where swetest puts the bodies.
#include "transits/gui/AnimateTransits.h"

#include "../transits/transit_swetest_helpers.h"
#include "../transits/zone_atlases.h"
#include "paris_1980_window.h"
#include "chart/AspectTypes.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"

#include <QFile>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// 1 December 2018, 0h.
constexpr double kDec1 = 2458453.5;

// The natal chart's place keeps UT (zone 0), so local days are UT days.
class TimelineRecomputeTest : public TParis1980Test {
 protected:
  void SetUp() override {
    TParis1980Test::SetUp();
    ASSERT_NO_FATAL_FAILURE(CopyBuildFiles({"baseTransits2.html"}));
    natal.CopyMainToSecond();
    window = TFormAnimateTransits::Create(natal, QStringLiteral("Transits à court terme"));
    ASSERT_TRUE(window);
    window->RunScript = [this](const QString& s) { scripts << s; };
  }
  void TearDown() override {
    window.reset();
    TParis1980Test::TearDown();
  }
  void Compute(double start, double end) {
    window->PeriodStartJD = start;
    window->PeriodEndJD = end;
    window->Recompute();
  }

  std::unique_ptr<TFormAnimateTransits> window;
  QStringList scripts;
};

TEST_F(TimelineRecomputeTest, PeriodTooLongIsCutAndOnlyItsDaysAreListed) {
  // 1 December 2018 to 4 March 2019: 93 days.
  Compute(kDec1, kDec1 + 93);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].message, FormatResText(QStringLiteral("errtct"), QStringLiteral("trois")));
  EXPECT_EQ(window->PeriodEndJD, kDec1 + 92);
  EXPECT_EQ(window->ViewEndJD, kDec1 + 92);
  EXPECT_TRUE(scripts.contains(QStringLiteral("americanDate=false; initdateTrans(2458453.5, 2458545.5);")))
      << scripts.join('\n').left(2000).toStdString();

  const TTransitList& events = window->Events();
  ASSERT_GT(events.Count(), 100);
  // The last step reaches into the day after the period: nothing of it is listed, while the
  // period's last day keeps its events (the Moon alone makes several a day).
  int lastDay = 0;
  for (int i = 0; i < events.Count(); ++i) {
    EXPECT_GE(events[i].ExactJD, kDec1) << i;
    EXPECT_LT(events[i].ExactJD, kDec1 + 93) << i;
    lastDay += events[i].ExactJD >= kDec1 + 92;
  }
  EXPECT_GT(lastDay, 0);

  // The search covers the start's year and the next: the eclipses of January 2019.
  // NASA eclipse catalogue (F. Espenak), greatest eclipse: partial solar 6 January 2019
  // 01:41 UT, total lunar 21 January 2019 05:12 UT; 5 minutes.
  const double expected[] = {JulDayOf(6, 1, 2019) + (1 + 41.0 / 60) / 24, JulDayOf(21, 1, 2019) + (5 + 12.0 / 60) / 24};
  std::vector<double> eclipses;
  for (int i = 0; i < events.Count(); ++i)
    if (events[i].EventKind == TransitEclipse) eclipses.push_back(events[i].ExactJD);
  ASSERT_EQ(eclipses.size(), 2u);
  for (size_t k = 0; k < 2; ++k) EXPECT_NEAR(eclipses[k], expected[k], 5.0 / 1440) << k;

  // The page got the layout of exactly these events, then their list.
  EXPECT_TRUE(std::any_of(scripts.begin(), scripts.end(), [](const QString& s) { return s.startsWith("doHints("); }));
  EXPECT_TRUE(scripts.last().startsWith(QStringLiteral("setFrame(\"R\"")));
}

// The moments shown are those at which the moving body stands on its natal aspect point.
// swetest 2.10.03: swetest -bj<jd> -ut -p0123456789 -fl at the exact moment less and more
// one minute (the precision of the time shown); the body crosses the aspect point between
// the two, or stands within 1e-4 degree of it near a station.
TEST_F(TimelineRecomputeTest, AspectMomentsAgainstSwetest) {
  Compute(kDec1, kDec1 + 30);
  EXPECT_TRUE(Boxes().empty());
  const TSwetestNatal n = SwetestNatal(natalJd, kNatalLat, kNatalLon);
  const TTransitList& events = window->Events();
  std::vector<double> moments;
  std::vector<int> which;
  for (int i = 0; i < events.Count(); ++i) {
    const TTransinfos& e = events[i];
    if (e.EventKind != 11 || !e.ToNatal || e.Body1 > 9 || e.Body2 > 9) continue;
    moments.push_back(e.ExactJD - 1.0 / 1440);
    moments.push_back(e.ExactJD + 1.0 / 1440);
    which.push_back(i);
  }
  ASSERT_GT(which.size(), 20u);
  const auto at = SwetestAt(moments);
  ASSERT_EQ(at.size(), moments.size());
  for (size_t j = 0; j < which.size(); ++j) {
    const TTransinfos& e = events[which[j]];
    const double natalLon = n.planets[size_t(e.Body2)], angle = AspectAngle(e.AspectType);
    bool crossed = false;
    for (double target : {natalLon + angle, natalLon - angle}) {
      const double before = FoldArc(target, at[2 * j][size_t(e.Body1)]);
      const double after = FoldArc(target, at[2 * j + 1][size_t(e.Body1)]);
      crossed |= (before * after <= 0 && std::fabs(before) < 1) || std::min(std::fabs(before), std::fabs(after)) < 1e-4;
    }
    EXPECT_TRUE(crossed) << "body " << e.Body1 << " aspect " << e.AspectType << " natal " << e.Body2 << " at "
                         << std::setprecision(12) << e.ExactJD;
  }
}

}  // namespace

// Asunción skipped the midnight of 1 October 2023 (zdump -v America/Asuncion: UT-4 until
// 04:00 UT, UT-3 from then on): a timeline from that day starts at 04:00 UT, its first
// instant, not at 03:00 UT (23:00 on 30 September), and lists nothing before it.
TEST_F(TimelineRecomputeTest, PeriodFromASkippedMidnightStartsOnItsDate) {
  TRulesZoneAtlas atlas("America/Asuncion");
  ASSERT_TRUE(atlas.Knows());
  TAtlasService* kept = AtlasService();
  InstallAtlasService(&atlas);
  TTrueDate& date = natal.Second.Date;
  date.Place.CityName = QStringLiteral("Asunción");
  date.Place.Latitude = -25.2867;
  date.Place.Longitude = -57.647;
  date.SpecialZone = -30;  // the atlas's zone
  natal.Chart.Date.Place = date.Place;
  natal.Chart.Date.SpecialZone = date.SpecialZone;
  auto timeline = TFormAnimateTransits::Create(natal, QStringLiteral("Transits à court terme"));
  ASSERT_TRUE(timeline);
  timeline->RunScript = [](const QString&) {};
  const double october1 = JulDayOf(1, 10, 2023);
  timeline->PeriodStartJD = october1;
  timeline->PeriodEndJD = october1 + 3;
  timeline->Recompute();
  const double firstInstant = october1 + 4.0 / 24;
  EXPECT_NEAR(timeline->StartUT, firstInstant, 1e-8);
  ASSERT_GT(timeline->Events().Count(), 5);
  for (int i = 0; i < timeline->Events().Count(); ++i) EXPECT_GE(timeline->Events()[i].ExactJD, firstInstant - 1e-9) << i;
  timeline.reset();
  InstallAtlasService(kept);
}
