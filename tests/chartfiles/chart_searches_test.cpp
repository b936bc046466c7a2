// Searches over chart files: the coming birthdays (worked by hand around New Year and
// 29 February), statistics over a folder of charts whose Sun signs and houses come from
// swetest, the options file's bytes, and one chart scored against many.
#include "analysis/Synastry.h"
#include "chartfiles/Birthdays.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/CompareMany.h"
#include "chartfiles/Statistics.h"
#include "chartfiles/gui/CompareManyDlg.h"
#include "chartfiles/gui/StatisticsDlg.h"

#include "calculators/ChartQueries.h"
#include "chart/ChartStrengths.h"
#include "chart/IndianChart.h"
#include "chart/Shadbala.h"
#include "foundation/AngleArithmetic.h"
#include "texts/DivisionalPlanetStates.h"
#include "foundation/FileUtils.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"

#include "../shared/swetest_run.h"
#include "../shared/test_atlas.h"
#include "../shared/test_charts.h"

#include "analysis/ChartWorkers.h"
#include "foundation/DatedPlace.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QProgressBar>
#include <algorithm>
#include <set>
#include <gtest/gtest.h>

namespace {

// A chart file written as the program writes them: the clock of the file is UT + 1 hour
// (SpecialTimeZone -1, east of Greenwich), so the UT of the chart is the local day - 1/24.
QString WriteChart(const QString& folder, const QString& name, int y, int m, int d, double utHour, double lat = 48.8566,
                   double lon = 2.3522) {
  TEphem chart;
  chart.Names[D_nom] = name;
  chart.Kind = 107;
  chart.Date.PutCityRecord(TestPlace(QStringLiteral("Paris"), lat, lon));
  chart.Date.SpecialZone = -1;
  chart.Date.TrueJulDay = swe_julday(y, m, d, utHour + 1.0, SE_GREG_CAL);
  const QString path = folder + u'/' + name + QStringLiteral(".astro");
  EXPECT_TRUE(SaveChartFile(path, chart, false));
  return path;
}

// The birth file of the birthday cases: only the name and the local julian day count.
QString WriteBirth(const QString& folder, const QString& file, const QString& name, int y, int m, int d, double hour) {
  const QString path = folder + u'/' + file;
  SaveStrToFile(path, QStringLiteral("[CHART]\nnom=%1\nHloc=%2\n").arg(name).arg(swe_julday(y, m, d, hour, SE_GREG_CAL), 0, 'f', 8));
  return path;
}

double Day(int y, int m, int d, double hour = 12) { return swe_julday(y, m, d, hour, SE_GREG_CAL); }

// Births on the clocks of places of the atlas, with no zone of their own in the file (the
// atlas's rules give the offset): New Zealand in summer time, Chatham at 13:45 ahead,
// Tonga and Apia on their summer time 14 hours ahead, Kiritimati 14 hours ahead all year,
// Honolulu and Anchorage behind UT. The UT of each clock by the IANA rules (zdump -v of
// tzdata: Pacific/Auckland NZDT +13 until 18 March 1990; Pacific/Chatham +1345 until 19
// March 2000; Pacific/Tongatapu +14 until 28 January 2001; Pacific/Kiritimati +14 since
// 1995; Pacific/Apia +14 until 5 April 2015; Pacific/Honolulu -10; America/Anchorage AKDT
// -8 from 14 March 2010). The Sun's sign and Placidus house and the ARMC are swetest's at
// that UT and the atlas's coordinates:
//   swetest -b14.1.1990 -ut21:00 -p0 -fPl -head -house174.76667,-36.86667,P
// (and likewise for each line); the local sidereal time is ARMC / 15, to 1e-6 hour.
struct TAtlasBirth {
  const char* name;
  int country;
  const char* city;
  int y, m, d;
  double clock;      // hours on the place's clock
  int uy, um, ud;
  double ut;         // hours UT
  double armc;       // degrees
  int sunSign, sunHouse;
};
const TAtlasBirth kAtlasBirths[] = {
    {"Auckland", 64, "Auckland", 1990, 1, 15, 10.0, 1990, 1, 14, 21.0, 243.8293742, 10, 11},
    {"Chatham", 64, "Waitangi", 2000, 2, 20, 8.5, 2000, 2, 19, 18.75, 253.7214650, 12, 12},
    {"Tonga", 676, "Nuku\u2018alofa", 2001, 1, 10, 20.0, 2001, 1, 10, 6.0, 24.6261833, 10, 7},
    {"Kiritimati", 686, "London Village", 2005, 6, 1, 9.0, 2005, 5, 31, 19.0, 16.8962749, 3, 11},
    {"Apia", 685, "Apia", 2015, 1, 10, 12.0, 2015, 1, 9, 22.0, 267.3531070, 10, 10},
    {"Honolulu", 2012, "Honolulu", 1990, 7, 4, 18.0, 1990, 7, 5, 4.0, 185.0378148, 4, 7},
    {"Anchorage", 2002, "Anchorage", 2010, 7, 4, 6.0, 2010, 7, 4, 14.0, 342.5757758, 4, 12},
};

// The birth saved as the program saves a chart entered at that city: the clock time, and
// the zone left to the atlas (SpecialTimeZone -24).
QString WriteAtlasBirth(const QString& folder, const TAtlasBirth& b) {
  TEphem chart;
  chart.Names[D_nom] = QString::fromLatin1(b.name);
  chart.Kind = 107;
  const tcity place = BuildTreeAtlas().LocateCityRecord(QString::fromUtf8(b.city), -1, b.country);
  EXPECT_FALSE(place.CityName.isEmpty()) << b.city;
  chart.Date.SetCity(place);
  chart.Date.SpecialZone = -24.0;
  chart.Date.TrueJulDay = swe_julday(b.y, b.m, b.d, b.clock, SE_GREG_CAL);
  const QString path = folder + u'/' + chart.Names[D_nom] + QStringLiteral(".astro");
  EXPECT_TRUE(SaveChartFile(path, chart, false));
  return path;
}

// Hours brought within 12 hours of zero.
double HoursApart(double a, double b) { return std::remainder(a - b, 24.0); }

QStringList Names(const QList<TBirthday>& found) {
  QStringList names;
  for (const TBirthday& b : found) names << b.Name;
  return names;
}

class ChartSearchesTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  }
  void TearDown() override {
    InstallMessageBoxService(std::move(previous));
    SetBirthdaysToday(0);
    TPlacidusDatabaseTest::TearDown();
  }
  QTemporaryDir dir;
  std::unique_ptr<TMessageBoxService> previous;
};

