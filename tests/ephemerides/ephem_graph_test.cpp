// The graphic ephemeris's search for exact aspects, checked against swetest: the days in
// which a moving point reaches an aspect (to another moving point or to a fixed natal
// longitude) are the daily steps of swetest's longitudes that pass the aspect's angle,
// and the moment of a hit lies within the tolerance of the crossing found in swetest's
// one-minute steps. Also the unwrapping of steps across the end of a dial, and the same
// hits from one worker as from several.
#include "ephemerides/EphemGraph.h"

#include "analysis/AnalyseRs.h"
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"

#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace {

// Daily longitudes of a body (swetest letter) from `start` (UT), `n` of them.
// swetest 2.10.03: swetest -bj<start> -ut -p<body> -fl -n<n> -s1
QList<double> SwetestDaily(char body, double start, int n) {
  return SwetestNumbers({QStringLiteral("-bj%1").arg(start, 0, 'f', 8), QStringLiteral("-ut"),
                         QStringLiteral("-p") + QChar(body), QStringLiteral("-fl"), QStringLiteral("-n%1").arg(n),
                         QStringLiteral("-s1")});
}

// The steps i (from value i to value i + 1) of a series of longitudes that pass `target`.
std::set<int> StepsPassing(const QList<double>& v, double target) {
  std::set<int> steps;
  for (int i = 0; i + 1 < v.size(); ++i)
    if (StepPassesLongitude(v[i], v[i + 1], target)) steps.insert(i);
  return steps;
}

// The swetest step (the start of the sampled day before the hit) of every hit of a pair
// and type: hit day d closes the step from day d - 1, which is step d - 2.
std::set<int> HitSteps(const std::vector<TEphemGraphHit>& hits, int a, int b, int t, bool radix) {
  std::set<int> steps;
  for (const TEphemGraphHit& h : hits)
    if (h.Body1 == a && h.Body2 == b && h.AspectType == t && h.Radix == radix) steps.insert(h.Day - 2);
  return steps;
}

class EphemGraphTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    ComputeParisChart2000(paris);
    keptAspects = Vars.AspectsUsed;
    Vars.AspectsUsed.fill(false);
    for (int t = 1; t <= 14; ++t) Vars.AspectsUsed[size_t(t)] = true;
    // The planets, the mean node and Chiron.
    ActivePointSet() = 0;
    for (int p : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 18}) ActivePointSet() |= PointBit(p);
  }
  void TearDown() override {
    Vars.AspectsUsed = keptAspects;
    TPlacidusDatabaseTest::TearDown();
  }
  TEphemGraphDays Sample(double start, int days, int workers = 2) {
    std::optional<TEphemGraphDays> d =
        SampleEphemGraphDays(TChartThreadState::Capture(), paris.Chart, start, days, workers);
    EXPECT_TRUE(d.has_value());
    return d.value_or(TEphemGraphDays{});
  }
  std::vector<TEphemGraphHit> Hits(const TEphemGraphDays& days, const std::array<double, PointCount>& radix,
                                   int mode = Dial360, int workers = 1) {
    TEphemGraphSearch search(mode, radix);
    return search.Run(days, workers);
  }
  TAstroEvent paris;
  std::array<bool, 51> keptAspects{};
};

constexpr double kJan2024 = 2460310.5;  // 2024-01-01 0h UT
constexpr double kOct2024 = 2460584.5;  // 2024-10-01 0h UT

