// The transit search against swetest: every crossing of a moving longitude over a natal
// point plus an aspect angle, over a cusp of the natal houses or over a sign boundary,
// found in swetest's daily positions, is listed, and every listed event is such a
// crossing; the exact times are right to the second; the stations fall on the day the
// speed changes sign. Then the progressions on their scale, the solar-arc and Naibod
// directions against their closed form, the symbolic points' orb spans and the orb spans
// of a Saturn and a Moon aspect.
#include <gtest/gtest.h>

#include "transit_swetest_helpers.h"

#include "chart/AspectTypes.h"
#include "chart/ChartSetup.h"
#include "chart/OrbSets.h"
#include "chart/YearLengths.h"
#include "foundation/JulianDate.h"
#include "transits/TransitOptions.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <tuple>

namespace {

constexpr double kSecond = 1.0 / 86400;
constexpr double kSunMean = 0.985647359976348;
// The natal points the searches aim at: the planets, the Ascendant and the Midheaven.
constexpr int kTargets[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17};

struct TNatal {
  const char* name;
  int year, month, day, hour, minute;  // Universal Time
  double latitude, longitude;
  double Jd() const { return JulDayOfDateTime(day, month, year, hour, minute, 0); }
  QStringList Args() const {
    return {"--date", QString::asprintf("%04d-%02d-%02d", year, month, day), "--time",
            QString::asprintf("%02d:%02d:00", hour, minute), "--lat", QString::number(latitude, 'f', 6), "--lon",
            QString::number(longitude, 'f', 6), "--house", "P"};
  }
};
// Two birth decades and a southern place.
const TNatal kNatals[] = {{"Paris 1975", 1975, 6, 15, 8, 30, 48.8566, 2.3522},
                          {"Buenos Aires 1992", 1992, 11, 3, 21, 10, -34.6037, -58.3816}};

double NatalTarget(const TSwetestNatal& n, int t) { return t == 16 ? n.asc : t == 17 ? n.mc : n.planets[t]; }

// The selection of these tests: the ten planets moving to the natal planets, Ascendant
// and Midheaven in the major aspects, every house and sign, the stations.
QString WriteSelection(const QTemporaryDir& dir, bool betweenMovingBodies = false) {
  TTransitSettings s;
  s.SetBodySource(1);
  s.SetAllSignIngresses();
  uint64_t natal = 0;
  for (int t : kTargets) natal |= uint64_t(1) << t;
  for (int b = 0; b < TTransitSettings::kBodyCount; ++b) {
    s.SetMovingBodies(b, b <= 9);
    s.SetNatalTargets(b, natal);
    if (betweenMovingBodies) s.SetTransitTargets(b, 0x3FF);
    for (int a = 1; a <= 8; ++a) s.SetAspect(b, a, true);
    for (int h = 1; h <= 12; ++h) s.SetHouse(b, h, true);
  }
  s.Stations = 1;
  const QString path = dir.filePath("tests.ptr");
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(s.PtrFileBytes()) == TTransitSettings::kPtrSize);
  return path;
}

// One crossing found in the daily positions (or a station, with no target).
struct TCrossing {
  int kind, body, point, type;  // point: the natal point, the house or the sign boundary index
  double target;
  int interval;
  bool matched = false;
};

int SignBoundary(double lon2) { return int(std::floor(lon2 / 30.0 + 0.5)) % 12; }

std::vector<TCrossing> Crossings(const TSwetestDaily& d, const TSwetestNatal& n) {
  std::vector<TCrossing> out;
  for (int i = 0; i + 1 < d.Count(); ++i)
    for (int p = 0; p < 10; ++p) {
      const double a = d.lon[i][p], b = d.lon[i + 1][p];
      for (int t : kTargets)
        for (int type = 1; type <= 8; ++type) {
          const double x = std::fmod(NatalTarget(n, t) + AspectAngle(type), 360.0);
          if (PassesOver(a, b, x)) out.push_back({11, p, t, type, x, i});
        }
      for (int h = 1; h <= 12; ++h)
        if (PassesOver(a, b, n.cusps[h - 1])) out.push_back({15, p, h, 51, n.cusps[h - 1], i});
      for (int k = 0; k < 12; ++k)
        if (PassesOver(a, b, 30.0 * k)) out.push_back({16, p, k, 51, 30.0 * k, i});
      if ((d.speed[i][p] < 0) != (d.speed[i + 1][p] < 0))
        out.push_back({d.speed[i + 1][p] < 0 ? 4 : 3, p, 31, 51, NAN, i});
    }
  return out;
}

