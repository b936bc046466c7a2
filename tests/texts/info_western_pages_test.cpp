// The Western pages of the information panel: dominants (kinds 28, 29, 36, 66), the
// traditional page (32) and the antiscia (71), built on the worked chart of Paris, and
// the antiscia and occupation tables on cases worked by hand.
#include "chart/AstroEvent.h"
#include "chart/DomVolguine.h"
#include "chart/OrbSets.h"
#include "foundation/HtmlUtils.h"
#include "foundation/KeptValue.h"
#include "foundation/Language.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "texts/InfoPageKinds.h"

#include "paris_info_page_fixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class WesternInfoPages : public TParisInfoPageTest {
protected:
  WesternInfoPages() : TParisInfoPageTest("__tempfile___western_pages_test.htm") {}
};

}  // namespace

TEST(Antiscia, MirrorAcrossTheSolsticeAxis) {
  // (180 - x) mod 360 worked by hand; the contra-antiscion opposite it.
  const struct {
    double x, antiscion, contra;
  } cases[] = {{10, 170, 350}, {180, 0, 180}, {0, 180, 0}, {359.9, 180.1, 0.1}, {90, 90, 270}, {275.5, 264.5, 84.5}};
  for (const auto& c : cases) {
    EXPECT_NEAR(AntiscionOf(c.x), c.antiscion, 1e-9) << c.x;
    EXPECT_NEAR(ContraAntiscionOf(c.x), c.contra, 1e-9) << c.x;
  }
}

TEST(Occupation, MostOccupiedFirstInTheShellSortOrder) {
  // Three points in house 5, three in house 9, two in house 1, none elsewhere.
  std::array<TOccupationEntry, 13> e{};
  for (int i = 1; i <= 12; ++i) e[size_t(i)] = {i, 0};
  e[5].Count = 3;
  e[9].Count = 3;
  e[1].Count = 2;
  SortOccupationEntries(e);
  const int order[12] = {5, 9, 1, 4, 2, 6, 7, 8, 3, 10, 11, 12};
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(e[size_t(i)].Number, order[i - 1]) << i;
}

TEST_F(WesternInfoPages, DominantsPagesListTheirRankingInOrder) {
  for (const QString& language : {QStringLiteral("FR"), QStringLiteral("EN")}) {
    SCOPED_TRACE(language.toStdString());
    SetLanguage(language == QStringLiteral("EN") ? LangEnglish : LangFrench);
    chart.Chart.VariantType = 8;  // shown as the D9: every page works on the chart itself
    const QString volguine = PageOfKind(29);
    ASSERT_FALSE(volguine.isEmpty());
    ExpectNoRawText(volguine);
    EXPECT_EQ(chart.Chart.VariantType, 8);
    chart.Chart.VariantType = 0;
    const TDomVolguine reference(chart);
    // The ranking row: the glyphs in rank order, then their scores.
    qsizetype at = volguine.indexOf(QStringLiteral("<table"));
    for (int i = 0; i < 10; ++i) {
      const qsizetype next = volguine.indexOf(CachedPointGlyphHtml(reference.Ranking[size_t(i)].Point), at);
      ASSERT_GE(next, 0) << i;
      at = next;
    }
    for (int kind : {28, 36, 66}) {
      chart.Chart.VariantType = 8;
      const QString page = PageOfKind(kind);
      ASSERT_FALSE(page.isEmpty()) << kind;
      ExpectNoRawText(page);
      EXPECT_EQ(chart.Chart.VariantType, 8) << kind;
    }
    chart.Chart.VariantType = 0;
    EXPECT_TRUE(PageOfKind(36).contains(HtmlH2(GetResTextNum(2508))));
    EXPECT_TRUE(PageOfKind(66).contains(HtmlH2(GetResText(QStringLiteral("TDom1")))));
  }
}

TEST_F(WesternInfoPages, TraditionalPageHasItsFiveDivisionsAndPutsTheChartBack) {
  for (const QString& language : {QStringLiteral("FR"), QStringLiteral("EN")}) {
    SCOPED_TRACE(language.toStdString());
    SetLanguage(language == QStringLiteral("EN") ? LangEnglish : LangFrench);
    chart.Chart.VariantType = 8;
    const TVariables before = Vars;
    const QString page = PageOfKind(32);
    ASSERT_FALSE(page.isEmpty());
    ExpectNoRawText(page);
    EXPECT_EQ(chart.Chart.VariantType, 8);
    EXPECT_EQ(Vars.IsDailyDate, before.IsDailyDate);
    EXPECT_EQ(Vars.Opts, before.Opts);
    for (int d = 1; d <= 5; ++d) EXPECT_TRUE(page.contains(QStringLiteral("<div id=\"tHA%1\"").arg(d))) << d;
    EXPECT_TRUE(page.contains(GetResText(QStringLiteral("TAstroA"))));
    EXPECT_TRUE(page.contains(GetResText(QStringLiteral("MasHour"))));
    // The last division's table is closed by the page's guard.
    EXPECT_TRUE(page.trimmed().endsWith(QStringLiteral("</div>")));
  }
}

