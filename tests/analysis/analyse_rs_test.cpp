// The best place of a solar return: the bounded result list, the rules that are simple
// enough to work by hand, the city-list files, and the search run on several threads
// against the same search on one.
#include "analysis/AnalyseList.h"
#include "analysis/AnalyseRs.h"
#include "analysis/CityList.h"
#include "analysis/RsScoring.h"
#include "analysis/RsSearchRun.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/AtlasService.h"
#include "foundation/EphemerisAccess.h"
#include "foundation/Variables.h"

#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"

#include <QDir>
#include <QStringList>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <thread>

namespace {

std::vector<int> Scores(const TAnalyseList& list) {
  std::vector<int> s;
  for (const TAList& e : list.Items) s.push_back(e.Score);
  return s;
}

}  // namespace

// The best 400 signed scores stay; a newcomer displaces the lowest only when strictly higher.
TEST(AnalyseList, KeepsTheHighestSignedScores) {
  {  // all negative: the least negative stay, the list holds no blank entry
    TAnalyseList list;
    for (int i = 1; i <= 450; ++i) list.Add(-i, "C", QString::number(i), 1, i);
    list.SortByScore();
    ASSERT_EQ(list.Count(), 400);
    EXPECT_EQ(list.Items.front().Score, -1);
    EXPECT_EQ(list.Items.back().Score, -400);
  }
  {  // all positive, 401 entries: the lowest leaves, a large positive one is kept
    TAnalyseList list;
    for (int i = 1; i <= 400; ++i) list.Add(i, "C", QString::number(i), 1, i);
    EXPECT_TRUE(list.Add(100000, "C", "big", 1, 401));
    list.SortByScore();
    ASSERT_EQ(list.Count(), 400);
    EXPECT_EQ(list.Items.front().City, "big");
    EXPECT_EQ(list.Items.back().Score, 2);
    EXPECT_FALSE(list.Add(2, "C", "tie with the lowest", 1, 402));
    EXPECT_FALSE(list.Add(-5, "C", "below", 1, 403));
  }
  {  // one entry: one row, nothing blank sorted in
    TAnalyseList list;
    list.Add(-7, "C", "only", 1, 1);
    list.SortByScore();
    EXPECT_EQ(Scores(list), std::vector<int>({-7}));
  }
  {  // ties keep their arrival order
    TAnalyseList list;
    list.Add(5, "C", "a", 1, 1);
    list.Add(9, "C", "b", 1, 2);
    list.Add(5, "C", "c", 1, 3);
    list.SortByScore();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items[0].City, "b");
    EXPECT_EQ(list.Items[1].City, "a");
    EXPECT_EQ(list.Items[2].City, "c");
  }
  {  // one city twice: neighbours with the same score and name become one row
    TAnalyseList list;
    list.Add(3, "C", "Lyon", 1, 1);
    list.Add(3, "C", "Lyon", 1, 1);
    list.Add(3, "C", "Nice", 1, 2);
    list.Add(8, "C", "Lyon", 1, 1);
    list.SortByScore();
    list.RemoveDuplicates();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items[0].Score, 8);
    EXPECT_EQ(list.Items[1].City, "Lyon");
    EXPECT_EQ(list.Items[2].City, "Nice");
  }
}

// Mode 1 halves the sidereal rating, mode 3 halves five tropical ratings, mode 2 both;
// each division truncates toward zero (worked by hand).
TEST(RsScoring, CombinedScoreTruncatesTowardZero) {
  EXPECT_EQ(CombineRsScores(1, -7, 0), -3);
  EXPECT_EQ(CombineRsScores(3, 0, -3), -7);   // -15 / 2
  EXPECT_EQ(CombineRsScores(2, -7, -3), -9);  // (-3 - 15) / 2
  EXPECT_EQ(CombineRsScores(2, 7, 3), 9);     // (3 + 15) / 2
  EXPECT_EQ(AspectWeight(4), 500);
  EXPECT_EQ(AspectWeight(6), 2000);
  EXPECT_EQ(AspectWeight(11), 2000);
  EXPECT_EQ(AspectWeight(10), 1000);
  EXPECT_EQ(AspectWeight(0), 200);
}

namespace {

// A chart of chosen longitudes in both records (tropical readings, the chart itself), dated
// 2000 so that the sidereal reading of the natal Ascendant has an ayanamsa near 24°.
class RsRulesTest : public TStandardChartTest {
protected:
  void SetUp() override {
    TStandardChartTest::SetUp();
    Vars.Opts[0] = false;
    Vars.CanUseDomifNatal = false;
    for (TEphem* e : {&ev.Chart, &ev.Second}) {
      e->Kind = 156;
      e->Date.SetJjulien(2451545.0);
      e->Date.TrueJulDay = 2451545.0;
      for (int p = 0; p < 30; ++p) {
        e->Points[p].Computed = true;
        e->Points[p].Longitude = 300;  // out of the way of the angles below
      }
    }
    ev.Second.Kind = 107;
    Set(10, 60, 60);
    Set(11, 240, 240);
    Set(6, 200, 200);
    // Natal Ascendant 105° tropical: Gemini in the sidereal zodiac, whose adverse planet is Saturn.
    Set(16, 10, 105);
    Set(17, 280, 20);
  }
  void Set(int point, double returnLongitude, double natalLongitude) {
    ev.Chart.Points[point].Longitude = returnLongitude;
    ev.Second.Points[point].Longitude = natalLongitude;
  }
  TAstroEvent ev;
};

}  // namespace

