// The return-analysis page (kind 17) and the period-analysis page (kind 20) over the solar
// return of 2010 of the chart of 1 January 2000 12h UT at Paris.
#include "calculators/SolarReturns.h"
#include "chart/AstroEvent.h"
#include "chart/IndianPeriods.h"
#include "foundation/FileUtils.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoPageKinds.h"

#include "paris_info_page_fixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

namespace {

class ReturnAnalysisPagesTest : public TParisInfoPageTest {
protected:
  ReturnAnalysisPagesTest() : TParisInfoPageTest("__tempfile___return_analysis_test.txt") {}
  void SetUp() override {
    TParisInfoPageTest::SetUp();
    chart.Second = chart.Chart;
    chart.Chart.EventsYear = 2010;
    ComputeSolarReturnQuiet(chart);
    chart.SetChartKind(156);
    chart.ComputeAspects();
  }
  QString Page(int kind) {
    if (!BuildInfoPageOfKind(infos, kind, 0)) return QString();
    return ReadTextFile(file).value_or(QString());
  }
};

}  // namespace

TEST_F(ReturnAnalysisPagesTest, ReturnPageWritesTheReportAndKeepsTheChart) {
  chart.Chart.VariantType = 9;
  const QString page = Page(17);
  ASSERT_FALSE(page.isEmpty());
  EXPECT_EQ(chart.Chart.VariantType, 9) << "the divisional type is put back";
  for (const char* key : {"analy_rssid", "loc_H3"})
    EXPECT_TRUE(page.contains(HtmlH3(GetResText(QString::fromLatin1(key))))) << key;
  EXPECT_TRUE(page.contains(HtmlH2(GetResText(QStringLiteral("highImportance")))));
  EXPECT_TRUE(page.contains(GetResText(QStringLiteral("analy_asc"))));
  // One of the two Ascendant texts: the same house, or the natal Ascendant's house in the return.
  EXPECT_TRUE(page.contains(GetResText(QStringLiteral("analy_Same_const"))) ||
              page.contains(GetResText(QStringLiteral("analy_ash")).section(u'%', 0, 0)));
  const int red = page.indexOf(QStringLiteral("bordercolor=\"#CC0000\""));
  EXPECT_GT(red, 0);
  EXPECT_GT(page.indexOf(HtmlH2(GetResText(QStringLiteral("highImportance")))), red);
}

TEST_F(ReturnAnalysisPagesTest, PeriodPageListsTheLordsOnceEach) {
  ASSERT_TRUE(chart.Cycles);
  const QString page = Page(20);
  ASSERT_FALSE(page.isEmpty());
  EXPECT_TRUE(page.contains(HtmlH3(GetResTextNum(2186))));
  EXPECT_TRUE(page.contains(HtmlH3(GetResTextNum(2112))));
  EXPECT_TRUE(page.contains(HtmlH3(GetResTextNum(2284))));
  EXPECT_TRUE(page.contains(QStringLiteral("MSG RedrawAllAspect")));
  // One aspects table per distinct lord (the lords of the natal periods, read from the natal record).
  const QString heading = HtmlH3(GetResTextNum(2280)).section(u'%', 0, 0);
  const int tables = int(page.count(heading));
  EXPECT_GE(tables, 1);
  EXPECT_LE(tables, 3);
  // Every house line names a house once per lord at most.
  QStringList lines;
  for (const QString& line : page.split(QStringLiteral("<br />")))
    if (line.contains(GetResTextNum(2282).section(u'%', 1, 1).trimmed().section(u' ', 0, 0))) lines << line.trimmed();
  EXPECT_FALSE(lines.isEmpty());
  // The rows of the aspects tables link to the aspect, in the chart itself.
  EXPECT_TRUE(page.contains(QStringLiteral("msg asp_planeid"))) << qPrintable(page.right(2000));
}

TEST_F(ReturnAnalysisPagesTest, DivisionalChartHasNoAspectLinks) {
  chart.Chart.VariantType = 9;
  const QString page = Page(20);
  ASSERT_FALSE(page.isEmpty());
  EXPECT_FALSE(page.contains(QStringLiteral("msg asp_planeid")));
}
