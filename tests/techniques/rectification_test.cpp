// The rectification: event lines read into dated events of their categories, a line that
// does not read named while the others are kept, events matched with the Vimsottari
// periods of a birth Moon placed by hand (lords and lengths from Parashara's scheme), and
// the window's computations leaving the user's zodiac as it was.
#include "chart/IndianPeriods.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "techniques/RectifEvents.h"
#include "techniques/gui/Rectification.h"

#include "../shared/test_charts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points of the lords.
enum { Sun = 0, Moon = 1, Mercury = 2, Venus = 3, Mars = 4, Jupiter = 5, Saturn = 6, Rahu = 10, Ketu = 11 };

class RectificationTest : public TPlacidusDatabaseTest {
 protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    keptBoxes = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  }
  void TearDown() override {
    InstallMessageBoxService(std::move(keptBoxes));
    TPlacidusDatabaseTest::TearDown();
  }
  std::vector<TRecordingMessageBoxService::Request>& Boxes() { return RecordingMessageBoxService()->requests; }
  std::unique_ptr<TMessageBoxService> keptBoxes;
};

// 0h of calendar dates, worked by hand (Meeus, Astronomical Algorithms, ch. 7).
constexpr double kMay12_1980 = 2444371.5, kJul3_1985 = 2446249.5, kDec5_1980 = 2444578.5, kMar7_1985 = 2446131.5,
                 kFeb28_1990 = 2447950.5;

TEST_F(RectificationTest, LinesReadInTheirOrderAndABadDateNamesItsLine) {
  // The six lines in their order: unions, profession, children, friends, health, siblings.
  std::array<QString, 6> lines = {QStringLiteral("12/5/1980, 3/7/1985"), QStringLiteral(" 28 / 2 / 1990 "), QString(),
                                  QString(), QString(), QStringLiteral("3\\7\\1985")};
  lines[5] = NormaliseEventLine(lines[5] + QStringLiteral(" ") + GetResText(QStringLiteral("EnterDates")),
                                GetResText(QStringLiteral("EnterDates")));
  EXPECT_EQ(lines[5], QStringLiteral("3/7/1985"));
  std::vector<int> bad;
  const std::vector<TRectifEvent> events = ParseEvents(lines, false, &bad);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_TRUE(bad.empty());
  const std::vector<std::pair<double, int>> expected = {
      {kMay12_1980, 0}, {kJul3_1985, 0}, {kFeb28_1990, 2}, {kJul3_1985, 1}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_DOUBLE_EQ(events[i].JulDay, expected[i].first) << i;
    EXPECT_EQ(events[i].Category, expected[i].second) << i;
  }
  // Month first with the American date setting.
  const std::vector<TRectifEvent> american = ParseEvents({lines[0], {}, {}, {}, {}, {}}, true);
  ASSERT_EQ(american.size(), 2u);
  EXPECT_DOUBLE_EQ(american[0].JulDay, kDec5_1980);
  EXPECT_DOUBLE_EQ(american[1].JulDay, kMar7_1985);

  // A line with a date that does not read: its earlier dates and the other lines are kept.
  struct Case {
    const char* line;
    int keptOfLine;
  };
  for (const Case& c : {Case{"1/1/1990, 12/13/1991", 1}, Case{"1/1/1990, 1/1/6000", 1}, Case{"abc", 0},
                        Case{"1/1", 0}, Case{"1/1/1990, 2/2/19x0, 3/3/1995", 1}, Case{"32/1/1990", 0}}) {
    SCOPED_TRACE(c.line);
    std::array<QString, 6> withBad = {QStringLiteral("12/5/1980"), {}, QString::fromUtf8(c.line), {}, {},
                                      QStringLiteral("1/1/2000")};
    bad.clear();
    const std::vector<TRectifEvent> kept = ParseEvents(withBad, false, &bad);
    EXPECT_EQ(bad, std::vector<int>{2});
    EXPECT_EQ(int(kept.size()), 2 + c.keptOfLine);
    EXPECT_EQ(kept.back().Category, 1) << "the siblings line after the bad one is read";
    EXPECT_FALSE(IsValidEventLine(QString::fromUtf8(c.line), false) && c.keptOfLine == 0);
  }
  // At most 41 dates.
  QStringList many;
  for (int i = 0; i < 50; ++i) many << QStringLiteral("1/1/%1").arg(1950 + i);
  EXPECT_EQ(ParseEvents({many.join(QStringLiteral(", ")), {}, {}, {}, {}, {}}, false).size(), 41u);
}