// Worked by hand: the window is today ± 8 days, bounds included; births at 10:00 local.
TEST_F(ChartSearchesTest, BirthdaysAcrossNewYearAndTheTwentyNinthOfFebruary) {
  const QString f = dir.path();
  const QStringList files = {
      WriteBirth(f, "a.astro", "Janvier", 1990, 1, 1, 10),     // 1 January
      WriteBirth(f, "b.astro", "Decembre", 1985, 12, 30, 10),  // 30 December
      WriteBirth(f, "c.astro", "Bissextile", 1992, 2, 29, 10), // 29 February
      WriteBirth(f, "d.astro", "Juillet", 1970, 7, 14, 10),
  };
  struct TCase {
    double today;
    QStringList expected;  // in the order of the days of the window
  } cases[] = {
      // 30 December comes before 1 January in a window across New Year.
      {Day(2026, 12, 28), {"Decembre", "Janvier"}},  // 1 Jan is 4 days ahead, in the next year
      {Day(2027, 1, 3), {"Decembre", "Janvier"}},    // 30 Dec is 4 days back, in the year before
      {Day(2027, 2, 28), {"Bissextile"}},            // 2027 is common: the day after 28 Feb, 1 March
      {Day(2027, 3, 1), {"Bissextile"}},
      {Day(2027, 3, 9, 9), {"Bissextile"}},  // 1 March 10:00 is 7 days 23 hours back: in
      {Day(2027, 3, 9, 11), {}},             // 8 days 1 hour back: out
      {Day(2027, 2, 20), {}},                // 9 days before 1 March
      {Day(2027, 7, 22, 9), {"Juillet"}},    // 14 July 10:00 is 7 days 23 hours back
      {Day(2027, 7, 22, 11), {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(FormatJulDayText(0, c.today).toStdString());
    EXPECT_EQ(Names(FindBirthdays(files, c.today)), c.expected);
  }
}

TEST_F(ChartSearchesTest, BirthdaysOfOnePersonInTwoFilesShowOnce) {
  const QString f = dir.path();
  const QStringList files = {WriteBirth(f, "a.astro", "Anne", 1980, 6, 10, 8), WriteBirth(f, "b.astro", "Anne", 1980, 6, 10, 8),
                             WriteBirth(f, "c.astro", "Anne", 1980, 6, 10, 9), f + "/gone.astro"};
  const QList<TBirthday> found = FindBirthdays(files, Day(2026, 6, 12));
  ASSERT_EQ(found.size(), 2);
  EXPECT_EQ(found[0].Path, files[0]);
  EXPECT_EQ(found[1].Path, files[2]);
  EXPECT_TRUE(found[0].Line.startsWith(QStringLiteral("0610.1980") + QChar(0xA6) + QStringLiteral("Anne&&")));
  EXPECT_TRUE(found[0].Line.endsWith(QStringLiteral("@@") + files[0]));

  const QString page = LoadFileToStr(WriteBirthdaysPage(found, Day(2026, 6, 12)));
  EXPECT_TRUE(page.contains(QStringLiteral("./OPENLINK:") + files[0]));
  EXPECT_TRUE(page.contains(FormatJulDayText(0, Day(2026, 6, 4))));  // the heading names today - 8
  EXPECT_TRUE(page.contains(FormatJulDayText(0, Day(2026, 6, 20))));
  EXPECT_FALSE(page.contains(GetResTextNum(2060)));
  // The page's policy runs its own script: the list's resizing carries the page's nonce.
  ASSERT_FALSE(PageNonceOf(page).isEmpty());
  EXPECT_TRUE(page.contains(QStringLiteral("<script nonce=\"%1\">function fresize").arg(PageNonceOf(page))));
  const QString none = LoadFileToStr(WriteBirthdaysPage({}, Day(2026, 1, 1)));
  EXPECT_FALSE(GetResTextNum(2060).isEmpty());
  EXPECT_TRUE(none.contains(GetResTextNum(2060)));
}

// The Sun of each chart from swetest; its house among swetest's Placidus cusps.
struct TSwetestSun {
  int sign = 0;
  int house = 0;
};

TSwetestSun SunFromSwetest(double ut, double lat, double lon) {
  TSwetestSun s;
  const QList<double> sun = SwetestNumbers({QStringLiteral("-bj%1").arg(ut, 0, 'f', 8), "-ut", "-p0", "-fl"});
  const QList<double> cusps = SwetestNumbers({QStringLiteral("-bj%1").arg(ut, 0, 'f', 8), "-ut", "-p",
                                              QStringLiteral("-house%1,%2,P").arg(lon).arg(lat), "-fl"});
  if (sun.isEmpty() || cusps.size() < 12) return s;
  s.sign = int(sun[0] / 30) + 1;
  // Lines 1..12 of the house output are the cusps (the bodies of "-p" are none).
  for (int h = 1; h <= 12; ++h) {
    const double a = cusps[h - 1], b = cusps[h % 12];
    const double span = std::fmod(b - a + 360, 360), at = std::fmod(sun[0] - a + 360, 360);
    if (at < span) s.house = h;
  }
  return s;
}

TEST_F(ChartSearchesTest, StatisticsOfThreeChartsAndADamagedFile) {
  const QString f = dir.path();
  struct TChart {
    const char* name;
    int y, m, d;
    double ut;
  } charts[] = {{"Alpha", 1975, 1, 5, 6.5}, {"Beta", 1988, 7, 20, 14.25}, {"Gamma", 2001, 10, 2, 22.0}};
  QStringList files;
  std::vector<TSwetestSun> suns;
  for (const TChart& c : charts) {
    files << WriteChart(f, c.name, c.y, c.m, c.d, c.ut);
    suns.push_back(SunFromSwetest(Day(c.y, c.m, c.d, c.ut), 48.8566, 2.3522));
    ASSERT_GT(suns.back().sign, 0);
    ASSERT_GT(suns.back().house, 0);
  }
  const QString damaged = f + "/Damaged.astro";
  SaveStrToFile(damaged, QStringLiteral("[CHART]\nnom=Damaged\nHloc=abc\n"));
  files.insert(1, damaged);

  auto run = [&](const TStatOptions& options) {
    TStatistics statistics(options);
    auto chart = std::make_unique<TAstroEvent>();
    for (const QString& path : files) {
      if (ComputeStatChart(path, *chart)) statistics.AddChart(*chart);
      else statistics.AddUnreadable(path);
    }
    statistics.Finish();
    return statistics.Text();
  };
  TStatOptions sunOnly;
  sunOnly.Bytes[kStatFirstPointByte + 0] = 1;
  for (int i = 1; i <= 12; ++i) sunOnly.Bytes[size_t(kStatSignByte + i)] = sunOnly.Bytes[size_t(kStatHouseByte + i)] = 1;

  // Type 0: each chart's Sun in its sign and house; 3 hits of each over the 3 charts read.
  const QString type0 = run(sunOnly);
  for (const TSwetestSun& s : suns) {
    EXPECT_TRUE(type0.contains(FormatResTextNum(2732, PlanetName(0), ZodiacSignName(s.sign)))) << s.sign;
    EXPECT_TRUE(type0.contains(FormatResTextNum(2732, PlanetName(0), HouseName(s.house)))) << s.house;
  }
  EXPECT_TRUE(type0.contains(FormatResTextNum(2738, 3, 100, 3)));
  EXPECT_TRUE(type0.contains(FormatResTextNum(2739, 3, 100, 3)));
  EXPECT_TRUE(type0.contains(damaged));

  // Type 3 with only the first chart's sign chosen: one chart in three, 33 %.
  TStatOptions oneSign = sunOnly;
  oneSign.Bytes[0] = 3;
  for (int i = 1; i <= 12; ++i) oneSign.Bytes[size_t(kStatSignByte + i)] = i == suns[0].sign;
  ASSERT_NE(suns[1].sign, suns[0].sign);
  ASSERT_NE(suns[2].sign, suns[0].sign);
  const QString type3 = run(oneSign);
  EXPECT_TRUE(type3.contains(FormatResTextNum(2733, PlanetName(0), ZodiacSignName(suns[0].sign), HouseName(suns[0].house))));
  EXPECT_TRUE(type3.contains(FormatResTextNum(2740, 1, 33, 3)));

  // Type 2 with no aspect type chosen: nothing found.
  TStatOptions noAspect = DefaultStatOptions();
  noAspect.Bytes[0] = 2;
  for (int a = 0; a <= 50; ++a) noAspect.Bytes[size_t(kStatAspectByte + a)] = 0;
  EXPECT_TRUE(run(noAspect).contains(GetResTextNum(2735)));

  // Type 1: the Sun of each chart counted once in its sign, over the three charts read.
  TStatOptions global = sunOnly;
  global.Bytes[0] = 1;
  const QString type1 = run(global);
  EXPECT_TRUE(type1.contains(FormatResTextNum(2728, 3)));
  for (const TSwetestSun& s : suns)
    EXPECT_TRUE(type1.contains(FormatResTextNum(2729, PlanetName(0), ZodiacSignName(s.sign), 1, 33))) << s.sign;
}

TEST_F(ChartSearchesTest, DivisionalLinesAgreeWithTheDivisionalComputation) {
  const QString path = WriteChart(dir.path(), "Delta", 1969, 7, 20, 20.3);
  TStatOptions options;
  options.Bytes[0] = 4;
  for (int p = 0; p <= 9; ++p) options.Bytes[size_t(kStatFirstPointByte + p)] = 1;
  for (int i = 1; i <= 12; ++i) options.Bytes[size_t(kStatSignByte + i)] = options.Bytes[size_t(kStatHouseByte + i)] = 1;
  for (int d : {1, 8}) options.Bytes[size_t(kStatDivisionByte + d)] = 1;
  auto chart = std::make_unique<TAstroEvent>();
  ASSERT_TRUE(ComputeStatChart(path, *chart));
  TStatistics statistics(options);
  statistics.AddChart(*chart);
  statistics.Finish();
  EXPECT_EQ(statistics.ChartsCounted(), 1);
  const QString text = statistics.Text();
  EXPECT_TRUE(text.contains(FormatResTextNum(2742, 1)));
  // Each division's lines are the points its own computation flags, in their sign and house.
  std::array<double, 23> strengths{};
  {
    TCalcShad_Balas shad(*chart, !IsMercuryAfflicted(*chart));
    for (int p = 0; p < 23; ++p) strengths[size_t(p)] = shad.Dig[p];
  }
  int expectedLines = 0;
  for (int d : {1, 8}) {
    auto record = std::make_unique<TDcPlanetStates>();
    ComputeDcPlanetStates(*chart, d, *record, strengths, false, false);
    EXPECT_TRUE(text.contains(FormatResTextNum(2745, DivChartAbbrev(d), PlanetName(record->AscRuler),
                                               ZodiacSignName(record->AscSign))));
    for (int p = 0; p <= 9; ++p) {
      const QString line = FormatResTextNum(2746, DivChartAbbrev(d), PlanetName(p),
                                            ZodiacSignName(SignOfLongitude(record->Longitudes[size_t(p)])),
                                            HouseName(VargaSignHouse(*chart, d, p, false)));
      EXPECT_EQ(text.contains(line), StatDivisionMark(*record, p)) << d << " " << p;
      expectedLines += StatDivisionMark(*record, p);
    }
  }
  EXPECT_GT(expectedLines, 0);
}

TEST_F(ChartSearchesTest, OptionsFileKeepsItsBytesAndGroups) {
  const QString path = dir.filePath("OptionsStat.cfg");
  // A missing file is written with the defaults.
  const TStatOptions created = LoadOrCreateStatOptions(path);
  EXPECT_EQ(QFileInfo(path).size(), 182);
  EXPECT_TRUE(created.FirstPoint(0) && created.FirstPoint(9) && !created.FirstPoint(10));
  EXPECT_TRUE(created.AspectType(1) && created.AspectType(8) && !created.AspectType(9));
  TStatOptions any;
  for (int i = 0; i < 182; ++i) any.Bytes[size_t(i)] = uint8_t((i * 7) % 3);
  ASSERT_TRUE(WriteStatOptions(path, any));
  TStatOptions back;
  ASSERT_TRUE(ReadStatOptions(path, back));
  EXPECT_EQ(back.Bytes, any.Bytes);

  // The check list's groups land on their bytes: first row of each group switched on alone.
  WriteStatOptions(StatOptionsPath(), TStatOptions());
  TStat window(nullptr);
  struct TGroup {
    int group;
    int byte;
  } groups[] = {{0, kStatSignByte + 1}, {1, kStatHouseByte + 1}, {2, kStatAspectByte + 0},
                {3, kStatFirstPointByte + 0}, {4, kStatSecondPointByte + 0}, {5, kStatSecondPointByte + 32},
                {6, kStatDivisionByte + 1}};
  for (const TGroup& g : groups) {
    for (int i = 0; i < window.CheckListBox1->count(); ++i) window.CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
    window.CheckListBox1->item(window.GroupStart(g.group))->setCheckState(Qt::Checked);
    window.StoreOptions();
    for (int b = 1; b < 182; ++b) EXPECT_EQ(window.Options().Bytes[size_t(b)] != 0, b == g.byte) << g.group << " " << b;
  }
  // The same file twice is refused.
  const QString chart = WriteChart(dir.path(), "Epsilon", 1990, 3, 3, 3);
  EXPECT_TRUE(window.AddFile(chart));
  EXPECT_FALSE(window.AddFile(chart));
  EXPECT_EQ(window.Files().size(), 1);
}

// A run stopped from its progress page (its back button) ends after the file in hand and
// shows the results page with what it counted: said stopped, k files of 12, the Sun in its
// sign in each of the k, 100 % of the k.
TEST_F(ChartSearchesTest, AStoppedStatisticsRunShowsWhatItCounted) {
  ASSERT_FALSE(GetResText(QStringLiteral("dstatstopped")).isEmpty());
  WriteStatOptions(StatOptionsPath(), TStatOptions());
  TStat window(nullptr);
  window.Threads = 1;
  for (int i = 0; i < 12; ++i)
    ASSERT_TRUE(window.AddFile(WriteChart(dir.path(), QStringLiteral("S%1").arg(i), 1960 + i, 1 + i, 10, 12.5)));
  for (int i = 0; i < window.CheckListBox1->count(); ++i) window.CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
  for (int s = 0; s < 12; ++s) window.CheckListBox1->item(window.GroupStart(0) + s)->setCheckState(Qt::Checked);
  window.CheckListBox1->item(window.GroupStart(3))->setCheckState(Qt::Checked);  // the Sun
  // The back button of the progress page, clicked once the first file is counted.
  bool clicked = false;
  const QMetaObject::Connection stop =
      QObject::connect(window.ProgressBar1, &QProgressBar::valueChanged, [&window, &clicked](int value) {
        if (value <= 0 || clicked) return;
        clicked = true;
        window.Prev3->click();
      });
  window.Run();
  QObject::disconnect(stop);
  ASSERT_TRUE(clicked);
  EXPECT_EQ(window.PageControl1->currentIndex(), 3);
  const QString text = window.ResultsText();
  int examined = -1;
  for (int k = 1; k < 12 && examined < 0; ++k)
    if (text.startsWith(FormatResText(QStringLiteral("dstatstopped"), k, 12))) examined = k;
  ASSERT_GT(examined, 0) << qPrintable(text.left(200));
  EXPECT_TRUE(text.contains(FormatResTextNum(2738, examined, 100, examined))) << qPrintable(text);
  // A run that is not stopped says nothing of the kind.
  window.Run();
  EXPECT_FALSE(window.ResultsText().startsWith(FormatResText(QStringLiteral("dstatstopped"), 12, 12)));
  EXPECT_TRUE(window.ResultsText().contains(FormatResTextNum(2738, 12, 100, 12)));
}

TEST_F(ChartSearchesTest, StatisticsCountEveryChartOfALargeRun) {
  const QString f = dir.path();
  QStringList files;
  for (int i = 0; i < 5001; ++i) files << WriteChart(f, QStringLiteral("C%1").arg(i), 1950 + i % 60, 1 + i % 12, 1 + i % 28, (i % 24) + 0.5);
  TStatOptions options;
  options.Bytes[0] = 1;
  options.Bytes[kStatFirstPointByte + 0] = 1;
  for (int i = 1; i <= 12; ++i) options.Bytes[size_t(kStatSignByte + i)] = 1;
  TStatistics statistics(options);
  auto chart = std::make_unique<TAstroEvent>();
  for (const QString& path : files)
    if (ComputeStatChart(path, *chart)) statistics.AddChart(*chart);
  statistics.Finish();
  EXPECT_EQ(statistics.ChartsCounted(), 5001);
  int sum = 0;
  for (int s = 1; s <= 12; ++s) sum += statistics.PointSignCount(0, s);
  EXPECT_EQ(sum, 5001);
}

// The runs over many charts use every core: whatever the number of workers, the lines
// come in the list's order and equal those of one chart object reading the files one
// after the other (each file's chart alone: nothing of the chart before leaks into it);
// a stop after k files counts k files, as a run on one thread stopped there. Among the
// files, births whose clocks the atlas's rules turn into UT, up to 14 hours ahead of it:
// computed on a worker, each has the sidereal time of the serial run and of swetest.
TEST_F(ChartSearchesTest, WorkersGiveTheSerialResultsInListOrder) {
  const QString f = dir.path();
  QStringList files;
  for (int i = 0; i < 36; ++i)
    files << WriteChart(f, QStringLiteral("W%1").arg(i, 2, 10, QChar(u'0')), 1940 + 2 * i, 1 + i % 12, 1 + (i * 5) % 28,
                        (i * 7) % 24 + 0.5, 35 + i % 20, -10 + i % 25);
  const QString damaged = f + "/Damaged.astro";
  SaveStrToFile(damaged, QStringLiteral("[CHART]\nnom=Damaged\nHloc=abc\n"));
  files.insert(17, damaged);
  QStringList atlasFiles;
  for (const TAtlasBirth& b : kAtlasBirths) atlasFiles << WriteAtlasBirth(f, b);
  files << atlasFiles;
  const int readable = 36 + int(std::size(kAtlasBirths));

  // Each birth of the atlas alone: the serial chart (read and computed here, where the
  // atlas answers) and the chart a worker computes from the file read for the workers.
  std::vector<double> serialTimes, workerTimes(atlasFiles.size());
  for (int i = 0; i < atlasFiles.size(); ++i) {
    const TAtlasBirth& b = kAtlasBirths[i];
    SCOPED_TRACE(b.name);
    auto chart = std::make_unique<TAstroEvent>();
    ASSERT_TRUE(ComputeStatChart(atlasFiles[i], *chart));
    EXPECT_NEAR(chart->Chart.Date.Jjulien(), Day(b.uy, b.um, b.ud, b.ut), 1e-9);
    serialTimes.push_back(chart->Chart.SiderealTime);
    EXPECT_NEAR(HoursApart(chart->Chart.SiderealTime, b.armc / 15.0), 0.0, 1e-6);
    EXPECT_EQ(SignOfLongitude(chart->GetLongitude(0)), b.sunSign);
    EXPECT_EQ(HouseOfPoint(*chart, 0), b.sunHouse);
  }
  std::vector<std::unique_ptr<TEphem>> read(atlasFiles.size());
  std::vector<double> workerJulDays(atlasFiles.size());
  RunChartWorkInOrder(
      TChartThreadState::Capture(), int(atlasFiles.size()), 4,
      [&](int i) { read[size_t(i)] = ReadChartForWorkers(atlasFiles[i]); },
      [&](TAstroEvent& chart, int i) {
        if (!read[size_t(i)]) return;
        ComputeStatRecord(*read[size_t(i)], chart);
        workerTimes[size_t(i)] = chart.Chart.SiderealTime;
        workerJulDays[size_t(i)] = chart.Chart.Date.Jjulien();
      },
      [](int) {});
  for (int i = 0; i < atlasFiles.size(); ++i) {
    const TAtlasBirth& b = kAtlasBirths[i];
    SCOPED_TRACE(b.name);
    ASSERT_TRUE(read[size_t(i)]);
    EXPECT_DOUBLE_EQ(workerTimes[size_t(i)], serialTimes[size_t(i)]);
    EXPECT_NEAR(workerJulDays[size_t(i)], Day(b.uy, b.um, b.ud, b.ut), 1e-9);
    EXPECT_NEAR(HoursApart(workerTimes[size_t(i)], b.armc / 15.0), 0.0, 1e-6);
  }

  auto serial = [&](const TStatOptions& options, int count) {
    TStatistics statistics(options);
    auto chart = std::make_unique<TAstroEvent>();
    for (int i = 0; i < std::min<int>(count, files.size()); ++i) {
      if (ComputeStatChart(files[i], *chart)) statistics.AddChart(*chart);
      else statistics.AddUnreadable(files[i]);
    }
    statistics.Finish();
    return statistics.Text();
  };
  for (int type = 0; type <= 4; ++type) {
    TStatOptions options = DefaultStatOptions();
    options.Bytes[0] = uint8_t(type);
    for (int d : {1, 9}) options.Bytes[size_t(kStatDivisionByte + d)] = type == 4;
    const QString expected = serial(options, 1 << 30);
    ASSERT_TRUE(expected.contains(damaged)) << type;
    for (int threads : {1, 4}) {
      TStatistics statistics(options);
      statistics.AddFiles(files, threads);
      statistics.Finish();
      EXPECT_EQ(statistics.ChartsRead(), readable) << type << " " << threads;
      EXPECT_EQ(statistics.Text(), expected) << type << " " << threads;
      // The messages of the run in list order, each with its file: the places without a
      // country of the files written above (each once), and the damaged file.
      int last = -1;
      QStringList named;
      for (const TWorkerMessages::Entry& e : statistics.Messages().Entries()) {
        EXPECT_EQ(files.indexOf(e.Item), e.Order);
        EXPECT_GT(e.Order, last);
        last = e.Order;
        named << e.Item;
      }
      EXPECT_TRUE(named.contains(damaged));
      for (const QString& a : atlasFiles) EXPECT_FALSE(named.contains(a)) << a.toStdString();
    }
    // The Sun of each birth of the atlas in its sign and house.
    if (type == 0)
      for (const TAtlasBirth& b : kAtlasBirths) {
        EXPECT_TRUE(expected.contains(FormatResTextNum(2732, PlanetName(0), ZodiacSignName(b.sunSign)))) << b.name;
        EXPECT_TRUE(expected.contains(FormatResTextNum(2732, PlanetName(0), HouseName(b.sunHouse)))) << b.name;
      }
  }
  TStatistics stopped(DefaultStatOptions());
  std::vector<int> told;
  stopped.AddFiles(files, 4, [&told](int done) {
    told.push_back(done);
    return done < 5;
  });
  stopped.Finish();
  EXPECT_EQ(stopped.ChartsRead(), 5);
  EXPECT_EQ(stopped.Text(), serial(DefaultStatOptions(), 5));
  EXPECT_EQ(told.back(), 5);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));

  auto baseChart = std::make_unique<TAstroEvent>();
  ASSERT_TRUE(ComputeStatChart(WriteChart(f, "Base", 1984, 5, 17, 7.5), *baseChart));
  const std::vector<TComparisonResult> one = CompareChartWithFiles(baseChart->Chart, files, {}, 1);
  TWorkerMessages compareMessages;
  const std::vector<TComparisonResult> four = CompareChartWithFiles(baseChart->Chart, files, {}, 4, &compareMessages);
  ASSERT_EQ(one.size(), size_t(readable));
  ASSERT_FALSE(compareMessages.IsEmpty());
  EXPECT_EQ(compareMessages.Entries()[17].Item, damaged);
  // Each birth of the atlas scores as its pair computed here, where the atlas answers:
  // the same shift (that of the lowest score) from each.
  std::set<int> shifts;
  for (int i = 0; i < atlasFiles.size(); ++i) {
    auto pair = std::make_unique<TAstroEvent>();
    ASSERT_TRUE(ComputeStatChart(atlasFiles[i], *pair));
    const auto it = std::find_if(four.begin(), four.end(), [&](const TComparisonResult& r) { return r.Name == pair->Chart.Names[D_nom]; });
    ASSERT_NE(it, four.end());
    shifts.insert(it->Score - ComparisonScore(baseChart->Chart, pair->Chart));
    EXPECT_EQ(it->JulDay, pair->Chart.Date.TrueJulDay);
  }
  EXPECT_EQ(shifts.size(), 1u);
  for (size_t i = 0; i < one.size(); ++i) {
    EXPECT_EQ(four[i].Name, one[i].Name) << i;
    EXPECT_EQ(four[i].Score, one[i].Score) << i;
    EXPECT_EQ(four[i].JulDay, one[i].JulDay) << i;
  }
  // A stop after the third file scores the first three files only.
  const std::vector<TComparisonResult> three =
      CompareChartWithFiles(baseChart->Chart, files, [](int done) { return done < 3; }, 4);
  QStringList names;
  for (const TComparisonResult& r : three) names << r.Name;
  names.sort();
  EXPECT_EQ(names, (QStringList{"W00", "W01", "W02"}));
}