// The rulers of the moment as the page shows them, where the UT date is not the civil one.
// New York (UT - 5 h), Sunday 14 January 2024 at 21:00, which is Monday 02:00 UT. swetest
// 2.10.03 -rise -p0 -at1000,14: sunset 14 January 21:51:41 UT, sunrise 15 January 12:18:09:
// Sunday's planetary day still (the Sun), 248.3 minutes into a night of 72.2-minute hours,
// its 16th hour: Venus. The 1st of January 2024 was a Monday: the Moon for the month and
// the year. At Tromsø on 21 June the Sun does not set: no hour, and the page says so.
TEST_F(WesternInfoPages, TraditionalPageRulersOfTheMomentCountFromTheLocalSunrise) {
  auto row = [](const QString& key, const QString& value) {
    return QStringLiteral("<tr><td width=\"30%\" nowrap=\"nowrap\"><p>%1&nbsp;</p></td><td nowrap=\"nowrap\"><p>%2</p></td></tr>")
        .arg(GetResText(key), value);
  };
  ComputeChartAt(chart, TestPlace(QStringLiteral("New York"), 40.7128, -74.006), swe_julday(2024, 1, 15, 2.0, SE_GREG_CAL),
                 107, 5.0);
  QString page = PageOfKind(32);
  EXPECT_TRUE(page.contains(row(QStringLiteral("MasDay"), CachedPointGlyphHtml(0))));
  EXPECT_TRUE(page.contains(row(QStringLiteral("MasHour"), CachedPointGlyphHtml(3))));
  EXPECT_TRUE(page.contains(row(QStringLiteral("MasMon"), CachedPointGlyphHtml(1))));
  EXPECT_TRUE(page.contains(row(QStringLiteral("MasYear"), CachedPointGlyphHtml(1))));
  ComputeChartAt(chart, TestPlace(QString::fromUtf8("Tromsø"), 69.6492, 18.9553), swe_julday(2024, 6, 21, 10.0, SE_GREG_CAL),
                 107, -2.0);
  page = PageOfKind(32);
  EXPECT_TRUE(page.contains(row(QStringLiteral("MasHour"), GetResText(QStringLiteral("hp_brief_nosunset")))));
  EXPECT_TRUE(page.contains(row(QStringLiteral("MasDay"), CachedPointGlyphHtml(3))));  // a Friday: Venus
}

// A transit search that fails inside the page: the page stops, and the chart's division
// and the options are what they were.
TEST_F(WesternInfoPages, TraditionalPagePutsEverythingBackWhenAStepFails) {
  SetTransitAspectsWriter([](TAstroEvent& chart, double) -> QString {
    chart.Chart.VariantType = 3;  // what a search in the middle of its work leaves
    throw std::runtime_error("the search failed");
  });
  chart.Chart.VariantType = 8;
  const TVariables before = Vars;
  EXPECT_THROW(PageOfKind(32), std::runtime_error);
  SetTransitAspectsWriter(nullptr);
  EXPECT_EQ(chart.Chart.VariantType, 8);
  EXPECT_EQ(Vars.Opts, before.Opts);
  EXPECT_EQ(Vars.CalcNightFortuna, before.CalcNightFortuna);
  EXPECT_EQ(Vars.IsDailyDate, before.IsDailyDate);
  // Built again without the failing search, the page is whole.
  EXPECT_TRUE(PageOfKind(32).trimmed().endsWith(QStringLiteral("</div>")));
}

TEST_F(WesternInfoPages, TraditionalStatesOfPoints) {
  // Paris, 1 January 2000 12h UT: the Sun at 10°22' Capricorn is in nothing of its own
  // (Saturn rules Capricorn, Mars is exalted there): peregrine. The Moon at 13°18'
  // Scorpio is in fall, and within the via combusta (195°..225°).
  int partner = 31;
  const QStringList sun = TraditionalStateKeys(chart, 0, partner);
  EXPECT_TRUE(sun.contains(QStringLiteral("pereg"))) << sun.join(u' ').toStdString();
  const QStringList moon = TraditionalStateKeys(chart, 1, partner);
  EXPECT_TRUE(moon.contains(QStringLiteral("inFall"))) << moon.join(u' ').toStdString();
  EXPECT_TRUE(moon.contains(QStringLiteral("incombustw"))) << moon.join(u' ').toStdString();
  EXPECT_FALSE(moon.contains(QStringLiteral("pereg")));
}

