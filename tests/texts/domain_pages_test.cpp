// The pages that rate domains of life: the comparison table and the life-domains page.
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/IndianChart.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/DomainPages.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(DomainPages, LevelsByRowCountAndNotesByScore) {
  struct Level {
    int score, rows, level;
  };
  const Level levels[] = {
      {-20, 7, 0}, {17, 7, 0}, {18, 7, 1}, {26, 7, 3}, {27, 7, 4}, {39, 7, 7}, {40, 7, 8},
      {19, 8, 0},  {20, 8, 1}, {41, 8, 7}, {42, 8, 8},
      {21, 9, 0},  {22, 9, 1}, {40, 9, 5}, {47, 9, 7}, {48, 9, 8},
  };
  for (const Level& c : levels) EXPECT_EQ(DomainLevel(c.score, c.rows), c.level) << c.score << " / " << c.rows;
  struct Note {
    int score, note;
  };
  // No score shows the lowest note; a score above the table the best one.
  const Note notes[] = {{-1, 1}, {0, 1}, {1, 2}, {2, 3}, {3, 3}, {4, 4}, {5, 5}, {6, 5}, {7, 6}, {8, 6}, {12, 6}};
  for (const Note& c : notes) EXPECT_EQ(ComparisonNote(c.score), c.note) << c.score;
}

class DomainPagesTest : public TPlacidusDatabaseTest {
protected:
  TPageFilesLock pages;
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    SetLanguage(LangEnglish);
    ComputeParisChart2000(chart);
    chart.Second = chart.Chart;
  }
  void TearDown() override {
    InstallMessageBoxService(nullptr);
    SetLanguage(LangFrench);
    TPlacidusDatabaseTest::TearDown();
  }
  static QString Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  TAstroEvent chart;
};

TEST_F(DomainPagesTest, DomainsPagesFillEveryHouse) {
  Vars.UseRahuInAshta = false;
  Vars.UseAscInAshta = false;
  QString screen, print;
  ASSERT_TRUE(BuildDomainsPage(chart, screen, print, 1280));
  // The seven planets' tables give 337 points in all, whatever the chart.
  const std::array<int, 13> scores = DomainSignScores(chart);
  int sum = 0;
  for (int s = 1; s <= 12; ++s) sum += scores[size_t(s)];
  EXPECT_EQ(sum, 337);

  const QRegularExpression number(QStringLiteral("Domains(\\d+)\\.htm$"));
  const int n = number.match(screen).captured(1).toInt();
  EXPECT_TRUE(print.endsWith(QStringLiteral("printDomains%1.htm").arg(n + 1))) << print.toStdString();
  const QString page = Read(screen), printed = Read(print);
  for (const QString& text : {page, printed}) {
    ASSERT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains(QStringLiteral("de_{"))) << "a house picture left unfilled";
    EXPECT_FALSE(text.contains(QStringLiteral("<!--M"))) << "a house score left unfilled";
    // The pictures take the images folder of the program (none in the tests).
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("de_[0-8]\\.png\""))), 12);
  }
  EXPECT_FALSE(page.contains(QStringLiteral("//switch")));
  EXPECT_FALSE(page.contains(QStringLiteral("width=\"7%\"")));
  EXPECT_EQ(page.count(QStringLiteral("case ")), 12);
  // House I: its domain text and the text of the level of its cusp sign's score.
  TSiderealSwitch sidereal(true);
  const int sign = SignNumberOf(chart.GetLongitude(32));
  const int level = DomainLevel(scores[size_t(sign)], 7);
  EXPECT_TRUE(page.contains(QStringLiteral("de_%1.png\" alt=\"I\"").arg(level)));
  EXPECT_TRUE(page.contains(GetResTextNum(18011).left(12)));
  EXPECT_TRUE(page.contains(GetResTextNum(18000 + level).left(12)));
}

TEST_F(DomainPagesTest, ComparisonTableRatesTheSecondChartAndKeepsTheFirst) {
  chart.SetChartKind(75);
  ComputeChartAt(chart, TestPlace(QStringLiteral("Lyon"), 45.76, 4.84), 2451545.0 + 400, 75);
  const double firstSun = chart.Chart.Points[0].Longitude;
  TConstructInfos infos;
  infos.SetChart(&chart);
  infos.SetFileName(LangResPath(QStringLiteral("__tempfile__comparisontable_test.htm")));
  ASSERT_TRUE(BuildComparisonTablePage(infos));
  EXPECT_EQ(chart.Chart.Points[0].Longitude, firstSun);
  EXPECT_EQ(chart.Chart.Kind, 75);
  const QString page = Read(infos.FileName);
  for (int d = 0; d < 11; ++d) EXPECT_TRUE(page.contains(GetResTextNum(1043 + d).left(10))) << d;
  // Eleven domain notes and the six of the key.
  EXPECT_EQ(page.count(QRegularExpression(QStringLiteral("images/[1-6]\\.png"))), 17);
  QFile::remove(infos.FileName);
}

}  // namespace