// The planet adverse to the natal Ascendant's sidereal sign, sign by sign (the table worked by
// hand: Aries Mercury, Taurus Jupiter, Gemini and Cancer Saturn, Leo the Moon, Virgo Mars,
// Libra Mercury, Scorpio Venus, Sagittarius the Moon, Capricorn the Sun, Aquarius Mercury,
// Pisces Venus). The chart is of 1 January 2000, where the ayanamsa is near 24°: a tropical
// Ascendant at 15° + 24° into a sign reads 15° into it in the sidereal zodiac.
TEST_F(RsRulesTest, AdversePlanetOfEachSign) {
  const int expected[12] = {2, 5, 6, 6, 1, 4, 2, 3, 1, 0, 2, 3};
  for (int sign = 0; sign < 12; ++sign) {
    Set(16, 10, std::fmod(sign * 30.0 + 15 + 24, 360));
    EXPECT_EQ(AdversePlanet(ev), expected[sign]) << "sign " << sign + 1;
  }
  EXPECT_FALSE(Vars.Opts[0]) << "the sidereal switch is put back";
}

// An angle is afflicted within 3° of Saturn or a node, the short way round, also across 0°
// Aries (worked by hand).
TEST_F(RsRulesTest, AngleAfflictedWithinThreeDegrees) {
  EXPECT_EQ(AdversePlanet(ev), 6);
  struct Case {
    double ascendant, saturn;
    bool afflicted;
  };
  const Case cases[] = {
      {10, 12, true},       // 2°
      {10, 15, false},      // 5°
      {10, 7.2, true},      // 2.8° the other way
      {359, 1, true},       // 2° across 0°
      {1, 357.5, false},    // 3.5° across 0°
      {358.5, 0.5, true},   // 2°, the raw difference 358°
      {10, 13, false},      // exactly 3°: not below
  };
  for (const Case& c : cases) {
    Set(16, c.ascendant, 105);
    Set(6, c.saturn, 200);
    EXPECT_EQ(AngleAfflicted(ev, 16), c.afflicted) << c.ascendant << " " << c.saturn;
  }
  // The natal angle against the return's Saturn counts too.
  Set(16, 150, 105);
  Set(6, 106.5, 200);
  EXPECT_TRUE(AngleAfflicted(ev, 16));
}

namespace {

// A tropical rating worked by hand: both charts with equal houses from 15° Aries (cusp 10 in
// Capricorn; the ruler of the first house, natal and return, is Mars), the Sun at 100° (house 3), the
// Moon 130° (4), the Part of Fortune 160° (5), the Ascendant 16° (1), the Midheaven 286°
// (10), Mars 76° (Gemini, 3), Saturn 220° (7), the nodes 50° and 230°, Venus 250° (the natal
// Ascendant reads Pisces in the sidereal zodiac of 2000, whose adverse planet is Venus),
// everything else 300°; no favoured domain, no aspect, no key aspect, every nature neutral.
// Base: rule 4 takes 26000 from the ruler of the first house in each of its three houses,
// kept as the rule reads although it then costs every city the same: t = -78000.
class RsTropicalRulesTest : public RsRulesTest {
protected:
  void SetUp() override {
    RsRulesTest::SetUp();
    for (TEphem* e : {&ev.Chart, &ev.Second}) {
      SetHouses(*e, 15);
      for (TStatePlane& st : e->States) st.Nature = Neutre;
    }
    for (auto [p, x] : {std::pair{0, 100.0}, {1, 130.0}, {15, 160.0}, {16, 16.0}, {17, 286.0}, {4, 76.0},
                        {6, 220.0}, {10, 50.0}, {11, 230.0}, {3, 250.0}})
      Set(p, x, x);
    ev.Aspects.clear();
    ev.Work.AspectCount = 0;
    for (TPointValuation& v : ev.Chart.PointValuations) v.Mark = 0;
    options.Domains = {};
  }
  // Equal houses from `first`: the boundaries, the cusps and the cusp points (32..43) agree.
  static void SetHouses(TEphem& e, double first) {
    for (int h = 0; h < 12; ++h) {
      const double x = std::fmod(first + 30.0 * h, 360);
      e.HouseStarts[size_t(h)] = x;
      e.Cusps[size_t(h)] = x;
      e.Points[size_t(32 + h)].Longitude = x;
      e.Points[size_t(32 + h)].Computed = true;
    }
  }
  void AddAspect(int a, int b, int type, double strength = 80) {
    TAsp r;
    r.Point1 = a;
    r.Point2 = b;
    r.AspectType = type;
    r.SetStrength(strength);
    ev.Aspects.push_back(r);
    ev.Work.AspectCount = int(ev.Aspects.size());
  }
  TRsScoreOptions options;
};

}  // namespace