// What the files of a run meet on the workers is never a box there (the test programs stop
// on one): files dated beyond the ephemeris (refused when read, their year named), a
// damaged file and a file of a kind the program does not know are named once the run has
// ended, each with its file, neither counted nor scored; the other file is counted as always.
TEST_F(ChartSearchesTest, FilesBeyondTheEphemerisAndDamagedFilesAreNamedAfterTheRun) {
  const QString f = dir.path();
  const QString far = WriteChart(f, "Far", 6919, 3, 1, 12);
  const QString damaged = f + "/Damaged.astro";
  SaveStrToFile(damaged, QStringLiteral("[CHART]\nnom=Damaged\nHloc=abc\n"));
  const QString auckland = WriteAtlasBirth(f, kAtlasBirths[0]);
  // Days the ephemeris files do not give (they end on 31 December 5399 about 13:30 UT):
  // 1 June 5400, and 10:00 on the last day on a clock ten hours behind UT.
  const QString june5400 = WriteChart(f, "June5400", 5400, 6, 1, 12);
  const QString late = f + "/Late.astro";
  SaveStrToFile(late, QStringLiteral("[CHART]\nnom=Late\nHloc=%1\nSpecialTimeZone=10\npays=33\n[CHART2]\nlat=1\nlong=2\n")
                          .arg(swe_julday(5399, 12, 31, 10.0, SE_GREG_CAL), 0, 'f', 8));
  // A kind number the program does not know (999), named by it.
  const QString odd = WriteChart(f, "Odd", 1984, 5, 17, 7.5);
  QString oddText = LoadFileToStr(odd);
  ASSERT_TRUE(oddText.contains(QStringLiteral("Calc=107")));
  ASSERT_TRUE(SaveStrToFile(odd, oddText.replace(QStringLiteral("Calc=107"), QStringLiteral("Calc=999"))));
  const QString oddWords =
      FormatResText(QStringLiteral("cferr_kind"), QDir::toNativeSeparators(odd), QStringLiteral("999"));
  const QStringList files = {far, damaged, june5400, late, odd, auckland};
  auto itemsOf = [](const TWorkerMessages& m) {
    QStringList items;
    for (const TWorkerMessages::Entry& e : m.Entries()) items << e.Item;
    items.removeDuplicates();
    return items;
  };
  auto textOf = [](const TWorkerMessages& m, const QString& item) {
    for (const TWorkerMessages::Entry& e : m.Entries())
      if (e.Item == item) return e.Text;
    return QString();
  };
  TStatistics statistics(DefaultStatOptions());
  statistics.AddFiles(files, 2);
  statistics.Finish();
  EXPECT_EQ(statistics.ChartsRead(), 1);
  EXPECT_EQ(itemsOf(statistics.Messages()), (QStringList{far, damaged, june5400, late, odd}));
  EXPECT_EQ(statistics.Messages().Items(), 5);
  EXPECT_EQ(textOf(statistics.Messages(), odd), oddWords);
  // The box of the window lists both, once.
  auto* boxes = RecordingMessageBoxService();
  ASSERT_NE(boxes, nullptr);
  boxes->requests.clear();
  ShowRunMessages(statistics.Messages());
  ASSERT_EQ(boxes->requests.size(), 1u);
  EXPECT_TRUE(boxes->requests[0].message.contains(HtmlEscape(far)));
  EXPECT_TRUE(boxes->requests[0].message.contains(QStringLiteral("6919")));
  EXPECT_TRUE(boxes->requests[0].message.contains(HtmlEscape(damaged)));
  EXPECT_TRUE(boxes->requests[0].message.contains(HtmlEscape(june5400)));
  EXPECT_TRUE(boxes->requests[0].message.contains(HtmlEscape(late)));
  EXPECT_TRUE(boxes->requests[0].message.contains(HtmlEscape(oddWords)));
  EXPECT_TRUE(boxes->requests[0].message.startsWith(HtmlEscape(FormatResText(QStringLiteral("run_files"), 5))));

  auto baseChart = std::make_unique<TAstroEvent>();
  ASSERT_TRUE(ComputeStatChart(WriteChart(f, "Base", 1984, 5, 17, 7.5), *baseChart));
  TWorkerMessages messages;
  const std::vector<TComparisonResult> results = CompareChartWithFiles(baseChart->Chart, files, {}, 2, &messages);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Name, QStringLiteral("Auckland"));
  EXPECT_EQ(itemsOf(messages), (QStringList{far, damaged, june5400, late, odd}));
  EXPECT_EQ(textOf(messages, odd), oddWords);
}

