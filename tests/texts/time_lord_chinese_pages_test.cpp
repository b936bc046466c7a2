// The time-lord pages (divisors, chronocrators and firdaria; the annual chart after Juctin
// de Florence) and the Chinese and life-path pages, read back from the page files they
// write for charts whose clock is not UT.
#include "chart/ChartRulers.h"
#include "foundation/FormatText.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "texts/ChinesePages.h"
#include "texts/HtmlFragments.h"
#include "texts/TimeLordPages.h"

#include "paris_info_page_fixture.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <swephexp.h>

namespace {

// The cells of each row of the k-th table of a page.
std::vector<QStringList> TableRows(const QString& page, int k) {
  qsizetype at = -1;
  for (int i = 0; i <= k; ++i) {
    at = page.indexOf(QLatin1String("<table"), at + 1);
    if (at < 0) return {};
  }
  const QString table = page.mid(at, page.indexOf(QLatin1String("</table>"), at) - at);
  static const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"),
                                       QRegularExpression::DotMatchesEverythingOption);
  std::vector<QStringList> rows;
  for (const QString& tr : table.split(QStringLiteral("<tr>")).mid(1)) {
    QStringList cells;
    for (auto it = cell.globalMatch(tr); it.hasNext();) cells << it.next().captured(1);
    rows.push_back(cells);
  }
  return rows;
}

constexpr int kSun = 0, kMoon = 1, kMercury = 2, kVenus = 3, kMars = 4, kJupiter = 5, kSaturn = 6;

class TimeLordPages : public TParisInfoPageTest {
protected:
  TimeLordPages() : TParisInfoPageTest("__tempfile__time_lord_pages_test.htm") {}
  void SetUp() override {
    TParisInfoPageTest::SetUp();
    kept = std::make_unique<TVariables>(Vars);
    Vars.UseAstronomicalMonths = false;
    // The same moment as the worked chart, on the Paris winter clock (UT + 1 h).
    ComputeChartAt(chart, TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522),
                   swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL), 107, -1.0);
  }
  void TearDown() override {
    Vars = *kept;
    TParisInfoPageTest::TearDown();
  }
  QString Page() { return ReadTextFile(file).value_or(QString()); }
  std::unique_ptr<TVariables> kept;
};

// The Ascendant of 1 January 2000 12h UT at Paris is 26°46' Aries (swetest -house, ARMC
// 282.8092724, true obliquity 23°26'15.6"). Directed at one degree of right ascension a
// year, it reaches the term boundaries of the Egyptian terms (Ptolemy, Tetrabiblos I.20:
// Aries Jupiter 6, Venus 12, Mercury 20, Mars 25, Saturn 30; Taurus Venus 8, Mercury 14,
// Jupiter 22, Saturn 27, Mars 30; Gemini Mercury 6 ...) at the arcs below, found by hand
// from the textbook formula of the Ascendant; a day is 0.003 of a year: ages to 0.01.
TEST_F(TimeLordPages, DivisorsFollowTheTermsOfTheDirectedAscendant) {
  ASSERT_TRUE(infos.BuildDivisorsPage());
  const auto rows = TableRows(Page(), 0);
  ASSERT_GE(rows.size(), 8u);
  struct Case {
    int divisor;
    double age;
  };
  const Case cases[] = {{kSaturn, 0.0},    {kVenus, 1.671},   {kMercury, 6.021}, {kJupiter, 9.520},
                        {kSaturn, 14.579}, {kMars, 18.008},   {kMercury, 20.178}, {kJupiter, 24.792}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const QStringList& r = rows[i + 1];
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0], CachedPointGlyphHtml(cases[i].divisor));
    EXPECT_NEAR(r[3].toDouble(), cases[i].age, 0.01);
  }
  // The first row: the birth date on the Paris clock, age 0.00.
  EXPECT_EQ(rows[1][2], DateStrOfJulDay(swe_julday(2000, 1, 1, 13.0, SE_GREG_CAL)));
  EXPECT_EQ(rows[1][3], QStringLiteral("0.00"));
  EXPECT_EQ(rows.size(), 21u);  // the head and twenty divisors, all before 122 years
}