TEST_F(RsTropicalRulesTest, EachRuleWorkedByHand) {
  EXPECT_EQ(ScoreTropical(ev, options), -78000) << "base";
  {  // Rule 3 and 8: the return's Saturn 1° from the Ascendant, conjunct: -8000 (an angle
     // with Saturn) - 2000 (Saturn) - 20000 (the afflicted angle).
    Set(6, 17, 220);
    AddAspect(16, 6, 0);
    EXPECT_EQ(ScoreTropical(ev, options), -78000 - 8000 - 2000 - 20000);
    Set(6, 220, 220);
    ev.Aspects.clear();
    ev.Work.AspectCount = 0;
  }
  {  // Rule 3 by the aspected point: the Moon square Mars -500, the Sun trine Jupiter +10.
    AddAspect(1, 4, 2);
    AddAspect(0, 5, 3);
    EXPECT_EQ(ScoreTropical(ev, options), -78000 - 500 + 10);
    ev.Aspects.clear();
    ev.Work.AspectCount = 0;
  }
  {  // Rule 7: the ruler of the first house in its fall (Mars 106°, Cancer, house 4), counted
     // for the return's ruler and again for the natal one (both Mars): 2 x -460.
    Set(4, 106, 76);
    EXPECT_EQ(ScoreTropical(ev, options), -78000 - 920);
    Set(4, 76, 76);
  }
  {  // Rule 4: the return's Sun at 350°, house 12 of the return (and of the natal chart,
     // whose houses are the same): 2 x -2100; its natal place stays in house 3.
    Set(0, 350, 100);
    EXPECT_EQ(ScoreTropical(ev, options), -78000 - 4200);
    Set(0, 100, 100);
  }
  {  // Rule 5: Saturn and Jupiter carry a key aspect: -500 + 200.
    ev.Chart.PointValuations[6].Mark = -1;
    ev.Chart.PointValuations[5].Mark = -1;
    EXPECT_EQ(ScoreTropical(ev, options), -78000 - 300);
    ev.Chart.PointValuations[6].Mark = 0;
    ev.Chart.PointValuations[5].Mark = 0;
  }
  {  // Rule 1, domain 0 (house 10, divisor 2): its ruler Saturn (cusp 10 at 285°, Capricorn)
     // in house 8 of the return (240°): -5600 / 2; the natal Saturn (220°) in house 7 adds
     // nothing; the sum of the house rules is halved: -1400.
    options.Domains[0] = true;
    Set(6, 240, 220);
    EXPECT_EQ(ScoreTropical(ev, options), -78000 - 1400);
    Set(6, 220, 220);
    options.Domains[0] = false;
  }
  {  // Rules 4 and 6: the return rising in Sagittarius (cusps from 255°, Ascendant 256°), so
     // that its first house is Jupiter's (305°, house 2 of the return, 10 of the natal chart):
     // +400 for Jupiter; Jupiter, now the ruler, pays 3 x -26000 where Mars did; the natal
     // ruler Mars (76°) stands in house 7 of the return and 3 of the natal chart and pays
     // nothing; the Moon (130°) falls in house 8 of the return, twice -4400; the Sun (100°),
     // the Part of Fortune (160°), the Ascendant and the Midheaven (286°, house 2) in none of 6, 8, 12.
    SetHouses(ev.Chart, 255);
    Set(16, 256, 16);
    Set(5, 305, 305);
    EXPECT_EQ(ScoreTropical(ev, options), -78000 - 8800 + 400);
  }
}

namespace {

// A sidereal rating worked by hand on chosen places, given as sidereal positions (the
// tropical longitude less 24°, the ayanamsa of 2000 being near 23.9°, so that each place
// stands in the middle of its sign): whole-sign houses from Aries, both Ascendants at
// 15° Aries (the adverse planet Mercury, the ruler of the first house Mars), the Midheaven
// 15° Capricorn, the Sun 15° Taurus (a day chart: the lord of the year is the Sun), the
// Moon 5° Taurus, so the Part of Fortune (from the Ascendant, the Sun and the Moon) in Aries, Mars 15° Gemini,
// Jupiter 25° Aries, Mercury 20° Taurus, Venus 25° Leo, Saturn 15° Leo, the nodes 2° Cancer
// and 2° Capricorn. Mars alone is active, so no aspect is found. Base: no point in the
// sixth, eighth or twelfth sign from an Ascendant, no dignity in an angle or trine: 0.
class RsSiderealRulesTest : public RsTropicalRulesTest {
protected:
  void SetUp() override {
    RsTropicalRulesTest::SetUp();
    kept = ActivePointSet();
    ActivePointSet() = TPointSet(1) << 4;
    for (TEphem* e : {&ev.Chart, &ev.Second}) SetHouses(*e, 24);
    for (auto [p, x] : {std::pair{16, 15.0}, {17, 285.0}, {0, 45.0}, {1, 35.0}, {15, 5.0}, {4, 75.0}, {5, 25.0},
                        {2, 50.0}, {3, 145.0}, {6, 135.0}, {10, 92.0}, {11, 272.0}})
      SetSidereal(p, x, x);
    options.Domains = {};
  }
  void TearDown() override {
    ActivePointSet() = kept;
    RsTropicalRulesTest::TearDown();
  }
  void SetSidereal(int p, double returnLongitude, double natalLongitude) {
    Set(p, std::fmod(returnLongitude + 24, 360), std::fmod(natalLongitude + 24, 360));
  }
  int Score() {
    TSiderealSwitch sidereal(true);
    return ScoreSidereal(ev, options, &lord);
  }
  TPointSet kept = 0;
  int lord = 31;
};

}  // namespace

TEST_F(RsSiderealRulesTest, EachRuleWorkedByHand) {
  EXPECT_EQ(Score(), 0) << "base";
  EXPECT_EQ(lord, 0);
  EXPECT_EQ(AdversePlanet(ev), 2);
  {  // The return's Moon in Virgo, the sixth sign from both Ascendants: 2 x -(3900 + 20000)
     // in the chart itself, counted twice: -95600.
    SetSidereal(1, 165, 35);
    EXPECT_EQ(Score(), -95600);
    SetSidereal(1, 35, 35);
  }
  {  // Mars, the ruler of the first house, exalted in Capricorn (20°, house 10), return and
     // natal: +4000 twice, counted twice: +16000.
    SetSidereal(4, 290, 290);
    EXPECT_EQ(Score(), 16000);
    SetSidereal(4, 75, 75);
  }
  {  // The natal Mars in Scorpio (15°), the eighth sign and house of the return: at the start,
     // its natal place in the eighth sign from the return's Ascendant, -(24500 + 20000), times
     // 3; in the chart itself, the ruler's natal place in house 8, -4400, and its natal place
     // eighth from both Ascendants, 2 x -(6000 + 20000), counted twice.
    SetSidereal(4, 75, 225);
    EXPECT_EQ(Score(), 3 * -44500 + 2 * (-4400 - 52000));
    SetSidereal(4, 75, 75);
  }
  {  // The natal Ascendant in Capricorn (15°), whose adverse planet is the Sun, the lord of
     // the year: at the start -20000, and the return's Mars (the ruler) sixth from the natal
     // Ascendant, -(22900 + 20000), times 3; in the chart itself -8000 for the lord that is
     // adverse, and Mars sixth from the natal Ascendant in both places, 2 x -(3900 + 20000),
     // counted twice. The natal Part of Fortune stays in Capricorn.
    SetSidereal(16, 15, 285);
    EXPECT_EQ(AdversePlanet(ev), 0);
    EXPECT_EQ(Score(), 3 * (-20000 - 42900) + 2 * (-8000 - 47800));
    EXPECT_EQ(lord, 0);
    SetSidereal(16, 15, 15);
  }
  {  // The return's Saturn 1° from the Ascendant: the afflicted angle, -50000 in the chart
     // itself, counted twice (Saturn is none of the points rated, no aspect is found).
    SetSidereal(6, 16, 135);
    EXPECT_EQ(Score(), -100000);
    SetSidereal(6, 135, 135);
  }
}

