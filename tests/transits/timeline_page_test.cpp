// What the short-term timeline page shows: the rulers read back as pictures, the layout
// file read back as JSON, the list and detail frames of a computed chart.
#include "paris_natal_fixture.h"

#include "calculators/AstroCalculs.h"
#include "chart/ChartSetup.h"
#include "chart/DerivedChartService.h"
#include "chart/OrbSets.h"
#include "foundation/StringUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "transits/TimelinePage.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

class TimelinePageTest : public TParisNatalTest {
 protected:
  static TTransinfos Event(int kind, double exact, int b1 = 0, int b2 = 31, int aspect = 51) {
    TTransinfos e;
    e.EventKind = uint8_t(kind);
    e.ExactJD = exact;
    e.StartJD = exact - 1.5;
    e.EndJD = exact + 2;
    e.Body1 = b1;
    e.Body2 = b2;
    e.AspectType = aspect;
    return e;
  }
};

constexpr double kJan2025 = 2460676.5;  // 1 January 2025, 0h

bool IsDark(QRgb c) { return qGray(c) < 110; }

TEST_F(TimelinePageTest, RulersSpanThePeriodAndMonthNamesStayInTheirMonth) {
  int argc = 1;
  char name[] = "timeline";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);  // the rulers' font
  struct Case {
    double start;
    int days;
    double dayWidth;
  };
  // Periods that start near a month's end (little room for its name), over a year's end,
  // and a period of one day.
  const Case cases[] = {{kJan2025 + 28, 10, 9}, {kJan2025 - 3, 30, 12}, {kJan2025 + 26, 40, 8}, {kJan2025 + 5, 1, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const TTimelineRulerImages r = DrawTimelineRulers(c.start, c.start + c.days - 1, c.dayWidth, 1.0);
    EXPECT_EQ(r.top.width(), int(c.days * r.dayWidthPx));
    EXPECT_EQ(r.bottom.width(), r.top.width());
    EXPECT_EQ(r.grid.width(), int(r.dayWidthPx));
    const QFontMetricsF metrics(TimelineRulerFont(1.0));
    const int textTop = 5, textBottom = 5 + int(metrics.ascent());
    for (int s = 1; s < c.days; ++s) {
      if (DayOfJulDay(c.start + s) != 1) continue;
      // The columns just after a month's first tick hold no text: the month before ends there.
      const int tick = int(std::lround(s * r.dayWidthPx));
      for (int x = tick + 1; x < tick + 5 && x < r.top.width(); ++x)
        for (int y = textTop; y < textBottom; ++y) EXPECT_FALSE(IsDark(r.top.pixel(x, y))) << "x " << x << " y " << y;
      // The tick itself runs the ruler's height.
      EXPECT_TRUE(IsDark(r.top.pixel(tick, 1)));
    }
  }
  EXPECT_EQ(FitMonthName(QStringLiteral("janvier"), 0, QFontMetricsF(TimelineRulerFont(1.0))), QString());
}

// The day numbers of the rulers never run into each other: over three months at the
// narrowest day (8 pixels), at a middle width and at a wide one, each number written stands
// clear of the next one written, and a wide day shows every number.
TEST_F(TimelinePageTest, DayNumbersOfTheRulersNeverOverlap) {
  int argc = 1;
  char name[] = "timeline";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);  // the rulers' font
  const QFontMetricsF metrics(TimelineRulerFont(1.0));
  for (const double width : {8.0, 12.0, 30.0}) {
    SCOPED_TRACE(width);
    int shown = 0;
    double lastRight = -1e9;
    for (int s = 0; s < 92; ++s) {
      const double jd = kJan2025 + 20 + s;  // 21 January to 22 April 2025, over February's end
      if (!TimelineDayNumberShown(jd, width, metrics)) continue;
      ++shown;
      const double half = metrics.horizontalAdvance(QString::number(DayOfJulDay(jd))) / 2;
      EXPECT_GT(s * width - half, lastRight) << "day " << s;
      lastRight = s * width + half;
    }
    EXPECT_GE(shown, 92 / 5 - 1);
    if (width >= 30) { EXPECT_EQ(shown, 92); }
  }
}

TEST_F(TimelinePageTest, LayoutFileParsesWithOneEntryPerEventPastTheOldTableSize) {
  TTransitList list;
  const int n = 9700;  // more than the 9600 entries a fixed table once held
  for (int i = 0; i < n; ++i) list.AddTransit(Event(i % 2 ? 11 : 3, kJan2025 + i % 30, i % 10, i % 2 ? 20 : 31, i % 2 ? 1 : 51));
  std::vector<TTimelineBar> bars(size_t(n), TTimelineBar{1, 2, 30, 12});
  const QJsonDocument doc = QJsonDocument::fromJson(TimelineLayoutJson(chart_, list, bars));
  ASSERT_TRUE(doc.isObject());
  const QJsonArray entries = doc.object().value("position").toArray();
  ASSERT_EQ(entries.size(), n);
  const QJsonObject last = entries.at(n - 1).toObject();
  EXPECT_EQ(last.value("id").toString(), QString("trans_%1").arg(n - 1));
  EXPECT_EQ(last.value("index").toInt(), n - 1);
  EXPECT_EQ(last.value("larg").toInt(), 29);
  EXPECT_EQ(last.value("haut").toInt(), 10);
  EXPECT_EQ(last.value("class_name").toString(), "et_asp");
  EXPECT_EQ(entries.at(0).toObject().value("class_name").toString(), "et_mouvement");
  EXPECT_FALSE(last.value("hint").toString().isEmpty());
}