TEST_F(RectificationTest, SixEventsMatchTheirKnownVimsottariPeriods) {
  Vars.SVPUsed = 1;  // Lahiri
  Vars.DureeAnneeCycleIndien = 365.25;
  Vars.iNakshatraPortionMode = false;
  Vars.iPeriodes = 0;
  auto chart = std::make_unique<TAstroEvent>();
  ComputeParisChart2000(*chart);
  chart->CopyMainToSecond();
  // The birth Moon at 0 degrees of sidereal Aries: the first day of Ashwini, whose lord,
  // Ketu, rules the first 7 years whole.
  const double birth = chart->Second.Date.Jjulien();
  const std::optional<double> ayanamsa = AyanamsaOf(birth);
  ASSERT_TRUE(ayanamsa.has_value());
  chart->Second.Points[1].Longitude = std::fmod(360.0 + 0.0001 - *ayanamsa - Vars.DiffsvpAnayamsa, 360.0);
  TAstroEvent::InvalidateZodiacCache();
  TcyclesHindous cycles(*chart);
  cycles.CreateDasaExpert();
  ASSERT_NE(cycles.Expert(), nullptr);
  const std::vector<TRectifPeriod> periods = RectifPeriodsOf(*cycles.Expert());
  ASSERT_GT(periods.size(), 100u);

  // Parashara: Ketu 7, Venus 20, Sun 6, Moon 10 years; a sub-period lasts main years x sub
  // years / 120, in the order Ketu, Venus, Sun, Moon, Mars, Rahu, Jupiter, Saturn, Mercury
  // from the main lord. Each event stands in the middle of a sub-period worked from that.
  struct Case {
    double years;  // after the birth
    int line;      // the input line (category by the lines' order)
    int main, sub;
    int significator;  // the one point of the category's set
  };
  const Case cases[] = {
      {1.0, 0, Ketu, Venus, Venus},        // Ketu/Venus 0.408-1.575
      {5.5, 1, Ketu, Saturn, Saturn},      // Ketu/Saturn 4.900-6.008
      {12.0, 2, Venus, Moon, Moon},        // Venus/Moon 11.333-13.000
      {24.0, 3, Venus, Mercury, Mercury},  // Venus/Mercury 23.000-25.833
      {28.5, 4, Sun, Rahu, Rahu},          // Sun/Rahu 28.150-29.050
      {38.0, 5, Moon, Saturn, Moon},       // Moon/Saturn 37.250-38.833, by its main lord
  };
  std::vector<TRectifEvent> events;
  std::array<TRectifSet, 8> sets{};
  for (const Case& c : cases) {
    const int category = kRectifLineCategory[size_t(c.line)];
    events.push_back({std::floor(birth + c.years * 365.25 - 0.5) + 0.5, category});
    sets[size_t(category)].set(size_t(c.significator));
  }
  const TRectifMatch m = MatchRectifEvents(events, periods, sets, {});
  ASSERT_EQ(m.Matched.size(), 6u) << m.Report.join('\n').toStdString();
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(cases[i].years);
    const TRectifPeriod& p = periods[size_t(m.MatchedPeriods[i])];
    EXPECT_EQ(p.Lords[0], cases[i].main);
    EXPECT_EQ(p.Lords[1], cases[i].sub);
    EXPECT_LE(p.Start, events[i].JulDay);
    EXPECT_GT(periods[size_t(m.MatchedPeriods[i]) + 1].Start, events[i].JulDay);
  }
  // Venus's main period begins 7 years of 365.25 days after the birth (the Moon's 0.0001
  // degree into Ashwini and the clock shift of the starts move it by less than 0.1 day).
  const auto venus = std::find_if(periods.begin(), periods.end(), [](const TRectifPeriod& p) { return p.Lords[0] == Venus; });
  ASSERT_NE(venus, periods.end());
  EXPECT_NEAR(venus->Start - birth, 7 * 365.25, 0.1);
  const QString report = m.Report.join('\n');
  EXPECT_TRUE(report.contains(FormatResText(QStringLiteral("5events_match_on_7"), 6, 6))) << report.toStdString();

  // The same event twice: the first matches, the second is listed as not matching; an
  // event whose category has no significator among the lords does not match.
  std::vector<TRectifEvent> twice = {events[0], events[0], {events[2].JulDay, 5}};
  const TRectifMatch t = MatchRectifEvents(twice, periods, sets, {});
  EXPECT_EQ(t.Matched, std::vector<int>{0});
  const QString tr = t.Report.join('\n');
  EXPECT_EQ(tr.count(FormatResText(QStringLiteral("notmatch"), RectifCaption(0), DateStrOfJulDay(events[0].JulDay))), 1);
  EXPECT_TRUE(tr.contains(FormatResText(QStringLiteral("5events_match_on_7"), 1, 3)));
  // Nothing matching: the summary says so.
  const TRectifMatch none = MatchRectifEvents({{events[2].JulDay, 5}}, periods, {}, {});
  EXPECT_TRUE(none.Report.join('\n').contains(GetResText(QStringLiteral("Rect_14"))));
}