// Radix hits: a body against fixed longitudes, every aspect type 1..14, over a year.
// swetest 2.10.03 daily longitudes; the hit days must be the same steps exactly.
TEST_F(EphemGraphTest, RadixHitDaysAreSwetestCrossings) {
  struct Case {
    const char* what;
    int body;
    char letter;
    int radixPoint;
    double radix;  // < 0: the natal chart's own longitude of radixPoint
    double start;
    int expectedConjunctions;  // -1: not checked
  };
  const Case cases[] = {
      {"Mars - natal Venus", 4, '4', 3, -1, kJan2024, -1},
      {"Moon - natal Sun", 1, '1', 0, -1, kJan2024, -1},
      // Mars turns back over 25 Cancer and passes it a third time.
      {"Mars retrograde triple pass", 4, '4', 3, 115.0, kOct2024, 3},
      // Points at and around 0 Aries: none lost, none doubled.
      {"Sun at 0 Aries", 0, '0', 2, 0.0, kJan2024, 1},
      {"Moon at 0 Aries", 1, '1', 2, 0.0, kJan2024, -1},
      {"Moon just before 0 Aries", 1, '1', 2, 359.97, kJan2024, -1},
  };
  const TEphemGraphDays jan = Sample(kJan2024, 367), oct = Sample(kOct2024, 366);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TEphemGraphDays& days = c.start == kJan2024 ? jan : oct;
    std::array<double, PointCount> radix{};
    for (int p = 0; p < 30; ++p) radix[size_t(p)] = paris.GetLongitude(p);
    if (c.radix >= 0) radix[size_t(c.radixPoint)] = c.radix;
    const std::vector<TEphemGraphHit> hits = Hits(days, radix);
    const QList<double> sw = SwetestDaily(c.letter, c.start, days.Days);
    ASSERT_EQ(sw.size(), days.Days);
    int all = 0;
    for (int t = 1; t <= 14; ++t) {
      const std::set<int> expected = StepsPassing(sw, radix[size_t(c.radixPoint)] + AspectAngle(t));
      EXPECT_EQ(HitSteps(hits, c.body, c.radixPoint, t, true), expected) << "type " << t;
      if (t == 1 && c.expectedConjunctions >= 0) { EXPECT_EQ(int(expected.size()), c.expectedConjunctions); }
      all += int(expected.size());
    }
    EXPECT_GT(all, 0);
  }
}

// Mundane hits: both points move; the relative longitude's daily steps from swetest
// decide the days, every type 1..14 (both semi-squares among them).
TEST_F(EphemGraphTest, MundaneHitDaysAreSwetestCrossings) {
  struct Case {
    const char* what;
    int a, b;
    char la, lb;
  };
  const Case cases[] = {
      {"Sun - Mars", 0, 4, '0', '4'},
      // The Moon against Mercury, whose retrograde steps the Moon's step outruns.
      {"Moon - Mercury", 1, 2, '1', '2'},
      {"Venus - Jupiter", 3, 5, '3', '5'},
  };
  const TEphemGraphDays days = Sample(kOct2024, 366);
  std::array<double, PointCount> radix{};
  const std::vector<TEphemGraphHit> hits = Hits(days, radix);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QList<double> a = SwetestDaily(c.la, kOct2024, days.Days), b = SwetestDaily(c.lb, kOct2024, days.Days);
    ASSERT_EQ(a.size(), days.Days);
    ASSERT_EQ(b.size(), days.Days);
    QList<double> relative;
    for (int i = 0; i < a.size(); ++i) relative << FloatMod(a[i] - b[i], 360);
    for (int t = 1; t <= 14; ++t)
      EXPECT_EQ(HitSteps(hits, c.a, c.b, t, false), StepsPassing(relative, AspectAngle(t))) << "type " << t;
    // Each exact aspect once: never the pair the other way round.
    for (const TEphemGraphHit& h : hits) EXPECT_FALSE(!h.Radix && h.Body1 == c.b && h.Body2 == c.a);
  }
}

