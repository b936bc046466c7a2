// The month calendar as the astrologer meets it: the events of a month against the probe
// transitdump and published lunar phases and eclipses, the day lists by local date
// across the change to summer time, the page commands, the Transits.Ini names after
// closing, the month wheel's picture, the page in the browser and the aspects of the day.
#include "../transits/transit_fixture.h"
#include "../transits/transit_swetest_helpers.h"
#include "../transits/zone_atlases.h"
#include "../shared/swetest_run.h"

#include "calculators/AstroCalculs.h"
#include "chart/AspectTypes.h"
#include "chart/ChartSetup.h"
#include "chart/DerivedChartService.h"
#include "drawing/DrawPalette.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/AtlasService.h"
#include "foundation/HtmlUtils.h"
#include "foundation/IniFile.h"
#include "foundation/JulianDate.h"
#include "foundation/TextCodec.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "texts/HtmlFragments.h"
#include "transits/AspectsOfDay.h"
#include "transits/MonthCalendar.h"
#include "transits/gui/DateMonthYearDlg.h"

#include <QDate>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace {

constexpr double kMinute = 1.0 / 1440;

// The main window as far as the calendar needs it: a browser showing the calendar's page,
// the scripts it runs and the messages it posts.
class TTestHost : public TCalendarHost {
 public:
  TTestHost() {
    page.SetCommandHandler([this](const QUrl& url) {
      QString command = url.fileName();
      if (url.hasFragment()) command += u'#' + url.fragment();
      commands << command;
      // As the main window does: the command runs once the navigation is refused.
      QTimer::singleShot(0, &page, [this, command] {
        if (calendar) calendar->HandleCommand(command);
      });
      return true;
    });
  }
  void ShowWaitPage(const QString& file) override { waitPages << file; }
  TWindowId AddWindow(TWinCalendar* c, const QString& t, const QString& file, const QString& kind) override {
    calendar = c;
    title = t;
    kindName = kind;
    page.LoadFile(file);
    page.WaitLoaded(60000);
    return 7;
  }
  void SetWindowTitle(TWindowId, const QString& t) override { title = t; }
  void RunScript(TWindowId window, const QString& script) override {
    EXPECT_EQ(window, 7u);
    scripts << script;
    page.RunScriptAndWait(script);
  }
  bool ActivateWindow(const QString& kind, const QString& description) override {
    activated << kind + u'|' + description;
    return calendar && description == calendar->IdentifyingText();
  }
  void ShowHelp(int topic) override { helpTopics << topic; }
  QVariant Eval(const QString& script) { return page.RunScriptAndWait(script).value_or(QVariant()); }

  TBrowserPage page;
  TWinCalendar* calendar = nullptr;
  QString title, kindName;
  QStringList waitPages, scripts, commands, activated;
  QList<int> helpTopics;
};

