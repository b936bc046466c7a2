// The page of one sign, house or point the user picked (kind 11), over the worked
// chart of 1 January 2000 12h UT at Paris, Placidus houses: who stands where is
// checked against swetest's planets and cusps.
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoPageKinds.h"
#include "texts/TextServices.h"

#include "../shared/swetest_run.h"
#include "paris_info_page_fixture.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class InfoSearchPageTest : public TParisInfoPageTest {
protected:
  InfoSearchPageTest() : TParisInfoPageTest("__tempfile___search_page_test.txt") {}
  // The page of the choice, built as the panel builds kind 11.
  QString Page(int op, int s) {
    Vars.SearchOp = {uint8_t(op), s};
    EXPECT_TRUE(BuildInfoPageOfKind(infos, 11, 0));
    return ReadTextFile(file).value_or(QString());
  }
  // The glyphs listed after a heading line, up to the end of its paragraph.
  static QString ListAfter(const QString& page, const QString& heading) {
    const int at = page.indexOf(heading);
    if (at < 0) return {};
    const int from = at + int(heading.size());
    return page.mid(from, page.indexOf(QStringLiteral("</p>"), from) - from);
  }
  static QStringList PointsIn(const QString& list, int last) {
    QStringList points;
    for (int p = 0; p <= last; ++p)
      if (list.contains(CachedPointGlyphHtml(p))) points << PlanetName(p);
    return points;
  }

};

// swetest -b1.1.2000 -ut12:00 -p0123456789 -house2.3522,48.8566,P -fl: the planets
// Sun..Pluto and the twelve Placidus cusps. Each house lists exactly the planets
// between its cusp and the next (Venus, 0.26° before the cusp of VIII, is the nearest), never
// the Ascendant, and each planet once.
TEST_F(InfoSearchPageTest, HouseListsThePlanetsBetweenItsCuspsAsSwetestPlacesThem) {
  const QList<double> out = SwetestNumbers({QStringLiteral("-b1.1.2000"), QStringLiteral("-ut12:00"),
                                            QStringLiteral("-p0123456789"), QStringLiteral("-house2.3522,48.8566,P"),
                                            QStringLiteral("-fl")});
  ASSERT_GE(out.size(), 22);
  const QList<double> planets = out.mid(0, 10), cusps = out.mid(10, 12);
  // The Placidus house of a planet between swetest's cusps.
  const auto swetestHouse = [&](int p) {
    for (int h = 1; h <= 12; ++h)
      if (std::fmod(planets[p] - cusps[h - 1] + 360.0, 360.0) < std::fmod(cusps[h % 12] - cusps[h - 1] + 360.0, 360.0))
        return h;
    return 12;
  };
  for (int house = 1; house <= 12; ++house) {
    SCOPED_TRACE(house);
    const double from = cusps[house - 1], to = cusps[house % 12];
    QStringList expected;
    for (int p = 0; p < 10; ++p) {
      const double inside = std::fmod(planets[p] - from + 360.0, 360.0), width = std::fmod(to - from + 360.0, 360.0);
      ASSERT_GT(std::min(ArcBetween(planets[p], from), ArcBetween(planets[p], to)), 0.05);
      if (inside < width) expected << PlanetName(p);
    }
    const QString page = Page(1, house);
    EXPECT_TRUE(page.startsWith(QStringLiteral("<h3>") + AccentsToHtml(FormatResTextNum(2151, HouseName(house)))));
    const QString list =
        ListAfter(page, QStringLiteral("<p>") + FormatResTextNum(2531, HouseName(house)) + QStringLiteral(" : \r\n"));
    EXPECT_EQ(PointsIn(list, 9).join(u','), expected.join(u','));
    EXPECT_FALSE(list.contains(CachedPointGlyphHtml(P_Ascendant)));
    // Each planet's dispositor is named with its house in the chart's own system (Placidus),
    // swetest's: Venus, 0.26 degree before the cusp of VIII, stays in VII.
    for (int p = 0; p < 10; ++p)
      if (const int ruler = DomicileRulerOf(chart.GetLongitude(p)); ruler != 31 && list.contains(CachedPointGlyphHtml(p))) {
        ASSERT_LT(ruler, 10);
        const QString dispositor =
            FormatResText(QStringLiteral("MasterUpp1"), CachedPointGlyphHtml(p), CachedPointGlyphHtml(ruler),
                          SignGlyphHtml(chart.GetSign(ruler)), HouseName(swetestHouse(ruler)));
        EXPECT_EQ(page.count(dispositor), 1) << PlanetName(p).toStdString();
      }
  }
}