bool SameEvent(const TCrossing& c, const TDumpEvent& e, const TSwetestDaily& d) {
  if (c.kind != e.kind || c.body != e.b1) return false;
  switch (c.kind) {
    case 11: if (e.b2 != c.point || e.type != c.type) return false; break;
    case 15: if (e.house != c.point) return false; break;
    case 16: if (SignBoundary(e.lon2) != c.point) return false; break;
    default: break;
  }
  // Within the day found (stations where the speed changes sign), two minutes either side.
  const double slack = 2.0 / 1440;
  return e.exact >= d.Day(c.interval) - slack && e.exact <= d.Day(c.interval + 1) + slack;
}

// Matches the listed events with the crossings: every crossing of an interval within
// [first, last] must be listed, every listed event must be a crossing. Returns for each
// event the crossing it matched (nullptr for none).
std::vector<const TCrossing*> Match(std::vector<TCrossing>& crossings, const std::vector<TDumpEvent>& events,
                                    const TSwetestDaily& d, double first, double last) {
  std::vector<const TCrossing*> byEvent(events.size(), nullptr);
  for (size_t k = 0; k < events.size(); ++k) {
    for (TCrossing& c : crossings)
      if (!c.matched && SameEvent(c, events[k], d)) {
        c.matched = true;
        byEvent[k] = &c;
        break;
      }
    const TDumpEvent& e = events[k];
    EXPECT_TRUE(byEvent[k]) << "listed but no crossing: kind " << e.kind << " body " << e.b1 << " to " << e.b2
                            << " type " << e.type << " house " << e.house << " at " << std::setprecision(12)
                            << e.exact;
  }
  for (const TCrossing& c : crossings)
    if (!c.matched && d.Day(c.interval) >= first && d.Day(c.interval + 1) <= last)
      ADD_FAILURE() << "crossing not listed: kind " << c.kind << " body " << c.body << " point " << c.point
                    << " type " << c.type << " on " << std::setprecision(12) << d.Day(c.interval);
  return byEvent;
}

