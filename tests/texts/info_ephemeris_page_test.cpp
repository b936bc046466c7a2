// The current ephemeris page: the chart's points moved to the moment of the page,
// one row per active point, each position as swetest gives it.
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/IndianChart.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoPageKinds.h"
#include "texts/TextServices.h"

#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// 10 April 2024 12:00 UT: Mercury retrograde (1 to 25 April), the Sun and the Moon direct.
constexpr double kMomentJd = 2460411.0;

class InfoEphemerisPageTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    ComputeParisChart2000(chart);  // its clock on UT: the page's moment is UT
  }
  void TearDown() override {
    QFile::remove(InfoPanelPageFile(64, QString(), QString()));
    TPlacidusDatabaseTest::TearDown();
  }
  TPageFilesLock pages;
  TAstroEvent chart;
};

// The row of a point: its degree, sign glyph, minutes, seconds and retrograde cells.
QStringList RowCells(const QString& page, int point) {
  const QString glyph = CachedPointGlyphHtml(point) + QStringLiteral("&nbsp;");
  const int at = page.indexOf(glyph);
  if (at < 0) return {};
  const int end = page.indexOf(QStringLiteral("</tr>"), at);
  static const QRegularExpression cell(QStringLiteral("<td>(.*?)</td>"));
  QStringList cells;
  for (auto it = cell.globalMatch(page.mid(at, end - at)); it.hasNext();) cells << it.next().captured(1);
  return cells;
}

TEST_F(InfoEphemerisPageTest, PointsStandWhereSwetestPutsThemAtThePagesMoment) {
  const QString path = BuildCurrentEphemerisPage(chart.Chart, kMomentJd);
  EXPECT_EQ(path, InfoPanelPageFile(64, QString(), QString()));
  const QString page = LoadFileToStr(path);
  EXPECT_TRUE(page.contains(QStringLiteral("<br />") + FormatJulDayText(2, kMomentJd)));
  EXPECT_TRUE(page.contains(QStringLiteral("<table border=\"0\" width=\"50%\">")));
  // The chart's own date is not touched.
  EXPECT_DOUBLE_EQ(chart.Chart.Date.Jjulien(), swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL));

  int active = 0;
  for (int position = 0; position <= 29; ++position)
    if (IsPointActive(IndianOrderPoint(position))) ++active;
  EXPECT_EQ(page.count(QStringLiteral("<tr valign=\"middle\" align=\"center\">")), active);

  // swetest 2.10, geocentric tropical apparent positions; the page writes whole
  // degrees and minutes and rounded seconds, so they agree within a second of arc.
  const QList<double> reference = SwetestNumbers(
      {QStringLiteral("-bj%1").arg(kMomentJd, 0, 'f', 6), QStringLiteral("-ut"), QStringLiteral("-p012"),
       QStringLiteral("-fl"), QStringLiteral("-eswe")});
  ASSERT_EQ(reference.size(), 3);
  struct Case {
    int point;
    bool retrograde;
  };
  const Case cases[] = {{0, false}, {1, false}, {2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    const QStringList cells = RowCells(page, c.point);
    ASSERT_EQ(cells.size(), 5);
    const double lon = reference[c.point];
    EXPECT_EQ(cells[1], QStringLiteral("&nbsp;") + SignGlyphHtml(SignOfLongitude(lon)) + QStringLiteral("&nbsp;"));
    const double shown = cells[0].left(2).toInt() * 3600.0 + cells[2].left(2).toInt() * 60.0 + cells[3].left(2).toInt();
    EXPECT_NEAR(shown, std::fmod(lon, 30.0) * 3600.0, 1.0);
    EXPECT_EQ(cells[4].contains(RetrogradeMarkHtml()), c.retrograde);
  }
}

// The Ascendant and the MC of the page are those of its moment at the chart's place, in
// each house system (swetest -house<lon>,<lat>,<letter>: Ascendant and MC follow the cusps;
// within a second of arc, as the page writes them).
TEST_F(InfoEphemerisPageTest, AnglesOfThePagesMomentAndPlace) {
  const double lat = chart.Chart.Date.Place.Latitude, lon = chart.Chart.Date.Place.Longitude;
  const QList<double> angles = SwetestNumbers(
      {QStringLiteral("-bj%1").arg(kMomentJd, 0, 'f', 6), QStringLiteral("-ut"), QStringLiteral("-p"),
       QStringLiteral("-house%1,%2,P").arg(lon, 0, 'f', 6).arg(lat, 0, 'f', 6), QStringLiteral("-fl")});
  ASSERT_GE(angles.size(), 14);
  const int kept = Vars.UsedDomification;
  const int keptKind = chart.Chart.Kind;
  const uint8_t keptEqual = Vars.EGALS_SAVE;
  Vars.EGALS_SAVE = 31;  // the settings' default: no point chosen for equal houses
  struct Case {
    int system, kind;
  };
  for (const Case c : {Case{6, 107}, Case{2, 107}, Case{3, 107}, Case{6, 109}, Case{2, 109}}) {
    SCOPED_TRACE(c.system * 1000 + c.kind);
    Vars.UsedDomification = c.system;
    chart.Chart.Kind = uint8_t(c.kind);
    const QString page = LoadFileToStr(BuildCurrentEphemerisPage(chart.Chart, kMomentJd));
    for (const auto& [point, reference] : {std::pair{16, angles[12]}, std::pair{17, angles[13]}}) {
      ASSERT_TRUE(IsPointActive(point));
      const QStringList cells = RowCells(page, point);
      ASSERT_EQ(cells.size(), 5) << point;
      EXPECT_EQ(cells[1], QStringLiteral("&nbsp;") + SignGlyphHtml(SignOfLongitude(reference)) + QStringLiteral("&nbsp;"))
          << point;
      const double shown = cells[0].left(2).toInt() * 3600.0 + cells[2].left(2).toInt() * 60.0 + cells[3].left(2).toInt();
      EXPECT_NEAR(shown, std::fmod(reference, 30.0) * 3600.0, 1.0) << point;
    }
  }
  Vars.UsedDomification = kept;
  Vars.EGALS_SAVE = keptEqual;
  chart.Chart.Kind = uint8_t(keptKind);
}

// The panel shows the page as it was written: asking kind 64 again builds nothing.
TEST_F(InfoEphemerisPageTest, PanelShowsTheWrittenPageAsItStands) {
  const QString path = InfoPanelPageFile(64, QString(), QString());
  QFile::remove(path);
  TConstructInfos infos;
  infos.SetChart(&chart);
  ASSERT_TRUE(InfoPageNeedsBuild(64, path));
  ASSERT_TRUE(BuildInfoPageOfKind(infos, 64, 0));
  EXPECT_EQ(infos.FileName, path);
  ASSERT_TRUE(QFileInfo::exists(path));
  EXPECT_FALSE(InfoPageNeedsBuild(64, path));
}

}  // namespace

// A return search under way keeps its switch: the page computes its chart without it and
// gives it back.
TEST_F(InfoEphemerisPageTest, ReturnSearchSwitchComesBack) {
  Vars.BOOLarray[3] = true;
  BuildCurrentEphemerisPage(chart.Chart, kMomentJd);
  EXPECT_TRUE(Vars.BOOLarray[3]);
  Vars.BOOLarray[3] = false;
}