// The sidereal rules that read aspects and the nodes, each worked by hand on the fixture
// above with one chosen change: a few points made active, set exactly in aspect (0° orb, so
// any orb setting finds them), the parallels switched off since the chosen places all have
// zero declination. The adverse planet is Mercury, the lord of the year the Sun, the ruler
// of the first house Mars; the natal whole-sign houses 2 and 7 are Taurus (the Sun, the
// Moon, Mercury) and Libra (empty), and Venus, ruler of both, joins them. No change below
// touches an angle within 3° of Saturn, a node or Mercury.
TEST_F(RsSiderealRulesTest, AspectAndNodeRulesWorkedByHand) {
  struct Place {
    int point;
    double longitude;  // sidereal, return and natal
  };
  struct Case {
    const char* rule;
    std::vector<int> active;
    std::vector<Place> places;
    double mercuryReturn;  // the return's Mercury, the natal one staying at 20° Taurus
    int expected;
  };
  const Case cases[] = {
      // The Sun (lord of the year) at 25° Taurus conjunct the North Node, the Moon moved to
      // 15° Taurus so that the Part of Fortune stays in Aries (15 + 45 - 55 = 5°). At the start
      // +50000, times 3. In the chart itself: the lord with a node -18000, the node's weight
      // -1000; the Sun, in natal house 2, strongly aspects the North Node: -40000; counted
      // twice. The node is 40° from the Ascendant and 230° from the Midheaven (10° and 20°
      // past a multiple of 30): no node-angle term. 150000 + 2 x (-59000) = 32000.
      {"lord with the North Node", {0, 10}, {{0, 55}, {1, 45}, {10, 55}}, 50, 32000},
      // The same with the South Node: +80000 at the start, times 3; its weight 2000:
      // 240000 + 2 x (-18000 - 2000 - 40000) = 120000.
      {"lord with the South Node", {0, 11}, {{0, 55}, {1, 45}, {11, 55}}, 50, 120000},
      // Saturn (15° Leo, natal house 5) trine the Ascendant: an angle with Saturn -18000,
      // Saturn's weight -2000, counted twice: -40000.
      {"Ascendant with Saturn", {6, 16}, {}, 50, -40000},
      // Mercury, the adverse planet, conjunct the Sun at 15° Taurus: -4000 for the adverse
      // planet, its weight -200 (the Sun meets no node or Saturn), counted twice: -8400.
      {"lord with the adverse planet", {0, 2}, {{2, 45}}, 45, -8400},
      // The return's Mercury at 15° Sagittarius trine the Ascendant, its natal place still in
      // Taurus (house 2): the house-2 point strongly aspects the Ascendant -40000, and the
      // Ascendant meets the adverse planet -4000 - 200; counted twice: -88400.
      {"house-2 point with the Ascendant", {2, 16}, {}, 255, -88400},
      // Venus (15° Leo, natal house 5) trine the Ascendant: in the set as the ruler of
      // Taurus and Libra, -40000, counted twice: -80000.
      {"ruler of houses 2 and 7 with the Ascendant", {3, 16}, {{3, 135}}, 50, -80000},
      // The North Node at 17° Libra, 182° from the Ascendant (2° past 180, below 6), in the
      // seventh sign from it: a sign aspect in all four readings (return or natal node and
      // Ascendant), 4 x -31400; 88° from the Midheaven (28°): none. Counted twice: -251200.
      {"North Node by sign on the Ascendant", {4}, {{10, 197}}, 50, -251200},
  };
  Vars.AspectsUsed = {};
  for (size_t t = 1; t <= 8; ++t) Vars.AspectsUsed[t] = true;
  for (const Case& c : cases) {
    TPointSet active = 0;
    for (int p : c.active) active |= TPointSet(1) << p;
    ActivePointSet() = active;
    std::vector<std::pair<int, std::pair<double, double>>> kept;
    for (const Place& pl : c.places) {
      kept.push_back({pl.point, {ev.Chart.Points[pl.point].Longitude, ev.Second.Points[pl.point].Longitude}});
      SetSidereal(pl.point, pl.longitude, pl.longitude);
    }
    const double mercury = ev.Chart.Points[2].Longitude;
    ev.Chart.Points[2].Longitude = std::fmod(c.mercuryReturn + 24, 360);
    EXPECT_EQ(Score(), c.expected) << c.rule;
    EXPECT_EQ(lord, 0) << c.rule;
    ev.Chart.Points[2].Longitude = mercury;
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) Set(it->first, it->second.first, it->second.second);
  }
}

