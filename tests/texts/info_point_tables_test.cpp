// The compact positions table, the planet-state table and the details of a
// point, over the worked chart of 1 January 2000 12h UT at Paris.
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/IndianChart.h"
#include "foundation/AppSettings.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/TextServices.h"

#include "paris_info_page_fixture.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class InfoPointTablesTest : public TParisInfoPageTest {
protected:
  InfoPointTablesTest() : TParisInfoPageTest("__tempfile___point_tables_test.txt") {}
  void SetUp() override {
    TParisInfoPageTest::SetUp();
    keptBackLink = StartupValues().ChangeChartLinkHtml;
  }
  void TearDown() override {
    StartupValues().ChangeChartLinkHtml = keptBackLink;
    TParisInfoPageTest::TearDown();
  }
  static int TablePoints() {
    int n = 0;
    for (int position = 0; position <= 30; ++position)
      if (IsPointActive(IndianOrderPoint(position))) ++n;
    return n;
  }
  QString Details(bool page, int point) {
    infos.Builder.Clear();
    EXPECT_TRUE(infos.AddPointDetails(page, point));
    return page ? ReadTextFile(file).value_or(QString()) : infos.Builder.GetText();
  }

  QString keptBackLink;
};

TEST_F(InfoPointTablesTest, CompactTableHasTwoColumnsThatGrowWithThePoints) {
  const QString row = QStringLiteral("<tr style=\"font-size:");
  struct Case {
    bool allPoints;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.allPoints);
    if (c.allPoints) ActivePointSet() = ~TPointSet(0);
    const int points = TablePoints();
    infos.AddCompactPositionsTable(true);
    const QString table = infos.Builder.GetText();
    // Fourteen rows of two entries; beyond 28 points the columns get longer and no point is lost.
    EXPECT_EQ(table.count(row), std::max(14, (points + 1) / 2));
    for (int position = 0; position <= 30; ++position) {
      const int p = IndianOrderPoint(position);
      if (IsPointActive(p)) { EXPECT_TRUE(table.contains(LittlePointGlyphHtml(p, 0))) << p; }
    }
  }
  EXPECT_GT(TablePoints(), 28) << "all points active fill more than fourteen rows";
  EXPECT_FALSE(QFile::exists(file)) << "the no-save form writes no file";
  infos.AddCompactPositionsTable(false);
  EXPECT_TRUE(QFile::exists(file));
}

TEST_F(InfoPointTablesTest, PlanetStateTableStopsAtSixteenPoints) {
  ActivePointSet() = ~TPointSet(0);
  ASSERT_GT(TablePoints(), 16);
  struct Case {
    bool mansions;
    int cellsPerRow;
  };
  for (const Case c : {Case{false, 8}, Case{true, 11}}) {
    SCOPED_TRACE(c.mansions);
    infos.Builder.Clear();
    infos.AddPlanetStatesTable(c.mansions);
    const QString table = infos.Builder.GetText();
    EXPECT_EQ(table.count(QStringLiteral("<tr style=\"font-size:")), 16);
    EXPECT_EQ(table.count(QStringLiteral("<td align=\"left\" style=")), 16 * c.cellsPerRow);
    EXPECT_EQ(table.contains(GetResTextNum(2372)), c.mansions);
    // The Sun's score: a sign or a blank before it, so the columns line up.
    const int score = chart.Chart.States[0].StateScore;
    const QString sunScore = score < 0 ? QString::asprintf("%.2d </td>", score) : QString::asprintf("&nbsp;%.2d </td>", score);
    EXPECT_TRUE(table.contains(sunScore)) << qPrintable(table.left(2000));
    EXPECT_TRUE(table.contains(QStringLiteral("colspan=\"12\"")));
  }
}

TEST_F(InfoPointTablesTest, PointDetailsGiveThePositionAndSecondChart) {
  // swetest -b1.1.2000 -ut12 -p0: the Sun at 280.3689187, 10 Capricorn 22' 8.1".
  const QString sunPosition = QStringLiteral("10&deg;") + SignGlyphHtml(10) + QStringLiteral(" 22&#8217; 08&#8221;");
  const QString natal = GetResTextNum(2112);
  struct Case {
    int kind;
    bool derived;
    int natalParagraphs;
  };
  // 107 a birth chart, 153 a progression (its natal positions follow), 109 a horary chart.
  const Case cases[] = {{107, false, 0}, {153, true, 1}, {109, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    chart.Chart.Kind = c.kind;
    chart.Chart.IsDerived = c.derived;
    const QString text = Details(false, 0);
    EXPECT_TRUE(text.contains(sunPosition)) << qPrintable(text);
    EXPECT_EQ(text.count(natal), c.natalParagraphs);
    EXPECT_TRUE(text.contains(FormatResTextNum(2214, HouseName(HousePosition(chart, chart.GetLongitude(0))))));
  }
  // The Ascendant has no house of its own.
  chart.Chart.Kind = 107;
  chart.Chart.IsDerived = false;
  EXPECT_FALSE(Details(false, 16).contains(FormatResTextNum(2214, HouseName(1))));
  // As a page: titled and saved.
  EXPECT_TRUE(Details(true, 0).contains(GetResText(QStringLiteral("infopointdetails"))));
}

TEST_F(InfoPointTablesTest, DivisionalLinesAreFramedByTheLinkBack) {
  const QString back = QStringLiteral("href=\"MSG CHANGEDC 0\"");
  StartupValues().ChangeChartLinkHtml = QStringLiteral("<p><a href=\"MSG CHANGEDC 0\">back</a></p>");
  struct Case {
    int kind;
    bool lines;
  };
  // A composite chart (102) has no divisional dignities: no lines and no link back.
  for (const Case c : {Case{107, true}, Case{102, false}}) {
    SCOPED_TRACE(c.kind);
    chart.Chart.Kind = c.kind;
    const QString text = Details(false, 0);
    EXPECT_EQ(text.count(back), c.lines ? 2 : 0);
    // Every other link opens a divisional chart D2 to D60 (types 1..19).
    static const QRegularExpression link(QStringLiteral("MSG CHANGEDC (\\d+)\""));
    for (auto m = link.globalMatch(text); m.hasNext();) {
      const int type = m.next().captured(1).toInt();
      if (type != 0) { EXPECT_TRUE(type >= 1 && type <= 19) << type; }
    }
  }
}

}  // namespace