// The calendar over its own base folder, with the chart of Paris 1975 and its host.
class MonthCalendarTest : public TTransitFolderTest {
 protected:
  void SetUp() override {
    TTransitFolderTest::SetUp();
    SetUpStandardChartOptions();
    ASSERT_TRUE(LoadStandardOrbs());
    InstallCalculators();
    // The pages and pictures of the build's language folders serve the test's one.
    for (const char* lang : {"FR", "EN"}) {
      const QString from = QString::fromLocal8Bit(keptBase_) + "/Ressources/" + lang + "/";
      const QString to = dir_.path() + "/Ressources/" + lang + "/";
      for (const char* f : {"monthcal.htm", "calendar.htm", "waitforcalc.htm", "css/StyleZUL.css", "js/jquery.min.js",
                            "images/importantplane.png"}) {
        QDir().mkpath(QFileInfo(to + f).absolutePath());
        QFile::copy(from + f, to + f);
      }
    }
    InstallCalendarHost(&host_);
    main_ = RegisterMessageWindow([this](const TMessage& m) -> qint64 {
      posted_.push_back(m.id);
      return 0;
    });
    SetMainMessageWindow(main_);
  }
  void TearDown() override {
    calendar_.reset();
    InstallCalendarHost(nullptr);
    InstallTransitOptionsEditor(nullptr);
    InstallAtlasService(nullptr);
    SetMainMessageWindow(0);
    UnregisterMessageWindow(main_);
    InstallDerivedChartService(nullptr);
    TTransitFolderTest::TearDown();
  }
  // The natal chart (UT 1975-06-15 08:30, Paris); `zone` -30 takes the zone from the atlas.
  void Natal(double zone = 0) {
    tcity place;
    place.CityName = QStringLiteral("Paris");
    place.Latitude = 48.8566;
    place.Longitude = 2.3522;
    const double jd = JulDayOfDateTime(15, 6, 1975, 8, 30, 0);
    chart_.SetDateAndPlace(place, jd, zone);
    chart_.Chart.Date.SetJjulien(jd);
    chart_.SetChartKind(107);
    chart_.Compute();
    chart_.Chart.Names[D_nom] = QStringLiteral("Anne");
    chart_.CopyMainToSecond();
  }
  // The calendar's configuration with the bodies the calendar moved, for the probe.
  QString ProbeConfig() {
    TTransitSettings s;
    EXPECT_TRUE(s.ReadPtrBytes(ReadAll(Lang(QStringLiteral("Transits calendrier mensuel.ptr"))), false));
    for (int p = 0; p < PointCount; ++p) s.SetMovingBodies(p, calendar_->Transits->Options->MovingBodies(p));
    const QString path = dir_.filePath("probe.ptr");
    EXPECT_TRUE(WriteAll(path, s.PtrFileBytes()));
    return path;
  }
  void Open(int month, int year) {
    tcity city;
    chart_.Chart.Date.GetCity(city);
    calendar_ = TWinCalendar::Create(chart_, city, JulDayOf(1, month, year));
    ASSERT_TRUE(calendar_);
    QCoreApplication::processEvents();
  }
  static QString Read(const QString& path) { return ReadTextFile(path).value_or(QString()); }
  // The colour of a body's path on the month wheel: its palette colour, orange where
  // that would not show on the wheel's background.
  static QColor PathColour(int point) {
    const TColor v = PaletteColor(Vars.PlanesColors[size_t(point)]);
    return (v == PaletteColor(14) || v == PaletteColor(15) || v == RGBColor(255, 255, 128)) ? QColor(255, 158, 0)
                                                                                           : ToQColor(v);
  }
  // Whether the month wheel shows `colour` within two pixels of a longitude at a radius
  // (world units), the wheel turned as the calendar draws it (180 degrees on the left).
  bool WheelShows(const QImage& image, double lon, double radius, QColor colour) const {
    const double scale = calendar_->WheelScale, a = (lon - 180) / 57.29577951308232;
    const double c = image.width() / 2.0;
    const QPoint at(int(std::lround(c + scale * radius * std::cos(a))), int(std::lround(c - scale * radius * std::sin(a))));
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy) {
        const QColor p = image.pixelColor(at + QPoint(dx, dy));
        if (std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) + std::abs(p.blue() - colour.blue()) < 60)
          return true;
      }
    return false;
  }
  // The event indices a day list links to.
  static std::set<int> LinkedEvents(const QString& html) {
    std::set<int> out;
    static const QRegularExpression link(QStringLiteral("OpenInterp#(\\d+)"));
    for (auto it = link.globalMatch(html); it.hasNext();) out.insert(it.next().captured(1).toInt());
    return out;
  }

  TTestHost host_;
  TAstroEvent chart_;
  std::unique_ptr<TWinCalendar> calendar_;
  TWindowId main_ = 0;
  std::vector<quint32> posted_;
};

