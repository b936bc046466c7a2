// The horary judgement on charts of Paris, whose clock is not UT (CET, UT+1 in March 2024):
// the chart against swetest, the radical tests against positions read from swetest, the
// void-of-course Moon of a month and the passage of the Moon into its next sign against
// swetest, and the settings the computation changes given back.
#include "calculators/ChartQueries.h"
#include "calculators/PassageSearches.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "printing/ChartImages.h"
#include "techniques/AstroHoraire.h"

#include "../shared/swetest_run.h"
#include "../shared/test_atlas.h"
#include "../shared/test_charts.h"

#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// 15 March 2024, 14:30 on the clock at Paris (CET): 13:30 UT.
constexpr double kClock = 2460385.1041666667;
constexpr double kUt = 2460385.0625;

class HoraryTest : public TPlacidusDatabaseTest {
 protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    BuildTreeAtlas();
    const std::optional<tcity> city = DataModule2().NearestCityOfAtlas(2.3522, 48.8566);
    ASSERT_TRUE(city.has_value());
    paris = *city;
    Vars.horaryDomification = -1;  // Placidus (6)
    keptBoxes = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  }
  void TearDown() override {
    InstallMessageBoxService(std::move(keptBoxes));
    TPlacidusDatabaseTest::TearDown();
  }
  double SwetestAt(double ut, const char* body) {
    const QList<double> v =
        SwetestNumbers({QStringLiteral("-bj%1").arg(ut, 0, 'f', 9), QStringLiteral("-ut"), QStringLiteral("-p") + body,
                        QStringLiteral("-fl")});
    return v.isEmpty() ? -1 : v[0];
  }
  tcity paris;
  std::unique_ptr<TMessageBoxService> keptBoxes;
};

TEST_F(HoraryTest, ChartOfTheClockTimeAndSettingsGivenBack) {
  // A user of the sidereal zodiac and of Koch houses, during a return search.
  Vars.Opts[0] = true;
  Vars.UsedDomification = 3;
  Vars.BOOLarray[3] = true;
  const TVariables before = Vars;
  TAstroHoraire h(paris, 7, 4, kClock);  // "Vais-je acheter cette maison ?", house IV
  EXPECT_EQ(Vars.Opts, before.Opts);
  EXPECT_EQ(Vars.UsedDomification, before.UsedDomification);
  EXPECT_EQ(Vars.BOOLarray, before.BOOLarray);
  // Tropical positions of 13:30 UT, Placidus houses (swetest, within 0.01 degree), whatever
  // zodiac the user reads the other charts in.
  EXPECT_NEAR(ArcBetween(h.Event.Second.Points[1].Longitude, SwetestAt(kUt, "1")), 0, 0.01);
  EXPECT_NEAR(ArcBetween(h.Event.Second.Points[0].Longitude, SwetestAt(kUt, "0")), 0, 0.01);
  EXPECT_NEAR(ArcBetween(h.Event.Second.Points[16].Longitude, SwetestAscendant(kUt, paris.Longitude, paris.Latitude)),
              0, 0.01);
  // The page and the wheel's picture beside it.
  EXPECT_TRUE(QFileInfo::exists(h.PageFile));
  const QImage wheel(h.ImageFile);
  EXPECT_FALSE(wheel.isNull());
  EXPECT_EQ(wheel.width(), LastImageWidth);
  EXPECT_TRUE(h.BodyText.contains(FormatResTextNum(2676, QStringLiteral("IV"), h.Question)));
  EXPECT_EQ(h.Event.Chart.Kind, 109);
}

TEST_F(HoraryTest, RadicalTestsFollowTheAscendantOfSwetest) {
  // Minutes after the fixture's moment whose Ascendant (swetest) stands 1 to 2.5 degrees into
  // a sign, and 12 to 18 degrees: the first is not radical (test 5), the second passes it.
  double early = -1, middle = -1;
  for (int m = 0; m < 240 && (early < 0 || middle < 0); m += 2) {
    const double ut = kUt + m / 1440.0;
    const double degree = std::fmod(SwetestAscendant(ut, paris.Longitude, paris.Latitude), 30.0);
    if (early < 0 && degree > 1.0 && degree < 2.5) early = ut;
    if (middle < 0 && degree > 12.0 && degree < 18.0) middle = ut;
  }
  ASSERT_GT(early, 0);
  ASSERT_GT(middle, 0);
  TAstroHoraire a(paris, 0, 1, early + (kClock - kUt));
  EXPECT_TRUE(a.Faults.test(5));
  EXPECT_TRUE(a.BodyText.contains(GetResTextNum(2692)));
  EXPECT_FALSE(a.BodyText.contains(GetResTextNum(2681)));
  TAstroHoraire b(paris, 0, 1, middle + (kClock - kUt));
  EXPECT_FALSE(b.Faults.test(5));
}