TEST_F(WesternInfoPages, AntisciaPageInBothEditions) {
  for (const QString& language : {QStringLiteral("FR"), QStringLiteral("EN")}) {
    SetLanguage(language == QStringLiteral("EN") ? LangEnglish : LangFrench);
    const QString page = PageOfKind(71);
    ASSERT_FALSE(page.isEmpty());
    ExpectNoRawText(page);
    EXPECT_TRUE(page.contains(HtmlH3(GetResText(QStringLiteral("antTitle")))));
    // One row per active point 0..29 under the head row.
    int active = 0;
    for (int p = 0; p <= 29; ++p) active += IsActivePoint(p) ? 1 : 0;
    EXPECT_EQ(page.count(QStringLiteral("<tr>")), active + 1);
  }
}

TEST(AspectDistances, FoldedArcsSortedAndWritten) {
  // Arcs worked by hand: 300° apart folds to 60°, written with three digits.
  std::vector<TAsp> list(4);
  const double places[4][2] = {{10, 310}, {100, 145.5}, {0, 179.75}, {350, 20}};
  for (int i = 0; i < 4; ++i) {
    list[size_t(i)].Longitude1 = places[i][0];
    list[size_t(i)].Longitude2 = places[i][1];
    list[size_t(i)].Point1 = i;
    list[size_t(i)].Point2 = i + 4;
  }
  EXPECT_DOUBLE_EQ(AspectDistance(list[0]), 60);
  EXPECT_DOUBLE_EQ(AspectDistance(list[3]), 30);
  SortAspectsByDistance(list, 4);
  const int order[4] = {3, 1, 0, 2};  // 30°, 45.5°, 60°, 179.75°
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list[size_t(i)].Point1, order[i]) << i;
  TAsp a;
  a.Longitude1 = 10;
  a.Longitude2 = 310;
  a.Strength = 7.2;
  a.Orb = 1.5;
  a.Applying = true;
  const QString row = DistanceRowHtml(a);
  EXPECT_TRUE(row.contains(QStringLiteral("<p>060&deg;&nbsp;00&#8217;&nbsp;00&#8221;</p>")));
  EXPECT_TRUE(row.contains(QStringLiteral("<p>01&deg;&nbsp;30&#8217;&nbsp;00&#8221;</p>")));
  EXPECT_TRUE(row.contains(QStringLiteral("<p>07%</p>")));
  EXPECT_TRUE(row.contains(QStringLiteral(">A</td>")));
}

// The repeated aspects at the edges of their orbs: the Sun and Mercury conjoin in the base
// chart under the natal orb set and in the chart under the orb set of its kind (105, the
// transits), each orb as its file gives it; 0.05° past either edge, no row.
TEST_F(WesternInfoPages, RepeatedAspectsAtTheOrbEdges) {
  const QString natalCells = QStringLiteral("<tr> <td>%1</td> <td>%2</td> <td>%3</td>")
                                 .arg(CachedPointGlyphHtml(0), AspectGlyphHtml(1), CachedPointGlyphHtml(2));
  const QString kindCells = QStringLiteral("<td>&nbsp;</td> <td>%1</td> <td>%2</td> <td>%3</td>")
                                .arg(CachedPointGlyphHtml(0), AspectGlyphHtml(1), CachedPointGlyphHtml(2));
  Orbes().SelectForKind(107, true);
  const double natalOrb = Orbes().Cell(0, 1, 2) / 60.0;
  Orbes().SelectForKind(105, true);
  const double kindOrb = Orbes().Cell(0, 1, 2) / 60.0;
  ASSERT_GT(natalOrb, 1);
  ASSERT_GT(kindOrb, 0.5);
  const struct {
    double base, derived;  // Mercury's distance ahead of the Sun, both in Cancer
    bool row;
  } cases[] = {{natalOrb - 0.05, kindOrb - 0.05, true},
               {natalOrb + 0.05, kindOrb - 0.05, false},
               {natalOrb - 0.05, kindOrb + 0.05, false}};
  chart.SetChartKind(105);
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 / %2").arg(c.base).arg(c.derived).toStdString());
    for (TEphem* e : {&chart.Second, &chart.Chart}) {
      e->Points[0].Longitude = 100;
      e->Points[2].Longitude = 100 + (e == &chart.Second ? c.base : c.derived);
      e->Points[0].Latitude = e->Points[2].Latitude = 0;
    }
    const QString page = PageOfKind(34);
    ASSERT_FALSE(page.isEmpty());
    ExpectNoRawText(page);
    const qsizetype at = page.indexOf(natalCells);
    EXPECT_EQ(at >= 0 && page.indexOf(kindCells, at) >= 0, c.row) << natalOrb << " " << kindOrb;
  }
}