TEST_F(RectificationTest, EventListFilesAreReadAsTextOnly) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("events.rectif"));
  // A line that looks like script or markup stays a line of text, quoted whole in the script
  // that shows it.
  const std::array<QString, 6> lines = {QStringLiteral("12/5/1980"), QStringLiteral("\");alert(1);//"),
                                        QStringLiteral("<img src=x onerror=alert(1)>"), {}, {}, QStringLiteral("1/1/2000")};
  ASSERT_TRUE(SaveRectifEvents(file, lines));
  std::array<QString, 6> read;
  ASSERT_TRUE(LoadRectifEvents(file, read));
  EXPECT_EQ(read, lines);
  // Fewer than six lines: those there are taken, and the load says it was not whole.
  QFile shortFile(dir.filePath(QStringLiteral("short.rectif")));
  ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
  shortFile.write("1/1/1990\r\n2/2/1991\r\n");
  shortFile.close();
  std::array<QString, 6> partial;
  EXPECT_FALSE(LoadRectifEvents(shortFile.fileName(), partial));
  EXPECT_EQ(partial[1], QStringLiteral("2/2/1991"));

  // The window shows the loaded lines through a quoted script literal.
  auto chart = std::make_unique<TAstroEvent>();
  ComputeParisChart2000(*chart);
  chart->CopyMainToSecond();
  TRectification window(*chart, QStringLiteral("origin"));
  QStringList scripts;
  window.RunScript = [&](const QString& s) { scripts << s; };
  window.LoadEvents(file);
  ASSERT_FALSE(scripts.isEmpty());
  const QString script = scripts.last();
  ASSERT_TRUE(script.startsWith(QStringLiteral("setInputBoxes(["))) << script.toStdString();
  ASSERT_TRUE(script.endsWith(QStringLiteral("]);"))) << script.toStdString();
  // One array of six strings, each the line as it stands, and nothing else in the call.
  const QJsonDocument array = QJsonDocument::fromJson(script.mid(14, script.size() - 16).toUtf8());
  ASSERT_TRUE(array.isArray()) << script.toStdString();
  ASSERT_EQ(array.array().size(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(array.array()[i].toString(), lines[size_t(i)]) << i;
  EXPECT_FALSE(script.contains(QStringLiteral("<img"))) << script.toStdString();
}

TEST_F(RectificationTest, ComputingLeavesTheUsersZodiacAndNamesABadLine) {
  for (bool sidereal : {false, true}) {
    SCOPED_TRACE(sidereal ? "sidereal user" : "tropical user");
    Vars.Opts[0] = sidereal;
    auto chart = std::make_unique<TAstroEvent>();
    ComputeParisChart2000(*chart);
    chart->CopyMainToSecond();
    const double sunBefore = chart->GetLongitude(0);
    auto window = std::make_unique<TRectification>(*chart, QStringLiteral("origin"));
    QStringList scripts;
    window->RunScript = [&](const QString& s) { scripts << s; };
    window->Opened(1, 1);
    EXPECT_EQ(Vars.Opts[0], sidereal);
    // Another chart computed while the window is open reads the user's zodiac.
    EXPECT_DOUBLE_EQ(chart->GetLongitude(0), sunBefore);
    Boxes().clear();
    // The children's line holds a date that does not read: its caption is named, nothing
    // is computed again.
    const int analysesBefore = int(scripts.filter(QStringLiteral("openAnalyse(")).size());
    window->HandleCommand(QStringLiteral("send_date_rect=1&1&2000&12&0&0&12%2F5%2F1980&&31%2F2x%2F1990&&&"));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Boxes()[0].message.contains(RectifCaption(4))) << Boxes()[0].message.toStdString();
    EXPECT_EQ(int(scripts.filter(QStringLiteral("openAnalyse(")).size()), analysesBefore);
    // Good lines: computed at the new birth time, and the zodiac is still the user's.
    Boxes().clear();
    window->HandleCommand(QStringLiteral("send_date_rect=1&1&2000&14&30&0&12%2F5%2F1980&&3%2F7%2F1985&&&"));
    EXPECT_TRUE(Boxes().empty()) << Boxes().front().message.toStdString();
    EXPECT_EQ(window->Events.size(), 2u);
    EXPECT_EQ(Vars.Opts[0], sidereal);
    EXPECT_EQ(window->Event.Chart.Date.Hour(), 14);
    EXPECT_EQ(window->Event.Chart.Date.Minutes(), 30);
    EXPECT_GT(scripts.filter(QStringLiteral("openAnalyse(")).size(), analysesBefore);
    window.reset();
    EXPECT_EQ(Vars.Opts[0], sidereal);
  }
}

}  // namespace