// Vettius Valens, Anthology IV.4: planetary months Sun 19, Moon 25, Mercury 20, Venus 8,
// Mars 15, Jupiter 12, Saturn 30, 129 months to a decennial. A day birth with the Sun in
// Capricorn, the tenth sign from the Aries Ascendant: the Sun leads.
TEST_F(TimeLordPages, ChronocratorsInBothMonthLengths) {
  for (const bool astronomical : {false, true}) {
    SCOPED_TRACE(astronomical);
    Vars.UseAstronomicalMonths = astronomical;
    ASSERT_TRUE(infos.BuildDivisorsPage());
    const QString page = Page();
    // The radio button of the setting is the checked one.
    EXPECT_TRUE(page.contains(QStringLiteral("id=\"%1\" name=\"Mact\" value=\"1\"")
                                  .arg(astronomical ? QStringLiteral("monthnorm") : QStringLiteral("month360"))));
    const auto rows = TableRows(page, 1);
    ASSERT_EQ(rows.size(), 85u);
    const double month = astronomical ? 30.43685 : 30.0;
    EXPECT_EQ(rows[1][0], CachedPointGlyphHtml(kSun));
    EXPECT_EQ(rows[1][1], CachedPointGlyphHtml(kSun));
    EXPECT_EQ(rows[1][3], QStringLiteral("0.00"));
    // The Sun's 19 months, then the next planet along the zodiac; the second decennial
    // 129 months of 30 days after the birth whichever month the sub-periods count (3870
    // days: 10.60 years of 365.25 days).
    EXPECT_NEAR(rows[2][3].toDouble(), 19 * month / 365.25, 0.006);
    EXPECT_NEAR(rows[8][3].toDouble(), 3870 / 365.25, 0.006);
    EXPECT_LT(rows[7][3].toDouble(), rows[8][3].toDouble());
    for (size_t i = 1; i < rows.size(); ++i)
      EXPECT_EQ(rows[i][0] == QStringLiteral("&nbsp;"), (i - 1) % 7 != 0) << i;
  }
}

// Abu Ma'shar, Abbreviation VIII: by day Sun 10 years, Venus 8, Mercury 13, Moon 9, Saturn
// 11, Jupiter 12, Mars 7, the nodes 3 and 2; by night the Moon first, then Saturn, Jupiter,
// Mars, Sun, Venus, Mercury and the nodes. Each planet's years in seven equal parts.
TEST_F(TimeLordPages, FirdariaByDayAndByNight) {
  ASSERT_TRUE(infos.BuildDivisorsPage());
  auto rows = TableRows(Page(), 2);
  ASSERT_EQ(rows.size(), 81u);
  struct Case {
    int row, major, sub;
    double age;
  };
  const Case day[] = {{0, kSun, kSun, 0},          {1, kSun, kVenus, 10.0 / 7},   {7, kVenus, kVenus, 10},
                      {14, kMercury, kMercury, 18}, {21, kMoon, kMoon, 31},         {49, 10, 10, 70},
                      {50, 11, 11, 73},             {51, kSun, kSun, 75}};
  for (const Case& c : day) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(rows[size_t(c.row) + 1][0], c.major == c.sub ? CachedPointGlyphHtml(c.major) : QStringLiteral("&nbsp;"));
    EXPECT_EQ(rows[size_t(c.row) + 1][1], CachedPointGlyphHtml(c.sub));
    EXPECT_NEAR(rows[size_t(c.row) + 1][3].toDouble(), c.age, 0.006);
  }
  // Midnight on the Paris clock: the Sun below the horizon.
  TAstroEvent night;
  ComputeChartAt(night, TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), swe_julday(1999, 12, 31, 23.0, SE_GREG_CAL),
                 107, -1.0);
  ASSERT_TRUE(IsNightChart2(night));
  infos.SetChart(&night);
  ASSERT_TRUE(infos.BuildDivisorsPage());
  rows = TableRows(Page(), 2);
  ASSERT_EQ(rows.size(), 81u);
  const Case nightRows[] = {{0, kMoon, kMoon, 0}, {1, kMoon, kSaturn, 9.0 / 7}, {7, kSaturn, kSaturn, 9},
                        {28, kSun, kSun, 39}, {49, 10, 10, 70},             {51, kMoon, kMoon, 75}};
  for (const Case& c : nightRows) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(rows[size_t(c.row) + 1][1], CachedPointGlyphHtml(c.sub));
    EXPECT_NEAR(rows[size_t(c.row) + 1][3].toDouble(), c.age, 0.006);
  }
}

