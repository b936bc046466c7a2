// The configurations page: the shape of the planets' spread from longitudes chosen by
// hand (gaps worked out on paper), and the aspect figures found in charts whose planets
// are placed by hand on the Paris chart of 1 January 2000 (aspects recomputed from them).
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/OrbSets.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "texts/InfoPageKinds.h"

#include "paris_info_page_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// Every figure of the page, each on a chart of chosen longitudes that holds it exactly and
// on the same chart with one point moved past the orb. The positions are the figure's
// directed angles summed by hand from a start at 10 degrees (the second direction of a
// figure with two patterns is the mirror and is not needed); only the figure's points are
// active, so no other planet completes or breaks it. The move is the widest orb of the
// figure's aspect types between those points, as the orb set gives it, plus 1.5 degrees.
TEST_F(Configurations, EveryFigureHoldsExactlyAndFailsPastItsOrb) {
  // The decile (36 degrees) of two figures is not among the aspects drawn by default.
  Vars.AspectsUsed[23] = Vars.AspectsUsed[24] = true;
  const struct {
    int title;
    std::vector<double> at;  // the figure's points in the order of its first pattern
  } cases[] = {
      {2461, {10, 130, 250}},        // grand trine: 120, 120, 120
      {2462, {10, 100, 190, 280}},   // grand cross: four squares
      {2463, {10, 100, 190}},        // T-square: 90, 90, 180
      {2464, {10, 130, 190}},        // opposition, trine and sextile: 120, 60, 180
      {2465, {10, 154, 190}},        // opposition, biquintile and decile: 144, 36, 180
      {2466, {10, 145, 190}},        // opposition, sesquisquare and semisquare: 135, 45, 180
      {2467, {10, 160, 190}},        // opposition, quincunx and semi-sextile: 150, 30, 180
      {2468, {10, 154, 226}},        // quintile triangle: 144, 72, 144
      {2469, {10, 145, 235}},        // Thor's hammer: 135, 90, 135
      {2470, {10, 160, 220}},        // yod: 150, 60, 150
      {2471, {10, 130, 190, 310}},   // mystic rectangle: 120, 60, 120, 60
      {2472, {10, 145, 190, 325}},   // sesquisquare rectangle: 135, 45, 135, 45
      {2473, {10, 130, 190, 250}},   // kite: 120, 60, 60, 120
      {2475, {10, 154, 190, 226}},   // quintile kite: 144, 36, 36, 144
      {2476, {10, 160, 190, 220}},   // quincunx rectangle: 150, 30, 30, 150
  };
  ASSERT_EQ(std::size(cases), ConfigurationFigures().size()) << "one case a figure";
  const int points[4] = {4, 5, 6, 7};  // Mars, Jupiter, Saturn, Uranus
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const TConfigurationFigure* figure = nullptr;
    for (const TConfigurationFigure& f : ConfigurationFigures())
      if (f.Title == c.title) figure = &f;
    ASSERT_NE(figure, nullptr);
    ASSERT_EQ(int(c.at.size()), figure->ChainLength + 1);
    // The figure closes: its directed angles add up to whole turns.
    double turn = 0;
    for (int t : figure->Patterns[0]) turn += AspectAngle(t);
    EXPECT_NEAR(std::fmod(turn, 360.0), 0.0, 1e-6);
    auto place = [&](const std::vector<double>& at) {
      std::array<double, 10> lon{};
      for (int p = 0; p < 10; ++p) lon[size_t(p)] = 300 + p;  // inactive below
      for (size_t k = 0; k < at.size(); ++k) lon[size_t(points[k])] = at[k];
      Place(lon);
      TPointSet set = 0;
      for (size_t k = 0; k < at.size(); ++k) set |= PointBit(points[k]);
      ActivePointSet() = set;
      chart.Work.AspectRefresh = -1;
      chart.ComputeAspects();
    };
    place(c.at);
    EXPECT_TRUE(Has(c.title));
    // The widest orb among the figure's types and points, in degrees.
    double orb = 0;
    for (const auto& pattern : figure->Patterns)
      for (int t : pattern)
        for (size_t i = 0; i < c.at.size(); ++i)
          for (size_t j = 0; j < c.at.size(); ++j)
            if (i != j) orb = std::max(orb, Orbes().Cell(points[i], t, points[j]) / 60.0);
    ASSERT_GT(orb, 0.0) << "the orb set has no orb for the figure's aspects";
    std::vector<double> missed = c.at;
    missed[1] += orb + 1.5;
    place(missed);
    EXPECT_FALSE(Has(c.title)) << "moved by " << orb + 1.5;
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
