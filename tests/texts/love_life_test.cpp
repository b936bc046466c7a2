// The retrograde-planets page and the love-life page of a birth chart, written by
// the dispatcher's routes and read back; positions checked against swetest 2.10
// (-eswe, Placidus houses).
#include "analysis/Analyse.h"
#include "chart/AstroEvent.h"
#include "chart/ChartStrengths.h"
#include "foundation/AppSettings.h"
#include "foundation/FileUtils.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "texts/InterpBase.h"
#include "texts/HtmlFragments.h"
#include "texts/InterpDispatcher.h"
#include "texts/InterpLoveLife.h"
#include "texts/TextServices.h"

#include "readings_fixture.h"

#include <gtest/gtest.h>

namespace {

class LoveLifePagesTest : public TReadingServicesTest {
protected:
  void SetUp() override {
    TReadingServicesTest::SetUp();
    chart.Chart.Names[D_nom] = QStringLiteral("Isabelle Martin");
    chart.Chart.Sex = 1;
  }
  // The page of that interpretation type, through the dispatcher as the menu asks for it.
  QString Page(int type, QString* title = nullptr) {
    QString built, page;
    EXPECT_TRUE(BuildChartInterpretation(chart, built, QString(), type, page)) << type;
    if (title) *title = DecodeHtmlRefs(built);
    return ReadTextFile(page).value_or(QString());
  }
  // A corpus text as the pages write it for this subject (feminine variant).
  static QString Corpus(const QString& source, const QString& i1, const QString& i2 = QString()) {
    return QueryInterpretationText(source, i1, i2, QString(), -1, 0, QStringLiteral("Isabelle"), false);
  }
  TAstroEvent chart;
};

const int kEditions[] = {LangFrench, LangEnglish};

// 1 January 2000, 12h UT at Paris: of Mercury to Pluto only Saturn is retrograde
// (swetest: speed −0.0199°/day; Mercury +1.556, Jupiter +0.041).
TEST_F(LoveLifePagesTest, RetrogradePageTextsEachRetrogradePlanetOnly) {
  ComputeParisChart2000(chart);
  for (int language : kEditions) {
    SetLanguage(language);
    QString title;
    const QString page = Page(3300, &title);
    // The French title elides "de" before the vowel of the name.
    EXPECT_EQ(title, language == LangFrench ? QStringLiteral("Les planètes rétrogrades d'Isabelle")
                                            : QStringLiteral("The retrograde planets of Isabelle"));
    const QString saturn = Corpus(QStringLiteral("Retrog"), InterpPlanetKey(6));
    ASSERT_FALSE(saturn.isEmpty());
    EXPECT_EQ(page.count(saturn), 1) << language;
    EXPECT_TRUE(page.contains(HtmlH2(PlanetName(6))));
    for (int p : {2, 3, 4, 5, 7, 8, 9})
      EXPECT_FALSE(page.contains(Corpus(QStringLiteral("Retrog"), InterpPlanetKey(p)))) << p;
    EXPECT_TRUE(page.contains(QStringLiteral("<meta")));  // a page of its own, read as UTF-8
    EXPECT_TRUE(page.contains(QStringLiteral("Isabelle")));
  }
  // No planet retrograde: the one sentence saying so, with the name.
  SetLanguage(LangFrench);
  for (int p = 2; p <= 9; ++p) chart.Chart.Points[p].Speed = std::abs(chart.Chart.Points[p].Speed);
  QString path;
  {
    TinterpRetrogrades writer(chart, QString());
    path = writer.OutputPath;
  }
  const QString page = ReadTextFile(path).value_or(QString());
  EXPECT_TRUE(page.contains(FormatResText(QStringLiteral("k22"), QStringLiteral("Isabelle"))));
  EXPECT_FALSE(page.contains(Corpus(QStringLiteral("Retrog"), InterpPlanetKey(6))));
}

// Behaviour and seduction are read once per distinct sign among the Sun, the Moon and
// the Ascendant, in that order. swetest: 1 January 2000 12h UT at Paris, Sun 280.37°
// (Capricorn), Moon 223.32° (Scorpio), Ascendant 26.77° (Aries); 6 January 2000
// 7h50 UT, Sun 285.29°, Moon 280.58°, Ascendant 285.38°, all three in Capricorn.
TEST_F(LoveLifePagesTest, LoveLifeReadsEachDistinctSignOnce) {
  struct Case {
    double jd;
    std::vector<int> signs;
  };
  const Case cases[] = {
      {swe_julday(2000, 1, 1, 12.0, SE_GREG_CAL), {10, 8, 1}},
      {swe_julday(2000, 1, 6, 7.0 + 50.0 / 60.0, SE_GREG_CAL), {10}},
  };
  for (const Case& c : cases) {
    ComputeChartAt(chart, TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), c.jd);
    for (int language : kEditions) {
      SetLanguage(language);
      const QString page = Page(3020);
      qsizetype last = -1;
      for (int sign : c.signs) {
        const QString behaviour = Corpus(QStringLiteral("erotique"), QStringLiteral("comportemen"), InterpSignKey(sign));
        const QString seduction = Corpus(QStringLiteral("erotique"), QStringLiteral("seduction"), InterpSignKey(sign));
        ASSERT_FALSE(behaviour.isEmpty() || seduction.isEmpty());
        EXPECT_EQ(page.count(behaviour), 1) << sign << " " << language;
        EXPECT_EQ(page.count(HtmlParagraph(seduction)), 1) << sign << " " << language;
        EXPECT_GT(page.indexOf(behaviour), last) << sign;
        last = page.indexOf(behaviour);
      }
      for (int sign = 1; sign <= 12; ++sign)
        if (std::find(c.signs.begin(), c.signs.end(), sign) == c.signs.end())
          { EXPECT_FALSE(page.contains(Corpus(QStringLiteral("erotique"), QStringLiteral("comportemen"),
                                            InterpSignKey(sign))))
              << sign; }
      // A woman's chart: how she seduces.
      EXPECT_TRUE(page.contains(HtmlH2(AccentsToHtml(GetResText(QStringLiteral("k66"))))));
      EXPECT_TRUE(page.contains(Corpus(QStringLiteral("erotique"), QStringLiteral("Intro"))));
      EXPECT_TRUE(page.trimmed().endsWith(QStringLiteral("</html>")));
    }
  }
}

