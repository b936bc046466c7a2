// The declinations over a period: the events found in fixture series, the list kept
// clean and within its bound, the Sun's year against swetest and the published
// equinoxes and solstices, and the graph's picture, labels and hints.
#include "chart/AstroEvent.h"
#include "drawing/DrawGraph.h"
#include "foundation/MessageBoxes.h"
#include "techniques/DeclinationEvents.h"
#include "techniques/DeclinationGraph.h"

#include "printing/gui/PrintJob.h"

#include "../shared/pdf_text.h"
#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <functional>
#include <set>
#include <tuple>

namespace {

using Series = std::function<double(int point, int d)>;

// The search over `steps` + 1 samples of the series, for the points that take part.
TDeclinationSearch SearchOf(const std::set<int>& points, int steps, const Series& f) {
  TDeclinationSearch s;
  for (int p : points) s.TakesPart[size_t(p)] = true;
  for (int d = 0; d <= steps; ++d) {
    std::array<float, kDeclPointCount> row{};
    for (int p = 0; p < kDeclPointCount; ++p) row[size_t(p)] = points.count(p) ? float(f(p, d)) : 0.0f;
    s.AddSample(row);
  }
  s.Finish();
  return s;
}

using Found = std::tuple<int, int, int, double>;  // kind, first point, second point, day offset

std::vector<Found> Events(const TDeclinationSearch& s) {
  std::vector<Found> out;
  for (const TDeclEvent& e : s.Events) out.emplace_back(e.EventKind, e.Point1, e.Point2, e.DayOffset);
  return out;
}

// Worked by hand: the segments between samples are straight, so each meeting falls at the
// fraction where two lines cross (a meeting on a sample is found at fraction 0 of the next step).
TEST(DeclinationEvents, EachKindOnItsDayFromFixtureSeries) {
  struct Case {
    const char* name;
    std::set<int> points;
    int steps;
    Series series;
    std::vector<Found> expected;  // in list order
  };
  const Case cases[] = {
      // Sun rising -5 + 2d, Mercury (3) falling 15 - 2d: both cross the equator, meet at +5° on
      // day 5, where Mercury also reaches the size of the Sun's first declination (-5°).
      {"moving parallel, equator crossings, radix contra-parallel",
       {0, 3},
       10,
       [](int p, int d) { return p == 0 ? -5.0 + 2 * d : 15.0 - 2 * d; },
       {{3, 0, 31, 2.5}, {5, 0, 3, 5.0}, {1, 0, 3, 5.0}, {3, 3, 31, 7.5}}},
      // Moon (1) climbs 2° a step through +8°, which Mercury held at the start (+8, drifting
      // north) and Venus held south (-8, drifting south): on day 4 the Moon makes a radix
      // parallel with Mercury and a radix contra-parallel with Venus, then a parallel with
      // Mercury and a contra-parallel with Venus. Other pairs: all four stay.
      {"contra-parallels of other pairs on the day of a parallel stay",
       {1, 2, 3},
       7,
       [](int p, int d) { return p == 1 ? 2.0 * d : p == 2 ? 8 + 0.01 * d : -8 - 0.01 * d; },
       {{0, 1, 2, 4.0}, {1, 1, 2, 8.0 / 1.99}, {5, 1, 3, 4.0}, {4, 1, 3, 8.0 / 1.99}}},
      // Moon 2.3 - 0.75d passes Mercury 0.1 + 0.001d just north of the equator late in step 3
      // (both north at sample 3: parallel, 2 + 0.698/0.751), then, south at sample 4, meets it
      // again by size early in step 4 (contra-parallel, 3 + 0.053/0.649): one meeting seen by
      // two tests on rounded day 3, so the contra-parallel goes; the same for the radix pair
      // (Mercury's start 0.1: 2 + 0.7/0.75 and 3 + 0.05/0.65). The Moon's equator crossing
      // falls at 3 + 0.05/0.75.
      {"a parallel and a contra-parallel of one pair on one day: the parallel stays",
       {1, 2},
       5,
       [](int p, int d) { return p == 1 ? 2.3 - 0.75 * d : 0.1 + 0.001 * d; },
       {{0, 1, 2, 2.0 + 0.7 / 0.75}, {1, 1, 2, 2.0 + 0.698 / 0.751}, {3, 1, 31, 3.0 + 0.05 / 0.75}}},
      // Mars (4) peaks at +20° on day 5 (a culmination, listed first), then falls through 0.
      {"culmination first, then the crossing",
       {4},
       12,
       [](int, int d) { return 20.0 - 4.0 * std::fabs(d - 5.0) - (d > 5 ? 2.0 * (d - 5) : 0.0); },
       {{2, 4, 31, 5.0}, {3, 4, 31, 5.0 + 20.0 / 6.0}}},
      // A declination exactly 0 on sample 3 is one crossing, at fraction 0 of step 4.
      {"a crossing on a sample counts once",
       {5},
       6,
       [](int, int d) { return -3.0 + d; },
       {{3, 5, 31, 3.0}}},
      // North and south, 10 - d and -(4 + d) meet by their size on day 3: a contra-parallel,
      // except for the two nodes, which never meet by their size (excluded pair).
      {"contra-parallel by size",
       {10, 12},
       6,
       [](int p, int d) { return p == 10 ? 10.0 - d : -(4.0 + d); },
       {{4, 10, 12, 3.0}}},
      {"excluded pair: the nodes",
       {10, 11},
       6,
       [](int p, int d) { return p == 10 ? 10.0 - d : -(4.0 + d); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Found> got = Events(SearchOf(c.points, c.steps, c.series));
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(std::get<0>(got[i]), std::get<0>(c.expected[i])) << i;
      EXPECT_EQ(std::get<1>(got[i]), std::get<1>(c.expected[i])) << i;
      EXPECT_EQ(std::get<2>(got[i]), std::get<2>(c.expected[i])) << i;
      EXPECT_NEAR(std::get<3>(got[i]), std::get<3>(c.expected[i]), 1e-4) << i;
    }
  }
}

// Many points weaving through one another: the whole cleaning leaves the list as the
// search kept it, the lower point always comes first (point 0 never second), and the
// list stops at its bound.
TEST(DeclinationEvents, CleanListAndTheBoundOfTheList) {
  std::set<int> all;
  for (int p = 0; p < kDeclPointCount; ++p)
    if (p != 15) all.insert(p);
  const Series weave = [](int p, int d) { return 25.0 * std::sin(0.35 * d * (1 + p % 5) + p); };
  TDeclinationSearch s = SearchOf(all, 366, weave);
  EXPECT_TRUE(s.LimitReached);
  EXPECT_EQ(s.Events.size(), size_t(kMaxDeclEvents));
  for (const TDeclEvent& e : s.Events) {
    EXPECT_LT(e.Point1, e.Point2);
    EXPECT_NE(e.Point2, 0);
  }
  const std::vector<Found> before = Events(s);
  s.RemoveDuplicateEvents();
  EXPECT_EQ(Events(s), before);
  // Fewer steps: every candidate fits.
  TDeclinationSearch small = SearchOf(all, 20, weave);
  EXPECT_FALSE(small.LimitReached);
  EXPECT_GT(small.Events.size(), size_t(100));
  std::set<std::tuple<int, int, int, int>> keys;
  for (const TDeclEvent& e : small.Events)
    EXPECT_TRUE(keys.insert({e.Step, e.Point1, e.Point2, e.EventKind}).second) << "duplicate at step " << e.Step;
}

TEST(DeclinationEvents, CleaningSortingAndMovingByKind) {
  TDeclinationSearch s;
  auto ev = [](int kind, int p1, int p2, double day, int step) {
    TDeclEvent e;
    e.EventKind = uint8_t(kind);
    e.Point1 = uint8_t(p1);
    e.Point2 = uint8_t(p2);
    e.DayOffset = day;
    e.Step = step;
    return e;
  };
  s.Events = {ev(5, 4, 2, 3.4, 4), ev(1, 3, 1, 7.2, 8), ev(0, 2, 4, 2.6, 3), ev(1, 1, 3, 7.9, 8),
              ev(4, 8, 9, 7.4, 8), ev(5, 6, 7, 2.8, 3), ev(2, 3, 31, 1.0, 2)};
  s.RemoveDuplicateEvents();
  // Points swapped; (1,3) kind 1 of step 8 twice: the later goes; the radix parallel of (2,4)
  // takes the place of the radix contra-parallel of the same pair and day (3); the
  // contra-parallels of (8,9) on day 7 and of (6,7) on day 3 concern other pairs and stay.
  EXPECT_EQ(Events(s), (std::vector<Found>{{0, 2, 4, 2.6}, {1, 1, 3, 7.2}, {4, 8, 9, 7.4}, {5, 6, 7, 2.8},
                                           {2, 3, 31, 1.0}}));
  s.SortEventsByDate();
  EXPECT_EQ(std::get<3>(Events(s).front()), 1.0);
  s.MoveKindToFront(1);
  EXPECT_EQ(std::get<0>(Events(s).front()), 1);
  double value = 0;
  EXPECT_EQ(StepCrossing(1, 2, 1, 2, value), 10.0);  // parallel segments
  EXPECT_NEAR(StepCrossing(0, 2, 1, 1, value), 0.5, 1e-12);
  EXPECT_NEAR(value, 1.0, 1e-12);
  EXPECT_TRUE(DeclIntervalsOverlap(DeclStepInterval(3, 3), DeclStepInterval(2, 3)));
  EXPECT_FALSE(DeclIntervalsOverlap(DeclStepInterval(3.1, 4), DeclStepInterval(2, 3)));
}

// A transit year of the Sun from a chart at Paris on the clock of UT+1, sampled at 0 h UT.
class SunYear : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    keptBoxes = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    ComputeChartAt(chart, TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), swe_julday(1990, 5, 4, 9.5, SE_GREG_CAL),
                   107, -1.0);
    chart.Second = chart.Chart;
    period.Kind = 2;
    period.StartDay = 1;
    period.StartMonth = 1;
    period.StartYear = 2023;
    period.DayCount = 364;
    ASSERT_TRUE(SampleDeclinations(chart, period, search));
  }
  void TearDown() override {
    for (const auto& box : RecordingMessageBoxService()->requests) ADD_FAILURE() << box.message.toStdString();
    InstallMessageBoxService(std::move(keptBoxes));
    TPlacidusDatabaseTest::TearDown();
  }
  std::unique_ptr<TMessageBoxService> keptBoxes;
  TAstroEvent chart;
  TDeclinationPeriod period;
  TDeclinationSearch search;
};