// A favoured domain adds, once, the rules read in its divisional chart (the chart itself
// adding nothing on this fixture), worked by hand from the sidereal places, which stand about
// 0.15° past the chosen ones (the ayanamsa of 2000 being near 23.85°, not 24°), so that a
// place multiplied fivefold or ninefold stays well inside its sign. The parallels are off
// (every place has zero declination) and no two active points are in aspect but Venus and
// Mars, rated against each other only when one is malefic. Mars, the return's first-house
// ruler in the chart itself, is placed where it scores nothing in the division either.
TEST_F(RsSiderealRulesTest, FavouredDomainsReadInDivisionalChartsWorkedByHand) {
  struct Case {
    const char* domain;
    int number;
    std::vector<int> active;
    std::vector<std::pair<int, double>> places;  // sidereal, return and natal
    int expected;
    std::vector<std::pair<int, TTypePlane>> natures = {};  // natal; the others neutral
  };
  const Case cases[] = {
      // Domain 7, the fifth division (five times each place), no house rule: the Ascendant
      // 76° (Gemini), so the ruler of the natal first house is Mercury, at 251° (Sagittarius:
      // its detriment) -250 for each of its two places; the Sun at 226° (Scorpio), sixth
      // from both Ascendants, -3900 twice for each of its two places, with no further 20000
      // outside the chart itself; the Moon 176° (Virgo), the Part of Fortune 26° (Aries), the
      // Midheaven 346° (Pisces) and Mars, moved to 10° Gemini, at 351° (Pisces) hit nothing.
      // Counted once: -16100.
      {"fifth division", 7, {4}, {{4, 70}}, -16100},
      // The same with only Saturn and the Ascendant active: Saturn (15° Leo) trines the
      // Ascendant in the chart itself, -18000 - 2000, counted twice, and again in the fifth
      // division (316°, Aquarius, against 76°): -18000, and Saturn's weight halved (the
      // Ascendant is none of the rulers and the lord) then divided by 3, 2000 / 2 / 3 = 333.
      // -40000 - 16100 - 18333 = -74433.
      {"fifth division, the Ascendant with Saturn", 7, {6, 16}, {{4, 70}}, -74433},
      // Domain 1, the ninth division, with the house rules (7, 3) and (5, 3) read in the
      // chart itself. Venus, ruler of the seventh house (Libra) return and natal, moved to
      // 15° Virgo: its fall -200/3 = -66 and house 6 -4400/3 = -1466, for each of the two
      // rulers: -3064. The Sun, the lord of the year and ruler of the fifth house (Leo), in
      // Taurus, house 2: nothing. In the ninth division the Ascendant is at 136° (Leo, ruled
      // by the Sun), the Sun, the Part of Fortune and the Midheaven 46° (Taurus), the Moon
      // and Mars 316° (Aquarius): no sign sixth, eighth or twelfth from Leo, no dignity.
      // -3064.
      {"ninth division with house rules", 1, {3, 4}, {{3, 165}}, -3064},
      // The same with Mars (15° Gemini, square Venus) malefic: each of the two rulers of the
      // seventh house meets it, Mars's weight 500 / 3 = 166 each: -3064 - 332 = -3396.
      // Mars mostly malefic costs each of them 3000 more: -9396.
      {"ninth division, a ruler with a malefic", 1, {3, 4}, {{3, 165}}, -3396, {{4, Malefique}}},
      {"ninth division, a ruler with a mostly malefic", 1, {3, 4}, {{3, 165}}, -9396, {{4, MMP}}},
  };
  Vars.AspectsUsed = {};
  for (size_t t = 1; t <= 8; ++t) Vars.AspectsUsed[t] = true;
  for (const Case& c : cases) {
    options.Domains = {};
    options.Domains[size_t(c.number)] = true;
    TPointSet active = 0;
    for (int p : c.active) active |= TPointSet(1) << p;
    ActivePointSet() = active;
    std::vector<std::pair<int, std::pair<double, double>>> kept;
    for (auto [p, x] : c.places) {
      kept.push_back({p, {ev.Chart.Points[p].Longitude, ev.Second.Points[p].Longitude}});
      SetSidereal(p, x, x);
    }
    for (auto [p, n] : c.natures) ev.Second.States[size_t(p)].Nature = n;
    EXPECT_EQ(Score(), c.expected) << c.domain;
    EXPECT_EQ(ev.Chart.VariantType, 0) << "the divisional type is put back";
    for (auto [p, n] : c.natures) ev.Second.States[size_t(p)].Nature = Neutre;
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) Set(it->first, it->second.first, it->second.second);
  }
}

// A strong aspect: a type below 7 stronger than 30 %, the two points in either order.
TEST_F(RsTropicalRulesTest, StrongAspectsByTypeAndStrength) {
  struct Case {
    int type;
    double strength;
    bool strong;
  };
  const Case cases[] = {{0, 31, true}, {6, 80, true}, {7, 80, false}, {2, 30, false}, {3, 30.5, true}};
  for (const Case& c : cases) {
    ev.Aspects.clear();
    AddAspect(16, 4, c.type, c.strength);
    EXPECT_EQ(HasStrongAspect(ev, 4, 16), c.strong) << c.type << " " << c.strength;
    EXPECT_EQ(HasStrongAspect(ev, 16, 4), c.strong) << c.type << " " << c.strength;
    EXPECT_FALSE(HasStrongAspect(ev, 16, 6));
  }
}

TEST(CityListFile, RoundTripInUtf16WithByteOrderMark) {
  QTemporaryDir dir;
  const QString path = dir.filePath(WithCityListExtension("Mes villes.txt"));
  EXPECT_TRUE(path.endsWith("Mes villes.ListLocate"));
  const QStringList lines = {QString::fromUtf8("Saint-Étienne,2980291,33"), QString::fromUtf8("Zürich¸ Stadt,2657896,41"),
                             "Tokyo,1850147,109"};
  ASSERT_TRUE(WriteCityListFile(path, lines));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(2) == QByteArray("\xFF\xFE", 2));
  f.close();
  EXPECT_EQ(ReadCityListFile(path).value(), lines);
  EXPECT_FALSE(ReadCityListFile(dir.filePath("none.ListLocate")).has_value());

  const std::optional<TCityLine> line = ParseCityLine(lines[1]);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->CityIndex, 2657896);
  EXPECT_EQ(line->CountryNumber, 41);
  EXPECT_FALSE(ParseCityLine(""));
  EXPECT_FALSE(ParseCityLine("Paris, Texas,4717560,1"));
  EXPECT_FALSE(ParseCityLine("Paris,x,1"));
}

