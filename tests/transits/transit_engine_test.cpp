// The transit engine on a chart: a construction that fails leaves the chart alone and
// gives no engine; a working engine puts the chart back; the first step lists nothing;
// the natal day; the primary directions' exact times; the stations' moments.
#include "transit_fixture.h"

#include "../shared/swetest_run.h"
#include "zone_atlases.h"

#include "calculators/AstroCalculs.h"
#include "chart/AspectTypes.h"
#include "chart/ChartSetup.h"
#include "chart/DerivedChartService.h"
#include "chart/IndianPeriods.h"
#include "chart/OrbSets.h"
#include "chart/SymbolicPoints.h"
#include "foundation/JulianDate.h"
#include "transits/TransitDayTables.h"
#include "transits/Transits.h"

#include <QRegularExpression>
#include <iomanip>
#include <set>

#include <cmath>

namespace {

class TransitEngineTest : public TTransitFolderTest {
 protected:
  void SetUp() override {
    TTransitFolderTest::SetUp();
    SetUpStandardChartOptions();
    ASSERT_TRUE(LoadStandardOrbs());
    InstallCalculators();
  }
  void TearDown() override {
    InstallDerivedChartService(nullptr);
    TTransitFolderTest::TearDown();
  }
  // A natal chart at Paris, in both records as the windows give it to the engine.
  // `zone` -30 takes the place's zone from the atlas service.
  void Natal(double jd, const char* name = "test", double zone = 0.0) {
    tcity place;
    place.CityName = name;
    place.Latitude = 48.8566;
    place.Longitude = 2.3522;
    chart_.SetDateAndPlace(place, jd, zone);
    chart_.Chart.Date.SetJjulien(jd);
    chart_.SetChartKind(107);
    chart_.Compute();
    chart_.CopyMainToSecond();
  }
  // The search run day by day over [from, to], its events of the period then grouped by
  // the day section of the traditional page.
  static void RunDaySection(TTransits& engine, TTransitDaySection& section, QDate from, QDate to) {
    engine.Options->PeriodStart = {from.day(), from.month(), from.year(), 0, 0};
    engine.Transits.Clear();
    engine.FirstStep = engine.ResetAge = true;
    engine.SetStartDate(0);
    const double start = JulDayOf(from.day(), from.month(), from.year());
    const double end = JulDayOf(to.day(), to.month(), to.year());
    for (int steps = 0; engine.WorkEphem.Date.Jjulien() <= end; ++steps) {
      ASSERT_LT(steps, 10000);
      const double before = engine.WorkEphem.Date.Jjulien();
      engine.ComputeStep();
      ASSERT_GT(engine.WorkEphem.Date.Jjulien(), before);
    }
    section.List = engine.Transits;
    section.List.KeepPeriod(start + 0.5, end);
    section.GroupTransitsByDay();
  }
  // The engine with planets 0..9 moving to the natal planets in the major aspects.
  std::unique_ptr<TTransits> Engine() {
    auto engine = TTransits::Create(nullptr, chart_);
    if (!engine) return engine;
    TOptionsTransits& o = *engine->Options;
    for (int b = 0; b < TTransitSettings::kBodyCount; ++b) {
      o.SetMovingBodies(b, b <= 9);
      o.SetNatalTargets(b, 0x3FF);
      o.SetTransitTargets(b, 0x3FF);
      for (int a = 0; a < 256; ++a) o.SetAspect(b, a, a >= 1 && a <= 8);
    }
    o.SetBodySource(1);
    engine->SetActivePoints();
    return engine;
  }
  // Steps from `from` (0h) to `to` with the technique; the list sorted.
  void Search(TTransits& engine, int technique, QDate from, QDate to) {
    engine.Options->PeriodStart = {from.day(), from.month(), from.year(), 0, 0};
    engine.Transits.Clear();
    engine.FirstStep = engine.ResetAge = true;
    engine.SetStartDate(technique);
    engine.ComputeStep();
    EXPECT_EQ(engine.Transits.Count(), 0) << "the first step only fills the position tables";
    const double end = JulDayOf(to.day(), to.month(), to.year());
    while (engine.WorkEphem.Date.Jjulien() <= end) engine.ComputeStep();
    engine.Transits.Sort();
  }
  TAstroEvent chart_;
};

TEST_F(TransitEngineTest, FailedConstructionGivesNoEngineAndLeavesTheChart) {
  Natal(JulDayOfDateTime(1, 1, 2000, 12, 0, 0));
  // The current parameters are the user's own: nothing can give them back.
  ASSERT_TRUE(QFile::remove(Lang("defaut.ptg")));
  const TPointSet active = ActivePointSet();
  const int kind = chart_.GetChartKind();
  const double day = chart_.Chart.Date.Jjulien();
  EXPECT_EQ(TTransits::Create(nullptr, chart_), nullptr);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back().kind, TMessageKind::Error);
  EXPECT_TRUE(Boxes().back().message.contains(QString::fromUtf8("La recherche des transits ne peut commencer"))) << Boxes().back().message.toStdString();
  EXPECT_TRUE(Boxes().back().message.contains("defaut.ptg"));
  EXPECT_EQ(ActivePointSet(), active);
  EXPECT_EQ(chart_.GetChartKind(), kind);
  EXPECT_EQ(chart_.Chart.Date.Jjulien(), day);
}

