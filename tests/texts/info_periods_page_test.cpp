// The planetary periods pages of the information panel: the dated table around the
// chart's date (kind 0) and the periods ruled by the selected point (kind 27).
#include "chart/AstroEvent.h"
#include "chart/IndianPeriods.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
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

#include <QFileInfo>
#include <QSet>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const tcity kMumbai = TestPlace(QStringLiteral("Mumbai"), 19.07, 72.88);

class InfoPeriodsPageTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    Vars.iPeriodes = 0;
    Vars.CyclesHindousAfficher = 0;
    Vars.ShowRadixDashas = false;
    Vars.UsePeriodesOnDate = false;
  }
  void TearDown() override {
    for (const QString& f : written) QFile::remove(f);
    QFile::remove(file);
    TPlacidusDatabaseTest::TearDown();
  }
  // The page of the kind; the periods page chooses its own file.
  QString Page(TAstroEvent& chart, int kind, int selected = 0) {
    chart.Chart.SelectedPoint = selected;
    TConstructInfos infos;
    infos.SetChart(&chart);
    infos.SetFileName(file);
    EXPECT_TRUE(BuildInfoPageOfKind(infos, kind, 0));
    written << infos.FileName;
    return ReadTextFile(infos.FileName).value_or(QString());
  }
  static int Rows(const QString& page) { return int(page.count(QRegularExpression(QStringLiteral("<tr id=\"ID_")))); }

  TPageFilesLock pages;
  QStringList written;
  QString file = LangResPath(QStringLiteral("__tempfile___infos_periods_test.txt"));
};

TEST_F(InfoPeriodsPageTest, MainPeriodsOfABirthChartWithTheirDates) {
  TAstroEvent chart;
  ComputeChartAt(chart, kMumbai, swe_julday(1970, 6, 1, 10.0, SE_GREG_CAL));
  const QString page = Page(chart, 0);
  ASSERT_NE(chart.Cycles->Expert(), nullptr);
  const auto& list = chart.Cycles->Expert()->Periods();
  int mains = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (i == 0 || list[i].Level == 0) {
      ++mains;
      // Each row dated by its start and its lords linked to their periods.
      EXPECT_TRUE(page.contains(QStringLiteral("&nbsp;") + FormatJulDay(false, list[i].Start) + QStringLiteral("</td></tr>")))
          << i;
    }
  EXPECT_EQ(Rows(page), mains);
  EXPECT_EQ(mains, 10);  // nine lords over 120 years, the first one again at the end of the cycle
  EXPECT_TRUE(page.contains(QStringLiteral("MSG PERIODES ")));
  EXPECT_TRUE(page.contains(QStringLiteral("Vimshottari dasas")));
  EXPECT_TRUE(page.contains(QStringLiteral("<div class=\"btnsperiods\"")));
  EXPECT_FALSE(page.contains(QStringLiteral("MSG_UsePeriodesOnDate")));  // the cycle has not run out
  // With the sub-periods: nine to each main period.
  Vars.CyclesHindousAfficher = 1;
  EXPECT_GT(Rows(Page(chart, 0)), 8 * mains);
}

TEST_F(InfoPeriodsPageTest, AnOldChartIsMovedByWholeCycles) {
  TAstroEvent chart;
  ComputeChartAt(chart, kMumbai, swe_julday(1850, 6, 1, 10.0, SE_GREG_CAL));
  const QString still = Page(chart, 0);
  EXPECT_TRUE(still.contains(QStringLiteral("MSG_UsePeriodesOnDate")));
  EXPECT_TRUE(still.contains(QStringLiteral("&nbsp;") + FormatJulDay(false, chart.Cycles->Expert()->Periods()[0].Start)));
  Vars.UsePeriodesOnDate = true;
  const QString moved = Page(chart, 0);
  // The first row starts one cycle later: 1970.
  const QRegularExpressionMatch first = QRegularExpression(QStringLiteral("<tr id=\"ID_(\\d+)\"")).match(moved);
  ASSERT_TRUE(first.hasMatch());
  EXPECT_EQ(YearFromJulDay(first.captured(1).toDouble()), 1970);
}

TEST_F(InfoPeriodsPageTest, KalachakraShowsSignsWithoutLinks) {
  Vars.iPeriodes = 1;
  TAstroEvent chart;
  ComputeChartAt(chart, kMumbai, swe_julday(1970, 6, 1, 10.0, SE_GREG_CAL));
  const QString page = Page(chart, 0);
  EXPECT_GT(Rows(page), 0);
  EXPECT_FALSE(page.contains(QStringLiteral("MSG PERIODES")));
  EXPECT_TRUE(page.contains(QStringLiteral("Kalachakra dasas")));
}

