// The pages of a point among pairs of points, on hand-placed charts: the
// midpoints of the selected point, the points that frame it, and the midpoints
// each point stands on.
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoPageKinds.h"
#include "texts/TextServices.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <gtest/gtest.h>

#include <map>

namespace {

class InfoMidpointsPageTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    ComputeParisChart2000(chart);
    Vars.MidPointsMinDistance = false;
    Vars.OrbeConfigurations = 1.5;
    Vars.ChartType = 0;
  }
  void TearDown() override {
    QFile::remove(file);
    TPlacidusDatabaseTest::TearDown();
  }
  // Only these points active, at these longitudes.
  void Place(const std::map<int, double>& longitudes) {
    TPointSet set = 0;
    for (const auto& [p, lon] : longitudes) {
      set |= PointBit(p);
      chart.Chart.Points[size_t(p)].Longitude = lon;
    }
    ActivePointSet() = set;
  }
  QString Page(int kind, int selected) {
    chart.Chart.SelectedPoint = selected;
    TConstructInfos infos;
    infos.SetChart(&chart);
    infos.SetFileName(file);
    EXPECT_TRUE(BuildInfoPageOfKind(infos, kind, 0));
    return ReadTextFile(file).value_or(QString());
  }
  // One row of the midpoints page: degrees, sign, minutes and seconds of the midpoint.
  static QString Row(const QString& code, int deg, int sign, int min, int sec) {
    const QString link = QStringLiteral("<a href =\"msg mipoints ") + code + QStringLiteral("\">");
    return QString::asprintf("    <td>%s %.2d&deg;</a></td>\r\n", qPrintable(link), deg) + QStringLiteral("    <td>") +
           link + SignGlyphHtml(sign) + QStringLiteral("</a></td>\r\n") +
           QString::asprintf("    <td>%s %.2d&#8217;</a></td>\r\n", qPrintable(link), min) +
           QString::asprintf("    <td width=\"80%%\">%s %.2d&#8221;</a></td>", qPrintable(link), sec);
  }
  static QString Framing(int before, int point, int after) {
    return CachedPointGlyphHtml(before) + QStringLiteral(" - ") + CachedPointGlyphHtml(point) + QStringLiteral(" - ") +
           CachedPointGlyphHtml(after) + QStringLiteral("</p>");
  }

  TPageFilesLock pages;
  TAstroEvent chart;
  QString file = LangResPath(QStringLiteral("__tempfile___infos_midpoints_test.txt"));
};

// Sun 10°, Moon 50°, Mars 125.25°, Venus 11.4°: the Sun/Moon midpoint is 30° (00°
// Taurus), the Sun/Mars midpoint 67°37'30" (07° Gemini 37' 30"), the Sun/Venus midpoint
// 10.7° (10° Aries 42' 00", which a cut of the binary fraction would show as 41' 59"),
// worked by hand.
TEST_F(InfoMidpointsPageTest, MidpointsOfTheSelectedPoint) {
  Place({{0, 10.0}, {1, 50.0}, {4, 125.25}, {3, 11.4}});
  const QString page = Page(23, 0);
  EXPECT_TRUE(page.contains(QStringLiteral("Mi-points de Soleil"))) << qPrintable(page.left(800));
  // One row per other active point; the links carry the plain point numbers.
  EXPECT_EQ(page.count(QStringLiteral("<a href =\"msg mipoints 00-01\">")), 5);
  EXPECT_EQ(page.count(QStringLiteral("<a href =\"msg mipoints 00-04\">")), 5);
  EXPECT_EQ(page.count(QStringLiteral("msg mipoints")), 15);
  EXPECT_FALSE(page.contains(QStringLiteral("msg mipoints 00-00")));
  EXPECT_TRUE(page.contains(Row(QStringLiteral("00-01"), 0, 2, 0, 0))) << qPrintable(page);
  EXPECT_TRUE(page.contains(Row(QStringLiteral("00-04"), 7, 3, 37, 30))) << qPrintable(page);
  EXPECT_TRUE(page.contains(Row(QStringLiteral("00-03"), 10, 1, 42, 0))) << qPrintable(page);
  EXPECT_TRUE(page.contains(QStringLiteral("MSG RedrawAllAspect")));
  // The square charts draw no aspect lines: no redraw link.
  Vars.ChartType = 6;
  EXPECT_FALSE(Page(23, 0).contains(QStringLiteral("MSG RedrawAllAspect")));
}

// A pair more than 180 degrees apart, worked by hand: Sun 10° and Mars 200° have the
// midpoint 105° (15° Cancer) on the arc through Leo, 285° (15° Capricorn) on the shorter
// arc through Aries, which the shorter-arc setting takes.
TEST_F(InfoMidpointsPageTest, ShorterArcSettingForAPairFarApart) {
  Place({{0, 10.0}, {4, 200.0}, {1, 50.0}});
  for (bool shorter : {false, true}) {
    SCOPED_TRACE(shorter);
    Vars.MidPointsMinDistance = shorter;
    const QString page = Page(23, 0);
    EXPECT_TRUE(page.contains(Row(QStringLiteral("00-04"), 15, shorter ? 10 : 4, 0, 0))) << qPrintable(page);
    // Sun 10° and Moon 50° are 40° apart: 30° (00° Taurus) whatever the setting.
    EXPECT_TRUE(page.contains(Row(QStringLiteral("00-01"), 0, 2, 0, 0))) << qPrintable(page);
  }
}