TEST_F(TransitEngineTest, TheEnginePutsTheChartBack) {
  Natal(JulDayOfDateTime(1, 1, 2000, 12, 0, 0));
  const TPointSet active = ActivePointSet();
  const double sun = chart_.Chart.Points[0].Longitude, day = chart_.Chart.Date.Jjulien();
  {
    auto engine = Engine();
    ASSERT_TRUE(engine);
    EXPECT_EQ(chart_.GetChartKind(), 106);
    EXPECT_EQ(engine->TransitChartKind(), 106);
    Search(*engine, 0, QDate(2000, 3, 1), QDate(2000, 3, 10));
    EXPECT_GT(engine->Transits.Count(), 10);
  }
  EXPECT_EQ(chart_.GetChartKind(), 107);
  EXPECT_EQ(ActivePointSet(), active);
  EXPECT_EQ(chart_.Chart.Points[0].Longitude, sun);
  EXPECT_EQ(chart_.Chart.Date.Jjulien(), day);
  EXPECT_EQ(chart_.Chart.VariantType, 0);
}

// The Sun's conjunction with the natal Sun is listed at the solar return but not on the
// natal day itself; the Sun is never listed in conjunction with the moving Sun.
TEST_F(TransitEngineTest, TheNatalDay) {
  Natal(JulDayOfDateTime(10, 1, 2000, 12, 0, 0));
  auto engine = Engine();
  ASSERT_TRUE(engine);
  auto sunConjunctions = [&] {
    std::vector<TTransinfos> out;
    for (int i = 0; i < engine->Transits.Count(); ++i) {
      const TTransinfos& t = engine->Transits[i];
      if (t.EventKind == 11 && t.Body1 == 0 && t.Body2 == 0 && t.AspectType == 1) out.push_back(t);
    }
    return out;
  };
  Search(*engine, 0, QDate(2000, 1, 5), QDate(2000, 1, 15));
  EXPECT_TRUE(sunConjunctions().empty());
  Search(*engine, 0, QDate(2001, 1, 5), QDate(2001, 1, 15));
  const auto found = sunConjunctions();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].ToNatal, -1);
  EXPECT_NEAR(found[0].ExactJD, JulDayOf(9, 1, 2001) + 0.75, 0.5);
}