// The annual chart at three birthdays of the Aries Ascendant (ruler Mars): the lord of the
// year moves one step a year in the order Sun, Venus, Mercury, Moon, Saturn, Jupiter, Mars;
// the profected house is the age modulo 12 plus one.
TEST_F(TimeLordPages, AnnualChartAtThreeBirthdays) {
  struct Case {
    int age, lord, house, signRuler;
  };
  const Case cases[] = {{0, kMars, 1, kMars}, {1, kSun, 2, kVenus}, {13, kJupiter, 2, kVenus}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    chart.Chart.Date.SetJjulien(swe_julday(2000 + c.age, 1, 1, 12.0, SE_GREG_CAL));
    chart.Chart.Date.SetTrueJulDay(swe_julday(2000 + c.age, 1, 1, 13.0, SE_GREG_CAL));
    ASSERT_TRUE(infos.BuildAnnualChartPage());
    const QString page = Page();
    int found = 0;
    for (int hour = 0; hour < 7; ++hour)
      found += page.count(FormatResTextNumPara(2554, CachedPointGlyphHtml(c.lord), CachedPointGlyphHtml(hour),
                                               HouseName(c.house)));
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(page.contains(FormatResTextNumPara(2555, CachedPointGlyphHtml(c.signRuler))));
  }
  // Age 1: the profected Ascendant 26°46' Taurus leaves its sign 3 thirtieths of a year
  // after the birthday: 1 January 2001 13h + 3 × 365.2422 / 30 days is 7 February, 1h30.
  chart.Chart.Date.SetJjulien(swe_julday(2001, 1, 1, 12.0, SE_GREG_CAL));
  chart.Chart.Date.SetTrueJulDay(swe_julday(2001, 1, 1, 13.0, SE_GREG_CAL));
  ASSERT_TRUE(infos.BuildAnnualChartPage());
  EXPECT_TRUE(Page().contains(FormatResTextNumPara(2556, DateStrOfJulDay(swe_julday(2001, 2, 7, 12.0, SE_GREG_CAL)))))
      << Page().toStdString();
  // The planet lines come earliest first: the day of each planet's degree in Taurus.
  const QString page = Page();
  const QString lines = page.mid(page.indexOf(FormatResTextNumPara(2556, DateStrOfJulDay(swe_julday(2001, 2, 7, 12.0, SE_GREG_CAL)))));
  QList<double> dates;
  static const QRegularExpression date(QStringLiteral("(\\d\\d)/(\\d\\d)/(\\d\\d\\d\\d)"));
  for (auto it = date.globalMatch(lines); it.hasNext();) {
    const auto m = it.next();
    dates << swe_julday(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt(), 0, SE_GREG_CAL);
  }
  EXPECT_GE(dates.size(), 3);  // the end of the sign and at least two planets
  EXPECT_TRUE(std::is_sorted(dates.begin() + 1, dates.end()));
}

// The age of the annual chart counts completed years from the birthday on the birthplace's
// clock. Tokyo (UT + 9 h): born 1 January 2000 at 00:30 (31 December 1999 15:30 UT); Los
// Angeles (UT - 8 h): born 31 December 1999 at 23:30 (1 January 2000 07:30 UT). Placidus
// Ascendants (swetest 2.10.03 -house<lon>,<lat>,P -fl at the birth's UT): Tokyo 198.085
// (18°05' Libra), Los Angeles 183.817 (3°49' Libra), both ruled by Venus; year lords one step a year in
// the order Sun, Venus, Mercury, Moon, Saturn, Jupiter, Mars; the profected house the age
// modulo 12 plus one (worked by hand).
TEST_F(TimeLordPages, AnnualChartAgeAroundNewYearOnTheBirthplaceClock) {
  struct Case {
    const char* place;
    double lat, lon, zone;  // zone: hours added to the clock to get UT
    double birthUt;
    int y, m, d;
    double hour;  // the moment asked, on the same clock
    int lord, house, signRuler;
  };
  const double tokyo = swe_julday(1999, 12, 31, 15.5, SE_GREG_CAL), la = swe_julday(2000, 1, 1, 7.5, SE_GREG_CAL);
  const Case cases[] = {
      // Age 0 on the day of the birth and on its eve of the first birthday.
      {"Tokyo", 35.6895, 139.6917, -9, tokyo, 2000, 1, 1, 12.0, kVenus, 1, kVenus},
      {"Tokyo", 35.6895, 139.6917, -9, tokyo, 2000, 12, 31, 23.0, kVenus, 1, kVenus},
      // Age 1 from 00:30 on 1 January 2001: Scorpio, ruled by Mars.
      {"Tokyo", 35.6895, 139.6917, -9, tokyo, 2001, 1, 1, 1.0, kMercury, 2, kMars},
      {"Los Angeles", 34.0522, -118.2437, 8, la, 2000, 12, 31, 23.0, kVenus, 1, kVenus},
      // Age 1 from 23:30 on 31 December 2000 (1 January 2001 in UT): Scorpio, Mars.
      {"Los Angeles", 34.0522, -118.2437, 8, la, 2000, 12, 31, 23.75, kMercury, 2, kMars},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.place << " " << c.y << "-" << c.m << "-" << c.d << " " << c.hour);
    // A birth chart of its own (the birth is its second chart), its date then moved.
    auto birth = NewChartAt(TestPlace(QString::fromUtf8(c.place), c.lat, c.lon), c.birthUt, 107, c.zone);
    const double civil = swe_julday(c.y, c.m, c.d, c.hour, SE_GREG_CAL);
    birth->Chart.Date.SetTrueJulDay(civil);
    birth->Chart.Date.SetJjulien(civil + c.zone / 24.0);
    infos.SetChart(birth.get());
    ASSERT_TRUE(infos.BuildAnnualChartPage());
    infos.SetChart(&chart);
    const QString page = Page();
    int found = 0;
    for (int hour = 0; hour < 7; ++hour)
      found += page.count(FormatResTextNumPara(2554, CachedPointGlyphHtml(c.lord), CachedPointGlyphHtml(hour),
                                               HouseName(c.house)));
    EXPECT_EQ(found, 1) << page.toStdString();
    EXPECT_TRUE(page.contains(FormatResTextNumPara(2555, CachedPointGlyphHtml(c.signRuler))));
  }
}

