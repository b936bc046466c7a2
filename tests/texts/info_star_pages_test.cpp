// The fixed stars of a point (kind 26), the special bodies (kind 31) and the aspect
// resonances (kind 60): Aldebaran's place at Paris on 1 January 2000 and the risings,
// settings and culminations of three stars at three places from swetest 2.10.03, the
// resonance candidates and a pair placed by hand.
#include "chart/AstroEvent.h"
#include "chart/ChartStars.h"
#include "chart/FixedStars.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoPageKinds.h"

#include "../shared/one_star_catalogue.h"
#include "../shared/swetest_run.h"
#include "paris_info_page_fixture.h"

#include <gtest/gtest.h>

namespace {

class StarPages : public TParisInfoPageTest {
protected:
  StarPages() : TParisInfoPageTest("__tempfile___star_pages_test.htm") {}
  void SetUp() override {
    TParisInfoPageTest::SetUp();
    // Aldebaran alone is selected.
    ASSERT_TRUE(catalogue.Select(QStringLiteral("alTau")));
    Vars.StarsAspectsWithOpps = false;
    Vars.ShowStarsAspectsSquare = false;
    Vars.ShowStarsAspectsDecl = false;
    Vars.UseAspect3D = false;
    Vars.StarsOrbInMn = 5;
  }
  // A star's name in the edition, as the chart's star table gives it.
  QString StarName(const QString& nomenclature) const {
    const TStarComputation& stars = chart.StarComputation;
    for (int i = 0; i < stars.StarCount(); ++i)
      if (stars.Star(i).SweName == "," + nomenclature.toLatin1()) return stars.GetStarName(i);
    return QString();
  }
  TOneStarCatalogue catalogue;
};

// swetest -b1.1.2000 -ut12 -pf -xf,alTau -fl: 69.7903173. Its conjunction orb is
// (7 - 0.85) / 5 - 0.15 = 1.08°; Mars is placed 0.5° and 1.5° from it, then across.
TEST_F(StarPages, AspectsToThePointFollowTheOrbAndTheOptions) {
  const double aldebaran = 69.7903173;
  chart.Chart.SelectedPoint = 4;
  const QString link = QStringLiteral("<a href =\"msg stars ");
  const struct {
    const char* label;
    double offset;
    bool opps, squares;
    bool listed;
  } cases[] = {
      {"conjunction 0.5°", 0.5, false, false, true},   {"1.5° off: beyond the orb", 1.5, false, false, false},
      {"opposition, not asked", 180.4, false, false, false}, {"opposition asked", 180.4, true, false, true},
      {"square, not asked", 90.4, true, false, false}, {"square asked", 269.6, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Vars.StarsAspectsWithOpps = c.opps;
    Vars.ShowStarsAspectsSquare = c.squares;
    chart.Chart.Points[4].Longitude = std::fmod(aldebaran + c.offset, 360.0);
    chart.Chart.Points[4].Latitude = 0;
    const QString page = PageOfKind(26);
    ASSERT_FALSE(page.isEmpty());
    ExpectNoRawText(page);
    EXPECT_EQ(page.contains(link), c.listed) << page.toStdString();
    EXPECT_EQ(page.contains(FormatResTextNum(6072, CachedPointGlyphHtml(4))), !c.listed);
  }
}

// A table of stars and places, against swetest 2.10.03 -rise and -metr (-pf -xf,<star>
// -geopos<lon>,<lat>,0 -at1000,14 -n2): Aldebaran at Paris on 1 January 2000 (rises
// 14:21:12 UT, culminates 21:43:05), Regulus at New York on 15 June 2010 (rises 14:44:57,
// lower culmination 09:30:42), Sirius at Sydney on 1 March 2020 (sets 16:50:52). Each
// chart's clock is the place's (not UT). The lines are asked minutes away from each
// event, against a 5-minute setting, and at Paris a 1-minute one (the minutes must be
// below it); swetest's times are taken to 20 seconds.
TEST_F(StarPages, RisingsSettingsAndCulminationsOnTheAngles) {
  const QString keys[4] = {QStringLiteral("st_19"), QStringLiteral("st_20"), QStringLiteral("st_21"), QStringLiteral("st_22")};
  QString words[4];
  for (int k = 0; k < 4; ++k) {
    words[k] = GetResText(keys[k]).section(QStringLiteral("%s"), 1, 1);
    ASSERT_FALSE(words[k].trimmed().isEmpty()) << k;
  }
  const struct {
    const char* star;
    double lon, lat, zone;  // zone: hours, negative east of Greenwich
    int day, month, year;
  } places[] = {{"alTau", 2.3522, 48.8566, -1.0, 1, 1, 2000},
                {"alLeo", -74.006, 40.7128, 4.0, 15, 6, 2010},
                {"alCMa", 151.2093, -33.8688, -11.0, 1, 3, 2020}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.star);
    ASSERT_TRUE(catalogue.Select(QString::fromLatin1(place.star)));
    const QString date = QStringLiteral("%1.%2.%3").arg(place.day).arg(place.month, 2, 10, QLatin1Char('0')).arg(place.year);
    // The first time of `word` on the day in swetest's output; 0 when none.
    const auto eventTime = [&](const char* option, const QString& word) {
      const QString out = SwetestOutput({QStringLiteral("-b") + date, QString::fromLatin1(option), QStringLiteral("-pf"),
                                         QStringLiteral("-xf,") + QString::fromLatin1(place.star),
                                         QStringLiteral("-geopos%1,%2,0").arg(place.lon).arg(place.lat),
                                         QStringLiteral("-at1000,14"), QStringLiteral("-n2")});
      const double day = swe_julday(place.year, place.month, place.day, 0, SE_GREG_CAL);
      const double at = SwetestFirstEvent(out, word, day, day + 1);
      return std::isnan(at) ? 0.0 : at;
    };
    const double times[4] = {eventTime("-rise", QStringLiteral("rise")), eventTime("-rise", QStringLiteral("set")),
                             eventTime("-metr", QStringLiteral("mtransit")), eventTime("-metr", QStringLiteral("itransit"))};
    const bool paris = QLatin1String(place.star) == QLatin1String("alTau");
    const struct {
      const char* label;
      int event;          // the event the moment is taken from
      double seconds;     // from that event
      int point, orb;
      bool listed;
      int minutes;
    } cases[] = {
        {"2 min after the rising", 0, 120, 16, 5, true, 2},     {"7 min after the rising", 0, 420, 16, 5, false, 0},
        {"3 min before the setting", 1, -180, 16, 5, true, 3},  {"3 min before the culmination", 2, -180, 17, 5, true, 3},
        {"4 min after the lower culmination", 3, 240, 17, 5, true, 4},
        {"the rising, for the Sun", 0, 120, 0, 5, false, 0},    {"the culmination, for the Ascendant", 2, -180, 16, 5, false, 0},
        {"40 s before the rising, 1-minute setting", 0, -40, 16, 1, paris, 1},
        {"80 s after the rising, 1-minute setting", 0, 80, 16, 1, false, 0},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.label);
      if (c.orb == 1 && !paris) continue;
      ASSERT_GT(times[c.event], 0) << c.event;
      ComputeChartAt(chart, TestPlace(QStringLiteral("test"), place.lat, place.lon), times[c.event] + c.seconds / 86400, 107,
                     place.zone);
      chart.StarComputation.Invalidate();
      Vars.StarsOrbInMn = c.orb;
      chart.Chart.SelectedPoint = c.point;
      const QString page = PageOfKind(26);
      ASSERT_FALSE(page.isEmpty());
      ExpectNoRawText(page);
      for (int k = 0; k < 4; ++k)
        if (!(c.listed && k == c.event)) { EXPECT_FALSE(page.contains(words[k])) << k; }
      if (!c.listed) continue;
      const QString name = StarName(QString::fromLatin1(place.star));
      ASSERT_FALSE(name.isEmpty());
      EXPECT_TRUE(page.contains(QStringLiteral("<a href =\"msg stars ") + name + QStringLiteral("\">") + name + words[c.event]));
      EXPECT_TRUE(page.contains(QStringLiteral(" %1 min").arg(c.minutes)));
    }
  }
}