TEST_F(InfoPeriodsPageTest, ASolarReturnShowsItsFirstYearAndKeepsItsWheels) {
  TAstroEvent natal;
  ComputeChartAt(natal, kMumbai, swe_julday(1970, 6, 1, 10.0, SE_GREG_CAL));
  TAstroEvent ret;
  const double returnDay = swe_julday(2001, 6, 1, 0.0, SE_GREG_CAL);
  ComputeChartAt(ret, kMumbai, returnDay);
  CopyEphem(&natal.Chart, &ret.Second);
  ret.SetChartKind(110);
  const double mainDay = ret.Chart.Date.GetJjulien(), secondDay = ret.Second.Date.GetJjulien();
  const QString page = Page(ret, 0);
  EXPECT_EQ(ret.Chart.Date.GetJjulien(), mainDay);
  EXPECT_EQ(ret.Second.Date.GetJjulien(), secondDay);
  const QRegularExpression id(QStringLiteral("<tr id=\"ID_(\\d+)\""));
  int rows = 0;
  for (const auto& m : id.globalMatch(page)) {
    ++rows;
    EXPECT_LE(m.captured(1).toDouble(), returnDay + 366.0);
  }
  EXPECT_GT(rows, 0);
  // The chart's own periods come back for the other pages.
  EXPECT_GT(ret.Cycles->Expert()->Periods().back().Start, returnDay + 366.0);
}

// The date window of the fourth level cannot be reached by whole cycles when it lies
// before the periods: the page is still written, with the range of the birth.
TEST_F(InfoPeriodsPageTest, FourthLevelWindowOutOfReachStillGivesAPage) {
  Vars.CyclesHindousAfficher = 3;
  TAstroEvent chart;
  const double birth = swe_julday(1970, 6, 1, 10.0, SE_GREG_CAL);
  ComputeChartAt(chart, kMumbai, birth);
  struct Case {
    double from, to;
  };
  for (const Case c : {Case{birth - 4000.0, birth - 3000.0}, Case{birth + 365.0, birth + 400.0}}) {
    Vars.StartPeriodesDate = c.from;
    Vars.EndPeriodesDate = c.to;
    const QString page = Page(chart, 0);
    EXPECT_TRUE(page.contains(QStringLiteral("Vimshottari dasas")));
    EXPECT_TRUE(page.contains(QStringLiteral("</table>")));
  }
  // Inside the window: one row and the others as lines of the fourth-level list.
  Vars.EndPeriodesDate = birth + 1100.0;
  const QString page = Page(chart, 0);
  EXPECT_EQ(Rows(page), 1);
  EXPECT_GT(page.count(QStringLiteral("<td></tr>")), 3);
}

TEST_F(InfoPeriodsPageTest, PeriodsRuledByTheSelectedPoint) {
  TAstroEvent chart;
  ComputeChartAt(chart, kMumbai, swe_julday(1970, 6, 1, 10.0, SE_GREG_CAL));
  const QString uranus = Page(chart, 27, 7);
  EXPECT_TRUE(uranus.contains(QStringLiteral("<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\r\n</table>")));
  const QString sun = Page(chart, 27, 0);
  EXPECT_TRUE(sun.contains(QStringLiteral("Périodes de Soleil")));
  EXPECT_GT(sun.count(QStringLiteral("<tr >")), 9);
  // Where the Sun rules the third level, the end date follows.
  EXPECT_TRUE(sun.contains(QStringLiteral(" \u2022 ")));
}

// The buttons of the page are pictures of the edition's own folder: every picture the
// page shows or swaps in under the mouse is installed there, in both editions.
TEST_F(InfoPeriodsPageTest, ButtonPicturesAreInstalledInBothEditions) {
  TAstroEvent chart;
  ComputeChartAt(chart, kMumbai, swe_julday(1850, 6, 1, 10.0, SE_GREG_CAL));  // dates to move: its button shows
  const QRegularExpression picture(QStringLiteral("images/[A-Za-z_0-9]+\\.[a-z]+"));
  for (const auto language : {LangFrench, LangEnglish}) {
    SetLanguage(language);
    SCOPED_TRACE(LangResPath(QString()).toStdString());
    const QString page = Page(chart, 0);
    QSet<QString> pictures;
    for (const auto& m : picture.globalMatch(page)) pictures.insert(m.captured(0));
    // Four depths and the running cycle, each with its picture under the mouse.
    EXPECT_EQ(pictures.size(), 10);
    for (const QString& p : pictures) EXPECT_TRUE(QFileInfo(LangResPath(p)).size() > 0) << p.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("href=\"msg_BTNINTERPERIODE\"")));
    EXPECT_FALSE(page.contains(QStringLiteral("{{")));
    EXPECT_TRUE(page.contains(QStringLiteral("title=\"") + HtmlEscape(GetResText(QStringLiteral("periodsdepth1"))) + u'"'));
  }
}

}  // namespace

