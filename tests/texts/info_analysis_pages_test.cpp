// The personality analysis page (kind 5) and the planet analysis page (kind 12),
// over the chart of 1 January 2000 12h UT at Paris. Outside references (swetest
// 2.10, Placidus): Ascendant 26°46′ Aries, cusp V 2°31′ Leo (the only cusp in
// Leo); Sun at 256.516° in the Lahiri zodiac, in the mansion Purva Ashadha
// (253°20′–266°40′, ruled by Venus), in its Moon sub-division (256°13′–257°20′).
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "analysis/Analyse.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoPageKinds.h"
#include "texts/TextServices.h"

#include "paris_info_page_fixture.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class InfoAnalysisPagesTest : public TParisInfoPageTest {
protected:
  InfoAnalysisPagesTest() : TParisInfoPageTest("__tempfile___analysis_pages_test.txt") {}
  QString Description(int point) {
    infos.Builder.Clear();
    infos.AddPlanetAnalysis(false, point);
    return infos.Builder.GetText();
  }

};

TEST_F(InfoAnalysisPagesTest, PlanetAnalysisWithoutAChosenPointDescribesTheSun) {
  chart.Chart.SelectedPoint = 31;
  chart.Chart.VariantType = 9;
  Vars.Infos_En_Cours = 12;
  ASSERT_TRUE(BuildInfoPageOfKind(infos, 12, 0));
  const QString page = ReadTextFile(file).value_or(QString());
  EXPECT_EQ(chart.Chart.SelectedPoint, 0) << "the Sun stays chosen";
  EXPECT_EQ(chart.Chart.VariantType, 9) << "the divisional type is put back";
  EXPECT_TRUE(page.contains(GetResTextNum(2252)));
  EXPECT_TRUE(page.contains(FormatResTextNum(2384, QStringLiteral("SOLEIL")))) << qPrintable(page);
  // The Sun's aspects, then its details, then its description.
  const int aspects = page.indexOf(QStringLiteral("MSG RedrawAllAspect"));
  const int details = page.indexOf(QStringLiteral("<h2>") + CachedPointGlyphHtml(0));
  const int description = page.indexOf(GetResTextNum(2382));
  EXPECT_TRUE(aspects >= 0 && details > aspects && description > details) << aspects << ' ' << details << ' ' << description;
  EXPECT_FALSE(page.contains(QStringLiteral("linkdemeures"))) << "no lunar mansion in the tropical zodiac";
}

TEST_F(InfoAnalysisPagesTest, DescriptionsOfPoints) {
  // The sentences name a point as a sentence does ("Soleil", not "SOLEIL").
  const QString ascendant = PlanetName(P_Ascendant);
  struct Case {
    int point;
    QString sentence;  // expected paragraph text
    QString rules;     // expected house-rulership paragraph
  };
  const Case cases[] = {
      // The Ascendant: its sign, no house.
      {P_Ascendant, FormatResTextNum(2386, ascendant, ZodiacSignName(1)), QStringLiteral("<p></p>")},
      // The Sun (280°22′) just before cusp X (281°47′), in house IX; it rules Leo, on cusp V only.
      {0, FormatResTextNum(2385, QStringLiteral("Soleil"), HouseName(9), ZodiacSignName(10)),
       QStringLiteral("<p>Maître de la maison ") + HouseName(5) + QStringLiteral("</p>")},
      // A node rules no house: an empty paragraph.
      {10, QString(), QStringLiteral("<p></p>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    const QString text = Description(c.point);
    if (!c.sentence.isEmpty()) { EXPECT_TRUE(text.contains(c.sentence)) << qPrintable(text); }
    EXPECT_TRUE(text.contains(c.rules)) << qPrintable(text);
    if (c.point == P_Ascendant) { EXPECT_FALSE(text.contains(FormatResTextNum(2214, HouseName(1)))); }
  }
  EXPECT_EQ(chart.Chart.States[0].Sign, 10) << "the sign is kept in the point's state";
}

TEST_F(InfoAnalysisPagesTest, SiderealDescriptionNamesTheLunarMansionAndItsSubLord) {
  TSiderealSwitch sidereal(true);
  const QString text = Description(0);
  const QString sun = CachedPointGlyphHtml(0);
  EXPECT_TRUE(text.contains(FormatResTextNum(2397, CachedPointGlyphHtml(3),
                                             MansionLink(QStringLiteral("Purva Ashadha"), 0), sun)))
      << qPrintable(text);
  EXPECT_TRUE(text.contains(FormatResTextNum(2398, CachedPointGlyphHtml(1), QStringLiteral("Purva Ashadha"), sun)));
  // Sidereal cusps 23°52′ back: Leo now holds cusp VI (128°48′).
  EXPECT_TRUE(text.contains(QStringLiteral("<p>Seigneur de la maison ") + HouseName(6) + QStringLiteral("</p>")))
      << "the sidereal wording of a ruled house";
}

TEST_F(InfoAnalysisPagesTest, PersonalityAnalysisWrapsTheChartsReport) {
  const QString page5 = LangResPath(QStringLiteral("__tempfile__testInfos_Analyse.htm"));
  infos.SetFileName(page5);
  ASSERT_TRUE(BuildInfoPageOfKind(infos, 5, 0));
  const QString page = ReadTextFile(page5).value_or(QString());
  QFile::remove(page5);
  EXPECT_EQ(infos.FileName, page5);
  EXPECT_TRUE(page.contains(QStringLiteral("<h3>") + GetResText(QStringLiteral("AnaPers")) + QStringLiteral("</h3>")));
  TAnalyse report;
  report.Event = &chart;
  report.Build();
  ASSERT_GT(report.Lines.size(), 2) << "a birth chart has significators";
  for (const QString& line : report.Lines) EXPECT_TRUE(page.contains(line)) << qPrintable(line);
  EXPECT_TRUE(page.trimmed().endsWith(QStringLiteral("</body></HTML>")));
}

}  // namespace