// The fifth Placidus house is taken at the place itself, east longitudes positive as the
// chart computes them (a reversed longitude judges a mirrored place). swetest, 1 January
// 2000: Saturn 40.40°; at 74°W 40.71°N, 10h UT the fifth cusp 25.38°, the sixth 48.46°;
// at 0h UT 244.37° and 279.48°; at 74°E the same hours give 173.01°–214.22° and
// 23.09°–46.43°.
TEST_F(LoveLifePagesTest, FidelitySaturnInFifthHouseAtThePlaceItself) {
  struct Case {
    double longitude, hour;
    bool inFifth;
  };
  const Case cases[] = {{-74.0, 10.0, true}, {-74.0, 0.0, false}, {74.0, 10.0, false}, {74.0, 0.0, true}};
  for (const Case& c : cases) {
    ComputeChartAt(chart, TestPlace(QStringLiteral("Lieu"), 40.71, c.longitude),
                   swe_julday(2000, 1, 1, c.hour, SE_GREG_CAL));
    EXPECT_EQ(SaturnInFifthPlacidusHouse(chart), c.inFifth) << c.longitude << " " << c.hour;
  }
}

// The tension text needs five contacts among the eight pairs of Venus, Mars, Saturn,
// the Moon, Pluto and the nodes: Venus and Mars on the north node make four (each also
// opposes the south node); the Moon on Pluto makes the fifth. Saturn stays out of orb
// of all of them (19° to 20°, 100° to Pluto) and no two share a declination.
TEST_F(LoveLifePagesTest, TensionTextTakesFiveContactsNotFour) {
  struct Case {
    double moon;
    int contacts;
  };
  const Case cases[] = {{201.0, 4}, {220.5, 5}};
  const std::pair<int, double> placed[] = {{10, 100.0}, {11, 280.0}, {3, 101.0}, {4, 102.0}, {6, 121.0}, {9, 221.0}};
  static const int kPairs[][2] = {{1, 9}, {3, 6}, {4, 6}, {6, 9}, {4, 10}, {3, 10}, {4, 11}, {3, 11}};
  for (const Case& c : cases) {
    ComputeParisChart2000(chart);
    for (const auto& [p, lon] : placed) chart.Chart.Points[p].Longitude = lon;
    chart.Chart.Points[1].Longitude = c.moon;
    // Declinations 4° apart, so that no parallel joins the pairs.
    for (const auto& [p, declination] : {std::pair{1, 1.0}, {3, 5.0}, {4, 9.0}, {6, 13.0}, {9, 17.0}})
      chart.Chart.Points[p].Declination = declination;
    chart.RecomputeAspects();
    int contacts = 0;
    for (const auto& pair : kPairs) contacts += StrongestAspect(chart, pair[0], pair[1], true) != 51;
    ASSERT_EQ(contacts, c.contacts);
    for (int language : kEditions) {
      SetLanguage(language);
      QString path;
      {
        TinterpErotique writer(chart, QString());
        path = writer.OutputPath;
      }
      const QString page = ReadTextFile(path).value_or(QString());
      const QString tensions = Corpus(QStringLiteral("erotique"), QStringLiteral("tensions"), QStringLiteral("tensions"));
      ASSERT_FALSE(tensions.isEmpty());
      EXPECT_EQ(page.count(tensions), c.contacts > 4 ? 1 : 0) << c.contacts << " " << language;
    }
  }
}

}  // namespace