// Published moments (USNO, 2023): March equinox 20 Mar 21:24 UT, September equinox
// 23 Sep 06:50 UT; solstices 21 Jun 14:58 UT and 22 Dec 03:27 UT. The crossings must fall
// within a day of the equinoxes; the Sun's sampled declinations agree with swetest 2.10.03
// (apparent, geocentric, at 0 h UT) within 1e-4 degree, and its peaks are its extremes ±23.44°.
TEST_F(SunYear, EquatorCrossingsAndExtremesAgainstSwetestAndTheEquinoxes) {
  const double start = swe_julday(2023, 1, 1, 0.0, SE_GREG_CAL);
  EXPECT_NEAR(period.StartJD, start, 1e-9);
  const QStringList lines =
      SwetestOutput({QStringLiteral("-b1.1.2023"), QStringLiteral("-ut0"), QStringLiteral("-n365"), QStringLiteral("-s1"),
                     QStringLiteral("-p0"), QStringLiteral("-fd")})
          .split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 365);
  for (int d = 0; d < 365; ++d) EXPECT_NEAR(search.Declinations[size_t(d)][0], lines[d].trimmed().toDouble(), 1e-4) << d;
  std::vector<double> crossings, peaks;
  std::vector<float> peakValues;
  for (const TDeclEvent& e : search.Events) {
    if (e.Point1 != 0 || e.Point2 != kDeclNoPoint) continue;
    if (e.EventKind == DeclEquatorCrossing) crossings.push_back(period.StartJD + e.DayOffset);
    if (e.EventKind == DeclCulmination) {
      peaks.push_back(period.StartJD + e.DayOffset);
      peakValues.push_back(e.Declination);
    }
  }
  ASSERT_EQ(crossings.size(), size_t(2));
  std::sort(crossings.begin(), crossings.end());
  EXPECT_NEAR(crossings[0], swe_julday(2023, 3, 20, 21.4, SE_GREG_CAL), 1.0);
  EXPECT_NEAR(crossings[1], swe_julday(2023, 9, 23, 6.83, SE_GREG_CAL), 1.0);
  ASSERT_EQ(peaks.size(), size_t(2));
  EXPECT_NEAR(peaks[0], swe_julday(2023, 6, 21, 14.97, SE_GREG_CAL), 1.5);
  EXPECT_NEAR(peakValues[0], 23.44, 0.01);
  EXPECT_NEAR(peaks[1], swe_julday(2023, 12, 22, 3.45, SE_GREG_CAL), 1.5);
  EXPECT_NEAR(peakValues[1], -23.44, 0.01);
  // The window's chart ends with the dates it had.
  EXPECT_NEAR(chart.Second.Date.Jjulien(), swe_julday(1990, 5, 4, 9.5, SE_GREG_CAL), 1e-9);
}