// The calendar's events of March 2024 equal the probe's over the same month,
// configuration and moving bodies with the orb spans off.
TEST_F(MonthCalendarTest, MonthEventsEqualTheProbe) {
  Natal();
  Open(3, 2024);
  const auto probe = RunTransitDump({"--date", "1975-06-15", "--time", "08:30:00", "--lat", "48.8566", "--lon", "2.3522",
                                     "--house", "P", "--from", "2024-03-01", "--to", "2024-04-01", "--config",
                                     ProbeConfig(), "--orbspans", "0"});
  ASSERT_GT(probe.size(), 50u);
  // An event as both lists give it, the exact time to 1e-6 day; an aspect between two
  // moving bodies by its pair in either order, without its type, which names the angle
  // from the body that found it first.
  using TKey = std::tuple<int, int, int, int, long long>;
  auto key = [](int kind, int b1, int b2, int type, int toNatal, double exact) {
    if (kind == TransitAspect && toNatal == 0) {
      if (b1 > b2) std::swap(b1, b2);
      type = 0;
    }
    return TKey{kind, b1, b2, type, std::llround(exact * 1e6)};
  };
  // Every event of the month, the Black Moons, Priapus and the asteroids included.
  std::multiset<TKey> mine, theirs;
  for (int i = 0; i < calendar_->Events().Count(); ++i) {
    const TTransinfos& e = calendar_->Events()[i];
    if (e.EventKind > TransitSignIngress) continue;
    mine.insert(key(e.EventKind, e.Body1, e.Body2, e.AspectType, e.ToNatal, e.ExactJD));
    EXPECT_EQ(e.StartJD, 0.0);
  }
  for (const TDumpEvent& e : probe) theirs.insert(key(e.kind, e.b1, e.b2, e.type, e.toNatal, e.exact));
  EXPECT_GT(mine.size(), 400u);
  EXPECT_EQ(mine, theirs);

  // The points swetest computes itself, against its own longitudes and speeds: each
  // aspect to a natal planet is exact at its time (0.001 degree), and each station lies
  // where the speed changes sign within a day (the search estimates it from one day's
  // positions). These are the events a body left out of the step before the month
  // used to invent: a Black Moon 52 degrees from natal Venus listed as sextile, a
  // station of Juno in the middle of its retrograde motion.
  struct TSweBody {
    int point;
    const char* letter;
    double shift;
  };
  const TSweBody sweBodies[] = {{12, "A", 0},   {13, "B", 0},  {18, "D", 0}, {19, "F", 0}, {20, "G", 0},
                                {21, "H", 0},   {22, "I", 0},  {23, "A", 180}, {24, "B", 180}};
  const TSwetestNatal natal = SwetestNatal(JulDayOfDateTime(15, 6, 1975, 8, 30, 0), 48.8566, 2.3522);
  auto sweLonSpeed = [](const char* letter, double jd) {
    const QStringList v = SwetestOutput({QStringLiteral("-bj%1").arg(jd, 0, 'f', 9), QStringLiteral("-ut"),
                                         QStringLiteral("-p") + QLatin1String(letter), QStringLiteral("-fls")})
                              .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    EXPECT_EQ(v.size(), 2) << letter << " at " << jd;
    return std::pair<double, double>{v.value(0).toDouble(), v.value(1).toDouble()};
  };
  int aspectsChecked = 0, stationsChecked = 0;
  for (int i = 0; i < calendar_->Events().Count(); ++i) {
    const TTransinfos& e = calendar_->Events()[i];
    const auto body = std::find_if(std::begin(sweBodies), std::end(sweBodies),
                                   [&](const TSweBody& b) { return b.point == e.Body1; });
    if (body == std::end(sweBodies)) continue;
    if (e.EventKind == TransitAspect && e.ToNatal && e.Body2 <= 9) {
      const double lon = Mod360(sweLonSpeed(body->letter, e.ExactJD).first + body->shift);
      EXPECT_LT(ArcBetween(lon, natal.planets[size_t(e.Body2)] + AspectAngle(e.AspectType)), 1e-3)
          << e.Body1 << " to natal " << e.Body2 << " at " << e.ExactJD;
      ++aspectsChecked;
    } else if (e.EventKind == TransitStationDirect || e.EventKind == TransitStationRetrograde) {
      const double before = sweLonSpeed(body->letter, e.ExactJD - 1).second;
      const double after = sweLonSpeed(body->letter, e.ExactJD + 1).second;
      EXPECT_LT(before * after, 0) << "station of " << e.Body1 << " at " << e.ExactJD;
      EXPECT_EQ(after > 0, e.EventKind == TransitStationDirect) << e.Body1 << " at " << e.ExactJD;
      ++stationsChecked;
    }
  }
  EXPECT_GT(aspectsChecked, 20);
  EXPECT_GT(stationsChecked, 2);
  // The moving bodies are exactly the active points 0..25 but 15, 16 and 17.
  for (int p = 0; p < PointCount; ++p)
    EXPECT_EQ(bool(calendar_->Transits->Options->MovingBodies(p)),
              p <= 25 && p != 15 && p != 16 && p != 17 && PointInSet(ActivePointSet(), p))
        << p;
  EXPECT_EQ(calendar_->DayPositions.size(), 31u);
}

// Published times (USNO, phases of the Moon 2024; NASA eclipse of 2024 April 8, greatest
// eclipse 18:17 UT; penumbral lunar eclipse of 2024 March 25, greatest 07:13 UT),
// within a minute; December ends on the first of January.
TEST_F(MonthCalendarTest, PhasesAndEclipsesAtPublishedTimes) {
  struct Case {
    int month;
    int kind;
    const char* text;  // the phase's text number, or "" for an eclipse
    int day, hour, minute;
  };
  const Case cases[] = {
      {3, TransitLunarPhase, "455", 3, 15, 23}, {3, TransitLunarPhase, "452", 10, 9, 0},
      {3, TransitLunarPhase, "453", 17, 4, 11}, {3, TransitLunarPhase, "454", 25, 7, 0},
      {3, TransitEclipse, "", 25, 7, 13},       {4, TransitEclipse, "", 8, 18, 17},
      {4, TransitLunarPhase, "452", 8, 18, 21}, {4, TransitLunarPhase, "454", 23, 23, 49},
  };
  Natal();
  for (int month : {3, 4}) {
    Open(month, 2024);
    for (const Case& c : cases) {
      if (c.month != month) continue;
      const double when = JulDayOfDateTime(c.day, month, 2024, c.hour, c.minute, 0);
      int found = 0;
      for (int i = 0; i < calendar_->Events().Count(); ++i) {
        const TTransinfos& e = calendar_->Events()[i];
        if (e.EventKind != c.kind || std::fabs(e.ExactJD - when) > 1.0) continue;
        if (c.kind == TransitLunarPhase && e.Text != GetResTextNum(QString(c.text).toInt())) continue;
        ++found;
        EXPECT_NEAR(e.ExactJD, when, kMinute) << c.day << "/" << month << " " << c.text;
      }
      EXPECT_EQ(found, 1) << c.day << "/" << month << " " << c.text;
    }
    calendar_.reset();
  }
  Open(12, 2024);
  EXPECT_EQ(calendar_->Transits->Options->PeriodEnd, (TTransitPeriodDate{1, 1, 2025, 0, 0}));
  EXPECT_DOUBLE_EQ(calendar_->MonthEndJD, JulDayOf(1, 1, 2025));
  EXPECT_EQ(calendar_->DayPositions.size(), 31u);
}