// Primary directions: at each exact time the directed degree of the moving point makes
// its aspect with the natal point, to 1e-4 degree (the search walks to 15 seconds of a
// direction that moves a degree a year).
TEST_F(TransitEngineTest, PrimaryDirectionsMakeTheirAspectAtTheExactTime) {
  Natal(JulDayOfDateTime(15, 6, 1975, 8, 30, 0));
  const TEphem natal = chart_.Second;
  auto engine = Engine();
  ASSERT_TRUE(engine);
  Search(*engine, 2, QDate(1998, 1, 1), QDate(2012, 1, 1));
  EXPECT_EQ(engine->TransitChartKind(), 151);
  TAstroEvent directed;
  int checked = 0;
  const bool daily = Vars.IsDailyDate;
  Vars.IsDailyDate = true;
  for (int i = 0; i < engine->Transits.Count(); ++i) {
    const TTransinfos& t = engine->Transits[i];
    if (t.EventKind != 11 || !t.ToNatal) continue;
    directed.Chart = natal;
    directed.Second = natal;
    directed.Chart.Date.SetJjulien(t.ExactJD);
    directed.Chart.Date.SetTrueJulDay(t.ExactJD);
    ASSERT_TRUE(RunPrimaryDirections(directed, t.Body1));
    const double x = directed.GetLongitude(t.Body1);
    const double aim = std::fmod(natal.Points[t.Body2].Longitude + AspectAngle(t.AspectType), 360.0);
    double d = std::fmod(std::fabs(x - aim), 360.0);
    if (d > 180) d = 360 - d;
    EXPECT_LT(d, 1e-4) << t.Body1 << " to " << t.Body2 << " type " << t.AspectType << " at " << t.ExactJD;
    ++checked;
  }
  Vars.IsDailyDate = daily;
  EXPECT_GT(checked, 3);
}

// Pending window messages run once per sub-step: once a step, four times with the four
// symbolic points, whose events carry their own chart kinds.
TEST_F(TransitEngineTest, PendingEventsRunOncePerSubStep) {
  Natal(JulDayOfDateTime(15, 6, 1975, 8, 30, 0));
  auto engine = Engine();
  ASSERT_TRUE(engine);
  int calls = 0;
  engine->PendingEvents = [&] { ++calls; };
  auto fiveSteps = [&](int technique) {
    calls = 0;
    engine->Transits.Clear();
    engine->FirstStep = engine->ResetAge = true;
    engine->SetStartDate(technique);
    for (int i = 0; i < 5; ++i) engine->ComputeStep();
    return calls;
  };
  engine->Options->PeriodStart = {1, 1, 2024, 0, 0};
  EXPECT_EQ(fiveSteps(0), 5);
  EXPECT_EQ(fiveSteps(5), 20);
  Search(*engine, 5, QDate(2024, 1, 1), QDate(2024, 3, 1));
  EXPECT_GT(engine->Transits.Count(), 0);
  for (int i = 0; i < engine->Transits.Count(); ++i) {
    EXPECT_GE(engine->Transits[i].ChartKind, VazTSV);
    EXPECT_LE(engine->Transits[i].ChartKind, VazTSG);
  }
  EXPECT_EQ(engine->TransitChartKind(), 106);
}

// The period filter keeps the aspects whose moving body or target rules a running
// Indian period; with the lords as moving bodies only they move.
TEST_F(TransitEngineTest, IndianPeriodLords) {
  Natal(JulDayOfDateTime(15, 6, 1975, 8, 30, 0));
  auto engine = Engine();
  ASSERT_TRUE(engine);
  engine->Options->DasaFilter = 1;
  Search(*engine, 0, QDate(2024, 3, 1), QDate(2024, 4, 1));
  ASSERT_GT(engine->Transits.Count(), 0);
  auto lordsAt = [&](double jd) {
    TPointSet lords = 0;
    chart_.Cycles->LordsSetAt(lords, jd);
    return lords;
  };
  for (int i = 0; i < engine->Transits.Count(); ++i) {
    const TTransinfos& t = engine->Transits[i];
    if (t.EventKind != 11) continue;
    const TPointSet lords = lordsAt(t.ExactJD);
    EXPECT_TRUE(PointInSet(lords, t.Body1) || PointInSet(lords, t.Body2)) << t.Body1 << " " << t.Body2;
  }
  engine->Options->DasaFilter = 0;
  engine->Options->SetBodySource(0);
  Search(*engine, 0, QDate(2024, 3, 1), QDate(2024, 4, 1));
  const TPointSet last = lordsAt(engine->WorkEphem.Date.Jjulien());
  ASSERT_NE(last, 0u);
  EXPECT_EQ(ActivePointSet() & ~last, 0u) << "only the lords move";
  for (int i = 0; i < engine->Transits.Count(); ++i) {
    const TTransinfos& t = engine->Transits[i];
    const TPointSet lords = lordsAt(t.ExactJD - 1) | lordsAt(t.ExactJD) | lordsAt(t.ExactJD + 1);
    EXPECT_TRUE(PointInSet(lords, t.Body1)) << t.Body1;
  }
}