// The help of each window opens its own topic.
TEST_F(ChartSearchesTest, HelpButtonsOpenTheirTopics) {
  int asked = -1;
  InstallHelpTopicHandler([&asked](int topic) { asked = topic; });
  {
    TStat window(nullptr);
    window.HelpBtn->click();
    EXPECT_EQ(asked, 230);
  }
  asked = -1;
  {
    TDlgOptsComparaisons options(nullptr);
    options.findChild<QPushButton*>(QStringLiteral("HelpBtn"))->click();
    EXPECT_EQ(asked, 85);
  }
  InstallHelpTopicHandler(nullptr);
}

TEST_F(ChartSearchesTest, ComparisonScoresShiftAndSort) {
  const QString f = dir.path();
  const QString longName = QStringLiteral("Marie-Christine Alexandrine de Montmorency");  // 42 characters
  const QStringList files = {WriteChart(f, "Zoe", 1982, 4, 4, 4), WriteChart(f, longName, 1979, 9, 9, 9),
                             WriteChart(f, "Adam", 1991, 12, 12, 12), f + "/gone.astro"};
  // The base as a chart window holds it: computed.
  auto baseChart = std::make_unique<TAstroEvent>();
  ASSERT_TRUE(ComputeStatChart(WriteChart(f, "Base", 1984, 5, 17, 7.5), *baseChart));
  const TEphem base = baseChart->Chart;
  const std::vector<TComparisonResult> results = CompareChartWithFiles(base, files);
  ASSERT_EQ(results.size(), 3u);
  // Each score is the pair's own, the two charts computed apart and put side by side.
  int lowest = 1 << 30;
  std::map<QString, int> alone;
  for (int i = 0; i < 3; ++i) {
    auto pair = std::make_unique<TAstroEvent>();
    ASSERT_TRUE(ComputeStatChart(files[i], *pair));
    CopyEphem(&base, &pair->Second);
    // The compatibility score of the file's chart against the base, as the synastry reads it.
    alone[pair->Chart.Names[D_nom]] = ComparisonScore(base, pair->Chart);
    EXPECT_EQ(ChartPairScore(*pair), alone[pair->Chart.Names[D_nom]]);
    lowest = std::min(lowest, alone[pair->Chart.Names[D_nom]]);
  }
  // Scores of distinct pairs differ: the base's positions did reach the scoring.
  EXPECT_GT(std::set<int>({alone["Zoe"], alone["Adam"], alone[longName]}).size(), 1u);
  const int shift = lowest < 0 ? 1 - lowest : 0;
  for (const TComparisonResult& r : results) EXPECT_EQ(r.Score, alone[r.Name] + shift) << r.Name.toStdString();
  EXPECT_GE(results[0].Score, results[1].Score);
  EXPECT_GE(results[1].Score, results[2].Score);

  std::vector<TComparisonResult> negative = {{1, "a", -5}, {2, "b", -1}, {3, "c", 0}};
  ShiftNegativeScores(negative);
  EXPECT_EQ(negative[0].Score, 1);
  EXPECT_EQ(negative[1].Score, 5);
  EXPECT_EQ(negative[2].Score, 6);
  SortComparisonResults(negative, 1);
  EXPECT_EQ(negative[0].Name, "a");
  SortComparisonResults(negative, 3);
  EXPECT_EQ(negative[0].Name, "c");
  SortComparisonResults(negative, 2);
  EXPECT_EQ(negative[0].JulDay, 3);

  const QString page = LoadFileToStr(WriteComparisonPage(QStringLiteral("Comparaison"), base, results));
  EXPECT_TRUE(page.contains(longName));
  EXPECT_TRUE(page.contains(QStringLiteral("href=\"col1\"")));
}