// Both bounds of a period belong to it: a phase exactly on the first or the last instant
// is kept, one a tenth of a second outside is dropped.
TEST_F(MonthCalendarTest, PhaseOnAPeriodBound) {
  Natal();
  Open(3, 2024);
  TTransits& engine = *calendar_->Transits;
  auto phasesAt = [&](double t, double start, double end) {
    engine.Transits.Clear();
    AddSkyLunations(calendar_->Event, engine, start, end);
    int n = 0;
    for (int i = 0; i < engine.Transits.Count(); ++i)
      if (engine.Transits[i].EventKind == TransitLunarPhase && std::fabs(engine.Transits[i].ExactJD - t) < kMinute) ++n;
    return n;
  };
  std::vector<double> phases;
  for (int i = 0; i < calendar_->Events().Count(); ++i)
    if (calendar_->Events()[i].EventKind == TransitLunarPhase) phases.push_back(calendar_->Events()[i].ExactJD);
  ASSERT_EQ(phases.size(), 4u);
  constexpr double kTenth = 0.1 / 86400;
  struct Case {
    double fromStart, toEnd;  // the period around the phase t: [t + fromStart, t + toEnd]
    int kept;
  };
  const Case cases[] = {
      {0, 20, 1}, {kTenth, 20, 0}, {-20, 0, 1}, {-20, -kTenth, 0}, {0, 0, 1},
  };
  for (double t : phases)
    for (const Case& c : cases)
      EXPECT_EQ(phasesAt(t, t + c.fromStart, t + c.toEnd), c.kept) << t << " " << c.fromStart << " " << c.toEnd;
}

// The day list of a day holds that local day's events only, across the change to summer
// time of 31 March 2024; a day after the last event gives the empty table.
TEST_F(MonthCalendarTest, DayListsByLocalDate) {
  TParisAtlas atlas;
  InstallAtlasService(&atlas);
  Natal(-30);
  Open(3, 2024);
  const TTransitList& events = calendar_->Events();
  ASSERT_GT(events.Count(), 20);
  for (int day = 1; day <= 31; ++day) {
    SCOPED_TRACE(day);
    const double jd = JulDayOf(day, 3, 2024);
    std::set<int> expected;
    for (int i = 0; i < events.Count(); ++i) {
      const double local = events[i].ExactJD - atlas.ZoneOffsetOfCity({}, nullptr, 0, events[i].ExactJD) / 24;
      if (std::floor(local - 0.5) + 0.5 == jd) expected.insert(i);
    }
    EXPECT_EQ(LinkedEvents(calendar_->ShowDayList(false, jd).join("\n")), expected);
  }
  // Local time moves from +1 to +2 hours on the 31st: an event at 22:30 UT on the 31st
  // belongs to 1 April (00:30), one at 22:30 UT on the 30th to the 30th (23:30).
  EXPECT_NEAR(calendar_->LocalTime(JulDayOfDateTime(31, 3, 2024, 22, 30, 0)), JulDayOfDateTime(1, 4, 2024, 0, 30, 0), 1e-9);
  EXPECT_NEAR(calendar_->LocalTime(JulDayOfDateTime(30, 3, 2024, 22, 30, 0)), JulDayOfDateTime(30, 3, 2024, 23, 30, 0), 1e-9);
  EXPECT_EQ(calendar_->ShowDayList(false, JulDayOf(20, 4, 2024)), QStringList{"</table></center>"});
}

// Asunción skipped the midnight of 1 October 2023 (zdump -v America/Asuncion: UT-4 until
// 04:00 UT, UT-3 from then on; the clock went from 23:59:59 to 01:00). The calendar of
// October starts at 04:00 UT, the first instant of 1 October, not at 03:00 UT, which was
// 23:00 on 30 September; no event of the month comes before it. The place's offsets from
// the installed IANA rules.
TEST_F(MonthCalendarTest, MonthAfterASkippedMidnightStartsOnItsFirstDay) {
  TRulesZoneAtlas atlas("America/Asuncion");
  ASSERT_TRUE(atlas.Knows());
  InstallAtlasService(&atlas);
  Natal(-30);
  chart_.Second.Date.Place.CityName = QStringLiteral("Asunción");
  chart_.Second.Date.Place.Latitude = -25.2867;
  chart_.Second.Date.Place.Longitude = -57.647;
  chart_.Chart.Date.Place = chart_.Second.Date.Place;
  Open(10, 2023);
  const double firstInstant = JulDayOfDateTime(1, 10, 2023, 4, 0, 0);
  EXPECT_NEAR(calendar_->MonthStartUT, firstInstant, 1e-8);
  EXPECT_NEAR(calendar_->MonthEndUT, JulDayOfDateTime(1, 11, 2023, 3, 0, 0), 1e-8);
  const TTransitList& events = calendar_->Events();
  ASSERT_GT(events.Count(), 20);
  for (int i = 0; i < events.Count(); ++i) EXPECT_GE(events[i].ExactJD, firstInstant - 1e-9) << i;
}

