// The popup of the fourth-level Indian periods of a third-level period.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <swephexp.h>

#include "calculators/DasaPopup.h"
#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/IndianPeriods.h"
#include "foundation/BodyGlyphs.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/JulianDate.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"

namespace {

class DasaPopupTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(InitDataPaths());
    kept = Vars;
    SetUpStandardChartOptions();
    LoadStandardOrbs();
    Vars.SVPUsed = 1;
    Vars.DureeAnneeCycleIndien = 365.25;
    Vars.iPeriodes = 0;
    ComputeChartAt(chart, TestPlace(QStringLiteral("test"), 28.61, 77.21), swe_julday(1947, 8, 15, 0.0, SE_GREG_CAL));
    ASSERT_NE(chart.Cycles->Expert(), nullptr);
  }
  void TearDown() override {
    SetPeriodGlyphProviders(nullptr, nullptr);
    Vars = kept;
  }
  static QString ReadTable() {
    QFile f(LangResPath(QStringLiteral("__tempFile__infosDasa4.txt")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
  }
  TVariables kept;
  TAstroEvent chart;
};

TEST_F(DasaPopupTest, ListsTheFourthLevelPeriodsOfAThirdLevelPeriod) {
  SetPeriodGlyphProviders([](int point) { return QStringLiteral("[p%1]").arg(point); }, nullptr);
  const auto* expert = chart.Cycles->Expert();
  const auto& list = expert->Periods();
  // A whole third-level period some years after the birth: Venus / Jupiter / Saturn.
  const auto first = std::find_if(list.begin() + 1, list.end(), [](const TKPEvent& e) { return e.Level <= 2; });
  ASSERT_NE(first, list.end());
  const int l0 = first->Lords[0], l1 = first->Lords[1], l2 = first->Lords[2];
  QString script;
  ASSERT_TRUE(DasaSubPeriodsPopup(chart, l0, l1, l2, 120, 45, script));
  EXPECT_EQ(script, "showPopupInfos(120, 45, \"__tempFile__infosDasa4.txt\")");
  const QString table = ReadTable();
  EXPECT_TRUE(table.startsWith("<table Width=\"100%\" border=\"0\">"));
  EXPECT_TRUE(table.endsWith("</table>"));
  const auto rows = table.count(QStringLiteral("<tr>"));
  // Nine sookshma periods, from the third-level lord itself on, in the Vimsottari order.
  EXPECT_EQ(rows, 9);
  const int order[9] = {8, 5, 0, 1, 2, 7, 4, 6, 3};  // Ketu, Venus, Sun, Moon, Mars, Rahu, Jupiter, Saturn, Mercury
  int k = int(std::find(order, order + 9, l2) - order);
  QRegularExpression row(QStringLiteral("<tr><td>\\[p(\\d+)\\]</td><td>([^<]+)</td></tr>"));
  auto it = row.globalMatch(table);
  auto period = first;
  int seen = 0;
  while (it.hasNext()) {
    const auto m = it.next();
    EXPECT_EQ(m.captured(1).toInt(), IndianLordToPoint(order[(k + seen) % 9])) << seen;
    EXPECT_EQ(m.captured(2), FormatJulDayText(5, period->Start)) << seen;
    ++period;
    ++seen;
  }
  EXPECT_EQ(seen, 9);
}

TEST_F(DasaPopupTest, DefaultGlyphsAndAPeriodThatDoesNotExist) {
  const auto& list = chart.Cycles->Expert()->Periods();
  const TKPEvent& e = list[200];
  QString script;
  ASSERT_TRUE(DasaSubPeriodsPopup(chart, e.Lords[0], e.Lords[1], e.Lords[2], 1, 2, script));
  const QString table = ReadTable();
  // The plain glyph span of the glyph font, titled with the point's name.
  EXPECT_TRUE(table.contains(AstroFontName())) << table.toStdString();
  EXPECT_TRUE(table.contains(BodyGlyphText(IndianLordToPoint(e.Lords[3]))));
  // Lords that never rule together give an empty table.
  ASSERT_TRUE(DasaSubPeriodsPopup(chart, 0, 0, 9, 1, 2, script));
  EXPECT_EQ(ReadTable(), "<table Width=\"100%\" border=\"0\"></table>");
  // A chart without periods answers nothing.
  Vars.iPeriodes = 7;
  chart.Cycles->CreateDasaExpert();
  EXPECT_FALSE(DasaSubPeriodsPopup(chart, 0, 0, 0, 1, 2, script));
  EXPECT_TRUE(script.isEmpty());
}

}  // namespace