// The transit year of every active point: contra-parallels stand beside the parallels of
// other pairs on their day (the days the astrologer reads most), and none is listed on the
// rounded day of a parallel of its own pair and family.
TEST_F(SunYear, ContraParallelsBesideParallelsOfOtherPairs) {
  int contras = 0, besideOtherPairs = 0;
  auto day = [](const TDeclEvent& e) { return std::nearbyint(e.DayOffset); };
  for (const TDeclEvent& c : search.Events) {
    if (c.EventKind != DeclContraParallel && c.EventKind != DeclRadixContraParallel) continue;
    ++contras;
    const int family = c.EventKind == DeclContraParallel ? DeclParallel : DeclRadixParallel;
    bool other = false;
    for (const TDeclEvent& p : search.Events) {
      if (p.EventKind != family || day(p) != day(c)) continue;
      EXPECT_FALSE(p.Point1 == c.Point1 && p.Point2 == c.Point2) << int(c.Point1) << " " << int(c.Point2);
      other = true;
    }
    besideOtherPairs += other;
  }
  EXPECT_GT(contras, 50);
  EXPECT_GT(besideOtherPairs, 10);
}

// The graph of that year: a picture of the asked size, labels apart, hints that parse.
TEST_F(SunYear, GraphPictureLabelsAndHints) {
  std::array<bool, kDeclPointCount> shown{};
  for (int p = 0; p < kDeclPointCount; ++p) shown[size_t(p)] = search.TakesPart[size_t(p)];
  Tgraph graph;
  TDeclinationGraph drawer(graph, search, period, shown, chart.Second.Date.Jjulien());
  const QImage image = drawer.DrawScreen(1.5, 100);
  // 70 + 20 x 364 + 110 world units wide, 420 high, at 1.5 pixels a unit.
  EXPECT_EQ(image.width(), int(std::nearbyint(1.5 * (70 + 20 * 364 + 110))));
  EXPECT_EQ(image.height(), int(std::nearbyint(1.5 * 420)));
  EXPECT_EQ(drawer.DrawScreen(1.0, 9000).width(), 9000);
  // Something is drawn on the transparent picture along the Sun's curve at its June peak.
  const QImage picture = drawer.DrawScreen(1.0, 0);
  // MYREL_TEST_PICTURES=<folder> keeps the picture for looking at it.
  if (const QString keep = qEnvironmentVariable("MYREL_TEST_PICTURES"); !keep.isEmpty())
    picture.save(keep + QStringLiteral("/declinations_2023.png"));
  int drawn = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) drawn += qAlpha(picture.pixel(x, y)) > 0x40;
  EXPECT_GT(drawn, 5000);
  const QJsonDocument json = QJsonDocument::fromJson(drawer.WriteHintJson());
  ASSERT_TRUE(json.isObject());
  const QJsonArray hints = json.object().value(QStringLiteral("position")).toArray();
  EXPECT_EQ(size_t(hints.size()), drawer.Hints.size());
  ASSERT_FALSE(hints.isEmpty());
  // Each hint names its event, whose date the page shows: the Sun's March crossing is among
  // them, at the x of its day.
  bool march = false;
  for (const QJsonValue& v : hints) {
    const QJsonObject h = v.toObject();
    const TDeclEvent& e = search.Events[size_t(h.value(QStringLiteral("event")).toInt())];
    EXPECT_EQ(h.value(QStringLiteral("p1")).toInt(), e.Point1);
    if (e.Point1 == 0 && e.EventKind == DeclEquatorCrossing && e.DayOffset < 100) {
      march = true;
      EXPECT_NEAR(h.value(QStringLiteral("left")).toInt(), 70 + 20 * e.DayOffset - 1 - 3 - 1, 2.0);
      EXPECT_FALSE(h.value(QStringLiteral("hint")).toString().isEmpty());
    }
  }
  EXPECT_TRUE(march);
}