// The month begins at local midnight of its first day. In Paris in summer (UT+2) the probe's
// events of 1 July 2024 from 00:00 UT (02:00 local) are the month's, in the first day's list
// at their local time; in New York (UT-4) those before 04:00 UT fall on 30 June and are
// June's. Zones by the IANA rules; the events those of the probe transitdump over that UT day.
TEST_F(MonthCalendarTest, MonthBeginsAtLocalMidnight) {
  TParisAtlas paris;
  TNewYorkAtlas newYork;
  const auto cases = SummerZones(paris, newYork);
  const double first = JulDayOf(1, 7, 2024);
  for (const TSummerZone& c : cases) {
    SCOPED_TRACE(c.name);
    InstallAtlasService(c.atlas);
    Natal(-30);
    Open(7, 2024);
    const auto probe = RunTransitDump({"--date", "1975-06-15", "--time", "08:30:00", "--lat", "48.8566", "--lon",
                                       "2.3522", "--house", "P", "--from", "2024-07-01", "--to", "2024-07-02",
                                       "--config", ProbeConfig(), "--orbspans", "0"});
    const QString dayOne = calendar_->ShowDayList(false, first).join("\n");
    int june = 0, july = 0;
    for (const TDumpEvent& e : probe) {
      if (e.kind > TransitSignIngress || e.exact >= first + 8.0 / 24) continue;
      const TTransinfos* listed = nullptr;
      for (int i = 0; i < calendar_->Events().Count() && !listed; ++i) {
        const TTransinfos& t = calendar_->Events()[i];
        const bool samePair = (t.Body1 == e.b1 && t.Body2 == e.b2) || (t.Body1 == e.b2 && t.Body2 == e.b1);
        if (t.EventKind == e.kind && samePair && std::fabs(t.ExactJD - e.exact) < 1e-5) listed = &t;
      }
      const bool inJuly = e.exact + c.hours / 24 >= first;
      EXPECT_EQ(listed != nullptr, inJuly) << "kind " << e.kind << " " << e.b1 << "-" << e.b2 << " at " << e.exact;
      if (!inJuly) {
        ++june;
      } else if (listed) {
        ++july;
        EXPECT_TRUE(dayOne.contains(TimeStrOfJulDay(listed->ExactJD + c.hours / 24)))
            << "kind " << e.kind << " at " << e.exact;
      }
    }
    EXPECT_GT(july, 0);
    if (c.hours < 0) { EXPECT_GT(june, 0); }
    calendar_.reset();
  }
}

// The page commands as the page sends them.
TEST_F(MonthCalendarTest, PageCommands) {
  Natal();
  Open(3, 2024);
  TWinCalendar& c = *calendar_;
  ASSERT_EQ(host_.kindName, QString::fromLatin1(kCalendarKindName));
  ASSERT_GT(c.Events().Count(), 6);
  const QString event0 = AccentsToHtml(c.EventDetailHtml(0) + c.LongAspectLines.join("\r\n"));

  // Event 5 shown, then the wheel and back: the detail is that of event 0 again.
  EXPECT_TRUE(c.HandleCommand("openinterp#5"));
  EXPECT_EQ(Read(LangResPath(c.DetailFile)), AccentsToHtml(c.EventDetailHtml(5) + c.LongAspectLines.join("\r\n")));
  EXPECT_TRUE(c.HandleCommand("combobox=1"));
  EXPECT_TRUE(Read(LangResPath(c.DetailFile)).startsWith("<center><img src=\"__TempFile__imageChart"));
  EXPECT_TRUE(c.HandleCommand("combobox=0"));
  EXPECT_EQ(Read(LangResPath(c.DetailFile)), event0);

  // A day: its list is written and loaded, its cell highlighted.
  EXPECT_TRUE(c.HandleCommand("date_12"));
  EXPECT_EQ(Read(LangResPath(c.DayListFile)), AccentsToHtml(c.ShowDayList(false, JulDayOf(12, 3, 2024)).join("\r\n")));
  EXPECT_TRUE(host_.scripts.contains("$(\"#calendar td\").removeClass(\"tdCalHi\"); $(\"#day_12\").addClass(\"tdCalHi\");"));

  // Print: the wheel in image mode, the month list in text mode.
  struct Case {
    const char* mode;
    quint32 message;
  };
  for (const Case& k : {Case{"combobox=1", WM_PRINTCALENDARCHART}, Case{"combobox=0", WM_PRINTHTMLFILE}}) {
    c.HandleCommand(k.mode);
    posted_.clear();
    EXPECT_TRUE(c.HandleCommand("print"));
    QCoreApplication::processEvents();
    EXPECT_EQ(posted_, std::vector<quint32>{k.message}) << k.mode;
  }
  // Help: the calendar's own topic.
  EXPECT_TRUE(c.HandleCommand("call_help"));
  EXPECT_EQ(host_.helpTopics, QList<int>{187});
  EXPECT_TRUE(QFileInfo(c.PrintImageFile).isFile());
  EXPECT_TRUE(Read(c.PrintPageFile).contains(HtmlH1(GetResTextNum(2100))));

  // The options, confirmed: the calendar asks to be opened again.
  InstallTransitOptionsEditor([](TOptionsTransits& o) {
    o.ConfigFileName = QStringLiteral("mine.ptr");
    return true;
  });
  posted_.clear();
  EXPECT_TRUE(c.HandleCommand("tools"));
  QCoreApplication::processEvents();
  ASSERT_FALSE(Boxes().empty());
  EXPECT_TRUE(Boxes().back().message.startsWith(GetResText("mcal10")));
  EXPECT_EQ(posted_, (std::vector<quint32>{WM_CLOSEDOCTAB, WM_MONTHCALENDAR}));
  EXPECT_EQ(c.Transits->Options->ConfigFileName, QStringLiteral("Transits calendrier mensuel.ptr"));
  EXPECT_FALSE(c.HandleCommand("something else"));
}