TEST(LifePath, MasterNumbersAndSumsOfNine) {
  struct Case {
    int day, month, year, number;
  };
  // Digits added one by one; 11 and 22 are kept (1+1+2+0+0+7 = 11; 1+2+1+9+7+2 = 22;
  // 2+9+1+1+1+9+8+8 = 39, 3+9 = 12, 1+2 = 3; 3+6+1+9+6+2 = 27 ends on 9; 1+9+9+1+9+8+1 = 38,
  // 3+8 = 11, kept).
  const Case cases[] = {{1, 1, 2000, 4}, {1, 1, 2007, 11}, {1, 2, 1972, 22},
                        {29, 11, 1988, 3}, {3, 6, 1962, 9}, {19, 9, 1981, 11}};
  for (const Case& c : cases) EXPECT_EQ(LifePathNumber(c.day, c.month, c.year), c.number) << c.day << "/" << c.month << "/" << c.year;
  // Personal year: 1 + 1 + 2005 = 2007, a multiple of 9, is the year 9 (numerology's
  // rule: the digits 1 + 1 + 2 + 0 + 0 + 5 add up to 9), not 0.
  EXPECT_EQ(PersonalYearNumber(1, 1, 2005), 9);
  EXPECT_EQ(PersonalYearNumber(1, 1, 2006), 1);
  EXPECT_EQ(PersonalYearNumber(24, 12, 2026), 1);  // 2062: 2 + 0 + 6 + 2 = 10, 1 + 0 = 1
}

TEST_F(TimeLordPages, LifePathPageReadsTheNumbersRow) {
  ASSERT_TRUE(infos.BuildLifePathPage());
  const QString page = Page();
  EXPECT_TRUE(page.contains(QStringLiteral("Chemin de vie 4."))) << page.toStdString();
  EXPECT_TRUE(page.contains(GetResTextNum(2483)));
}

// Chinese new year (the Hong Kong Observatory's published dates): 20 February 1985,
// 27 January 1990, 5 February 2000, 10 February 2024. The year animal changes that day.
TEST_F(TimeLordPages, ChineseYearAnimalOnEitherSideOfTheNewYear) {
  struct Case {
    int y, m, d, animal;
  };
  const Case cases[] = {{1985, 2, 19, 0}, {1985, 2, 21, 1}, {1990, 1, 26, 5}, {1990, 1, 28, 6},
                        {2000, 2, 4, 3},  {2000, 2, 6, 4},  {2024, 2, 9, 3},  {2024, 2, 11, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
    ComputeChartAt(chart, TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), swe_julday(c.y, c.m, c.d, 11.0, SE_GREG_CAL),
                   107, -1.0);
    ASSERT_TRUE(infos.BuildChinesePillarsPage());
    const auto rows = TableRows(Page(), 0);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_TRUE(rows[0][1].contains(QStringLiteral("href=\"china/%1.china\"").arg(c.animal))) << rows[0][1].toStdString();
    EXPECT_TRUE(rows[0][1].contains(GetResTextNum(58000 + c.animal)));
  }
}