// An orb walk that never leaves its orb (here the Sun's conjunction with the natal Sun
// given an orb of the whole circle) ends, and leaves its dates 0.
TEST_F(TransitEngineTest, EveryOrbWalkEnds) {
  Natal(JulDayOfDateTime(10, 1, 2000, 12, 0, 0));
  auto engine = Engine();
  ASSERT_TRUE(engine);
  int16_t& cell = Orbes().Table[0][1][0];
  const int16_t kept = cell;
  cell = 21600;
  Search(*engine, 0, QDate(2010, 1, 5), QDate(2010, 1, 15));
  cell = kept;
  int found = 0;
  for (int i = 0; i < engine->Transits.Count(); ++i) {
    const TTransinfos& t = engine->Transits[i];
    if (t.EventKind != 11 || t.Body1 != 0 || t.Body2 != 0 || t.AspectType != 1) continue;
    EXPECT_EQ(t.StartJD, 0);
    EXPECT_EQ(t.EndJD, 0);
    ++found;
  }
  EXPECT_EQ(found, 1);
}


// The traditional page's coming transits: the search run step by step through the
// day section gives one block per local day of the engine's events in the period.
TEST_F(TransitEngineTest, DaySectionGroupsTheSearchByLocalDay) {
  Natal(JulDayOfDateTime(1, 1, 2000, 12, 0, 0));
  auto engine = Engine();
  ASSERT_TRUE(engine);
  TStringsBuilder out(100000);
  TTransitDaySection section(out);
  RunDaySection(*engine, section, QDate(2024, 3, 1), QDate(2024, 3, 15));
  ASSERT_GT(section.List.Count(), 0);
  std::set<double> days;
  int lines = 0;
  for (int i = 0; i < section.List.Count(); ++i) {
    const TTransinfos& t = section.List[i];
    EXPECT_GE(t.ExactJD, JulDayOf(1, 3, 2024) + 0.5);
    EXPECT_LE(t.ExactJD, JulDayOf(15, 3, 2024));
    days.insert(JulDayAtMidnight(t.ShiftedJD));
    if (!TransitDayLine(t).isEmpty()) ++lines;
  }
  const QString html = out.GetText();
  EXPECT_EQ(html.count(QStringLiteral("<h3>")), int(days.size()));
  EXPECT_EQ(html.count(QStringLiteral("<p style=\"text-align: center\">")), lines);
}

// The day section's local days and times in a zone other than UT: each line's time is the
// event's UT moved by the zone's offset (Paris in summer UT+2, New York in summer UT-4, by
// the IANA rules), and the days are those local dates.
TEST_F(TransitEngineTest, DaySectionShowsLocalTimesInTheNatalZone) {
  TParisAtlas paris;
  TNewYorkAtlas newYork;
  const auto cases = SummerZones(paris, newYork);
  struct Uninstall {
    ~Uninstall() { InstallAtlasService(nullptr); }
  } uninstall;
  for (const TSummerZone& c : cases) {
    SCOPED_TRACE(c.name);
    InstallAtlasService(c.atlas);
    Natal(JulDayOfDateTime(1, 1, 2000, 12, 0, 0), c.name, -30);
    auto engine = Engine();
    ASSERT_TRUE(engine);
    TStringsBuilder out(100000);
    TTransitDaySection section(out);
    RunDaySection(*engine, section, QDate(2024, 7, 1), QDate(2024, 7, 8));
    ASSERT_GT(section.List.Count(), 0);
    const QString html = out.GetText();
    std::set<double> days;
    int lines = 0;
    for (int i = 0; i < section.List.Count(); ++i) {
      const TTransinfos& t = section.List[i];
      const double local = t.ExactJD + c.hours / 24;
      days.insert(JulDayAtMidnight(local));
      const QString line = TransitDayLine(t);
      if (line.isEmpty()) continue;
      EXPECT_TRUE(line.endsWith(QStringLiteral(" ") + TimeStrOfJulDay(local))) << qPrintable(line);
      EXPECT_TRUE(html.contains(line));
      ++lines;
    }
    EXPECT_GT(lines, 5);
    EXPECT_EQ(html.count(QStringLiteral("<h3>")), int(days.size()));
  }
}