// An event's chart link opens the transit chart of its moment (kind 180): the moving
// body stands at the event's degree, and the month's own chart is left as it was.
TEST_F(MonthCalendarTest, EventChartAtItsMoment) {
  Natal();
  Open(3, 2024);
  TWinCalendar& c = *calendar_;
  int k = 0;
  while (k < c.Events().Count() && c.Events()[k].EventKind != 11) ++k;
  ASSERT_LT(k, c.Events().Count()) << "an aspect of the month";
  const TTransinfos event = c.Events()[k];
  const TEphem before = c.Event.Chart;
  std::optional<TEphem> opened;
  const TWindowId recorder = RegisterMessageWindow([&](const TMessage& m) -> qint64 {
    if (m.id == WM_OPENCHARTFORDATE && m.w.canConvert<TEphem>()) opened = m.w.value<TEphem>();
    return 0;
  });
  SetMainMessageWindow(recorder);
  EXPECT_TRUE(c.HandleCommand(QStringLiteral("openchart#%1").arg(k)));
  QCoreApplication::processEvents();
  SetMainMessageWindow(main_);
  UnregisterMessageWindow(recorder);
  ASSERT_TRUE(opened);
  EXPECT_EQ(int(opened->Kind), 180);
  EXPECT_NEAR(opened->Date.Jjulien(), event.ExactJD, 1.0 / 1440);
  EXPECT_LT(std::fabs(SignedArcDifference(opened->Points[event.Body1].Longitude, event.Lon1)), 0.01);
  EXPECT_EQ(opened->Names[D_nom], QStringLiteral("Anne"));
  EXPECT_EQ(c.Event.Chart.Date.Jjulien(), before.Date.Jjulien());
  EXPECT_EQ(c.Event.Chart.Kind, before.Kind);
}

// After closing, Transits.Ini holds the names it held before and the configuration
// last chosen in the calendar.
TEST_F(MonthCalendarTest, TransitsIniAfterClosing) {
  {
    TIniFile ini(Lang("Transits.Ini"));
    ini.WriteString("Files", "PrefTransitantesFilename", "mes transits.ptr");
    ini.WriteString("Files", "PrefViewListFilename", "ma liste.pvt");
    ASSERT_TRUE(ini.UpdateFile());
  }
  Natal();
  Open(5, 2024);
  InstallTransitOptionsEditor([](TOptionsTransits& o) {
    o.ConfigFileName = QStringLiteral("calendrier bis.ptr");
    return false;
  });
  calendar_->HandleCommand("tools");
  calendar_.reset();
  const TIniFile ini(Lang("Transits.Ini"));
  EXPECT_EQ(ini.ReadString("Files", "PrefTransitantesFilename", ""), "mes transits.ptr");
  EXPECT_EQ(ini.ReadString("Files", "PrefViewListFilename", ""), "ma liste.pvt");
  EXPECT_EQ(ini.ReadString("Files", "CalendarConfiguration", ""), "calendrier bis.ptr");
  EXPECT_FALSE(TWinCalendar::CalendarFilesInForce());
}

// The aspects that hold 30 days or more: in July 2024 transiting Saturn (18-19 Pisces,
// stationary since 29 June) trines natal Saturn (17 Cancer) all month. Each pair is one
// row, whichever of its two points the aspect table names first.
TEST_F(MonthCalendarTest, LongAspectsListedOnce) {
  Natal();
  Open(7, 2024);
  static const QRegularExpression cells(QStringLiteral("^<tr><td[^>]*>(.*)</td><td></td><td>(.*)</td><td><a"));
  std::set<std::pair<QString, QString>> pairs;
  int rows = 0;
  for (const QString& line : calendar_->LongAspectLines) {
    const QRegularExpressionMatch m = cells.match(line);
    if (!m.hasMatch()) continue;
    ++rows;
    const QString a = m.captured(1), b = m.captured(2);
    EXPECT_TRUE(pairs.insert(std::minmax(a, b)).second) << line.toStdString();
  }
  EXPECT_GT(rows, 0);
  const QString saturn = CachedPointGlyphHtml(6), natalSaturn = RadixPointGlyphHtml(6);
  EXPECT_EQ(pairs.count(std::minmax(saturn, natalSaturn)), 1u);
}