// At the exact moment less and more one second the body lies on both sides of its
// target. swetest writes 7 decimals, so a body slower than 1e-7 degree a second may stand
// on the target within that; within a day of a station the body hardly moves: 1e-6 degree.
void CheckExactTimes(const std::vector<TDumpEvent>& events, const std::vector<const TCrossing*>& byEvent,
                     const TSwetestDaily& d) {
  std::vector<double> moments;
  std::vector<size_t> which;
  for (size_t k = 0; k < events.size(); ++k) {
    if (!byEvent[k] || std::isnan(byEvent[k]->target)) continue;
    moments.push_back(events[k].exact - kSecond);
    moments.push_back(events[k].exact + kSecond);
    which.push_back(k);
  }
  const auto at = SwetestAt(moments);
  ASSERT_EQ(at.size(), moments.size());
  int checked = 0;
  for (size_t j = 0; j < which.size(); ++j) {
    const TDumpEvent& e = events[which[j]];
    const TCrossing& c = *byEvent[which[j]];
    // A house ingress aims a hair past the cusp (Lon2); the crossing itself was matched
    // with swetest's cusp.
    const double target = e.kind == 15 ? e.lon2 : c.target;
    const double before = FoldArc(target, at[2 * j][e.b1]), after = FoldArc(target, at[2 * j + 1][e.b1]);
    bool nearStation = false;
    for (int i = std::max(0, c.interval - 1); i + 1 < d.Count() && i <= c.interval + 1; ++i)
      nearStation |= (d.speed[i][e.b1] < 0) != (d.speed[i + 1][e.b1] < 0);
    const double tolerance = nearStation ? 1e-6 : 1e-7;
    EXPECT_TRUE(before * after <= 0 || std::min(std::fabs(before), std::fabs(after)) <= tolerance)
        << "kind " << e.kind << " body " << e.b1 << " to " << e.b2 << " at " << std::setprecision(12) << e.exact
        << ": " << before << " and " << after << " from the target";
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

class TransitSearchTest : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
};

// swetest 2.10.03: swetest -bj<jd> -ut -p0123456789 -fls -n368 (daily positions and
// speeds), -house<lon>,<lat>,P (natal cusps), and dates read one per line (exact
// moments); tolerances beside CheckExactTimes.
TEST_F(TransitSearchTest, TransitsOfAYearAgainstSwetest) {
  const QString selection = WriteSelection(dir_);
  const double first = JulDayOf(1, 1, 2024), last = JulDayOf(1, 1, 2025);
  const TSwetestDaily daily = SwetestDaily(first - 1, 368);
  ASSERT_EQ(daily.Count(), 368);
  for (const TNatal& natal : kNatals) {
    SCOPED_TRACE(natal.name);
    const TSwetestNatal n = SwetestNatal(natal.Jd(), natal.latitude, natal.longitude);
    const auto events = RunTransitDump(natal.Args() + QStringList{"--from", "2024-01-01", "--to", "2025-01-01",
                                                                  "--config", selection, "--orbspans", "0"});
    ASSERT_GT(events.size(), 1200u);
    std::vector<TCrossing> crossings = Crossings(daily, n);
    const auto byEvent = Match(crossings, events, daily, first, last);
    int kinds[20] = {};
    for (const TDumpEvent& e : events) ++kinds[std::clamp(e.kind, 0, 19)];
    EXPECT_GT(kinds[11], 1000);
    EXPECT_GT(kinds[15], 100);
    EXPECT_GT(kinds[16], 100);
    EXPECT_GT(kinds[3] + kinds[4], 4) << "Mercury alone turns six times a year";
    for (const TDumpEvent& e : events)
      if (e.kind == 11) {
        EXPECT_EQ(e.toNatal, -1);
        EXPECT_GE(e.house, 1);
      }
    CheckExactTimes(events, byEvent, daily);
  }
}

// Chiron (point 18, swetest's body D) moving to the natal planets, Ascendant and Midheaven
// in the major aspects, its stations too: the event set of a year is that of the crossings
// in swetest's daily positions (swetest 2.10.03, -pD -fls -n368), and at each exact time
// less and more one second Chiron lies on both sides of its target (tolerance as above).
TEST_F(TransitSearchTest, ChironsTransitsOfAYearAgainstSwetest) {
  constexpr int kChiron = 18;
  TTransitSettings s;
  s.SetBodySource(1);
  uint64_t natalSet = 0;
  for (int t : kTargets) natalSet |= uint64_t(1) << t;
  for (int b = 0; b < TTransitSettings::kBodyCount; ++b) s.SetMovingBodies(b, b == kChiron);
  s.SetNatalTargets(kChiron, natalSet);
  for (int a = 1; a <= 8; ++a) s.SetAspect(kChiron, a, true);
  s.Stations = 1;
  const QString selection = dir_.filePath("chiron.ptr");
  QFile f(selection);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(s.PtrFileBytes()) == TTransitSettings::kPtrSize);
  f.close();

  const double first = JulDayOf(1, 1, 2024), last = JulDayOf(1, 1, 2025);
  const TSwetestBodyDaily chiron = SwetestBodyDaily(QStringLiteral("D"), first - 1, 368);
  ASSERT_EQ(chiron.Count(), 368);
  int total = 0;
  for (const TNatal& natal : kNatals) {
    SCOPED_TRACE(natal.name);
    const TSwetestNatal n = SwetestNatal(natal.Jd(), natal.latitude, natal.longitude);
    const auto events = RunTransitDump(natal.Args() + QStringList{"--from", "2024-01-01", "--to", "2025-01-01",
                                                                  "--config", selection, "--orbspans", "0"});
    // The crossings of the daily positions, and the days on which the speed changes sign.
    struct TChironCrossing {
      int kind, point, type;
      double target;
      int interval;
      bool matched = false;
    };
    std::vector<TChironCrossing> crossings;
    for (int i = 0; i + 1 < chiron.Count(); ++i) {
      for (int t : kTargets)
        for (int type = 1; type <= 8; ++type) {
          const double x = std::fmod(NatalTarget(n, t) + AspectAngle(type), 360.0);
          if (PassesOver(chiron.lon[i], chiron.lon[i + 1], x)) crossings.push_back({11, t, type, x, i});
        }
      if ((chiron.speed[i] < 0) != (chiron.speed[i + 1] < 0))
        crossings.push_back({chiron.speed[i + 1] < 0 ? 4 : 3, 31, 51, NAN, i});
    }
    std::vector<double> moments;
    std::vector<const TChironCrossing*> timed;
    for (const TDumpEvent& e : events) {
      EXPECT_EQ(e.b1, kChiron);
      TChironCrossing* match = nullptr;
      for (TChironCrossing& c : crossings)
        if (!c.matched && c.kind == e.kind && (c.kind != 11 || (c.point == e.b2 && c.type == e.type)) &&
            e.exact >= chiron.Day(c.interval) - 2.0 / 1440 && e.exact <= chiron.Day(c.interval + 1) + 2.0 / 1440) {
          match = &c;
          break;
        }
      EXPECT_TRUE(match) << "listed but no crossing: kind " << e.kind << " to " << e.b2 << " type " << e.type
                         << " at " << std::setprecision(12) << e.exact;
      if (!match) continue;
      match->matched = true;
      if (match->kind == 11) {
        moments.push_back(e.exact - kSecond);
        moments.push_back(e.exact + kSecond);
        timed.push_back(match);
      }
    }
    for (const TChironCrossing& c : crossings)
      if (!c.matched && chiron.Day(c.interval) >= first && chiron.Day(c.interval + 1) <= last)
        ADD_FAILURE() << "crossing not listed: kind " << c.kind << " point " << c.point << " type " << c.type
                      << " on " << std::setprecision(12) << chiron.Day(c.interval);
    const std::vector<double> at = SwetestBodyAt(QStringLiteral("D"), moments);
    ASSERT_EQ(at.size(), moments.size());
    for (size_t j = 0; j < timed.size(); ++j) {
      const double before = FoldArc(timed[j]->target, at[2 * j]), after = FoldArc(timed[j]->target, at[2 * j + 1]);
      bool nearStation = false;
      for (int i = std::max(0, timed[j]->interval - 1); i + 1 < chiron.Count() && i <= timed[j]->interval + 1; ++i)
        nearStation |= (chiron.speed[i] < 0) != (chiron.speed[i + 1] < 0);
      const double tolerance = nearStation ? 1e-6 : 1e-7;
      EXPECT_TRUE(before * after <= 0 || std::min(std::fabs(before), std::fabs(after)) <= tolerance)
          << "Chiron to " << timed[j]->point << " type " << timed[j]->type << " at "
          << std::setprecision(12) << moments[2 * j] + kSecond << ": " << before << " and " << after;
    }
    total += int(timed.size());
  }
  EXPECT_GT(total, 4);
}