TEST_F(HoraryTest, JudgedChartNamesTheMoonAndDatesTheMeeting) {
  // The first radical chart every five hours from the fixture's moment, asked a question
  // of house I: its ruler is the querent's too, so the Moon takes the querent's part.
  std::unique_ptr<TAstroHoraire> h;
  for (int step = 0; step < 40 && !h; ++step) {
    auto c = std::make_unique<TAstroHoraire>(paris, 0, 1, kClock + step * 5 / 24.0);
    if (c->Faults.none()) h = std::move(c);
  }
  ASSERT_TRUE(h) << "no radical chart found";
  EXPECT_EQ(h->QuerentSignificator, 1);
  EXPECT_TRUE(h->BodyText.contains(GetResText(QStringLiteral("ahor2"))));
  EXPECT_NE(h->BodyText.contains(GetResTextNum(2681)), h->BodyText.contains(GetResTextNum(2682)));
  EXPECT_EQ(h->VerdictA, h->BodyText.contains(GetResTextNum(2681)));
  // The quesited's planet reaches the Moon's longitude (verdict A) or the Moon reaches the
  // quesited's (verdict B) within the hour found: swetest brackets it, a minute either side.
  const int a = h->QuesitedSignificator;
  const int moving = h->VerdictA ? a : 1;
  const double target = h->Event.Second.Points[size_t(h->VerdictA ? 1 : a)].Longitude;
  if (h->MeetingDate > 0 && moving <= 9) {
    const char body[2] = {char('0' + moving), 0};
    auto ahead = [&](double ut) { return std::remainder(SwetestAt(ut, body) - target, 360.0); };
    const double before = ahead(h->MeetingDate - 1 / 1440.0), after = ahead(h->MeetingDate + 61 / 1440.0);
    // Direct or retrograde, the body crosses the longitude within the hour.
    EXPECT_LT(before * after, 0) << "point " << moving << " at " << h->MeetingDate;
  }
}