// Capricorn: 5° Capricorn (275°) lies in house IX (swetest: IX 263.24°, X 281.78°, more
// than the 3° lead away); Saturn, whose second domicile it is in the default table,
// stands at 40.40° (Taurus) in house I (26.77°..61.83°). The Sun (280.37°) and Mercury
// (271.89°) are listed right after the heading, before the paragraphs of the houses
// they rule: the Sun V (cusp 122.52°, Leo); Mercury VI (152.66°, Virgo, its domicile)
// and, as second ruler, II and III (61.83°, 83.24°, Gemini, which no planet has as
// first domicile).
TEST_F(InfoSearchPageTest, SignGivesItsHouseRulersAndThePlanetsInIt) {
  const QString page = Page(0, 10);
  EXPECT_TRUE(page.startsWith(HtmlH3(ZodiacSignName(10))));
  EXPECT_TRUE(page.contains(FormatResTextNumPara(2535, HouseName(9))));
  EXPECT_TRUE(page.contains(QStringLiteral("<p>") + GetResTextNum(84) + QStringLiteral(" : ") + CachedPointGlyphHtml(6)));
  EXPECT_TRUE(page.contains(FormatResTextNumPara(2530, CachedPointGlyphHtml(6), SignGlyphHtml(2), HouseName(1))));
  const QString heading = QStringLiteral("<p>") + FormatResText(QStringLiteral("_2531"), SignGlyphHtml(10)) +
                          QStringLiteral(" : \r\n");
  const QString list = ListAfter(page, heading);
  EXPECT_EQ(PointsIn(list, 9).join(u','), PlanetName(0) + u',' + PlanetName(2));
  EXPECT_EQ(page.count(heading), 1);
  const int listAt = page.indexOf(heading);
  const QString sunRulesV = FormatResText(QStringLiteral("_2532"), CachedPointGlyphHtml(0), HouseName(5));
  EXPECT_GT(page.indexOf(sunRulesV), listAt);
  EXPECT_TRUE(page.contains(FormatResText(QStringLiteral("_2532"), CachedPointGlyphHtml(2), HouseName(6))));
  for (int house : {2, 3})
    EXPECT_TRUE(page.contains(FormatResTextNum(2533, CachedPointGlyphHtml(2), HouseName(house)))) << house;
  EXPECT_FALSE(page.contains(FormatResText(QStringLiteral("_2532"), CachedPointGlyphHtml(2), HouseName(5)) +
                             QStringLiteral("<br />")));
  EXPECT_TRUE(page.contains(QStringLiteral("data-command=\"infos_smp\"")));
  EXPECT_TRUE(page.trimmed().endsWith(QStringLiteral("</div></center>")));
}

// A sign or a house with no planet says so; a point gives its details; a stored choice
// out of range (an edited settings file) reads as the first item; the page is a
// fragment with no page head either way.
TEST_F(InfoSearchPageTest, EmptySignOrHousePointAndStrayChoices) {
  int emptySign = 0;
  for (int s = 1; s <= 12 && !emptySign; ++s) {
    bool occupied = false;
    for (int p = 0; p <= 30; ++p) occupied |= IsPointActive(p) && chart.GetSign(p) == s;
    if (!occupied) emptySign = s;
  }
  ASSERT_NE(emptySign, 0);
  EXPECT_TRUE(Page(0, emptySign).contains(FormatResTextNumPara(2536, SignGlyphHtml(emptySign))));

  int emptyHouse = 0;
  for (int h = 1; h <= 12 && !emptyHouse; ++h) {
    bool occupied = false;
    for (int p = 0; p <= 30; ++p) {
      int in = 0;
      chart.HouseOfLongitude(in, chart.GetLongitude(p));
      occupied |= IsPointActive(p) && p != P_Ascendant && in == h;
    }
    if (!occupied) emptyHouse = h;
  }
  ASSERT_NE(emptyHouse, 0);
  EXPECT_TRUE(Page(1, emptyHouse).contains(
      FormatResTextNumPara(2536, GetResText(QStringLiteral("Hous")) + u' ' + HouseName(emptyHouse))));

  const QString mars = Page(2, 4);
  EXPECT_TRUE(mars.contains(PlanetName(4)));
  EXPECT_TRUE(mars.contains(QStringLiteral("<h2>") + CachedPointGlyphHtml(4)));
  EXPECT_FALSE(mars.contains(QStringLiteral("<html"), Qt::CaseInsensitive));

  EXPECT_TRUE(Page(0, 99).startsWith(HtmlH3(ZodiacSignName(1))));
  EXPECT_TRUE(Page(1, -3).startsWith(QStringLiteral("<h3>") + AccentsToHtml(FormatResTextNum(2151, HouseName(1)))));
  const QString none = Page(2, 31);
  EXPECT_FALSE(none.contains(QStringLiteral("<h2>")));
  EXPECT_TRUE(none.contains(QStringLiteral("infos_smp")));
}

}  // namespace