// Secondary progressions, one day of ephemeris a year of life: the events lie on that
// scale, and swetest's positions there are the progressed ones.
TEST_F(TransitSearchTest, ProgressionsOnTheirScale) {
  const QString selection = WriteSelection(dir_);
  const TNatal& natal = kNatals[0];
  const double birth = natal.Jd();
  const double first = birth + (2000 - natal.year), last = birth + (2040 - natal.year);
  const TSwetestNatal n = SwetestNatal(birth, natal.latitude, natal.longitude);
  const auto events = RunTransitDump(natal.Args() + QStringList{"--from", "2000-01-01", "--to", "2040-01-01",
                                                                "--config", selection, "--technique", "1",
                                                                "--orbspans", "0"});
  ASSERT_GT(events.size(), 10u);
  const TSwetestDaily daily = SwetestDaily(std::floor(first - 0.5) + 0.5 - 1, int(last - first) + 4);
  std::vector<TCrossing> crossings = Crossings(daily, n);
  const auto byEvent = Match(crossings, events, daily, first, last);
  for (const TDumpEvent& e : events) {
    EXPECT_GE(e.exact, first);
    EXPECT_LE(e.exact, last);
  }
  CheckExactTimes(events, byEvent, daily);
}

// Solar-arc (one degree a year) and Naibod (the Sun's mean motion) directions: the exact
// time of each aspect and ingress is its arc over the rate, in tropical years from the
// birth, and every one of the period is listed, to the natal chart only though the moving
// bodies may aspect each other. 1e-4 day: the search stops within 1e-7 degree; to the
// angles and cusps, whose swetest degrees agree with the chart's to 1e-6 degree, 1e-3 day.
TEST_F(TransitSearchTest, DirectionsAgainstTheirClosedForm) {
  const QString selection = WriteSelection(dir_, true);
  const TNatal& natal = kNatals[1];
  const double birth = natal.Jd();
  const double first = JulDayOf(1, 1, 2000), last = JulDayOf(1, 1, 2040);
  const TSwetestNatal n = SwetestNatal(birth, natal.latitude, natal.longitude);
  // What a direction aims at: (kind, point or house or sign boundary, type) -> longitude.
  auto aim = [&](int kind, int point, int type) {
    if (kind == 11) return std::fmod(NatalTarget(n, point) + AspectAngle(type), 360.0);
    return kind == 15 ? n.cusps[point - 1] : 30.0 * point;
  };
  for (int technique : {3, 4}) {
    SCOPED_TRACE(technique);
    const double rate = technique == 3 ? 1.0 : kSunMean;
    auto closedForm = [&](int p, double x) {
      const double arc = std::fmod(x - n.planets[p] + 720.0, 360.0);
      double t = birth + arc / rate * 365.2422;
      for (int i = 0; i < 3; ++i) t = birth + arc / rate * TropicalYearLength(t);
      return t;
    };
    const auto events = RunTransitDump(natal.Args() + QStringList{"--from", "2000-01-01", "--to", "2040-01-01",
                                                                  "--config", selection, "--technique",
                                                                  QString::number(technique), "--orbspans", "1"});
    std::vector<std::tuple<int, int, int, int>> listed;
    int kinds[20] = {};
    for (const TDumpEvent& e : events) {
      ASSERT_TRUE(e.kind == 11 || e.kind == 15 || e.kind == 16) << e.kind;
      ++kinds[e.kind];
      const int point = e.kind == 11 ? e.b2 : e.kind == 15 ? e.house : SignBoundary(e.lon2);
      const double tolerance = (e.kind == 11 && e.b2 < 16) || e.kind == 16 ? 1e-4 : 1e-3;
      EXPECT_NEAR(e.exact, closedForm(e.b1, aim(e.kind, point, e.type)), tolerance)
          << "kind " << e.kind << " " << e.b1 << " to " << point << " type " << e.type;
      if (e.kind == 11) {
        EXPECT_EQ(e.toNatal, -1);
        EXPECT_LT(e.start, e.exact);
        EXPECT_GT(e.end, e.exact);
      }
      listed.emplace_back(e.kind, e.b1, point, e.kind == 11 ? e.type : 51);
    }
    int expected = 0;
    auto expect = [&](int kind, int p, int point, int type) {
      const double when = closedForm(p, aim(kind, point, type));
      if (when < first + 1 || when > last - 1) return;
      ++expected;
      EXPECT_NE(std::find(listed.begin(), listed.end(), std::make_tuple(kind, p, point, type)), listed.end())
          << "not listed: kind " << kind << " " << p << " to " << point << " type " << type;
    };
    for (int p = 0; p < 10; ++p) {
      for (int t : kTargets)
        for (int type = 1; type <= 8; ++type) expect(11, p, t, type);
      for (int h = 1; h <= 12; ++h) expect(15, p, h, 51);
      for (int k = 0; k < 12; ++k) expect(16, p, k, 51);
    }
    EXPECT_GT(kinds[11], 20);
    EXPECT_GT(kinds[15], 3);
    EXPECT_GT(kinds[16], 3);
    EXPECT_EQ(int(listed.size()), expected);
  }
}

