// The full ephemeris page of the worked chart (Paris, 1 January 2000 12:00 UT): its
// nutation, obliquity and distances against swetest, its counts worked by hand.
#include "ephemerides/DocumentWindow.h"
#include "ephemerides/FullEphemeris.h"
#include "foundation/MessageBoxes.h"

#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/Variables.h"
#include "texts/HtmlFragments.h"
#include "texts/TextServices.h"

#include "../shared/test_charts.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class FullEphemerisTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    Vars.Opts[0] = false;
    keptSet = ActivePointSet();
    ComputeParisChart2000(chart);
  }
  void TearDown() override {
    ActivePointSet() = keptSet;
    TPlacidusDatabaseTest::TearDown();
  }
  QString Page(bool forPrint = false) {
    const QString base = LoadFileToStr(LangResPath(QStringLiteral("BaseEphem.htm")));
    EXPECT_FALSE(base.isEmpty());
    return BuildFullEphemerisPage(chart, base, forPrint);
  }
  TPointSet keptSet = 0;
  TAstroEvent chart;
};

// swetest 2.10.03: swetest -b1.1.2000 -ut12 (header): nutation in longitude -0°0'13.9315",
// true obliquity 23°26'15.6362"; the page shows whole seconds (rounded).
// swetest -b1.1.2000 -ut12 -p0 -fr: the Sun at 0.983327625 AU = 147,102,384.0 km (x 149,597,870.7),
// within the 1 km the page shows.
TEST_F(FullEphemerisTest, NutationObliquityAndDistanceAgreeWithSwetest) {
  const QString page = Page();
  EXPECT_TRUE(page.contains(QStringLiteral("<div class=\"diversR\">-14 s</div>"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("23&deg;&nbsp;26&#8217;&nbsp;16&#8221;")));
  const QRegularExpression km(QStringLiteral("([0-9][0-9\\x{00a0}\\x{202f} ]*) km"));
  const QRegularExpressionMatch m = km.match(page, page.indexOf(QStringLiteral("id=\"positions\"")));
  ASSERT_TRUE(m.hasMatch());
  QString digits = m.captured(1);
  digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
  EXPECT_NEAR(digits.toDouble(), 0.983327625 * 149597870.7, 1.0);
  // Every placeholder of the template is filled.
  for (const char* p : {"<plane>", "<pos>", "<magni>", "<decl>", "<helio>", "<house>", "<speed>", "<ar>", "<mod>", "<dist>",
                        "<infos1>", "<infos2>", "<lat>", "<decans>", "<rule>", "<elem>", "<_frame>", "<nommmais>", ">Eph<",
                        "%fam%", "%fnt%", "-fnt-"})
    EXPECT_FALSE(page.contains(QLatin1String(p), Qt::CaseInsensitive)) << p;
  EXPECT_TRUE(page.contains(QStringLiteral("background=\"paper.jpg\"")));
  EXPECT_TRUE(Page(true).contains(QStringLiteral("background=\"fblanc.jpg\"")));
}

// Worked by hand with the Sun to Pluto active, from swetest's places and Placidus cusps
// at Paris (swetest -b1.1.2000 -ut12 -p0123456789 -house2.3522,48.8566,P):
// fire Venus 241.57, Jupiter 25.25, Pluto 251.45; earth Sun 280.37, Mercury 271.89,
// Saturn 40.40; air Mars 327.96, Uranus 314.81, Neptune 303.19; water Moon 223.32.
// Cardinal Sun, Mercury, Jupiter; fixed Moon, Mars, Saturn, Uranus, Neptune; mutable
// Venus, Pluto. Houses (cusps 26.77 61.83 83.24 101.78 122.52 152.66 206.77 241.83
// 263.24 281.78 302.52 332.66): angular Moon 7, Venus 7, Saturn 1; succedent Mars,
// Uranus, Neptune 11, Pluto 8; cadent Sun and Mercury 9, Jupiter 12.
TEST_F(FullEphemerisTest, CountsWorkedByHand) {
  ActivePointSet() = 0x3FF;
  const TFullEphemCounts n = FullEphemCountsOf(chart);
  EXPECT_EQ(n.Elements, (std::array<int, 4>{3, 3, 3, 1}));
  EXPECT_EQ(n.Modalities, (std::array<int, 3>{3, 5, 2}));
  EXPECT_EQ(n.Houses, (std::array<int, 3>{3, 4, 3}));
  // Zodiacal order: Jupiter, Saturn, Moon, Venus, Pluto, Mercury, Sun, Neptune, Uranus, Mars.
  EXPECT_EQ(FullEphemSortedPoints(chart), (std::vector<int>{5, 6, 1, 3, 9, 2, 0, 8, 7, 4}));
  // The first has the last before it, the last the first after it.
  EXPECT_TRUE(FullEphemEnclosure(chart, FullEphemSortedPoints(chart), 5)
                  .startsWith(CachedPointGlyphHtml(4) + QStringLiteral("&nbsp;") + CachedPointGlyphHtml(5)));
  EXPECT_TRUE(FullEphemEnclosure(chart, FullEphemSortedPoints(chart), 4).endsWith(CachedPointGlyphHtml(5)));
  // The Part of Fortune is never in the list: the last point before it, the first after it.
  ActivePointSet() |= PointBit(15);
  const std::vector<int> sorted = FullEphemSortedPoints(chart);
  EXPECT_EQ(FullEphemEnclosure(chart, sorted, 15), CachedPointGlyphHtml(4) + QStringLiteral("&nbsp;") +
                                                       CachedPointGlyphHtml(15) + QStringLiteral("&nbsp;") +
                                                       CachedPointGlyphHtml(5));
}

// Mars at 355 degrees is in its own decan (Mars owns 0, 70, ..., 350); the Sun at 5 is not
// (the first decan of Aries is Mars's).
TEST_F(FullEphemerisTest, OwnDecans) {
  chart.Chart.Points[4].Longitude = 355;
  chart.Chart.Points[0].Longitude = 5;
  const std::vector<int> own = FullEphemOwnDecans(chart);
  EXPECT_NE(std::find(own.begin(), own.end(), 4), own.end());
  EXPECT_EQ(std::find(own.begin(), own.end(), 0), own.end());
}

// A chart name beginning with "É" takes the elided title in French.
TEST_F(FullEphemerisTest, ElidedTitleBeforeAVowel) {
  chart.Chart.Names[D_nom] = QStringLiteral("Émile");
  EXPECT_TRUE(Page().contains(QStringLiteral("d'&Eacute;mile")) || Page().contains(QStringLiteral("d'Émile")));
  chart.Chart.Names[D_nom] = QStringLiteral("Paul");
  EXPECT_TRUE(Page().contains(QStringLiteral("de Paul")));
}

}  // namespace

namespace {

// A template that is not there: the box names its path, and nothing is written.
TEST_F(FullEphemerisTest, MissingTemplateSaysSoWithItsPath) {
  auto kept = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  EXPECT_FALSE(LoadPageTemplate(QStringLiteral("no_such_page.htm")).has_value());
  auto* boxes = RecordingMessageBoxService();
  ASSERT_NE(boxes, nullptr);
  ASSERT_EQ(boxes->requests.size(), 1u);
  EXPECT_TRUE(boxes->requests[0].message.contains(LangResPath(QStringLiteral("no_such_page.htm"))));
  InstallMessageBoxService(std::move(kept));
}

// Placeholders are filled whatever their letter case, every occurrence.
TEST(DocumentPages, PlaceholdersIgnoreCase) {
  QString page = QStringLiteral("<!--Day--> <!--day--> <TS> <ts>");
  FillPlaceholders(page, {{QStringLiteral("<!--day-->"), QStringLiteral("3")}, {QStringLiteral("<ts>"), QStringLiteral("x")}});
  EXPECT_EQ(page, QStringLiteral("3 3 x x"));
}

}  // namespace