// The moment of a hit, against the crossing in swetest's one-minute steps of that day
// (swetest 2.10.03, -s0.000694444 days): within 0.02 day for the planets' steps straight
// between two days, the mark on the curve at the longitude swetest gives then.
TEST_F(EphemGraphTest, HitMomentsMatchSwetestMinutes) {
  const TEphemGraphDays days = Sample(kJan2024, 60);
  std::array<double, PointCount> radix{};
  for (int p = 0; p < 30; ++p) radix[size_t(p)] = paris.GetLongitude(p);
  const std::vector<TEphemGraphHit> hits = Hits(days, radix);
  int checked = 0;
  for (const TEphemGraphHit& h : hits) {
    if (!h.Radix || h.Body1 != 0 || checked >= 2) continue;
    const double dayStart = std::floor(h.JD - 0.5) + 0.5;
    const QList<double> sun =
        SwetestNumbers({QStringLiteral("-bj%1").arg(dayStart, 0, 'f', 8), QStringLiteral("-ut"), QStringLiteral("-p0"),
                        QStringLiteral("-fl"), QStringLiteral("-n1442"), QStringLiteral("-s0.000694444")});
    ASSERT_EQ(sun.size(), 1442);
    const double target = FloatMod(radix[h.Body2] + AspectAngle(h.AspectType), 360);
    const std::set<int> minutes = StepsPassing(sun, target);
    ASSERT_EQ(minutes.size(), 1u);
    const double exact = dayStart + *minutes.begin() / 1440.0;
    EXPECT_NEAR(h.JD, exact, 0.02);
    EXPECT_NEAR(ArcBetween(h.Position, sun[*minutes.begin()]), 0.0, 0.02);
    ++checked;
  }
  EXPECT_EQ(checked, 2);
}

// Steps across the end of the circle (0 Aries) and of the uranian fold (45 degrees),
// worked by hand.
TEST(EphemGraphArcs, UnwrapAndArcTestAcrossTheEdge) {
  struct Pair {
    double a, b, period, wantA, wantB;
  };
  const Pair pairs[] = {
      {359.5, 0.4, 360, 359.5, 360.4}, {0.4, 359.5, 360, 360.4, 359.5}, {10, 20, 360, 10, 20},
      {179, 1, 360, 179, 1},           {44.8, 0.3, 45, 44.8, 45.3},      {0.3, 44.8, 45, 45.3, 44.8},
      {20, 30, 45, 20, 30},
  };
  for (const Pair& p : pairs) {
    double a = p.a, b = p.b;
    UnwrapPair(a, b, p.period);
    EXPECT_DOUBLE_EQ(a, p.wantA) << p.a << " " << p.b;
    EXPECT_DOUBLE_EQ(b, p.wantB) << p.a << " " << p.b;
  }
  struct Target {
    double target, lo, hi, period, want;
  };
  const Target targets[] = {
      {0.1, 359.5, 360.4, 360, 360.1}, {359.8, 359.5, 360.4, 360, 359.8}, {0.5, 359.5, 360.4, 360, 0.5},
      {0.1, 10, 20, 360, 0.1},         {0.2, 44.8, 45.3, 45, 45.2},       {44.9, 44.8, 45.3, 45, 44.9},
  };
  for (const Target& t : targets) EXPECT_DOUBLE_EQ(UnwrapTarget(t.target, t.lo, t.hi, t.period), t.want);
  struct Arc {
    double target, from, to;
    bool in;
    double fraction;  // counted back from `to`
  };
  const Arc arcs[] = {
      {0.1, 359.5, 0.4, true, 0.3 / 0.9},   {0.0, 359.5, 0.4, true, 0.4 / 0.9},
      {359.5, 359.5, 0.4, true, 1.0},       {0.5, 359.5, 0.4, false, 0.0},
      {0.1, 0.4, 359.5, true, 0.6 / 0.9},   {15, 20, 10, true, 0.5},
      {359.9, 1.0, 359.0, true, 0.45},      {200, 10, 20, false, 0.0},
  };
  for (const Arc& c : arcs) {
    EXPECT_EQ(InArc(c.target, c.from, c.to), c.in) << c.target << " " << c.from << " " << c.to;
    if (c.in) { EXPECT_NEAR(HitFraction(c.target, c.from, c.to), c.fraction, 1e-9) << c.target; }
  }
}