TEST_F(HoraryTest, EachRadicalTestOnItsOwnPoints) {
  TAstroHoraire h(paris, 7, 4, kClock);
  TEphem& c = h.Event.Chart;
  struct Case {
    const char* name;
    std::function<void()> set;
    int test;
    bool fails;
  };
  const Case cases[] = {
      {"Ascendant at 3.0 degrees", [&] { c.Points[16].Longitude = 63.0; }, 5, true},
      {"Ascendant at 3.2 degrees", [&] { c.Points[16].Longitude = 63.2; }, 5, false},
      {"Ascendant at 27.5 degrees", [&] { c.Points[16].Longitude = 87.5; }, 5, true},
      // 359 and 1 degrees are 2 degrees apart across 0 Aries.
      {"Mercury 2 degrees from the Sun across 0 Aries",
       [&] { h.QuerentSignificator = 2, c.Points[2].Longitude = 359.0, c.Points[0].Longitude = 1.0; }, 6, true},
      {"Mercury 3 degrees from the Sun",
       [&] { h.QuerentSignificator = 2, c.Points[2].Longitude = 10.0, c.Points[0].Longitude = 13.0; }, 6, false},
      {"Venus 3 degrees from the Sun across 0 Aries",
       [&] { h.QuerentSignificator = 3, c.Points[3].Longitude = 358.5, c.Points[0].Longitude = 1.5; }, 6, true},
      {"Venus 5 degrees from the Sun",
       [&] { h.QuerentSignificator = 3, c.Points[3].Longitude = 100.0, c.Points[0].Longitude = 105.0; }, 6, false},
      {"Saturn conjunct the Ascendant", [&] {
         TAsp a;
         a.Point1 = 6, a.Point2 = 16, a.AspectType = 1;
         h.Event.Aspects.insert(h.Event.Aspects.begin(), a);
         h.Event.Work.AspectCount += 1;
       }, 7, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CopyEphem(&h.Event.Second, &h.Event.Chart);
    h.Event.ComputeAspects();
    k.set();
    h.IsRadical();
    EXPECT_EQ(h.Faults.test(size_t(k.test)), k.fails);
  }
}

// The fixed part of a rule's text (before its first figure): what names the rule on a page.
QString RuleMarker(const char* key) { return GetResText(QLatin1String(key)).section(QStringLiteral("%s"), 0, 0); }

// The degrees and minutes "dd° mm’" of the first such figure after `from` in the text.
double FigureAfter(const QString& text, const QString& from) {
  static const QRegularExpression figure(QString::fromUtf8("(\\d+)° (\\d+)’"));
  const QRegularExpressionMatch m = figure.match(text, std::max<qsizetype>(0, text.indexOf(from)));
  return m.hasMatch() ? m.captured(1).toInt() + m.captured(2).toInt() / 60.0 : -1;
}

// Each rule that forbids the judgement, on a chart of Paris where it holds: the first hour,
// from a start a little before the moment a scan of the season found, at which the rule's test fails. The
// page names the rule with what the chart shows of it, checked against swetest (the body's
// house from swetest's Placidus cusps, the Ascendant's degree, the distance to the Sun, the
// body on the Ascendant's axis), and names no rule that holds. The north node (point 10,
// in Aries in 2024) and the south node (point 11, in Aquarius in 2017) stand in a seventh
// house of short ascension (Capricorn to Gemini), the only ones narrower than 30 degrees.
TEST_F(HoraryTest, EachRuleThatForbidsTheJudgementIsNamed) {
  struct Case {
    int rule;
    double start;  // clock time at Paris
    const char* key;
  };
  const Case cases[] = {{1, 2460420.07, "ahor_f1"}, {2, 2457755.29, "ahor_f2"}, {3, 2460397.19, "ahor_f2"},
                        {4, 2460386.67, "Void"},    {5, 2460388.54, "ahor_f5"}, {6, 2460411.78, "ahor_f6"},
                        {7, 2460385.125, "ahor_f7"}};
  const char* keys[] = {"ahor_f1", "ahor_f2", "Void", "ahor_f5", "ahor_f6", "ahor_f7", "ahor_radical"};
  const QString nodes = Vars.UseTrueNodes ? QStringLiteral("t") : QStringLiteral("m");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    std::unique_ptr<TAstroHoraire> h;
    for (int hour = 0; hour < 24 * 10 && !h; ++hour) {
      auto chart = std::make_unique<TAstroHoraire>(paris, 7, 4, c.start + hour / 24.0);
      if (chart->Faults.test(size_t(c.rule))) h = std::move(chart);
    }
    ASSERT_TRUE(h) << "no chart of the season breaks the rule";
    const QString& body = h->BodyText;
    EXPECT_TRUE(body.contains(GetResTextNum(2692)));
    EXPECT_FALSE(body.contains(GetResTextNum(2681)) || body.contains(GetResTextNum(2682))) << "no verdict";
    EXPECT_TRUE(body.contains(RuleMarker(c.key))) << body.toStdString();
    // The rules that hold are not named.
    for (const char* key : keys) {
      const bool named = body.contains(RuleMarker(key));
      const bool broken = (QLatin1String(key) == QLatin1String("ahor_f1") && h->Faults.test(1)) ||
                          (QLatin1String(key) == QLatin1String("ahor_f2") && (h->Faults.test(2) || h->Faults.test(3))) ||
                          (QLatin1String(key) == QLatin1String("Void") && h->Faults.test(4)) ||
                          (QLatin1String(key) == QLatin1String("ahor_f5") && h->Faults.test(5)) ||
                          (QLatin1String(key) == QLatin1String("ahor_f6") && h->Faults.test(6)) ||
                          (QLatin1String(key) == QLatin1String("ahor_f7") && h->Faults.test(7));
      EXPECT_EQ(named, broken) << key;
    }
    // What swetest says of the chart's moment.
    const double ut = h->Event.Second.Date.Jjulien();
    const QString place = QStringLiteral("-house%1,%2,P").arg(paris.Longitude, 0, 'f', 6).arg(paris.Latitude, 0, 'f', 6);
    auto bodyAndCusps = [&](const QString& p) {
      return SwetestNumbers({QStringLiteral("-bj%1").arg(ut, 0, 'f', 8), QStringLiteral("-ut"), QStringLiteral("-p") + p,
                             place, QStringLiteral("-fl")});
    };
    if (c.rule <= 3) {
      // The body between the seventh and eighth cusps, the house narrower than 30 degrees.
      const QList<double> sw = bodyAndCusps(c.rule == 1 ? QStringLiteral("6") : nodes);
      ASSERT_GE(sw.size(), 13);
      const double point = c.rule == 2 ? std::fmod(sw[0] + 180.0, 360.0) : sw[0];
      const double width = std::fmod(sw[8] - sw[7] + 360.0, 360.0);
      EXPECT_LT(width, 30.0);
      EXPECT_LT(std::fmod(point - sw[7] + 360.0, 360.0), width);
      if (c.rule > 1) { EXPECT_TRUE(body.contains(HtmlEscape(PointNameRaw(c.rule == 2 ? 11 : 10)))); }
    } else if (c.rule == 5) {
      const double asc = std::fmod(SwetestAscendant(ut, paris.Longitude, paris.Latitude), 30.0);
      EXPECT_TRUE(asc <= 3.01 || asc > 26.99) << asc;
      EXPECT_NEAR(FigureAfter(body, RuleMarker(c.key)), asc, 1.5 / 60);
    } else if (c.rule == 6) {
      const int q = h->QuerentSignificator;
      const double apart = ArcBetween(SwetestAt(ut, "0"), SwetestAt(ut, QByteArray::number(q).constData()));
      EXPECT_LE(apart, q == 2 ? 2.01 : 4.01);
      EXPECT_NEAR(FigureAfter(body, RuleMarker(c.key)), apart, 1.5 / 60);
      EXPECT_TRUE(body.contains(HtmlEscape(PointNameRaw(q))));
    } else if (c.rule == 7) {
      // Saturn or a node on the Ascendant's axis.
      const double asc = SwetestAscendant(ut, paris.Longitude, paris.Latitude);
      double nearest = 180;
      for (const QString& p : {QStringLiteral("6"), nodes}) {
        const double l = bodyAndCusps(p).value(0, -1);
        nearest = std::min({nearest, ArcBetween(l, asc), ArcBetween(l, asc + 180.0)});
      }
      EXPECT_LT(nearest, 12.0);
    }
  }
  // A chart that breaks no rule says it is radical, and is judged.
  std::unique_ptr<TAstroHoraire> judged;
  for (int hour = 0; hour < 48 && !judged; ++hour) {
    auto chart = std::make_unique<TAstroHoraire>(paris, 7, 4, kClock + hour / 24.0);
    if (chart->Faults.none()) judged = std::move(chart);
  }
  ASSERT_TRUE(judged);
  EXPECT_TRUE(judged->BodyText.contains(GetResText(QStringLiteral("ahor_radical"))));
  EXPECT_FALSE(judged->BodyText.contains(GetResTextNum(2692)));
  EXPECT_TRUE(judged->BodyText.contains(GetResTextNum(2681)) || judged->BodyText.contains(GetResTextNum(2682)));
}