// In zodiac order: Sun 10, Moon 50, Venus 100, point 12 at 120, Uranus 150,
// Mars 200, point 20 at 340 (points 12 and 20 secondary; Uranus no Indian planet).
TEST_F(InfoMidpointsPageTest, EnclosuresOfTheSelectedPoint) {
  Place({{0, 10.0}, {1, 50.0}, {3, 100.0}, {12, 120.0}, {7, 150.0}, {4, 200.0}, {20, 340.0}});
  struct Case {
    int point;
    QString immediate, planets, mainPoints;  // empty: no such section
  };
  const Case cases[] = {
      // The greatest longitude is followed by the smallest; both neighbours planets.
      {20, Framing(4, 20, 0), QString(), QString()},
      {1, Framing(0, 1, 3), QString(), QString()},
      // Point 12 beside Venus: the nearest planet after is Mars, the nearest main point Uranus.
      {3, Framing(1, 3, 12), Framing(1, 3, 4), Framing(1, 3, 7)},
      // Mars between Uranus and point 20: planets Venus and the Sun (wrapping round).
      {4, Framing(7, 4, 20), Framing(3, 4, 0), Framing(7, 4, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    const QString page = Page(24, c.point);
    EXPECT_TRUE(page.contains(c.immediate)) << qPrintable(page);
    EXPECT_EQ(page.contains(QStringLiteral("<h4>Entre les neuf")), !c.planets.isEmpty());
    EXPECT_EQ(page.contains(QStringLiteral("<h4>Entre les points")), !c.mainPoints.isEmpty());
    if (!c.planets.isEmpty()) {
      EXPECT_TRUE(page.contains(c.planets)) << qPrintable(page);
    }
    if (!c.mainPoints.isEmpty()) {
      EXPECT_TRUE(page.contains(c.mainPoints)) << qPrintable(page);
    }
  }
}

// Sun 10, Moon 50, Mars 120, Saturn 190, orb 1.5: Mars squares the Sun/Moon
// midpoint (30) and conjoins the Moon/Saturn one (120); the Sun opposes Saturn (the
// pair Sun/Saturn tested against the Sun is the Sun-Saturn aspect itself); Saturn
// squares the Sun/Saturn midpoint (100); the Moon stands on no midpoint.
TEST_F(InfoMidpointsPageTest, MidpointAspectsOfEveryPoint) {
  Place({{0, 10.0}, {1, 50.0}, {4, 120.0}, {6, 190.0}});
  const QString page = Page(37, 0);
  EXPECT_TRUE(page.contains(QStringLiteral("<h2>Aspects aux mi-points</h2>")));
  EXPECT_TRUE(page.contains(QStringLiteral("Orbe des mi-points")));
  const auto block = [&](int q) {
    const QString head = QStringLiteral("<h3>") + CachedPointGlyphHtml(q) + QStringLiteral(" sur les mi-points</h3>");
    const qsizetype from = page.indexOf(head);
    EXPECT_GE(from, 0) << q;
    const qsizetype to = page.indexOf(QStringLiteral("<h3>"), from + 1);
    return page.mid(from, to < 0 ? -1 : to - from);
  };
  const auto cell = [](int s, int l, int q) {
    return QStringLiteral("<td width=\"30\">") + CachedPointGlyphHtml(s) +
           QStringLiteral("</td>\r\n<td width=\"15\">/</td>\r\n<td width=\"30\">") + CachedPointGlyphHtml(l) +
           QStringLiteral("</td>\r\n<td >=</td>\r\n<td width=\"30\">") + CachedPointGlyphHtml(q) + QStringLiteral("</td>");
  };
  struct Case {
    int q;
    std::vector<std::pair<int, int>> pairs;
  };
  const Case cases[] = {{0, {{0, 6}}}, {1, {}}, {4, {{0, 1}, {1, 6}}}, {6, {{0, 6}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.q);
    const QString b = block(c.q);
    EXPECT_EQ(b.count(QStringLiteral("<td >=</td>")), int(c.pairs.size())) << qPrintable(b);
    for (const auto& [s, l] : c.pairs) EXPECT_TRUE(b.contains(cell(s, l, c.q))) << qPrintable(b);
    // Two cells to a row; an odd last cell gets an empty neighbour.
    EXPECT_EQ(b.contains(QStringLiteral("<td>&nbsp;</td></tr>")), c.pairs.size() % 2 == 1);
    EXPECT_EQ(b.contains(QStringLiteral("occupe aucun mi-point")), c.pairs.empty());
  }
}

// A new chart has no chosen point (31): the pages of one point then describe the Sun,
// by name in the heading, and the Sun stays chosen for the next page.
TEST_F(InfoMidpointsPageTest, PagesOfAPointWithoutAChosenPointDescribeTheSun) {
  Place({{0, 10.0}, {1, 50.0}, {4, 125.25}});
  struct Case {
    int kind;
    const char* title;
  };
  const Case cases[] = {{23, "Mi-points de Soleil"}, {24, "Encadrements de Soleil"},
                        {25, "Parts arabes construites sur Soleil"}, {27, "P\u00e9riodes de Soleil"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const QString page = Page(c.kind, 31);
    EXPECT_TRUE(page.contains(QStringLiteral("<TITLE>") + QString::fromUtf8(c.title) + QStringLiteral("</TITLE>")))
        << qPrintable(page.left(600));
    // The heading shows the Sun's glyph.
    const QString heading = page.section(QStringLiteral("<h3>"), 1).section(QStringLiteral("</h3>"), 0, 0);
    EXPECT_TRUE(heading.contains(CachedPointGlyphHtml(0))) << qPrintable(heading);
    EXPECT_EQ(chart.Chart.SelectedPoint, 0);
  }
  // The Sun/Moon midpoint, 00° Taurus, is a row of the Sun's midpoints.
  EXPECT_TRUE(Page(23, 31).contains(QStringLiteral("msg mipoints 00-01")));
}

}  // namespace