// The scores of a table of pairs, recorded from the scoring as it stood before the
// positions of each chart were read once per pair instead of once per pair of points:
// the same charts must give the same scores, through the run over files and alone, and
// in both orders.
TEST_F(ChartSearchesTest, ComparisonScoresOfATableOfPairsStayAsRecorded) {
  const QString f = dir.path();
  auto baseChart = std::make_unique<TAstroEvent>();
  ASSERT_TRUE(ComputeStatChart(WriteChart(f, "Base", 1984, 5, 17, 7.5), *baseChart));
  const TEphem base = baseChart->Chart;
  struct Case {
    const char* name;
    int y, m, d;
    double hour, lat, lon;
    int score;  // of the file's chart against the base
    int reverse;  // of the base against the file's chart
  };
  const Case cases[] = {
      {"A", 1982, 4, 4, 4, 48.8566, 2.3522, -1, -13},        {"B", 1979, 9, 9, 9, 48.8566, 2.3522, 19, 31},
      {"C", 1991, 12, 12, 12, 48.8566, 2.3522, 17, 17},     {"D", 1950, 1, 1, 0.5, 40.4168, -3.7038, -6, -6},
      {"E", 2001, 7, 21, 18.25, 59.3293, 18.0686, 19, 7},  {"F", 1984, 5, 17, 7.5, 48.8566, 2.3522, 78, 78},
      {"G", 1969, 2, 28, 23.9, -33.8688, 151.2093, -4, -4}, {"H", 2012, 10, 30, 3, 19.4326, -99.1332, -47, -47},
  };
  QStringList files;
  for (const Case& c : cases) files << WriteChart(f, c.name, c.y, c.m, c.d, c.hour, c.lat, c.lon);
  const std::vector<TComparisonResult> results = CompareChartWithFiles(base, files, {}, 2);
  ASSERT_EQ(results.size(), std::size(cases));
  std::map<QString, int> run;
  for (const TComparisonResult& r : results) run[r.Name] = r.Score;
  const int lowest = std::min_element(std::begin(cases), std::end(cases), [](auto& a, auto& b) { return a.score < b.score; })->score;
  const int shift = lowest < 0 ? 1 - lowest : 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    auto chart = std::make_unique<TAstroEvent>();
    ASSERT_TRUE(ComputeStatChart(files[int(i)], *chart));
    EXPECT_EQ(ComparisonScore(base, chart->Chart), c.score);
    EXPECT_EQ(ComparisonScore(chart->Chart, base), c.reverse);
    EXPECT_EQ(run[c.name], c.score + shift);
  }
}