TEST_F(HoraryTest, VoidOfCourseMoonOfAMonthAgainstSwetest) {
  // Each day of March 2024 at 12:00 UT. The positions come from swetest; a Moon is void
  // when no body of Sun to Saturn or the nodes stands later in its sign than the Moon in a
  // sign making a Ptolemaic aspect (0, 2, 3, 4, 6 signs apart) to the Moon's sign.
  const double first = 2460371.0;  // 1 March 2024, 12:00 UT
  const QString nodes = Vars.UseTrueNodes ? QStringLiteral("t") : QStringLiteral("m");
  std::map<char, QList<double>> sw;
  for (char body : QByteArray("0123456") + nodes.toLatin1())
    sw[body] = SwetestNumbers({QStringLiteral("-bj%1").arg(first, 0, 'f', 6), QStringLiteral("-ut"),
                               QStringLiteral("-p") + QChar(body), QStringLiteral("-n31"), QStringLiteral("-s1"),
                               QStringLiteral("-fl")});
  ASSERT_EQ(sw['1'].size(), 31);
  int voidDays = 0;
  for (int d = 0; d < 31; ++d) {
    const double moon = sw['1'][d];
    auto aspects = [&](double l) {
      const int apart = (int(l / 30) - int(moon / 30) + 12) % 12;
      const bool ptolemaic = apart == 0 || apart == 2 || apart == 3 || apart == 4 || apart == 6 || apart == 8 ||
                             apart == 9 || apart == 10;
      return ptolemaic && std::fmod(l, 30.0) > std::fmod(moon, 30.0);
    };
    bool expected = true;
    for (char body : QByteArray("023456"))
      if (aspects(sw[body][d])) expected = false;
    const double node = sw[nodes.toLatin1()[0]][d];
    if (aspects(node) || aspects(std::fmod(node + 180.0, 360.0))) expected = false;
    voidDays += expected;
    auto chart = NewChartAt(paris, first + d);
    EXPECT_EQ(IsMoonVoidOfCourse(*chart), expected) << "1 March 2024 + " << d << " days";
  }
  EXPECT_GT(voidDays, 0) << "the month has void days to check";
  EXPECT_LT(voidDays, 31);
}

TEST_F(HoraryTest, MoonEntersItsNextSignWithinTheHourFound) {
  TAstroHoraire h(paris, 7, 4, kClock);
  const double moon = h.Event.Second.Points[1].Longitude;
  const double target = std::fmod((std::floor(moon / 30.0) + 1) * 30.0, 360.0);
  const double hour = h.ExitDate(1);
  ASSERT_GT(hour, kUt);
  // The passage lies in the hour that starts at the moment found: swetest puts the Moon
  // before the sign's first degree a minute before it, and past it a minute after its end.
  auto ahead = [&](double ut) { return std::remainder(SwetestAt(ut, "1") - target, 360.0); };
  EXPECT_LT(ahead(hour - 1 / 1440.0), 0);
  EXPECT_GT(ahead(hour + 61 / 1440.0), 0);
  // The chart is the horary chart again after the search.
  EXPECT_DOUBLE_EQ(h.Event.Chart.Points[1].Longitude, moon);
}

}  // namespace