TEST_F(StarPages, SpecialBodiesInBothEditions) {
  for (const auto language : {LangFrench, LangEnglish}) {
    SetLanguage(language);
    ResetSpecialStarNames();
    const QString page = PageOfKind(31);
    ASSERT_FALSE(page.isEmpty());
    ExpectNoRawText(page);
    for (int heading : {2181, 2182, 2183}) EXPECT_TRUE(page.contains(HtmlH3(GetResTextNum(heading)))) << heading;
    EXPECT_TRUE(page.contains(HtmlH3(GetResText(QStringLiteral("st_2")))));
    // Sixteen special stars with their links, nine foci, ten nodes and eight Uranian bodies.
    EXPECT_EQ(page.count(QStringLiteral("<tr valign=\"middle\">")), 16 + 9 + 10 + 8);
    EXPECT_EQ(page.count(QStringLiteral("<a href =\"msg stars ")), 16);
    EXPECT_TRUE(page.contains(FormatResTextNum(2478, PlanetName(9))));
    // Aldebaran, first of the special stars, at its place (swetest: 69.7903173, 9°47' Gemini).
    EXPECT_TRUE(page.contains(QStringLiteral("msg stars ") + SpecialStarListName(1, 0)));
    EXPECT_TRUE(page.contains(LongitudeGlyphSpan(69.7903173))) << page.toStdString();
  }
}