TEST_F(ChartSearchesTest, IncludeAllTwiceLeavesEachFileOnce) {
  const QString f = dir.path();
  for (const char* n : {"One", "Two", "Three"}) WriteChart(f, n, 1980, 1, 1, 1);
  TEphem base;
  TSelectThmListDlg dialog(nullptr, base, QString());
  dialog.SelectFolder(f + "/One.astro");  // a chart file's path lists its folder
  ASSERT_EQ(dialog.SrcList->count(), 3);
  dialog.IncAllBtnClick();
  dialog.IncAllBtnClick();
  EXPECT_EQ(dialog.DstList->count(), 3);
  dialog.ExcAllBtnClick();
  EXPECT_EQ(dialog.DstList->count(), 0);
  EXPECT_EQ(dialog.SrcList->count(), 3);
  dialog.IncAllBtnClick();
  EXPECT_EQ(dialog.DstList->count(), 3);
  EXPECT_EQ(dialog.DstList->sizeHintForRow(0), 51);
}

}  // namespace

// The comparison page gives each file's birth on its own clock: a birth at Paris at 12:00
// on 15 January 1990 (UT+1 in winter, IANA Europe/Paris) reads 12:00, not its UT.
TEST_F(ChartSearchesTest, ComparisonPageShowsEachBirthOnItsClock) {
  const QString f = dir.path();
  const QStringList files = {WriteChart(f, "Midi", 1990, 1, 15, 11.0), WriteChart(f, "Soir", 1990, 7, 15, 20.5)};
  auto baseChart = std::make_unique<TAstroEvent>();
  ASSERT_TRUE(ComputeStatChart(WriteChart(f, "Base", 1984, 5, 17, 7.5), *baseChart));
  const std::vector<TComparisonResult> results = CompareChartWithFiles(baseChart->Chart, files, {}, 2);
  ASSERT_EQ(results.size(), 2u);
  const QString page = LoadFileToStr(WriteComparisonPage(QStringLiteral("Comparaison"), baseChart->Chart, results));
  EXPECT_TRUE(page.contains(QStringLiteral("<p>15/01/1990 12:00</p>"))) << qPrintable(page);
  EXPECT_TRUE(page.contains(QStringLiteral("<p>15/07/1990 21:30</p>"))) << qPrintable(page);
  // The base's own line too: 17 May 1984 at 08:30 on its clock.
  EXPECT_TRUE(page.contains(QStringLiteral("17/05/1984 08:30"))) << qPrintable(page);
  // The lists of the dialog where the files are chosen: the birth with its seconds, on its clock.
  TEphem chart;
  ASSERT_TRUE(LoadChartFile(files[0], chart));
  const QStringList lines = TChartFileItemDelegate::ItemLines(chart);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("Midi"));
  EXPECT_EQ(lines[1], QStringLiteral("15/01/1990 12:00:00"));
}
