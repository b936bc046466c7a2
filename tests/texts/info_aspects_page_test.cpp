// The aspects page of the information panel: one row per aspect the display
// setting keeps, the links by chart kind, the plain cells of a divisional chart,
// the rows of the selected point under the analysis kinds.
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/InfoPageKinds.h"
#include "texts/TextServices.h"

#include "../shared/test_charts.h"
#include "../shared/swetest_run.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace {

class InfoAspectsPageTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    kept = {Vars.Infos_En_Cours, Vars.ShowAsp, Vars.ChartType};
    Vars.ChartType = 0;
    ComputeParisChart2000(chart);
    chart.RecomputeAspects();
    ASSERT_GT(chart.AspectList().size(), 10u);
  }
  void TearDown() override {
    std::tie(Vars.Infos_En_Cours, Vars.ShowAsp, Vars.ChartType) = kept;
    QFile::remove(file);
    TPlacidusDatabaseTest::TearDown();
  }
  // The page of the panel's kind 3 as its registered builder writes it.
  QString Page(int& rows) {
    TConstructInfos infos;
    infos.SetChart(&chart);
    infos.SetFileName(file);
    EXPECT_TRUE(BuildInfoPageOfKind(infos, 3, 0));
    rows = infos.AspectRowCount;
    return ReadTextFile(file).value_or(QString());
  }
  int Expected(const std::function<bool(const TAsp&)>& keep) {
    int n = 0;
    for (const TAsp& a : chart.AspectList()) n += keep(a) ? 1 : 0;
    return n;
  }
  // Links of the kept rows: seven cells each, and the "d" cell where the aspect is out of sign.
  int ExpectedLinks(const std::function<bool(const TAsp&)>& keep) {
    int n = 0;
    for (const TAsp& a : chart.AspectList()) n += keep(a) ? 7 + (a.Dissociate ? 1 : 0) : 0;
    return n;
  }

  TPageFilesLock pages;
  TAstroEvent chart;
  QString file = LangResPath(QStringLiteral("__tempfile___infos_aspects_test.txt"));
  std::tuple<int32_t, uint8_t, uint8_t> kept;
};

bool AngleOrCusp(int p) { return (p >= 15 && p <= 17) || (p >= 32 && p <= 43); }

TEST_F(InfoAspectsPageTest, RowsKeptByTheDisplaySetting) {
  struct Case {
    uint8_t showAsp;
    std::function<bool(const TAsp&)> keep;
  };
  const Case cases[] = {
      {0, [](const TAsp&) { return true; }},
      {3, [](const TAsp&) { return true; }},
      {1, [](const TAsp& a) { return !AngleOrCusp(a.Point1) && !AngleOrCusp(a.Point2); }},
      {2, [](const TAsp& a) { return a.Point2 == 16 || a.Point2 == 17 || a.Point2 >= 32; }},
  };
  Vars.Infos_En_Cours = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.showAsp));
    Vars.ShowAsp = c.showAsp;
    int rows = 0;
    const QString page = Page(rows);
    EXPECT_EQ(rows, Expected(c.keep));
    // A header row and one row per aspect, each of its cells a link of the aspect (the
    // "d" cell only where there is a mark).
    EXPECT_EQ(page.count(QStringLiteral("<tr>")), rows + 1);
    EXPECT_EQ(page.count(QStringLiteral("<a href =\"msg aspects ")), ExpectedLinks(c.keep));
    EXPECT_TRUE(page.startsWith(QStringLiteral("<h3>Aspects du thème</h3>"))) << qPrintable(page.left(200));
  }
  // Sorted by strength for the page, the chart's list is put back in point order.
  int rows = 0;
  Vars.ShowAsp = 3;
  Page(rows);
  const auto& list = chart.AspectList();
  for (size_t i = 1; i < list.size(); ++i) EXPECT_LE(list[i - 1].Point1, list[i].Point1);
}

TEST_F(InfoAspectsPageTest, LinksByChartKindAndChartType) {
  Vars.Infos_En_Cours = 3;
  Vars.ShowAsp = 0;
  struct Case {
    int kind, variant;
    const char* link;  // every cell opens with it
  };
  // 107 natal, 153 a progression (no aspect link), a natal chart showing its navamsa.
  const Case cases[] = {{107, 0, "<a href =\"msg aspects "}, {153, 0, nullptr}, {107, 9, "<span class=\"tableinfos\">"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 100 + c.variant);
    chart.Chart.Kind = c.kind;
    chart.Chart.VariantType = c.variant;
    int rows = 0;
    const QString page = Page(rows);
    ASSERT_GT(rows, 0);
    if (c.link) { EXPECT_EQ(page.count(QLatin1String(c.link)), ExpectedLinks([](const TAsp&) { return true; })); }
    if (c.variant != 0) {
      EXPECT_FALSE(page.contains(QStringLiteral("<a href")));
      // The division's name stands in the button bar.
      EXPECT_TRUE(page.contains(QStringLiteral("<p>Division "))) << qPrintable(page.left(400));
    }
    if (!c.link) { EXPECT_FALSE(page.contains(QStringLiteral("<a href"))); }
  }
}