TEST_F(TimelinePageTest, ListFrameRowsAndUnderlines) {
  TTransitList list;
  TTransinfos toNatal = Event(11, kJan2025 + 2, 4, 0, 3);  // transiting Mars square natal Sun
  toNatal.ToNatal = -1;
  TTransinfos between = Event(11, kJan2025 + 3, 5, 6, 1);  // Jupiter conjunct Saturn, both moving
  TTransinfos phase = Event(18, kJan2025 + 4, 1);
  phase.Text = "Pleine Lune";
  list.AddTransit(toNatal);
  list.AddTransit(between);
  list.AddTransit(phase);
  const QString html = TimelineEventListHtml(chart_, list, kJan2025, kJan2025 + 10, kJan2025 + 10);
  EXPECT_EQ(html.count("open-i"), 2) << "the lunar phase has no row";
  EXPECT_TRUE(html.contains("open-chart0"));
  EXPECT_FALSE(html.contains("open-chart2"));
  // One underlined point: the natal Sun of the first row; none in the second.
  EXPECT_EQ(html.count("text-decoration: underline"), 1);
  const int second = html.indexOf("open-i1");
  EXPECT_LT(html.indexOf("text-decoration: underline"), second);
}

TEST_F(TimelinePageTest, SignificationsOfABodyNamedBySeveralRulesAreListedOnce) {
  // Two rules of the same theme for Jupiter, and another theme of his.
  ASSERT_TRUE(WriteAll(Lang("hierarchie_significateurs.cfg"),
                       QString::fromUtf8("Les enfants; V; IX; XI; Jupiter; D7;\nLes enfants; V; Jupiter;\n"
                                         "L'argent et les biens; II; XI; Jupiter; Vénus; D2;\n"
                                         "Le couple et le mariage; VII; Vénus;\n")
                           .toUtf8()));
  QString significations, houses;
  AddSignificatorTexts(chart_, 5, significations, houses);
  AddSignificatorTexts(chart_, 5, significations, houses);
  EXPECT_EQ(significations, QString::fromUtf8("les enfants, l'argent et les biens, "));
  // Jupiter stands in one natal house: its meaning once, whatever the number of rules.
  bool oneMeaning = false;
  for (int h = 1; h <= 12; ++h) oneMeaning = oneMeaning || houses == GetResTextNum(18010 + h).trimmed() + ", ";
  EXPECT_TRUE(oneMeaning) << houses.toStdString();
  QString venus, venusHouses;
  AddSignificatorTexts(chart_, 3, venus, venusHouses);
  EXPECT_EQ(venus, "le couple et le mariage, ");
}

// The texts of a moving body entering a natal house: a row for each of the points 0 to 11 in
// each house, in both editions, found whether houses are written in Roman figures or not.
TEST_F(TimelinePageTest, HouseIngressTextsForEveryPointAndHouse) {
  for (bool roman : {true, false}) {
    Vars.NoRomansNb = !roman;
    for (int lang : {LangFrench, LangEnglish}) {
      SetLanguage(lang);
      for (int point = 0; point <= 11; ++point)
        for (int house = 1; house <= 12; ++house) {
          SCOPED_TRACE(QString("point %1 house %2 lang %3 roman %4").arg(point).arg(house).arg(lang).arg(roman).toStdString());
          TTransitList list;
          TTransinfos e = Event(TransitHouseIngress, kJan2025 + 2, point);
          e.HouseNumber = house;
          list.AddTransit(e);
          const QString html = TimelineEventDetailHtml(chart_, list, 0, kJan2025, kJan2025 + 10);
          const QString expected = lang == LangFrench ? QStringLiteral("traverse la maison %1 (").arg(HouseRomanNumeral(house))
                                                      : QStringLiteral("crosses the %1%2 house (").arg(house).arg(EnglishOrdinalSuffix(house));
          EXPECT_TRUE(html.contains(expected)) << html.toStdString();
        }
    }
  }
  SetLanguage(LangFrench);
}

TEST(TimelineCounters, ListCounterCyclesThroughSixValues) {
  int c = -1;
  std::vector<int> seen;
  for (int i = 0; i < 8; ++i) seen.push_back(c = NextTimelineListCounter(c));
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1}));
}

}  // namespace

#include "transits/gui/AnimateTransits.h"

namespace {

TEST(TimelineCommands, PeriodTextAndEventIndexOfPageCommands) {
  struct Case {
    const char* text;
    bool ok;
    double start, end;
  };
  // Dates that do not read as days keep the period: no period from day 0.
  const Case periods[] = {{"2460676.5@2460706.5", true, 2460676.5, 2460706.5},
                          {"2460676.5@", false, 0, 0},
                          {"abc@2460706.5", false, 0, 0},
                          {"0@2460706.5", false, 0, 0},
                          {"2460676.5", false, 0, 0},
                          {"NaN@NaN", false, 0, 0}};
  for (const Case& c : periods) {
    double s = 0, e = 0;
    EXPECT_EQ(ReadTimelinePeriod(c.text, s, e), c.ok) << c.text;
    EXPECT_EQ(s, c.start) << c.text;
    EXPECT_EQ(e, c.end) << c.text;
  }
  struct Index {
    const char* command;
    int n;
  };
  const Index indexes[] = {{"open-i12", 12}, {"open-chart0", 0}, {"open-chart", -1}, {"open-i3x", -1}, {"a7b45", 45}};
  for (const Index& c : indexes) EXPECT_EQ(TrailingEventIndex(c.command), c.n) << c.command;
}

}  // namespace
