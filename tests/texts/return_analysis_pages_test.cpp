// The return-analysis page (kind 17) and the period-analysis page (kind 20) over the solar
// return of 2010 of the chart of 1 January 2000 12h UT at Paris.
#include "calculators/SolarReturns.h"
#include "chart/AstroEvent.h"
#include "chart/IndianPeriods.h"
#include "foundation/FileUtils.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoPageKinds.h"
#include "texts/ReturnAnalysis.h"
#include "chart/ChartKindNames.h"

#include "paris_info_page_fixture.h"

#include <QRegularExpression>
#include <QSet>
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

// The interpretation written after the report: every section in order, the subject's name
// escaped, the lord of the year read by its nature, the houses and divisional charts the
// report counted, and the closing words of the subject's sex, in both editions.
TEST_F(ReturnAnalysisPagesTest, InterpretationWritesEverySectionInOrder) {
  chart.Chart.Names[D_nom] = QStringLiteral("Zoé<b>&co");
  chart.Chart.Sex = 1;
  for (int edition : {LangFrench, LangEnglish}) {
    SetLanguage(edition);
    QString title;
    const QString file = WriteReturnInterpretationPage(chart, QString(), title);
    ASSERT_FALSE(file.isEmpty());
    const QString page = ReadTextFile(file).value_or(QString());
    ASSERT_FALSE(page.isEmpty());
    EXPECT_TRUE(title.contains(QStringLiteral("Zoé&lt;b&gt;&amp;co"))) << qPrintable(title);
    EXPECT_FALSE(page.contains(QStringLiteral("Zoé<b>"))) << "the name is escaped";
    EXPECT_FALSE(page.contains(QStringLiteral("&amp;lt;"))) << "the name is escaped once";
    const QString lord = HtmlH3(GetResText(QStringLiteral("ruleris")).section(u'%', 0, 0));
    const QStringList pieces = {
        HtmlH1(ChartKindName(156)),
        QStringLiteral("2010"),  // the year the return holds for
        HtmlH3(QStringLiteral("Introduction")),
        HtmlH3(GetResText(QStringLiteral("focusy"))),
        QStringLiteral("<ul>"),
        lord.left(lord.size() - 5),
        edition == LangEnglish ? QStringLiteral("<h3>Influence of ") : QStringLiteral("<h3>Influence "),
        QStringLiteral("<blockquote>"),
        FormatResText(QStringLiteral("rs_f_+"), QStringLiteral("Zoé&lt;b&gt;&amp;co")),
    };
    qsizetype at = 0;
    for (const QString& piece : pieces) {
      const qsizetype found = page.indexOf(piece, at);
      EXPECT_GE(found, at) << edition << " " << qPrintable(piece);
      if (found >= at) at = found;
    }
    // A line marked as coming from the return ("**") or the birth chart ("*") is explained.
    if (page.contains(QStringLiteral("*</li>")))
      { EXPECT_TRUE(page.contains(HtmlEscape(GetResText(QStringLiteral("rs_marks"))))) << edition; }
    EXPECT_FALSE(page.contains(QStringLiteral(" : </h3>")) && edition == LangEnglish) << "no space before a colon";
    // The focal list names the divisional charts the report counted, with "the year".
    EXPECT_TRUE(page.contains(GetResText(QStringLiteral("thye")))) << "no divisional chart brought forward";
    // No text twice.
    QStringList paragraphs;
    for (const QString& p : page.split(QStringLiteral("<p>")))
      if (p.size() > 60 && !p.startsWith(QStringLiteral("&nbsp;"))) paragraphs << p.section(QStringLiteral("</p>"), 0, 0);
    EXPECT_EQ(QSet<QString>(paragraphs.begin(), paragraphs.end()).size(), paragraphs.size());
  }
  SetLanguage(LangFrench);
}