// The page in the browser: one link per day of the month, the chart's name as typed,
// and a click on the 12th loads that day's rows.
TEST_F(MonthCalendarTest, PageInTheBrowser) {
  Natal();
  chart_.Chart.Names[D_nom] = QStringLiteral("<img src=x onerror=alert(1)>Anne");
  chart_.CopyMainToSecond();
  Open(2, 2024);
  EXPECT_EQ(host_.Eval("document.querySelectorAll('#calendar a[href^=\"date_\"]').length").toInt(), 29);
  EXPECT_EQ(host_.Eval("document.querySelectorAll('img[src=x]').length").toInt(), 0);
  EXPECT_TRUE(host_.Eval("document.querySelector('.pweight').textContent").toString().contains("<img src=x"));
  const int links = calendar_->ShowDayList(false, JulDayOf(12, 2, 2024)).join("").count("OpenInterp#");
  ASSERT_GT(links, 0);
  host_.Eval("document.querySelector('#calendar a[href=\"date_12\"]').click(); true");
  QTRY_VERIFY(host_.commands.contains("date_12"));
  QTRY_COMPARE(host_.Eval("document.querySelectorAll('#listeAsp a[href^=\"OpenInterp\"]').length").toInt(), links);
  EXPECT_EQ(host_.Eval("document.querySelector('#day_12').className").toString(), "tdCalHi");
}

// The month wheel: its size, and each path through the body's stored positions, ring by
// ring, by the colours of the pixels there.
TEST_F(MonthCalendarTest, MonthWheelPicture) {
  Natal();
  Open(3, 2024);
  TWinCalendar& c = *calendar_;
  const QImage image = c.DrawMonthWheel(false);
  ASSERT_EQ(image.size(), QSize(423, 423));
  const int rows = int(c.DayPositions.size());
  const double step = c.WheelRingStep;
  ASSERT_GT(step, 0);
  for (int p : {0, 4, 6}) {
    SCOPED_TRACE(p);
    // Row j of the stored positions lies on ring j + 1; the glyph drawn at the path's end
    // covers its last row, so the rows before it are read.
    for (int j : {rows / 2, rows - 3})
      EXPECT_TRUE(WheelShows(image, c.DayPositions[size_t(j)][size_t(p)], (j + 1) * step, PathColour(p))) << "row " << j;
  }
  EXPECT_TRUE(QFileInfo(LangResPath(c.ImageFile)).isFile());
}

// A day clicked in the page, then the wheel chosen: the wheel is cast over the natal
// chart with its own houses and angles (swetest 2.10.03, Placidus, 1e-6 degree), and the
// paths pass, on the clicked day's ring, where swetest puts the bodies at the step that
// day computed (0h UT of the day after, within 1e-6 degree).
TEST_F(MonthCalendarTest, WheelOfAClickedDayAgainstSwetest) {
  Natal();
  Open(3, 2024);
  TWinCalendar& c = *calendar_;
  host_.Eval("document.querySelector('#calendar a[href=\"date_12\"]').click(); true");
  QTRY_VERIFY(host_.commands.contains("date_12"));
  QTRY_COMPARE(c.CurrentDayJD, JulDayOf(12, 3, 2024));
  EXPECT_TRUE(c.HandleCommand(QStringLiteral("combobox=1")));
  ASSERT_EQ(c.ViewMode, 1);
  const QImage image(LangResPath(c.ImageFile));
  ASSERT_FALSE(image.isNull());

  const double natalUt = JulDayOfDateTime(15, 6, 1975, 8, 30, 0);
  const QStringList houses = SwetestOutput({QStringLiteral("-bj%1").arg(natalUt, 0, 'f', 9), QStringLiteral("-ut"),
                                            QStringLiteral("-p"), QStringLiteral("-house2.3522,48.8566,P"),
                                            QStringLiteral("-fl")})
                                 .split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(houses.size(), 14);
  for (int h = 0; h < 12; ++h) EXPECT_LT(ArcBetween(c.Event.Chart.Cusps[h], houses[h].toDouble()), 1e-6) << h;
  EXPECT_LT(ArcBetween(c.Event.Chart.Points[16].Longitude, houses[12].toDouble()), 1e-6);
  EXPECT_LT(ArcBetween(c.Event.Chart.Points[17].Longitude, houses[13].toDouble()), 1e-6);

  const int row = 12 - 1;
  ASSERT_LT(row, int(c.DayPositions.size()) - 2);
  const double stepUt = JulDayOf(13, 3, 2024);
  const QStringList bodies = SwetestOutput({QStringLiteral("-bj%1").arg(stepUt, 0, 'f', 9), QStringLiteral("-ut"),
                                            QStringLiteral("-p0123456789"), QStringLiteral("-fl")})
                                 .split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(bodies.size(), 10);
  for (int p = 0; p <= 9; ++p) {
    SCOPED_TRACE(p);
    const double lon = c.DayPositions[size_t(row)][size_t(p)];
    EXPECT_LT(ArcBetween(lon, bodies[p].toDouble()), 1e-6);
    if (p <= 6) { EXPECT_TRUE(WheelShows(image, lon, (row + 1) * c.WheelRingStep, PathColour(p))); }
  }
}