// An older list names the country by number or by name; a city the atlas lacks keeps its line.
TEST(CityListFile, OlderListConvertsNumberAndNameAndKeepsTheUnknown) {
  const QStringList older = {"Lyon,33", "Genève,Suisse", "Nowhere,33", "Bern,Atlantis"};
  auto findCity = [](const QString& name, int country) -> std::optional<QString> {
    if (name == "Lyon" && country == 33) return CityLineText("Lyon", 2996944, 33);
    if (name == QString::fromUtf8("Genève") && country == 41) return CityLineText(name, 2660646, 41);
    return std::nullopt;
  };
  auto countryOfName = [](const QString& name) -> std::optional<int> {
    if (name == "Suisse") return 41;
    return std::nullopt;
  };
  const TCityListConversion c = ConvertOlderCityList(older, findCity, countryOfName);
  EXPECT_TRUE(c.Older);
  EXPECT_EQ(c.Converted, 2);
  EXPECT_EQ(c.Lines, QStringList({"Lyon,2996944,33", QString::fromUtf8("Genève,2660646,41"), "Nowhere,33",
                                  "Bern,Atlantis"}));
  EXPECT_EQ(c.Kept, QStringList({"Nowhere,33", "Bern,Atlantis"}));
  // A list of the present form is left as it is.
  EXPECT_FALSE(ConvertOlderCityList({"Lyon,2996944,33"}, findCity, countryOfName).Older);
}

namespace {

// A natal chart at Paris (clock one hour ahead of UT) and its return of 2021 sought over a
// grid of places.
class RsSearchTest : public TStandardChartTest {
protected:
  void SetUp() override {
    TStandardChartTest::SetUp();
    SetUpPlacidusChartOptions();
    keptPoints = ActivePointSet();
    UpdateActivePointSet();
    Vars.LocateCityRsOptions = {true, false, true, false, false, true, false, false, true};
    natal = NewChartAt(TestPlace("Paris", 48.8566, 2.3522), swe_julday(1985, 3, 14, 9.5, SE_GREG_CAL), 107, -1.0);
    natal->Chart.EventsYear = 2021;
  }
  void TearDown() override {
    ActivePointSet() = keptPoints;
    TStandardChartTest::TearDown();
  }
  static std::vector<TRsCandidate> Grid(int n, double latitudeShift = 0) {
    std::vector<TRsCandidate> c;
    for (int i = 0; i < n; ++i) {
      TRsCandidate k;
      k.Line = i;
      k.Place = TestPlace(QString("P%1").arg(i), -50 + (i * 7) % 110 + latitudeShift, -170 + (i * 37) % 340);
      c.push_back(k);
    }
    return c;
  }
  TPointSet keptPoints = 0;
  std::unique_ptr<TAstroEvent> natal;
};

}  // namespace

TEST_F(RsSearchTest, ParallelEqualsSerial) {
  TAnalyseRs rs(*natal, false, 2, QString(), false);
  rs.PrepareHomeReturn();
  ASSERT_TRUE(rs.SavedReturn);
  const std::vector<TRsCandidate> cities = Grid(qEnvironmentVariableIntValue("RS_CITIES") ? qEnvironmentVariableIntValue("RS_CITIES") : 200);
  const TChartThreadState state = TChartThreadState::Capture();
  const auto serial = ScoreCandidates(state, rs.Chart->Second, *rs.SavedReturn, rs.Options, Vars.ZodUsedRSRL, cities, 1);
  const int n = qEnvironmentVariableIntValue("RS_WORKERS") ? qEnvironmentVariableIntValue("RS_WORKERS") : std::max(2, int(std::thread::hardware_concurrency()));
  const auto parallel = ScoreCandidates(state, rs.Chart->Second, *rs.SavedReturn, rs.Options, Vars.ZodUsedRSRL, cities, n);
  ASSERT_EQ(serial.size(), cities.size());
  std::set<int> distinct;
  for (size_t i = 0; i < serial.size(); ++i) {
    ASSERT_TRUE(serial[i]) << i;
    EXPECT_EQ(serial[i], parallel[i]) << "city " << i;
    distinct.insert(*serial[i]);
  }
  // The places change the houses, so the scores differ from place to place.
  if (cities.size() >= 200) { EXPECT_GT(distinct.size(), 10u); }

  // The window thread's own scoring (one step) gives the same value as the workers.
  TRsCandidate first = cities[0];
  TAstroEvent own;
  own.Chart = *rs.SavedReturn;
  own.Second = rs.Chart->Second;
  const TVariables before = Vars;
  EXPECT_EQ(ScoreReturnAtCity(own, *rs.SavedReturn, rs.Options, Vars.ZodUsedRSRL, first.Place).Score, *serial[0]);
  EXPECT_EQ(Vars.Opts[0], before.Opts[0]);
  EXPECT_EQ(Vars.UsedDomification, before.UsedDomification);
  EXPECT_EQ(Vars.ZodUsedRSRL, before.ZodUsedRSRL);
}

