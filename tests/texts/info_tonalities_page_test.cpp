// The tonalities strip read back against the chart's ranked dominants.
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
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
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Each test sets options in Vars, lets Build write the strip for the Paris chart to a temporary
// file, then checks the text that Page reads back. CellPoints reduces that HTML to point numbers,
// which can be compared directly with the chart's ranking.
class InfoTonalitiesPageTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    ComputeParisChart2000(chart);
    // A file left from an earlier run would make the existence check in OffWritesNothing fail.
    QFile::remove(file);
  }
  void TearDown() override {
    QFile::remove(file);
    TPlacidusDatabaseTest::TearDown();
  }
  bool Build() {
    TConstructInfos infos;
    infos.SetChart(&chart);
    infos.SetFileName(file);
    return BuildInfoPageOfKind(infos, 41, 0);
  }
  // A file that can't be read gives an empty string, on which checks for absent text would pass,
  // so a test asserts Build's result before calling this.
  QString Page() { return ReadTextFile(file).value_or(QString()); }
  // The points of the strip's cells, left to right.
  static std::vector<int> CellPoints(const QString& page) {
    std::vector<int> points;
    // The digits captured after the equals sign are the point's number; matches come in document
    // order, which keeps the ranking order of the cells.
    static const QRegularExpression link(QStringLiteral("data-cell-command=\"CallInterp_Vaskor=(\\d+)\""));
    for (auto it = link.globalMatch(page); it.hasNext();) points.push_back(it.next().captured(1).toInt());
    return points;
  }

  TPageFilesLock pages;
  TAstroEvent chart;
  QString file = LangResPath(QStringLiteral("__tempfile___infos_tonalities_test.htm"));
};

TEST_F(InfoTonalitiesPageTest, OffWritesNothing) {
  Vars.ShowPlanesStrongs = false;
  EXPECT_FALSE(Build());
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(InfoTonalitiesPageTest, CellsFollowTheRankedDominants) {
  Vars.ShowPlanesStrongs = true;
  struct Case {
    int method;
    // The index is inclusive: 9 admits entries 0 to 9, before the filter on points below.
    int lastEntry;  // -1: every active point
  };
  // Vaskor's method ranks every point; Nicola's only the planets: ten entries at most.
  const Case cases[] = {{0, -1}, {1, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    Vars.DominantesUsed = uint8_t(c.method);
    ASSERT_TRUE(Build());
    const QString page = Page();
    std::vector<int> expected;
    const int count = chart.Chart.DominantsCount;
    for (int i = 0; i < count && (c.lastEntry < 0 || i <= c.lastEntry); ++i) {
      const int p = chart.Chart.Dominants[size_t(i)].Point;
      // Points 12 to 14 and those from 18 up get no cell even when active, so Nicola's ten entries
      // can give fewer than ten cells.
      if (IsPointActive(p) && !(p >= 12 && p <= 14) && p < 18) expected.push_back(p);
    }
    // Without this floor, an empty ranking and a page without cells would compare as equal.
    ASSERT_GE(expected.size(), 5u);
    EXPECT_EQ(CellPoints(page), expected);
    // The first cell: the leading planet's glyph and its rounded score on its nature's colour.
    const TDominantEntry& top = chart.Chart.Dominants[0];
    EXPECT_TRUE(page.contains(CachedPointGlyphHtml(top.Point).trimmed()));
    EXPECT_TRUE(page.contains(QString::number(std::lround(top.Strength)) + QStringLiteral("</span>")));
    for (const char* left : {"%funcplane", "%cursorstyle", "%borderstyle", "<!--R", "%sgn%", "%plane2%", "%style%"})
      EXPECT_FALSE(page.contains(QLatin1String(left), Qt::CaseInsensitive)) << left;
    // The word is cut before its accented letter, so the match doesn't depend on how the accent is
    // written.
    EXPECT_TRUE(page.contains(QStringLiteral("Tonalit")));
  }
}

TEST_F(InfoTonalitiesPageTest, SummaryAndChartKinds) {
  Vars.ShowPlanesStrongs = true;
  Vars.DominantesUsed = 0;
  // Called before Work is copied, so anything it changes there is already in the copy and the
  // later comparison concerns Build alone.
  const int sign = DominantSign(chart);
  const TAstroEventWorkRecord before = chart.Work;
  ASSERT_TRUE(Build());
  EXPECT_TRUE(Page().contains(QStringLiteral("<td align=\"center\">") + LittleSignGlyphHtml(sign) + QStringLiteral("</td>")));
  EXPECT_EQ(chart.Work.SignificatorCount, before.SignificatorCount) << "the chart's work values put back";
  struct Case {
    int kind;
    bool links, scores;
  };
  // A progression has no links; two charts (a synastry) have no scores.
  const Case cases[] = {{153, false, true}, {136, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Only the kind changes between cases; the positions stay the same, so differences in the page
    // come from the kind.
    chart.Chart.Kind = c.kind;
    ASSERT_TRUE(Build());
    const QString page = Page();
    EXPECT_EQ(page.contains(QStringLiteral("data-cell-command=")), c.links);
    EXPECT_EQ(page.contains(QStringLiteral("Score de dominance")), c.scores);
    // The two-themes wording must appear exactly when the score wording doesn't: absent for 153,
    // present for 136.
    EXPECT_EQ(page.contains(QStringLiteral("deux th")), !c.scores);
  }
}

}  // namespace