// The symbolic points: every orb walk ends, and an orb starts before its exact time.
TEST_F(TransitSearchTest, SymbolicPointsOrbSpans) {
  const QString selection = WriteSelection(dir_, true);
  const auto events = RunTransitDump(kNatals[0].Args() + QStringList{"--from", "2024-01-01", "--to", "2026-01-01",
                                                                     "--config", selection, "--technique", "5",
                                                                     "--orbspans", "1"});
  int aspects = 0;
  for (const TDumpEvent& e : events) {
    if (e.kind == 16) continue;  // sign ingresses have no orb
    ASSERT_TRUE(e.kind == 11 || e.kind == 15) << e.kind;
    if (e.kind == 11) {
      ++aspects;
      EXPECT_EQ(e.toNatal, -1) << "the symbolic points aspect the natal chart only";
      EXPECT_TRUE(e.type >= 1 && e.type <= 8);
    }
    EXPECT_LT(e.start, e.exact) << e.kind << ": " << e.b1 << " to " << e.b2;
    EXPECT_GE(e.end, e.exact);
  }
  EXPECT_GT(aspects, 10);
}

// Orb spans of a Saturn aspect (to the day) and of Moon aspects (to the hour) against
// the moments at which swetest's separation crosses the orb of the transit orb set.
// swetest -bj<jd> -ut -p0123456789 -fls -n (daily), -p1 -s1h (hourly).
TEST_F(TransitSearchTest, OrbSpansAgainstSwetest) {
  const QString selection = WriteSelection(dir_);
  const TNatal& natal = kNatals[1];
  const TSwetestNatal n = SwetestNatal(natal.Jd(), natal.latitude, natal.longitude);
  const auto events = RunTransitDump(natal.Args() + QStringList{"--from", "2024-01-01", "--to", "2025-01-01",
                                                                "--config", selection, "--orbspans", "1"});
  SetUpStandardChartOptions();
  ASSERT_TRUE(LoadStandardOrbs());
  Orbes().SelectForKind(106, true);
  auto distance = [&](double lon, const TDumpEvent& e) {
    const double sep = std::fabs(FoldArc(NatalTarget(n, e.b2), lon));
    return std::fabs(sep - AspectAngle(AspectBaseType(e.type)));
  };
  // The walk's result is the first sample outside the orb: the crossing lies within one
  // step of it, towards the exact time.
  const double first = JulDayOf(1, 1, 2024) - 400;
  const TSwetestDaily daily = SwetestDaily(first, 1200);
  int saturn = 0, moon = 0;
  for (const TDumpEvent& e : events) {
    if (e.kind != 11 || e.start == 0 || e.end == 0) continue;
    const double orb = Orbes().Cell(e.b1, e.type, e.b2) / 60.0;
    if (e.b1 == 6) {
      // Daily samples around the exact day: the last day outside before and the first after.
      const int x = int(std::floor(e.exact - first));
      int in = x, out = x + 1;
      while (in > 0 && distance(daily.lon[in][6], e) < orb) --in;
      while (out + 1 < daily.Count() && distance(daily.lon[out][6], e) < orb) ++out;
      EXPECT_NEAR(e.start, daily.Day(in), 1.0) << "Saturn to " << e.b2 << " type " << e.type;
      EXPECT_NEAR(e.end, daily.Day(out), 1.0) << "Saturn to " << e.b2 << " type " << e.type;
      ++saturn;
    } else if (e.b1 == 1 && moon < 3) {
      const double from = std::floor(e.start * 24) / 24 - 2.0 / 24;
      const int hours = int((e.end - from) * 24) + 4;
      const std::vector<double> hourly = SwetestMoonHourly(from, hours);
      ASSERT_EQ(int(hourly.size()), hours);
      const int x = int(std::floor((e.exact - from) * 24));
      int in = x, out = x + 1;
      while (in > 0 && distance(hourly[in], e) < orb) --in;
      while (out + 1 < hours && distance(hourly[out], e) < orb) ++out;
      EXPECT_NEAR(e.start, from + in / 24.0, 1.0 / 24) << "Moon to " << e.b2;
      EXPECT_NEAR(e.end, from + out / 24.0, 1.0 / 24) << "Moon to " << e.b2;
      ++moon;
    }
  }
  EXPECT_GT(saturn, 0);
  EXPECT_EQ(moon, 3);
}