// Which return each rating reads. The home return is the precession-corrected one (the
// return zodiac 1, as the analysis always computes it at the chart's own place): its Sun
// stands at the natal Sun's sidereal place. At a city the sidereal rating reads the return
// searched again in the user's return zodiac (0 tropical, 1 corrected), the tropical rating
// the tropical return; neither reads the home return, which is only the record each city
// starts from: starting from the tropical return instead gives the same scores. Places
// from swetest 2.10.03 at the moments found (-bj -ut -p0 -fl, and -sid1 for Lahiri),
// within 2e-4 degree. The two returns of 2021 of this 1985 birth lie about 12 hours apart
// (36 years of precession, half a degree of the Sun's course).
TEST_F(RsSearchTest, EachRatingReadsItsOwnReturn) {
  auto sun = [](double jdUt, bool sidereal) {
    QStringList args = {QStringLiteral("-bj%1").arg(jdUt, 0, 'f', 8), QStringLiteral("-ut"), QStringLiteral("-p0"),
                        QStringLiteral("-fl")};
    if (sidereal) args << QStringLiteral("-sid1");
    const QList<double> v = SwetestNumbers(args);
    return v.size() == 1 ? v[0] : std::nan("");
  };
  auto arc = [](double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
  };
  const double natalUt = natal->Chart.Date.Jjulien();
  const double natalTropical = sun(natalUt, false), natalSidereal = sun(natalUt, true);
  ASSERT_FALSE(std::isnan(natalTropical) || std::isnan(natalSidereal)) << "swetest gave nothing";
  const tcity city = TestPlace(QStringLiteral("Quito"), -0.22, -78.51);
  const TVariables kept = Vars;
  for (int userZodiac : {0, 1}) {
    SCOPED_TRACE(userZodiac);
    Vars.ZodUsedRSRL = userZodiac;
    TAnalyseRs rs(*natal, false, 2, QString(), false);
    rs.PrepareHomeReturn();
    ASSERT_TRUE(rs.SavedReturn);
    const TEphem home = *rs.SavedReturn;
    EXPECT_LT(arc(sun(home.Date.Jjulien(), true), natalSidereal), 2e-4) << "the home return is the corrected one";
    EXPECT_EQ(Vars.ZodUsedRSRL, userZodiac) << "and the user's zodiac is put back";

    // The return each rating reads is the one the chart holds after that rating alone.
    auto ratedMoment = [&](int mode, const TEphem& start) {
      TAstroEvent own;
      own.Chart = start;
      own.Second = rs.Chart->Second;
      TRsScoreOptions options = rs.Options;
      options.Mode = mode;
      const int score = ScoreReturnAtCity(own, start, options, rs.ReturnZodiac(), city).Score;
      return std::pair{own.Chart.Date.Jjulien(), score};
    };
    const auto [siderealRated, siderealScore] = ratedMoment(1, home);
    const auto [tropicalRated, tropicalScore] = ratedMoment(3, home);
    EXPECT_LT(arc(sun(tropicalRated, false), natalTropical), 2e-4) << "the tropical rating reads the tropical return";
    if (userZodiac == 0)
      EXPECT_LT(arc(sun(siderealRated, false), natalTropical), 2e-4) << "the user's tropical return";
    else
      EXPECT_LT(arc(sun(siderealRated, true), natalSidereal), 2e-4) << "the user's corrected return";
    const double apart = std::fabs(tropicalRated - home.Date.Jjulien()) * 24.0;
    EXPECT_GT(apart, 10.0);
    EXPECT_LT(apart, 14.0);
    // From the tropical return as the home record: the same ratings.
    TEphem otherStart = home;
    otherStart.Date.SetJjulien(tropicalRated);
    EXPECT_EQ(ratedMoment(1, otherStart).second, siderealScore);
    EXPECT_EQ(ratedMoment(3, otherStart).second, tropicalScore);
  }
  Vars = kept;
}

// Two searches at once, each with its own sidereal mode and places, give what each gives alone.
TEST_F(RsSearchTest, ThreadsKeepTheirOwnOptions) {
  TAnalyseRs rs(*natal, false, 1, QString(), false);
  rs.PrepareHomeReturn();
  TChartThreadState lahiri = TChartThreadState::Capture(), fagan = lahiri;
  lahiri.Options.SVPUsed = 1;
  fagan.Options.SVPUsed = 0;
  const auto north = Grid(40, 5), south = Grid(40, -5);
  auto run = [&](const TChartThreadState& s, const std::vector<TRsCandidate>& c) {
    return ScoreCandidates(s, rs.Chart->Second, *rs.SavedReturn, rs.Options, Vars.ZodUsedRSRL, c, 1);
  };
  const auto aloneA = run(lahiri, north), aloneB = run(fagan, south);
  std::vector<std::optional<int>> a, b;
  std::thread ta([&] { a = run(lahiri, north); });
  std::thread tb([&] { b = run(fagan, south); });
  ta.join();
  tb.join();
  EXPECT_EQ(a, aloneA);
  EXPECT_EQ(b, aloneB);
  EXPECT_NE(run(fagan, north), aloneA) << "the sidereal mode should change some score";
}

// Stopped after k cities, the search keeps exactly those k scores (one worker), and with
// several workers the head of the list that was scored.
TEST_F(RsSearchTest, CancelKeepsWhatWasScored) {
  TAnalyseRs rs(*natal, false, 3, QString(), false);
  rs.PrepareHomeReturn();
  const auto cities = Grid(30);
  const TChartThreadState state = TChartThreadState::Capture();
  std::vector<int> progress;
  const auto some = ScoreCandidates(state, rs.Chart->Second, *rs.SavedReturn, rs.Options, 0, cities, 1,
                                    [&](int done, int total) {
                                      EXPECT_EQ(total, 30);
                                      progress.push_back(done);
                                    },
                                    [](int done) { return done >= 7; });
  int scored = 0;
  for (const auto& s : some) scored += s ? 1 : 0;
  EXPECT_EQ(scored, 7);
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(some[i]);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 7);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

  const auto head = ScoreCandidates(state, rs.Chart->Second, *rs.SavedReturn, rs.Options, 0, cities, 4, {},
                                    [](int done) { return done >= 5; });
  size_t k = 0;
  while (k < head.size() && head[k]) ++k;
  EXPECT_GE(k, 5u);
  for (size_t i = k; i < head.size(); ++i) EXPECT_FALSE(head[i]) << "not a head of the list at " << i;
}

