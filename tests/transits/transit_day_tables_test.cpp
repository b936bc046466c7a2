// The coming transits grouped by local day: one line per shown event, headings
// by weekday, the events of other bodies than the Moon's ingresses left out.
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "texts/HtmlFragments.h"
#include "transits/TransitDayTables.h"

#include <gtest/gtest.h>

namespace {

TTransinfos DayTableEvent(uint8_t kind, int body1, int body2, double shiftedJD) {
  TTransinfos t;
  t.EventKind = kind;
  t.Body1 = body1;
  t.Body2 = body2;
  t.AspectType = 1;
  t.ShiftedJD = t.ExactJD = shiftedJD;
  return t;
}

class TransitDayTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(LangFrench);
    GetResTextNum(452);
  }
  TStringsBuilder out{10000};
  TTransitDaySection section{out};
};

TEST_F(TransitDayTablesTest, LinesByKind) {
  struct Case {
    uint8_t kind;
    int body1;
    int house;
    bool line;
  };
  const Case cases[] = {
      {TransitStationDirect, 2, 0, true},      {TransitStationRetrograde, 4, 0, true},
      {TransitAspect, 0, 0, true},              {TransitHouseIngress, 1, 5, true},
      {TransitHouseIngress, 0, 5, false},       // a Sun house ingress: no line
      {TransitSignIngress, 1, 0, true},         {TransitSignIngress, 3, 0, false},
      {TransitEclipse, 0, 0, false},            {TransitLunarPhase, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind) * 100 + c.body1);
    TTransinfos t = DayTableEvent(c.kind, c.body1, 4, 2451545.25);
    t.HouseNumber = c.house;
    t.Lon2 = 95.0;  // Cancer
    const QString line = TransitDayLine(t);
    EXPECT_EQ(!line.isEmpty(), c.line);
    if (c.line) { EXPECT_TRUE(line.endsWith(QStringLiteral(" ") + TimeStrOfJulDay(t.ShiftedJD))); }
  }
  TTransinfos ingress = DayTableEvent(TransitHouseIngress, 1, 31, 2451545.25);
  ingress.HouseNumber = 5;
  EXPECT_TRUE(TransitDayLine(ingress).contains(LittlePointGlyphHtml(36, 1))) << "house 5 is cusp point 36";
  TTransinfos sign = DayTableEvent(TransitSignIngress, 1, 31, 2451545.25);
  sign.Lon2 = 90 + 1e-11;
  EXPECT_TRUE(TransitDayLine(sign).contains(LittleSignGlyphHtml(4)));
  // The natal point of an aspect is underlined.
  TTransinfos toNatal = DayTableEvent(TransitAspect, 0, 4, 2451545.25);
  toNatal.ToNatal = -1;
  EXPECT_TRUE(TransitDayLine(toNatal).contains(QStringLiteral("<span class=\"underline\">") +
                                               LittlePointGlyphHtml(4, 1) + QStringLiteral("</span>")));
}

TEST_F(TransitDayTablesTest, BlocksFollowTheLocalDays) {
  // 2000-01-03 is a Monday; 2000-01-10 the next Monday.
  const double monday = JulDayOf(3, 1, 2000), nextMonday = JulDayOf(10, 1, 2000);
  section.List.AddTransit(DayTableEvent(TransitAspect, 0, 4, nextMonday + 0.2));
  section.List.AddTransit(DayTableEvent(TransitAspect, 2, 5, monday + 0.9));
  section.List.AddTransit(DayTableEvent(TransitAspect, 3, 6, monday + 0.1));
  section.List.AddTransit(DayTableEvent(TransitHouseIngress, 0, 31, monday + 0.5));  // no line
  section.GroupTransitsByDay();
  const QString html = out.GetText();
  EXPECT_EQ(html.count(QStringLiteral("<h3>")), 2);
  EXPECT_EQ(html.count(QStringLiteral("<p style=\"text-align: center\">")), 3);
  // The second heading would repeat the first weekday name: it takes the next day's.
  EXPECT_TRUE(html.contains(QStringLiteral("<h3>") + WeekdayNameOfJulDay(monday) + QStringLiteral(" 3</h3>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<h3>") + WeekdayNameOfJulDay(monday + 1) + QStringLiteral(" 10</h3>")));
  // Within a day the lines follow the moments.
  EXPECT_LT(html.indexOf(TimeStrOfJulDay(monday + 0.1)), html.indexOf(TimeStrOfJulDay(monday + 0.9)));
}

TEST_F(TransitDayTablesTest, NegativeIndexWritesNothing) {
  section.List.AddTransit(DayTableEvent(TransitAspect, 0, 4, 2451545.25));
  int index = -1;
  section.WriteTransitDay(index);
  EXPECT_TRUE(out.GetText().isEmpty());
  EXPECT_EQ(index, -1);
}

}  // namespace