// A station is the moment the speed changes sign. swetest 2.10.03 (-bj<jd> -ut -p<body>
// -fs, speeds of 7 decimals) gives the body's speed a minute before and a minute after
// each station the search lists: they have opposite signs, the later one that of the
// motion the station begins. The true Black Moon's station of 3 March 2024 used to be
// dated 7 hours early, Mars's of 6 December 2024 turns 27 minutes before midnight UT.
TEST_F(TransitEngineTest, StationsFallWithinAMinuteOfTheSpeedSignChange) {
  Natal(JulDayOfDateTime(15, 6, 1975, 8, 30, 0));
  struct Case {
    const char* name;
    int point;
    const char* swetestBody;
    QDate from, to;
    int kind;
  };
  const Case cases[] = {
      {"Mercury retrograde", 2, "2", QDate(2024, 3, 30), QDate(2024, 4, 4), TransitStationRetrograde},
      {"Mercury direct", 2, "2", QDate(2024, 4, 23), QDate(2024, 4, 28), TransitStationDirect},
      {"Mars retrograde", 4, "4", QDate(2024, 12, 4), QDate(2024, 12, 9), TransitStationRetrograde},
      {"Jupiter retrograde", 5, "5", QDate(2024, 10, 7), QDate(2024, 10, 12), TransitStationRetrograde},
      {"true Black Moon retrograde", 13, "B", QDate(2024, 3, 1), QDate(2024, 3, 6), TransitStationRetrograde},
  };
  constexpr double kMinute = 1.0 / 1440;
  // The longitude and the speed.
  auto swetest = [](const char* body, double jd) {
    const QStringList v = SwetestOutput({QStringLiteral("-bj%1").arg(jd, 0, 'f', 9), QStringLiteral("-ut"),
                                         QStringLiteral("-p") + QLatin1String(body), QStringLiteral("-fls")})
                              .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    EXPECT_EQ(v.size(), 2) << body << " at " << jd;
    return std::pair<double, double>{v.value(0).toDouble(), v.value(1).toDouble()};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto engine = TTransits::Create(nullptr, chart_);
    ASSERT_TRUE(engine);
    TOptionsTransits& o = *engine->Options;
    for (int b = 0; b < TTransitSettings::kBodyCount; ++b) o.SetMovingBodies(b, b == c.point);
    o.SetBodySource(1);
    o.Stations = 1;
    engine->SetActivePoints();
    Search(*engine, 0, c.from, c.to);
    std::vector<TTransinfos> stations;
    for (int i = 0; i < engine->Transits.Count(); ++i) {
      const TTransinfos& t = engine->Transits[i];
      if (t.EventKind == TransitStationDirect || t.EventKind == TransitStationRetrograde) stations.push_back(t);
    }
    ASSERT_EQ(stations.size(), 1u);
    const TTransinfos& s = stations[0];
    EXPECT_EQ(s.Body1, c.point);
    EXPECT_EQ(s.EventKind, c.kind);
    const double before = swetest(c.swetestBody, s.ExactJD - kMinute).second;
    const double after = swetest(c.swetestBody, s.ExactJD + kMinute).second;
    EXPECT_LT(before * after, 0) << std::setprecision(12) << s.ExactJD << ": " << before << " then " << after;
    EXPECT_EQ(after < 0, c.kind == TransitStationRetrograde);
    // The record holds the body where it stands still.
    EXPECT_LT(ArcBetween(s.Lon1, swetest(c.swetestBody, s.ExactJD).first), 1e-5);
  }
}

}  // namespace