// A step entered again while one runs is refused and leaves the running step's flag set;
// an empty list ends at the first step with nothing kept.
TEST_F(RsSearchTest, StepsRefuseReentryAndEndOnAnEmptyList) {
  TAnalyseRs rs(*natal, false, 1, QString(), false);
  rs.Busy = true;
  EXPECT_FALSE(rs.EvaluateNextCity());
  EXPECT_TRUE(rs.Busy);
  EXPECT_EQ(rs.Search(2), 0);
  EXPECT_TRUE(rs.Busy);
  rs.Busy = false;
  EXPECT_TRUE(rs.EvaluateNextCity());
  EXPECT_FALSE(rs.Busy);
  EXPECT_EQ(rs.Results.Count(), 0);
  // An unreadable line is skipped and the search goes on past it.
  rs.Cities = QStringList{"", "Paris, Texas,4717560,1"};
  EXPECT_TRUE(rs.EvaluateNextCity());
  EXPECT_TRUE(rs.EvaluateNextCity());
  EXPECT_EQ(rs.NextLine, 2);
  EXPECT_TRUE(rs.EvaluateNextCity());
}

namespace {

// Takes every score of a background run as the window's timer does, until the run ends.
std::vector<std::pair<int, int>> TakeAll(TRsSearchRun& run, const std::function<void(int taken)>& each = {}) {
  std::vector<std::pair<int, int>> all;
  while (true) {
    const bool ended = run.Finished();
    for (const auto& r : run.TakeReady()) {
      all.push_back(r);
      if (each) each(int(all.size()));
    }
    if (ended) break;
    std::this_thread::yield();
  }
  for (const auto& r : run.TakeReady()) all.push_back(r);
  return all;
}

}  // namespace

// The background run hands out the scores in list order, each once, equal to a serial
// run's, across a pause and a resume; the user's settings are those of before.
TEST_F(RsSearchTest, BackgroundRunInListOrderAcrossAPause) {
  TAnalyseRs rs(*natal, false, 2, QString(), false);
  rs.PrepareHomeReturn();
  const auto cities = Grid(40);
  const TChartThreadState state = TChartThreadState::Capture();
  const auto serial = ScoreCandidates(state, rs.Chart->Second, *rs.SavedReturn, rs.Options, 0, cities, 1);
  const TVariables before = Vars;
  TRsSearchRun run(state, rs.Chart->Second, *rs.SavedReturn, rs.Options, 0, cities, 4);
  bool paused = false;
  int scoredWhenPaused = 0;
  const auto all = TakeAll(run, [&](int taken) {
    if (taken == 5 && !paused) {
      run.SetPaused(true);
      paused = true;
      // Held after their current city: at most one more per worker.
      scoredWhenPaused = run.Scored();
      for (int i = 0; i < 50 && run.Scored() < scoredWhenPaused + 4; ++i) std::this_thread::yield();
      EXPECT_LE(run.Scored(), scoredWhenPaused + 4);
      EXPECT_LT(run.Scored(), 40);
      run.SetPaused(false);
    }
  });
  ASSERT_EQ(all.size(), cities.size());
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].first, int(i));
    EXPECT_EQ(all[i].second, *serial[i]) << "city " << i;
  }
  EXPECT_EQ(run.Scored(), 40);
  EXPECT_EQ(Vars.Opts[0], before.Opts[0]);
  EXPECT_EQ(Vars.UsedDomification, before.UsedDomification);
  EXPECT_EQ(Vars.ZodUsedRSRL, before.ZodUsedRSRL);
}

// Stopped (even while paused), the run ends after the cities begun and every one of them
// is handed out: what was rated is kept, as a head of the list. Destroying a run that is
// still going stops it and waits for its workers.
TEST_F(RsSearchTest, BackgroundRunStopsAndKeepsWhatWasRated) {
  TAnalyseRs rs(*natal, false, 1, QString(), false);
  rs.PrepareHomeReturn();
  const auto cities = Grid(60);
  const TChartThreadState state = TChartThreadState::Capture();
  TRsSearchRun run(state, rs.Chart->Second, *rs.SavedReturn, rs.Options, 0, cities, 3);
  const auto all = TakeAll(run, [&](int taken) {
    if (taken == 3) {
      run.SetPaused(true);
      run.Stop();
    }
  });
  EXPECT_TRUE(run.Stopped());
  EXPECT_GE(all.size(), 3u);
  EXPECT_LT(all.size(), 60u);
  EXPECT_EQ(int(all.size()), run.Scored()) << "every city rated is handed out";
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].first, int(i));

  auto going = std::make_unique<TRsSearchRun>(state, rs.Chart->Second, *rs.SavedReturn, rs.Options, 0, cities, 3);
  going.reset();
  SUCCEED();
}

namespace {

// An atlas that counts the threads that move its cursor.
class TCountingAtlas : public TAtlasService {
public:
  bool LocateTCity(const tcity&) override {
    if (std::this_thread::get_id() != owner) ++fromOtherThreads;
    return true;
  }
  double ZoneOffsetOfCity(const tcity&, TEquationOfTimeFn, double, double) override {
    if (std::this_thread::get_id() != owner) ++fromOtherThreads;
    return 0;
  }
  QString CountryName(int) const override { return QString(); }
  int CurrentCountryIndex() const override { return 0; }
  std::thread::id owner = std::this_thread::get_id();
  std::atomic<int> fromOtherThreads{0};
};

}  // namespace

// The atlas has one cursor, the window's: the workers never reach it (they moved it while
// the window read it, and the heap broke).
TEST_F(RsSearchTest, WorkersNeverTouchTheAtlas) {
  TAnalyseRs rs(*natal, false, 2, QString(), false);
  rs.PrepareHomeReturn();
  TCountingAtlas atlas;
  TAtlasService* previous = AtlasService();
  InstallAtlasService(&atlas);
  const auto scores = ScoreCandidates(TChartThreadState::Capture(), rs.Chart->Second, *rs.SavedReturn, rs.Options, 0,
                                      Grid(12), 3);
  InstallAtlasService(previous);
  EXPECT_EQ(atlas.fromOtherThreads.load(), 0);
  for (const auto& s : scores) EXPECT_TRUE(s);
  std::thread other([&] { EXPECT_EQ(AtlasService(), nullptr); });
  other.join();
}