// The aspect types each dial keeps, and the duplicates the search merges.
TEST(EphemGraphArcs, ModeAspectsAndDuplicates) {
  for (int t = 0; t <= 50; ++t) {
    EXPECT_EQ(IsModeAspect(t, Dial360), t >= 1 && t <= 14) << t;
    EXPECT_EQ(IsModeAspect(t, DialUranian), t == 1 || t == 2 || t == 3 || t == 4 || (t >= 11 && t <= 14)) << t;
  }
  std::array<double, PointCount> radix{};
  TEphemGraphSearch s(Dial360, radix);
  TEphemGraphHit square{2460400.2, 10, 0.3, 0, 4, 3, 20, false};
  TEphemGraphHit trine = square, radixSquare = square, twin = square, nextDay = square;
  trine.AspectType = 5;
  radixSquare.Radix = true;
  nextDay.Day = 21;
  s.Hits = {square, trine, radixSquare, twin, nextDay};
  s.RemoveDuplicateHits();
  EXPECT_EQ(s.Hits, (std::vector<TEphemGraphHit>{square, trine, radixSquare, nextDay}));
}

// Any number of workers samples the same days and searches them for the same hits; a
// cancelled sampling gives nothing.
TEST_F(EphemGraphTest, WorkersGiveTheSerialResultAndCancelGivesNothing) {
  std::array<double, PointCount> radix{};
  for (int p = 0; p < 30; ++p) radix[size_t(p)] = paris.GetLongitude(p);
  const TEphemGraphDays one = Sample(kJan2024, 367, 1);
  const int n = std::max(2, QThread::idealThreadCount());
  const TEphemGraphDays many = Sample(kJan2024, 367, n);
  EXPECT_EQ(one.Longitude, many.Longitude);
  const std::vector<TEphemGraphHit> hits = Hits(one, radix);
  EXPECT_GT(hits.size(), 300u);
  EXPECT_EQ(hits, Hits(many, radix));
  // The search cut into runs of days side by side: the same hits in the same order, for
  // every dial, however the days are cut (runs ending inside a day's twin hits included).
  for (int mode : {Dial360, Dial30, DialUranian}) {
    const std::vector<TEphemGraphHit> serial = Hits(one, radix, mode);
    for (int workers : {2, 3, 7, n}) EXPECT_EQ(Hits(one, radix, mode, workers), serial) << mode << ' ' << workers;
  }
  std::atomic<int> asked{0};
  int progressCalls = 0;
  const std::optional<TEphemGraphDays> cancelled = SampleEphemGraphDays(
      TChartThreadState::Capture(), paris.Chart, kJan2024, 367, n, [&](int, int) { ++progressCalls; },
      [&] { return ++asked > 5; });
  EXPECT_FALSE(cancelled.has_value());
}

// The 30-degree dial keeps no hit of the Moon's motion; the uranian dial only the hard
// aspects.
TEST_F(EphemGraphTest, DialModesFilterTheHits) {
  const TEphemGraphDays days = Sample(kJan2024, 92);
  std::array<double, PointCount> radix{};
  for (int p = 0; p < 30; ++p) radix[size_t(p)] = paris.GetLongitude(p);
  const std::vector<TEphemGraphHit> all = Hits(days, radix, Dial360), thirty = Hits(days, radix, Dial30),
                                    uranian = Hits(days, radix, DialUranian);
  bool moonIn360 = false;
  for (const TEphemGraphHit& h : all) moonIn360 |= h.Body1 == 1;
  EXPECT_TRUE(moonIn360);
  for (const TEphemGraphHit& h : thirty) {
    EXPECT_NE(h.Body1, 1);
    if (!h.Radix) { EXPECT_NE(h.Body2, 1); }
  }
  for (const TEphemGraphHit& h : uranian) EXPECT_TRUE(IsModeAspect(h.AspectType, DialUranian));
  EXPECT_LT(uranian.size(), all.size());
  EXPECT_LT(thirty.size(), all.size());
}

}  // namespace