// A body that a moving body aims at among the moving chart stands where it is at each
// step, whether it moves itself or not: with the shipped default selection and the Moon
// aiming at Jupiter, the Moon-Jupiter aspects of March 2024 are the same (count, exact
// times within a second) with Jupiter not moving as with Jupiter moving, and at each
// exact moment swetest's Moon and Jupiter lie the aspect's angle apart, within 1e-5
// degree (the Moon's motion in a tenth of a second).
TEST_F(TransitSearchTest, ATargetAmongTheMovingChartIsWhereItIsWhetherItMovesOrNot) {
  TTransitSettings s;
  ASSERT_TRUE(s.ReadPtrBytes(
      [] {
        QFile f(qEnvironmentVariable("MYREL_BASE_DIR") + "/Ressources/FR/defaut.ptr");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
      }(),
      false));
  s.SetTransitTargets(1, s.TransitTargets(1) | (uint64_t(1) << 5));
  ASSERT_EQ(s.MovingBodies(5), 1);
  auto write = [&](const char* name) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(s.PtrFileBytes()) == TTransitSettings::kPtrSize);
    return path;
  };
  const QString moving = write("jupiter-moves.ptr");
  s.SetMovingBodies(5, 0);
  const QString still = write("jupiter-still.ptr");
  const QStringList natal = {"--date", "1980-06-15", "--time", "12:00:00", "--lat", "48.8566", "--lon", "2.3522",
                             "--from", "2024-03-01", "--to", "2024-04-01", "--orbspans", "0"};
  auto moonJupiter = [&](const QString& config) {
    std::vector<TDumpEvent> out;
    for (const TDumpEvent& e : RunTransitDump(natal + QStringList{"--config", config}))
      if (e.kind == 11 && e.b1 == 1 && e.b2 == 5 && e.toNatal == 0) out.push_back(e);
    return out;
  };
  const auto withJupiter = moonJupiter(moving);
  const auto withoutJupiter = moonJupiter(still);
  ASSERT_GE(withJupiter.size(), 8u) << "the Moon meets Jupiter in eight aspects or more in a month";
  ASSERT_EQ(withoutJupiter.size(), withJupiter.size());
  std::vector<double> moments;
  for (size_t i = 0; i < withJupiter.size(); ++i) {
    EXPECT_EQ(withoutJupiter[i].type, withJupiter[i].type) << i;
    EXPECT_NEAR(withoutJupiter[i].exact, withJupiter[i].exact, kSecond) << i;
    moments.push_back(withoutJupiter[i].exact);
  }
  const auto at = SwetestAt(moments);
  ASSERT_EQ(at.size(), moments.size());
  for (size_t i = 0; i < moments.size(); ++i) {
    const double angle = AspectAngle(withoutJupiter[i].type);
    const double separation = std::fabs(FoldArc(at[i][5], at[i][1]));
    EXPECT_NEAR(separation, std::min(angle, 360 - angle), 1e-5)
        << "type " << withoutJupiter[i].type << " at " << std::setprecision(12) << moments[i];
  }
}

}  // namespace
