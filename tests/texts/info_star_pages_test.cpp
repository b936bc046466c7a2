// The fixed stars of a point (kind 26), the special bodies (kind 31) and the aspect
// resonances (kind 60): Aldebaran's place and its rising and culmination at Paris on
// 1 January 2000 from swetest 2.10.03, the resonance candidates and a pair placed by hand.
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

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

constexpr double kParisLat = 48.8566, kParisLon = 2.3522;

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
  // The chart at Paris at `ut`, its clock an hour ahead (winter time).
  void ChartAt(double ut) {
    ComputeChartAt(chart, TestPlace(QStringLiteral("Paris"), kParisLat, kParisLon), ut, 107, -1.0);
    chart.StarComputation.Invalidate();
  }
  // Aldebaran's name in the edition, as the chart's star table gives it.
  QString AldebaranName() const {
    const TStarComputation& stars = chart.StarComputation;
    for (int i = 0; i < stars.StarCount(); ++i)
      if (stars.Star(i).SweName == ",alTau") return stars.GetStarName(i);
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

// swetest -b1.1.2000 -rise -pf -xf,alTau -geopos2.3522,48.8566,0 -at1000,14 -n2 and -metr:
// Aldebaran rises at 14:21:12 UT and culminates at 21:43:05 UT. Worked against a
// 5-minute setting, then a 1-minute one (the minutes must be below it); swetest's time
// is taken to 20 seconds.
TEST_F(StarPages, RisingAndCulminationOnTheAngles) {
  const auto eventTime = [](const char* option, const char* word) {
    const QString out = SwetestOutput({QStringLiteral("-b1.1.2000"), QString::fromLatin1(option), QStringLiteral("-pf"),
                                       QStringLiteral("-xf,alTau"),
                                       QStringLiteral("-geopos%1,%2,0").arg(kParisLon).arg(kParisLat),
                                       QStringLiteral("-at1000,14"), QStringLiteral("-n2")});
    const QRegularExpressionMatch m =
        QRegularExpression(QString::fromLatin1(word) + QStringLiteral("\\s+1\\.01\\.2000\\s+(\\d+):(\\d+):([\\d.]+)")).match(out);
    return m.hasMatch() ? swe_julday(2000, 1, 1,
                                     m.captured(1).toDouble() + m.captured(2).toDouble() / 60 + m.captured(3).toDouble() / 3600,
                                     SE_GREG_CAL)
                        : 0.0;
  };
  const double rise = eventTime("-rise", "rise"), culmination = eventTime("-metr", "mtransit");
  ASSERT_GT(rise, 0);
  ASSERT_GT(culmination, 0);
  const QString risesText = GetResText(QStringLiteral("st_19")).section(QStringLiteral("%s"), 1, 1);
  const QString culminatesText = GetResText(QStringLiteral("st_21")).section(QStringLiteral("%s"), 1, 1);
  ASSERT_FALSE(risesText.trimmed().isEmpty());
  const struct {
    const char* label;
    double ut;
    int point, orb;
    QString text;  // empty: no angle line
    int minutes;
  } cases[] = {
      {"2 min after the rising", rise + 2.0 / 1440, 16, 5, risesText, 2},
      {"7 min after the rising", rise + 7.0 / 1440, 16, 5, QString(), 0},
      {"40 s before the rising, 1-minute setting", rise - 40.0 / 86400, 16, 1, risesText, 1},
      {"80 s after the rising, 1-minute setting", rise + 80.0 / 86400, 16, 1, QString(), 0},
      {"the rising, for the Sun", rise + 2.0 / 1440, 0, 5, QString(), 0},
      {"3 min before the culmination", culmination - 3.0 / 1440, 17, 5, culminatesText, 3},
      {"the culmination, for the Ascendant", culmination - 3.0 / 1440, 16, 5, QString(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ChartAt(c.ut);
    Vars.StarsOrbInMn = c.orb;
    chart.Chart.SelectedPoint = c.point;
    const QString page = PageOfKind(26);
    ASSERT_FALSE(page.isEmpty());
    ExpectNoRawText(page);
    for (const QString& word : {risesText, culminatesText})
      if (word != c.text) EXPECT_FALSE(page.contains(word));
    if (c.text.isEmpty()) continue;
    const QString name = AldebaranName();
    ASSERT_FALSE(name.isEmpty());
    EXPECT_TRUE(page.contains(QStringLiteral("<a href =\"msg stars ") + name + QStringLiteral("\">") + name + c.text));
    EXPECT_TRUE(page.contains(QStringLiteral(" %1 min").arg(c.minutes)));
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

// The Sun at 12° Aries and the Moon at 12° Leo (a trine) fall together in the D9 (both
// at 18° Cancer, worked by hand: the fourth navamsa of a fire sign). With the Moon at 17°
// Leo they are no candidates and get no line.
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
      bool sunMoonLine = false;
      for (int t = 0; t <= 50; ++t)
        for (const auto& [a, b] : {std::pair{0, 1}, std::pair{1, 0}})
          if (page.contains(FormatResTextNum(2549, CachedPointGlyphHtml(a), AspectGlyphHtml(t), CachedPointGlyphHtml(b), QString())))
            sunMoonLine = true;
      EXPECT_EQ(sunMoonLine, moon == 132.0);
      if (moon == 132.0) EXPECT_TRUE(page.contains(QStringLiteral("MSG CHANGEDC 8\">")));
    }
  }
}

}  // namespace