TEST_F(InfoAspectsPageTest, AnalysisKindsShowTheSelectedPointsAspects) {
  Vars.Infos_En_Cours = 12;
  chart.Chart.SelectedPoint = 1;  // the Moon
  chart.Chart.VariantType = 0;
  int rows = 0;
  const QString page = Page(rows);
  EXPECT_EQ(rows, Expected([](const TAsp& a) { return a.Point1 == 1 || a.Point2 == 1; }));
  ASSERT_GT(rows, 0);
  EXPECT_EQ(page.count(QStringLiteral("<a href =\"msg asp_planeid 0 ")),
            ExpectedLinks([](const TAsp& a) { return a.Point1 == 1 || a.Point2 == 1; }));
  EXPECT_TRUE(page.contains(QStringLiteral("MSG RedrawAllAspect\">Redessiner tous les aspects</a>")));
  EXPECT_FALSE(page.contains(QStringLiteral("msg aspects")));
  // A chart showing a division says which one, in bold, above the table.
  chart.Chart.VariantType = 9;
  EXPECT_TRUE(Page(rows).contains(QStringLiteral("<p style=\"font-weight: bold\">Division ")));
}

TEST_F(InfoAspectsPageTest, ComparisonLeavesOutTheNatalWheelsRows) {
  Vars.Infos_En_Cours = 3;
  Vars.ShowAsp = 0;
  // A row of a pair taken from the natal wheel, on a comparison chart and on a natal one.
  TConstructInfos infos;
  infos.SetChart(&chart);
  TAsp a = chart.AspectList().front();
  a.PairKind = 1;
  chart.Chart.Kind = 75;
  infos.AddAspectRow(0, a);
  EXPECT_EQ(infos.AspectRowCount, 0);
  EXPECT_TRUE(infos.Builder.GetText().isEmpty());
  chart.Chart.Kind = 107;
  infos.AddAspectRow(0, a);
  EXPECT_EQ(infos.AspectRowCount, 1);
  // The natal wheel's point is underlined.
  EXPECT_TRUE(infos.Builder.GetText().contains(QStringLiteral("underline")));
}

TEST_F(InfoAspectsPageTest, OutOfSignColumnIsALinkOnlyWhereThereIsAMark) {
  chart.Chart.Kind = 107;
  const TAsp base = chart.AspectList().front();
  struct Case {
    bool dissociate;
    const char* cell;  // the "d" cell, between the "t" cell and the strength
  };
  const Case cases[] = {
      {false, "<td width=\"10%\" align=\"left\" valign=\"middle\">&nbsp;"},
      {true, "<td width=\"10%\" align=\"left\" valign=\"middle\"><a href =\"msg aspects "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dissociate);
    TConstructInfos infos;
    infos.SetChart(&chart);
    TAsp a = base;
    a.Dissociate = c.dissociate;
    infos.AddAspectRow(0, a);
    const QString row = infos.Builder.GetText();
    // Six cells before it: three glyphs, the orb, the "t" mark.
    QStringList cells = row.split(QStringLiteral("</td>"));
    ASSERT_GE(cells.size(), 7);
    if (c.dissociate)
      EXPECT_TRUE(cells[5].startsWith(QLatin1String(c.cell))) << qPrintable(cells[5]);
    else
      EXPECT_EQ(cells[5], QLatin1String(c.cell));
    EXPECT_EQ(row.count(QStringLiteral("<a href =\"msg aspects ")), c.dissociate ? 8 : 7);
    if (c.dissociate) { EXPECT_TRUE(cells[5].contains(infos.DissociateText)); }
  }
}

// The "t" mark of each aspect between two planets against swetest 2.10.03 (swetest -bj<jd>
// -ut -p0123456789 -fl at the chart's moment and one minute later): applying where the orb
// one minute later is smaller, separating where it is larger. The Moon's pairs are the
// fast ones, those between Jupiter and Pluto the slow ones.
TEST_F(InfoAspectsPageTest, ApplyingAndSeparatingMarksAgainstTheOrbAMinuteLater) {
  chart.Chart.Kind = 107;
  Vars.Infos_En_Cours = 3;
  Vars.ShowAsp = 0;
  const double jd = chart.Chart.Date.Jjulien();
  auto positions = [](double at) {
    return SwetestNumbers({QStringLiteral("-bj%1").arg(at, 0, 'f', 9), QStringLiteral("-ut"),
                           QStringLiteral("-p0123456789"), QStringLiteral("-fl")});
  };
  const QList<double> now = positions(jd), later = positions(jd + 1.0 / 1440);
  ASSERT_EQ(now.size(), 10);
  ASSERT_EQ(later.size(), 10);
  int rows = 0;
  const QString page = Page(rows);
  TConstructInfos texts;
  int fast = 0, slow = 0, applying = 0, separating = 0;
  for (const TAsp& a : chart.AspectList()) {
    if (a.PairKind != 0 || a.Point1 > 9 || a.Point2 > 9 || a.Point1 == a.Point2) continue;
    // The angles beyond 180 degrees (300 for the second sextile) are the same separation.
    const double angle = std::min(AspectAngle(a.AspectType), 360.0 - AspectAngle(a.AspectType));
    const auto orb = [&](const QList<double>& l) { return std::fabs(ArcBetween(l[a.Point1], l[a.Point2]) - angle); };
    const bool closing = orb(later) < orb(now);
    const QString code = QString::asprintf("%.2d-%.2d-%.2d", a.Point1 + 1, a.Point2 + 1, a.AspectType);
    const QString mark = QStringLiteral("<a href =\"msg aspects ") + code + QStringLiteral("\">&nbsp;") +
                         (closing ? texts.ApplyingText : texts.SeparatingText) + QStringLiteral("&nbsp;</a>");
    EXPECT_TRUE(page.contains(mark)) << qPrintable(code) << (closing ? " applying" : " separating");
    fast += a.Point1 == 1 || a.Point2 == 1;
    slow += a.Point1 >= 5 && a.Point2 >= 5;
    (closing ? applying : separating) += 1;
  }
  EXPECT_GT(fast, 0);
  EXPECT_GT(slow, 0);
  EXPECT_GT(applying, 0);
  EXPECT_GT(separating, 0);
}

}  // namespace
