// The configurations page: the shape of the planets' spread from longitudes chosen by
// hand (gaps worked out on paper), and the aspect figures found in charts whose planets
// are placed by hand on the Paris chart of 1 January 2000 (aspects recomputed from them).
#include "chart/AstroEvent.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "texts/InfoPageKinds.h"

#include "paris_info_page_fixture.h"

#include <gtest/gtest.h>

namespace {

class Configurations : public TParisInfoPageTest {
protected:
  Configurations() : TParisInfoPageTest("__tempfile___configurations_test.htm") {}
  // Places the ten planets (no latitude) and recomputes the aspects.
  void Place(const std::array<double, 10>& lon) {
    for (int p = 0; p < 10; ++p) {
      chart.Chart.Points[size_t(p)].Longitude = lon[size_t(p)];
      chart.Chart.Points[size_t(p)].Latitude = 0;
      // Declinations 2.5° apart: no parallel stands in for an aspect.
      chart.Chart.Points[size_t(p)].Declination = 2.5 * p - 11.0;
      chart.Second.Points[size_t(p)] = chart.Chart.Points[size_t(p)];
    }
    TPointSet set = 0;
    for (int p = 0; p < 10; ++p) set |= PointBit(p);
    ActivePointSet() = set;
    chart.Work.AspectRefresh = -1;
    chart.ComputeAspects();
  }
  bool Has(int title) {
    for (const TConfigurationFigure& f : ConfigurationFigures())
      if (f.Title == title)
        for (const auto& pattern : f.Patterns)
          if (!FindConfigurations(chart, pattern, f.ChainLength).empty()) return true;
    return false;
  }
};

}  // namespace

TEST(ChartShape, TheGapsChooseTheText) {
  const struct {
    std::array<double, 10> lon;
    double largest;
    const char* key;
  } cases[] = {
      // Every 36°: no gap reaches 70.
      {{0, 36, 72, 108, 144, 180, 216, 252, 288, 324}, 36, "_2451"},
      // Within 110°: the last gap is 250° (more than 240 comes before 230..250).
      {{0, 10, 20, 30, 40, 50, 60, 70, 80, 110}, 250, "_2453"},
      // Half the zodiac: 180°.
      {{0, 20, 40, 60, 80, 100, 120, 140, 160, 180}, 180, "_2454"},
      // Two groups facing each other across gaps of 140°.
      {{0, 10, 20, 30, 40, 180, 190, 200, 210, 220}, 140, "dessp3"},
      // Gaps of 80°, 80° and 130°: a splay.
      {{0, 10, 20, 100, 110, 120, 200, 210, 220, 230}, 130, "dessp2"},
      // One gap of 90°, the next widest 30°: 70 <= M <= 108.
      {{0, 30, 60, 90, 120, 150, 180, 210, 240, 270}, 90, "_2452"},
  };
  for (const auto& c : cases) {
    double M = 0;
    EXPECT_EQ(ChartShapeTextKey(c.lon, &M), QLatin1String(c.key)) << c.key;
    EXPECT_NEAR(M, c.largest, 1e-9) << c.key;
  }
  EXPECT_EQ(DegreeMinuteText(250), QStringLiteral("250&deg;&nbsp;00&#8217;"));
  EXPECT_EQ(DegreeMinuteText(-12.5), QStringLiteral("12&deg;&nbsp;30&#8217;"));
}

TEST_F(Configurations, FiguresAndNearMisses) {
  const struct {
    const char* label;
    std::array<double, 10> lon;  // Sun .. Pluto
    std::vector<int> present, absent;
  } cases[] = {
      // Sun, Moon, Mercury 120° apart; Venus opposite the Moon, 60° from both others: a kite.
      {"grand trine and kite", {10, 130, 250, 310, 55, 82, 163, 200, 283, 340}, {2461, 2473}, {2462}},
      // Mercury 15° off its trine: no grand trine, no kite.
      {"trine missed by 15°", {10, 130, 265, 310, 55, 82, 163, 200, 283, 340}, {}, {2461, 2473}},
      // Sun opposite Jupiter, Mars square both; Venus opposite Mars: a grand cross.
      {"T-square and grand cross", {10, 130, 248, 280, 100, 190, 163, 55, 325, 340}, {2463, 2462}, {}},
      // Sun and Moon sextile, both quincunx Mercury (220°): a yod.
      {"yod", {10, 70, 220, 290, 115, 160, 145, 250, 320, 350}, {2470}, {2461, 2462}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Place(c.lon);
    for (int t : c.present) EXPECT_TRUE(Has(t)) << t;
    for (int t : c.absent) EXPECT_FALSE(Has(t)) << t;
  }
}

TEST_F(Configurations, PageNamesTheCrowdedSignAndEachFigureOnce) {
  // Five planets in Aries (2° to 22°); the Sun, Jupiter and Saturn in a grand trine.
  Place({2, 7, 12, 17, 22, 122, 242, 160, 200, 300});
  for (const auto language : {LangFrench, LangEnglish}) {
    SetLanguage(language);
    TConstructInfos builder;
    builder.SetChart(&chart);
    builder.SetFileName(file);
    ASSERT_TRUE(BuildInfoPageOfKind(builder, 30, 0));
    const QString page = ReadTextFile(file).value_or(QString());
    EXPECT_TRUE(page.contains(FormatResTextNum(2458, SignGlyphHtml(1))));
    EXPECT_TRUE(page.contains(FormatResTextNum(2459, SignTextByNum(1), SignGlyphHtml(1), 5)));
    // The grand trine Sun (2°) - Jupiter (122°) - Saturn (242°), one heading.
    EXPECT_EQ(page.count(HtmlH3(GetResTextNum(2461))), 1);
    EXPECT_FALSE(page.contains(QStringLiteral("%s")));
    EXPECT_FALSE(page.contains(QStringLiteral("%d")));
  }
}
