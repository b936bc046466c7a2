// The significator hierarchy: the fields of a rule and the account of a chart.
#include "analysis/SignificatorHierarchy.h"
#include "chart/ChartRulers.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>

namespace {

class SignificatorHierarchyTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    SetLanguage(LangFrench);
    ComputeParisChart2000(chart);
  }
  TAstroEvent chart;
};

TEST_F(SignificatorHierarchyTest, FieldsOfARule) {
  THierarchieSignificateurs h(false, chart);
  EXPECT_GT(h.RuleCount(), 5);  // the rules of the language folder
  h.Rules = {QStringLiteral("Études; IV; V; IX; III; Mercure; Jupiter; D24;"),
             QStringLiteral("Argent; II; XI; Vénus; D2;"), QStringLiteral("Lointain; IX; Lune; D40;"),
             QStringLiteral("Seul; X;"), QStringLiteral("Trop; I; Soleil; Lune; Mercure; D60;")};
  EXPECT_EQ(h.RuleName(0), QStringLiteral("Études"));
  h.ParseRule(0);
  // A house out of increasing order ends the first houses: it is read as a second house.
  EXPECT_EQ((std::array<int, 4>{h.FirstHouses[0], h.FirstHouses[1], h.FirstHouses[2], h.FirstHouses[3]}),
            (std::array<int, 4>{4, 5, 9, 0}));
  EXPECT_EQ(h.SecondHouses[0], 3);
  EXPECT_EQ(h.Planets[0], 2);
  EXPECT_EQ(h.Planets[1], 5);
  EXPECT_EQ(h.Planets[2], 31);
  EXPECT_EQ(h.DivisionalChart, 14);
  int placed = 0;
  for (const auto& set : h.PointsByHouse) placed += int(set.count());
  EXPECT_GT(placed, 10);
  h.ParseRule(1);
  EXPECT_EQ(h.DivisionalChart, 1);  // D2: no divisional part in the account
  h.ParseRule(2);
  EXPECT_EQ(h.DivisionalChart, 17);
  h.ParseRule(4);
  EXPECT_EQ(h.DivisionalChart, 19);
  // A rule that ends with its first houses: no points by house, no planets.
  h.ParseRule(3);
  EXPECT_EQ(h.FirstHouses[0], 10);
  for (const auto& set : h.PointsByHouse) EXPECT_TRUE(set.none());
  EXPECT_EQ(h.Planets[0], 31);
}

TEST_F(SignificatorHierarchyTest, AccountOfTheSeventhHouse) {
  THierarchieSignificateurs h(false, chart);
  h.Rules = {QStringLiteral("Couple; VII; V; XI; Vénus; Jupiter; D9;")};
  h.ParseRule(0);
  h.BuildHtml();
  int ruler = CuspRuler(chart, 7);
  if (ruler == 31) ruler = CuspSecondRuler(chart, 7);
  ruler = TraditionalSignificator(ruler);
  ASSERT_NE(ruler, 31);
  EXPECT_TRUE(h.Significators.test(ruler));
  EXPECT_TRUE(h.LeadingSignificators.test(ruler));
  EXPECT_TRUE(h.Output.join(QString()).contains(QStringLiteral("Maison VII")));
  EXPECT_GT(h.Output.size(), 4);
}

}  // namespace
