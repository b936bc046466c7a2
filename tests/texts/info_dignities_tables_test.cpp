// The dignities and almuten tables read back against a hand-worked degree: the
// Sun of 1 January 2000, 12h UT, at 10°22' Capricorn (swetest: 280°22').
// Ibn Ezra's rulers of that degree: domicile Saturn, exaltation Mars, earth
// triplicity Venus by day (with the Moon and Mars), Egyptian term of Jupiter
// (7°–14°), Chaldean face of Mars (10°–20°).
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/Language.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class InfoDignitiesTablesTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    SetLanguage(LangFrench);
    Vars.DignitiesMethod = 0;
    ComputeParisChart2000(chart);
    infos.SetChart(&chart);
  }
  // The rows of the table that follow its header row.
  static QStringList BodyRows(const QString& html) {
    QStringList rows = html.split(QStringLiteral("<tr"), Qt::SkipEmptyParts);
    rows.removeFirst();  // before the first row
    rows.removeFirst();  // the header
    return rows;
  }
  static QStringList Cells(const QString& row) {
    QStringList cells;
    static const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    for (auto it = cell.globalMatch(row); it.hasNext();) cells << it.next().captured(1);
    return cells;
  }

  TPageFilesLock pages;
  TAstroEvent chart;
  TConstructInfos infos;
};

TEST_F(InfoDignitiesTablesTest, DignitiesTableHasTheRulersOfEachActivePoint) {
  infos.AddDignitiesTable();
  const QString html = infos.Builder.GetText();
  ASSERT_TRUE(html.startsWith(QStringLiteral("<h2>")));
  const QStringList rows = BodyRows(html);
  int expectedRows = 0;
  for (int p = 0; p <= 43; ++p)
    if ((p <= 17 || p >= 32) && IsPointActive(p)) ++expectedRows;
  EXPECT_EQ(rows.size(), expectedRows);
  const QStringList sun = Cells(rows.first());
  ASSERT_EQ(sun.size(), 7);
  const int expected[] = {0, 6, 4, 3, 5, 4};  // Sun; Saturn, Mars, Venus, Jupiter, Mars
  for (int i = 0; i < 6; ++i) EXPECT_EQ(sun[i], CachedPointGlyphHtml(expected[i])) << i;
  // Saturn (domicile 5) and Mars (exaltation 4 + face 1) tie: both are almutens.
  EXPECT_TRUE(sun[6].contains(CachedPointGlyphHtml(6)));
  EXPECT_TRUE(sun[6].contains(CachedPointGlyphHtml(4)));
}

TEST_F(InfoDignitiesTablesTest, AlmutenTableFillsEveryCell) {
  infos.AddAlmutensTable();
  const QString html = infos.Builder.GetText();
  EXPECT_FALSE(QRegularExpression(QStringLiteral("<!--[a-i]?\\d-->")).match(html).hasMatch())
      << "a placeholder left";
  const QStringList rows = BodyRows(html.mid(html.indexOf(QStringLiteral("<table"))));
  ASSERT_EQ(rows.size(), 9);
  auto score = [](const QString& cell) { return cell == QStringLiteral("&nbsp;") ? 0 : cell.toInt(); };
  // The Sun's degree: by the hand-worked rulers above, all three earth rulers counted.
  const QStringList sunRow = Cells(rows[0]);
  ASSERT_EQ(sunRow.size(), 8);
  const int sunScores[7] = {0, 3, 0, 3, 8, 2, 5};
  for (int c = 0; c < 7; ++c) EXPECT_EQ(score(sunRow[c + 1]), sunScores[c]) << "column " << c;
  EXPECT_EQ(sunRow[1], QStringLiteral("&nbsp;")) << "a zero score is an empty cell";
  // The last row is the sum of the eight above it; the house row holds one of the
  // scores the twelve houses give.
  const QStringList total = Cells(rows[8]);
  const QStringList houses = Cells(rows[5]);
  for (int c = 1; c <= 7; ++c) {
    int sum = 0;
    for (int r = 0; r < 8; ++r) sum += score(Cells(rows[r])[c]);
    EXPECT_EQ(score(total[c]), sum) << "column " << c;
    EXPECT_TRUE(QList<int>({12, 6, 3, 9, 7, 1, 10, 4, 5, 11, 8, 2}).contains(score(houses[c]))) << c;
  }
}

}  // namespace