TEST(DeclinationGraph, LabelsOfPointsAtOneDeclinationDoNotOverlap) {
  TDeclinationSearch s;
  std::array<float, kDeclPointCount> row{};
  row[0] = 12.5f;
  row[1] = 12.5f;
  row[2] = 12.6f;
  row[4] = -3.0f;
  s.Declinations.push_back(row);
  std::array<bool, kDeclPointCount> shown{};
  shown[0] = shown[1] = shown[2] = shown[4] = true;
  std::vector<TPointLabel> labels = SortPointLabels(s, shown);
  ASSERT_EQ(labels.size(), size_t(4));
  EXPECT_EQ(labels.front().Point, 4);
  for (TPointLabel& l : labels) l.Rect = QRect(15, int(std::round(-5.0 * l.Declination)) + 214, 12, 12);
  SeparatePointLabels(labels);
  for (size_t i = 0; i < labels.size(); ++i)
    for (size_t j = i + 1; j < labels.size(); ++j)
      EXPECT_FALSE(labels[i].Rect.intersects(labels[j].Rect)) << labels[i].Point << " " << labels[j].Point;
  EXPECT_EQ(PointLabelIndex(labels, 2), 3);
  EXPECT_EQ(PointLabelIndex(labels, 9), -1);
}

}  // namespace