// The aspects of the day: aspects to natal points absent; stations, ingresses, eclipses
// and phases present; an aspect found twice in one minute, or with its points swapped,
// once; the style attribute of the times only in English.
TEST_F(MonthCalendarTest, AspectsOfTheDay) {
  Natal();
  TTransitList list;
  const double t = JulDayOfDateTime(10, 3, 2024, 12, 0, 0);
  auto event = [&](int kind, int b1, int b2, int type, double jd) {
    TTransinfos e;
    e.EventKind = uint8_t(kind);
    e.Body1 = b1;
    e.Body2 = b2;
    e.AspectType = type;
    e.ExactJD = jd;
    return e;
  };
  TTransinfos natal = event(TransitAspect, 5, 0, 1, t);
  natal.ToNatal = -1;
  list.AddTransit(natal);
  list.AddTransit(event(TransitAspect, 3, 4, 2, t + 0.1));
  list.AddTransit(event(TransitAspect, 4, 3, 2, t + 0.1));
  list.AddTransit(event(TransitStationRetrograde, 2, 31, 51, t + 0.2));
  list.AddTransit(event(TransitSignIngress, 1, 31, 51, t + 0.3));
  TTransinfos eclipse = event(TransitEclipse, 0, 31, 51, t + 0.4);
  eclipse.Text = "Totale";
  list.AddTransit(eclipse);
  TTransinfos phase = event(TransitLunarPhase, 0, 31, 51, t + 0.5);
  phase.Text = GetResTextNum(452);
  list.AddTransit(phase);
  const QString page = AspectsOfDayHtml(chart_, list, "10/03/2024");
  EXPECT_FALSE(page.contains(QStringLiteral("msg aspects 06-01")));
  EXPECT_EQ(page.count(QStringLiteral("msg aspects 05-04-")), 1);
  EXPECT_TRUE(page.contains(RetrogradeMarkHtml()));
  EXPECT_TRUE(page.contains(SignGlyphHtml(SignOfLongitude(0))));
  EXPECT_TRUE(page.contains(GetResTextNum(2108) + " totale"));
  EXPECT_TRUE(page.contains(MoonPhaseGlyphHtml(0)));
  EXPECT_FALSE(page.contains("font-size: 3mm"));
  SetLanguage(LangEnglish);
  EXPECT_TRUE(AspectsOfDayHtml(chart_, list, "10/03/2024").contains("style=\"font-size: 3mm\""));
}

// The aspects-of-the-day page searches three days: the day before, the day and the day
// after, each under its own heading (the Moon alone makes aspects every day), and no other.
TEST_F(MonthCalendarTest, AspectsOfTheDayPageCoversThreeDays) {
  Natal();
  const QString file = dir_.filePath("aspectsofday.txt");
  ASSERT_TRUE(BuildAspectsOfDayPage(chart_, file, JulDayOfDateTime(10, 3, 2024, 12, 0, 0)));
  const QString page = QString::fromUtf8(ReadAll(file));
  auto heading = [](int day) { return WeekdayNameOfJulDay(JulDayOf(day, 3, 2024)) + u' ' + QString::number(day); };
  for (int day : {9, 10, 11}) EXPECT_TRUE(page.contains(heading(day))) << day;
  for (int day : {8, 12}) EXPECT_FALSE(page.contains(heading(day))) << day;
}

// The month and year dialog opens on the current month and year, takes years from -3000
// to 5400 and answers Cancel to Escape.
TEST_F(MonthCalendarTest, MonthAndYearDialog) {
  TDglDateMA dialog;
  const QDate today = QDate::currentDate();
  EXPECT_EQ(dialog.ListBox1->count(), 12);
  EXPECT_EQ(dialog.Month(), today.month());
  EXPECT_EQ(dialog.Year(), today.year());
  EXPECT_EQ(dialog.UpDown1->minimum(), -3000);
  EXPECT_EQ(dialog.UpDown1->maximum(), 5400);
  dialog.ListBox1->setCurrentRow(1);
  dialog.UpDown1->setValue(5400);
  QTest::keyClick(dialog.UpDown1, Qt::Key_Up);
  EXPECT_EQ(dialog.Year(), 5400);
  QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(dialog.Month(), 2);
}

}  // namespace