TEST(AspectResonances, CandidatesStandAtNearlyTheSameDegree) {
  const struct {
    double a, b;
    bool candidate;
  } cases[] = {
      {10 + 5 / 60.0, 11 + 50 / 60.0, true},  // 1.75° apart in their signs
      {10, 13, false},
      {0.5, 29, true},                        // 28.5° apart: the next sign's start
      {15, 136, true},                        // 15° Aries, 16° Leo
      {40.5, 359, false},                     // 10.5° Taurus, 29° Pisces
  };
  for (const auto& c : cases) EXPECT_EQ(IsResonanceCandidate(c.a, c.b), c.candidate) << c.a << " " << c.b;
  EXPECT_EQ(DivisionLinkHtml(8, true), QStringLiteral("<a href=\"MSG CHANGEDC 8\">") + DivChartName(8).section(QStringLiteral(" ("), 0, 0) +
                                           QStringLiteral("</a>"));
}

// The Sun at 12° Aries and the Moon at 12° Leo (a trine). The divisions read them in the
// sidereal zodiac, where they keep one degree in signs of one element: worked by hand,
// the D9 puts both in the same navamsa at the same place (a conjunction), the D12 takes
// each to the twelfth of the same rank counted from its own sign (the trine stays). With
// the Moon at 17° Leo they are no candidates and get no line.
TEST_F(StarPages, ResonancesNameTheDivisionsAndPutTheChartBack) {
  chart.Chart.VariantType = 8;
  for (const auto language : {LangFrench, LangEnglish}) {
    SetLanguage(language);
    for (const double moon : {132.0, 137.0}) {
      SCOPED_TRACE(moon);
      chart.Chart.Points[0].Longitude = 12;
      chart.Chart.Points[1].Longitude = moon;
      chart.Work.AspectRefresh = -1;
      chart.ComputeAspects();
      const std::vector<TAsp> before = chart.AspectList();
      const QString page = PageOfKind(60);
      ASSERT_FALSE(page.isEmpty());
      ExpectNoRawText(page);
      EXPECT_EQ(chart.Chart.VariantType, 8);
      ASSERT_EQ(chart.AspectList().size(), before.size());
      for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(chart.AspectList()[i].AspectType, before[i].AspectType);
      EXPECT_TRUE(page.contains(QStringLiteral("MSG CHANGEDC 0")));
      QString sunMoonLine;
      for (int t = 0; t <= 50; ++t)
        for (const auto& [a, b] : {std::pair{0, 1}, std::pair{1, 0}}) {
          const qsizetype at =
              page.indexOf(FormatResTextNum(2549, CachedPointGlyphHtml(a), AspectGlyphHtml(t), CachedPointGlyphHtml(b), QString()));
          if (at >= 0) sunMoonLine = page.mid(at, page.indexOf(QStringLiteral("<br />"), at) - at);
        }
      EXPECT_EQ(!sunMoonLine.isEmpty(), moon == 132.0);
      if (moon != 132.0) continue;
      // The D9 is named; the D12, where the trine stays, is not.
      EXPECT_TRUE(sunMoonLine.contains(QStringLiteral("MSG CHANGEDC 8\">"))) << sunMoonLine.toStdString();
      EXPECT_FALSE(sunMoonLine.contains(QStringLiteral("MSG CHANGEDC 11\">"))) << sunMoonLine.toStdString();
    }
  }
}

}  // namespace