namespace {

// On paper the year is cut into landscape pages of 900 world units: a graph 20 x 364
// units wide takes nine (page p starts 900 (p - 1) units further), the first headed by
// the job's title line, each with its footer; the period's title heads the last.
TEST_F(SunYear, PrintsOnAsManyPagesAsItsWidthNeeds) {
  std::array<bool, kDeclPointCount> shown{};
  for (int p = 0; p < kDeclPointCount; ++p) shown[size_t(p)] = search.TakesPart[size_t(p)];
  Tgraph graph;
  TDeclinationGraph drawer(graph, search, period, shown, chart.Second.Date.Jjulien());
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("decl.pdf"));
  TPrintParams params;
  params.Graph = &graph;
  params.Title = QStringLiteral("Declinaisons");
  params.Orientation = 1;
  params.HeaderText = QStringLiteral("Ligne de titre du tableau");
  params.WithHeader = true;
  params.Callback = [&](void*) {
    drawer.DrawPrinted({[] { PrintNewPage(); }, [](const QString& t) { PrintPageHeader(t); }, [] { PrintPageFooter(); }});
  };
  AnswerPdfDialog(pdf);
  ASSERT_TRUE(RunPrintJob(params));
  const QStringList pages = PdfPages(pdf);
  if (pages.isEmpty()) GTEST_SKIP() << "pdftotext is missing";
  ASSERT_EQ(pages.size(), 9);
  EXPECT_TRUE(pages[0].contains(QStringLiteral("Ligne de titre du tableau"))) << qPrintable(pages[0].left(300));
  EXPECT_TRUE(pages[0].simplified().contains(drawer.PeriodTitle().simplified())) << qPrintable(pages[0].left(300));
  EXPECT_TRUE(pages[8].simplified().contains(drawer.PeriodTitle().simplified()));
  const QSizeF size = PdfPageSize(pdf, 1);
  ASSERT_TRUE(size.isValid());
  EXPECT_GT(size.width(), size.height());
}

}  // namespace