// The day pillar follows the civil date at the birthplace and the month the solar terms,
// and the page says so. Beijing (UT + 8): 4 February 2000 at 20:30 and 20:51, either side
// of Lichun (the Sun at 315°: swetest 2.10.03 -p0 -fl gives 314.9997298 at 12:40 UT and
// 315.0004343 at 12:41, 20:40 on the Beijing clock): the Ox's month, then the Tiger's.
// 4 February 2000 is a ren-chen day (1 January 2000, wu-wu, index 54 from jia-zi, plus 34
// days: index 28), branch 4, the Dragon. Tokyo (UT + 9) on 1 January 2000 at
// 00:30, 31 December 1999 in UT: wu-wu, the Horse, and not the Snake of the UT date.
TEST_F(TimeLordPages, DayAndMonthPillarsOfTheCivilDateAndTheSolarTerms) {
  struct Case {
    const char* place;
    double lat, lon, zone;
    int y, m, d;
    double hour;
    int day, month;
  };
  const Case cases[] = {
      {"Beijing", 39.9042, 116.4074, -8, 2000, 2, 4, 20.5, 4, 1},
      {"Beijing", 39.9042, 116.4074, -8, 2000, 2, 4, 20.85, 4, 2},
      {"Tokyo", 35.6895, 139.6917, -9, 2000, 1, 1, 0.5, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.place << " " << c.hour);
    ComputeChartAt(chart, TestPlace(QString::fromUtf8(c.place), c.lat, c.lon),
                   swe_julday(c.y, c.m, c.d, c.hour + c.zone, SE_GREG_CAL), 107, c.zone);
    ASSERT_TRUE(infos.BuildChinesePillarsPage());
    const QString page = Page();
    const auto rows = TableRows(page, 0);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_TRUE(rows[1][1].contains(QStringLiteral("china/%1.china").arg(c.day))) << rows[1][1].toStdString();
    EXPECT_TRUE(rows[2][1].contains(QStringLiteral("china/%1.china").arg(c.month))) << rows[2][1].toStdString();
    EXPECT_TRUE(page.contains(GetResText(QStringLiteral("china5"))));
  }
  // The month's solar term on the Beijing clock, to the minute.
  ComputeChartAt(chart, TestPlace(QStringLiteral("Beijing"), 39.9042, 116.4074), swe_julday(2000, 2, 4, 12.85, SE_GREG_CAL), 107,
                 -8);
  ASSERT_TRUE(infos.BuildChinesePillarsPage());
  EXPECT_TRUE(Page().contains(FormatResText(QStringLiteral("china6"), QStringLiteral("315") + QChar(0x00B0),
                                            QStringLiteral("04/02/2000 20:40"))))
      << Page().toStdString();
}

// Madrid keeps Central European time 3°42' west of Greenwich: 13h20 on its clock in
// January is 12h20 UT and about 12h02 of true solar time (longitude −14.8 min, equation
// of time −3 min): the Goat by the clock (13h to 15h), the Horse by the Sun (11h to 13h).
TEST_F(TimeLordPages, HourPillarByTheClockAndByTheSun) {
  ComputeChartAt(chart, TestPlace(QStringLiteral("Madrid"), 40.4168, -3.7038), swe_julday(2001, 1, 10, 12.0 + 20 / 60.0, SE_GREG_CAL),
                 107, -1.0);
  for (const bool solar : {false, true}) {
    SCOPED_TRACE(solar);
    Vars.UseSolarHoursChina = solar;
    ASSERT_TRUE(infos.BuildChinesePillarsPage());
    const QString page = Page();
    const auto rows = TableRows(page, 0);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_TRUE(rows[4][1].contains(QStringLiteral("china/%1.china").arg(solar ? 6 : 7))) << rows[4][1].toStdString();
    EXPECT_EQ(page.contains(QStringLiteral("id=\"UseSolarHChina\" checked ")), solar);
  }
}

TEST_F(TimeLordPages, SignPageCarriesItsTextAndTheWayBack) {
  ASSERT_TRUE(infos.BuildChineseSignPage(4));
  EXPECT_TRUE(infos.FileName.endsWith(QLatin1String("__TempFile___China.txt")));
  const QString page = ReadTextFile(infos.FileName).value_or(QString());
  QFile::remove(infos.FileName);
  EXPECT_TRUE(page.contains(QStringLiteral(">Le Dragon</span> (Chen")));
  EXPECT_EQ(page.count(QStringLiteral("href=\"ChinaReturn\"")), 1);
  // A stored text's own way back is replaced, not doubled.
  const QString own = QStringLiteral("<p>x</p><p><font face=\"Wingdings\" color=\"#006699\">\u00E7 </font><a href=\"ChinaReturn\">Retour</a></p>");
  EXPECT_EQ(WithChinaBackLink(own), QStringLiteral("<p>x</p>") + ChinaBackLinkHtml());
}

}  // namespace
