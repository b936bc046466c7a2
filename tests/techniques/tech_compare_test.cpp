// The compared techniques computed for Anne (14 March 1971, 06:00 on the clock of Paris,
// CET = UT + 1 h, so 05:00 UT) in 2020: which rows a choice gives, the charts of the rows
// against swetest 2.10.03 (positions by the ephemeris, tolerances beside each case), the
// table page, the row links, and the settings the computations go through given back.
#include "calculators/AstroCalculs.h"
#include "calculators/EventChartDialogs.h"
#include "chart/AstroEvent.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "techniques/TechCompare.h"

#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"

#include <gtest/gtest.h>

namespace {

constexpr double kBirthUt = 2441024.7083333333;  // 14 March 1971 05:00 UT
constexpr double kCet = -1.0;                     // the clock of Paris in winter, as a fixed zone

double SwetestLongitude(double ut, char body) {
  const QList<double> v = SwetestNumbers({QStringLiteral("-bj%1").arg(ut, 0, 'f', 9), QStringLiteral("-ut"),
                                          QStringLiteral("-p") + QLatin1Char(body), QStringLiteral("-fl")});
  return v.isEmpty() ? -1 : v[0];
}

class TechCompare : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    keptBoxes = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    InstallCalculators();
    Vars.ZodUsedRSRL = 0;
    Vars.Charts_kind = 0;
    ComputeChartAt(natal, TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), kBirthUt, 107, kCet);
    natal.StoreAsReference();
  }
  void TearDown() override {
    InstallDerivedChartService(nullptr);
    InstallMessageBoxService(std::move(keptBoxes));
    TPlacidusDatabaseTest::TearDown();
  }
  std::vector<TTechRow> Rows(const QString& choices, const std::array<double, kTechniqueCount>& dates) {
    bool daily = true;
    return LoadTechniqueRows(choices, dates, TechniqueNames(), 2020, daily);
  }
  std::unique_ptr<TMessageBoxService> keptBoxes;
  TAstroEvent natal;
};

// A choice gives one row per ticked technique, in table order, with its kind and its
// date moved into the year; the progressions switch the daily dates off; none gives none.
TEST_F(TechCompare, RowsOfTheChosenTechniquesInTheYear) {
  std::array<double, kTechniqueCount> dates;
  dates.fill(JulDayOf(31, 8, 2005));
  dates[2] = JulDayOf(29, 2, 2016);  // a leap day moves to the leap year 2020 as it is
  bool daily = true;
  std::vector<TTechRow> rows = LoadTechniqueRows(QStringLiteral("101000000011"), dates, TechniqueNames(), 2020, daily);
  ASSERT_EQ(rows.size(), 4u);
  const int kinds[] = {106, 153, 163, 151};
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].Kind, kinds[i]) << i;
  EXPECT_EQ(rows[0].Date, JulDayOf(31, 8, 2020));
  EXPECT_EQ(rows[1].Date, JulDayOf(29, 2, 2020));
  EXPECT_FALSE(daily);
  EXPECT_FALSE(rows[0].Name.isEmpty());
  EXPECT_NE(rows[0].Name, rows[1].Name);

  daily = true;
  rows = LoadTechniqueRows(QStringLiteral("110000000000"), dates, TechniqueNames(), 2020, daily);
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_TRUE(daily);
  EXPECT_TRUE(LoadTechniqueRows(QStringLiteral("000000000000"), dates, TechniqueNames(), 2020, daily).empty());
}

// Each technique's chart for its date, as the chart its menu item gives:
// - transits at 0 h of 1 July 2020 on the CET clock (30 June 23:00 UT): the Sun and Mars
//   of swetest at that moment within 0.001°;
// - the solar return: the natal Sun of swetest within 0.001°, found within two days of
//   the birthday of 2020;
// - the lunar return: the natal Moon of swetest within 0.01°;
// - the secondary progressions to 14 March 2020: swetest's Sun at birth plus one day per
//   tropical year of life (365.2422 d) within 0.01° (about four days of life);
// - the Naibod progressions: every point moved by 0.9856091° a year of life, the Sun
//   within 0.05° of the natal Sun so moved.
// The table holds a row per computed technique; the settings come back as they were.
TEST_F(TechCompare, ChartsOfTheRowsAgainstSwetest) {
  std::array<double, kTechniqueCount> dates;
  dates.fill(JulDayOf(14, 3, 2020));
  dates[0] = JulDayOf(1, 7, 2020);
  Vars.IsDailyDate = true;
  Vars.EventsYear = 2020;
  Vars.ZodUsedRSRL = 2;
  const bool dailyBefore = Vars.IsDailyDate;
  TEventChartDialogs* const dialogsBefore = EventChartDialogs();

  std::vector<TTechRow> rows = Rows(QStringLiteral("111111111111"), dates);
  ASSERT_EQ(rows.size(), 12u);
  TAstroEvent chart;
  for (TTechRow& row : rows) {
    EXPECT_TRUE(ComputeTechniqueRow(chart, natal.Chart, row)) << row.Kind;
    EXPECT_TRUE(row.Computed) << row.Kind;
    EXPECT_GT(row.AspectCount, 0) << row.Kind;
  }
  EXPECT_EQ(Vars.IsDailyDate, dailyBefore);
  EXPECT_EQ(Vars.ZodUsedRSRL, 2);
  EXPECT_EQ(Vars.EventsYear, 2020);
  EXPECT_EQ(Vars.Charts_kind, 0);
  EXPECT_EQ(EventChartDialogs(), dialogsBefore);

  const double transitUt = JulDayOf(1, 7, 2020) + kCet / 24.0;
  EXPECT_NEAR(ArcBetween(rows[0].Record.Points[0].Longitude, SwetestLongitude(transitUt, '0')), 0, 0.001);
  EXPECT_NEAR(ArcBetween(rows[0].Record.Points[4].Longitude, SwetestLongitude(transitUt, '4')), 0, 0.001);

  const double natalSun = SwetestLongitude(kBirthUt, '0');
  const double natalMoon = SwetestLongitude(kBirthUt, '1');
  EXPECT_NEAR(ArcBetween(rows[1].Record.Points[0].Longitude, natalSun), 0, 0.001);
  EXPECT_NEAR(rows[1].Record.Date.Jjulien(), JulDayOf(14, 3, 2020), 2.0);
  EXPECT_NEAR(ArcBetween(rows[6].Record.Points[1].Longitude, natalMoon), 0, 0.01);

  // The progressions' target: 14 March 2020 at the birth's clock time, 05:00 UT.
  const double years = (JulDayOf(14, 3, 2020) + 5.0 / 24.0 - kBirthUt) / 365.2422;
  EXPECT_NEAR(ArcBetween(rows[2].Record.Points[0].Longitude, SwetestLongitude(kBirthUt + years, '0')), 0, 0.01);
  const double naibodSun = std::fmod(natalSun + 0.9856091129861111 * years, 360.0);
  EXPECT_NEAR(ArcBetween(rows[9].Record.Points[0].Longitude, naibodSun), 0, 0.05);

  rows[4].Computed = false;  // a kind that gave no chart has no row
  const QString page = TechniqueTablePage(QStringLiteral("<h3>%I%</h3><table>"), QStringLiteral("Anne"), rows);
  EXPECT_TRUE(page.startsWith(QStringLiteral("<h3>Anne</h3><table>")));
  EXPECT_EQ(page.count(QStringLiteral("<tr ")), 11);
  EXPECT_TRUE(page.contains(QStringLiteral("href=\"asp_r(1)\"")));
  EXPECT_TRUE(page.contains(QStringLiteral("href=\"carte(12)\"")));
  EXPECT_FALSE(page.contains(QStringLiteral("href=\"signes(5)\"")));
  EXPECT_TRUE(page.endsWith(QStringLiteral("</table>\n")));
  for (const auto& box : RecordingMessageBoxService()->requests) ADD_FAILURE() << box.message.toStdString();
}

// The row links: the page by the first word found, the row the number up to the closing
// parenthesis; anything else is no row link.
TEST_F(TechCompare, RowLinks) {
  const struct {
    const char* url;
    int page, row;  // page 0: no link
  } cases[] = {{"asp_r(10)", 2, 10},
               {"file:///base/Ressources/FR/Demeures(3)", 3, 3},
               {"valorisations(1)", 4, 1},
               {"carte(12)", 5, 12},
               {"signes(4)", 6, 4},
               {"maisons(7)", 7, 7},
               {"maisons(7", 0, 0},
               {"signes(x)", 0, 0},
               {"calculate", 0, 0}};
  for (const auto& c : cases) {
    const std::optional<TRowLink> link = ParseRowLink(QLatin1String(c.url));
    ASSERT_EQ(link.has_value(), c.page != 0) << c.url;
    if (!link) continue;
    EXPECT_EQ(link->Page, c.page) << c.url;
    EXPECT_EQ(link->Row, c.row) << c.url;
  }
}

// The dates are written as they are read back, day first or month first by the
// calendar format; a date that cannot be read gives nothing.
TEST_F(TechCompare, DateTextsReadInTheirOrder) {
  for (int format : {0, 1}) {
    Vars.FormatCalendar = uint8_t(format);
    const double jd = JulDayOf(3, 11, 2021);
    const QString text = TechDateText(jd);
    EXPECT_EQ(text, format == 0 ? QStringLiteral("03/11/2021") : QStringLiteral("11/03/2021"));
    EXPECT_EQ(ReadTechDateText(text + QStringLiteral(" Révolution solaire")), jd) << format;
  }
  Vars.FormatCalendar = 0;
  EXPECT_FALSE(ReadTechDateText(QStringLiteral("31/02/2020")).has_value());
  EXPECT_FALSE(ReadTechDateText(QStringLiteral("aujourd'hui")).has_value());
}

}  // namespace
