// The synastry report, the comparison table and the synastry analysis pages of two
// charts: the hand-worked couple of tests/shared/synastry_couple.h for the report's
// scores and texts, and two births at Paris (UT+1 and UT+2 on the clock, IANA
// Europe/Paris) for the aspects, the notes and the pages, against swetest -sid1.
#include "analysis/Synastry.h"
#include "calculators/CalcComp.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/CombinedCharts.h"
#include "chart/OrbSets.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/KeptValue.h"
#include "foundation/Language.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/DomainPages.h"
#include "texts/HtmlFragments.h"
#include "texts/SynastryPages.h"
#include "texts/TextServices.h"

#include "../shared/synastry_couple.h"
#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// 14 March 1971 06:00 UT and 2 July 1985 12:30 UT, at Paris.
constexpr double kAnneUt = 2441024.75;
constexpr double kBrunoUt = 2446249.0208333335;
const QString kHostile = QStringLiteral("Bruno <img src=x onerror=alert(1)> & co");

class SynastryPagesTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    keptPoints = ActivePointSet();
  }
  void TearDown() override {
    for (const QString& f : written) QFile::remove(f);
    ActivePointSet() = keptPoints;
    SetLanguage(LangFrench);
    TPlacidusDatabaseTest::TearDown();
  }
  // The couple worked by hand, B under a hostile name.
  void UseCouple() {
    SetCoupleOptions();
    ayanamsa = SwetestLahiriAyanamsa2000();
    ASSERT_GT(ayanamsa, 23.5) << "swetest gave no ayanamsa";
    a = CoupleChart(QStringLiteral("Anne"), kCoupleA, ayanamsa);
    b = CoupleChart(kHostile, kCoupleB, ayanamsa);
  }
  // The two births at Paris, computed on the clock of the place.
  void UseBirths() {
    const tcity paris = TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522);
    TAstroEvent x, y;
    ComputeChartAt(x, paris, kAnneUt, 107, -1.0);
    ComputeChartAt(y, paris, kBrunoUt, 107, -2.0);
    a = x.Chart;
    a.Names[D_nom] = QStringLiteral("Anne");
    b = y.Chart;
    b.Names[D_nom] = kHostile;
  }
  QString Read(const QString& path) {
    written << path;
    return ReadTextFile(path).value_or(QString());
  }
  QString Page(bool d9) {
    TConstructInfos infos;
    const QString path = LangResPath(QStringLiteral("__tempfile__synastry_pages_test.htm"));
    infos.SetFileName(path);
    EXPECT_TRUE(d9 ? BuildD9NotesPage(infos, a, b) : BuildSynastryAnalysisPage(infos, a, b));
    EXPECT_EQ(infos.Chart, nullptr) << "the builder's chart comes back";
    return Read(path);
  }
  static void ExpectHostileNameAsText(const QString& page) {
    EXPECT_FALSE(page.contains(QStringLiteral("<img src=x"))) << qPrintable(page);
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;img src=x")));
  }

  TPageFilesLock pages;
  TPointSet keptPoints = 0;
  double ayanamsa = 0;
  TEphem a, b;
  QStringList written;
};

}  // namespace

// The couple by hand, as the report reads it (both passes, each aspect once):
// houses S = -5 (as in the score; more than -2 below: "synbad"); no Sun-Venus aspect.
// The table's fifteen aspects, weights of the synastry table: Sun-Sun 2, Moon-Moon 0,
// Venus-Mars 5 and 5, Venus-MC 3, Jupiter-Asc 6, Jupiter-Sun 2 and 2 (each Jupiter's
// trine), Jupiter-Jupiter 0 (one trine: A's Jupiter at 10 sees B's at 250 as 240 degrees
// ahead, B's sees A's as 120 ahead, one aspect read from both charts, one row),
// Saturn-Sun -4 and -4 (Saturn of A's opposition, Saturn of B's sextile), B's Sun-MC of
// A 2, B's Venus-Asc of A 5, B's Mars-MC of A -2, B's Mars-Saturn of A -5. T = 17,
// T div 2 = 8 in the text, S + 17 div 3 = 0. Moons q odd, signs differ: -6; A's Kuja -7:
// S = -13, 50 - 13 = 37 %.
TEST_F(SynastryPagesTest, ReportOfTheCoupleWorkedByHand) {
  UseCouple();
  const bool sidereal = Vars.Opts[0];
  const QString page = Read(SynastryReportHtml(a, b, QStringLiteral("Anne & ") + kHostile));
  ASSERT_FALSE(page.isEmpty());
  EXPECT_EQ(Vars.Opts[0], sidereal);
  EXPECT_EQ(page.count(QStringLiteral("<tr><td>")), 15);
  // The Jupiter-Jupiter trine in one row, whichever chart's Jupiter casts it.
  EXPECT_EQ(page.count(QStringLiteral("href=\"aspects-5!5\"")), 4);
  for (const QString& text :
       {FormatResText(QStringLiteral("anasyn1"), 17, 8), FormatResTextPara(QStringLiteral("anasyn4"), -13),
        FormatResTextPara(QStringLiteral("anasyn5"), 37), GetResTextPara(QStringLiteral("anasyn7")),
        GetResTextPara(QStringLiteral("synbad")), GetResText(QStringLiteral("anasyn2")),
        GetResText(QStringLiteral("synMoon")), FormatResTextPara(QStringLiteral("kuja"), QStringLiteral("Anne")),
        GetResText(QStringLiteral("pd")), GetResText(QStringLiteral("tmoonnak"))}) {
    EXPECT_FALSE(text.isEmpty());
    EXPECT_TRUE(page.contains(text)) << qPrintable(text);
  }
  EXPECT_FALSE(page.contains(GetResText(QStringLiteral("MoonOk"))));
  EXPECT_FALSE(page.contains(QStringLiteral("kujaIdem")));
  // The links: Jupiter of A to B's Ascendant, the Moons' mansions (Vishakha and Bharani).
  EXPECT_TRUE(page.contains(QStringLiteral("href=\"aspects-5!16\"")));
  EXPECT_TRUE(page.contains(QStringLiteral("MSG linkdemeures Vishakha$")));
  EXPECT_TRUE(page.contains(QStringLiteral("MSG linkdemeures Bharani$")));
  ExpectHostileNameAsText(page);
  EXPECT_FALSE(page.contains(QStringLiteral("%s")) || page.contains(QStringLiteral("%d")));
}

// The aspects the report collects between two real charts, both passes, are those that
// the pair test of the orbs finds point by point (either chart's point casting), in the
// sidereal positions of swetest -sid1 (Sun to Pluto, 1e-4 degree). The general orb of 6
// degrees: both searches then read the same rule (with the orb table, the search between
// charts also asks the type to be enabled for the first point, which the pair test does not).
TEST_F(SynastryPagesTest, CrossAspectsAreThoseOfThePairTest) {
  UseBirths();
  Vars.SVPUsed = 1;
  Vars.OptionsOrbes = 1;
  Vars.OrbeGenerale = 6;
  Vars.AcceptDeclAspects = false;
  TAstroEvent::InvalidateZodiacCache();
  auto pair = std::make_unique<TAstroEvent>();
  AssignEphems(*pair, a, b);
  TKeptValue<bool> sidereal(Vars.Opts[0]);
  Vars.Opts[0] = true;
  for (const auto& [ut, second] : {std::pair{kAnneUt, false}, std::pair{kBrunoUt, true}}) {
    const QList<double> sw = SwetestNumbers({QStringLiteral("-bj%1").arg(ut, 0, 'f', 8), QStringLiteral("-ut"),
                                             QStringLiteral("-p0123456789"), QStringLiteral("-sid1"), QStringLiteral("-fl")});
    ASSERT_EQ(sw.size(), 10);
    for (int p = 0; p < 10; ++p)
      EXPECT_LT(ArcBetween(second ? pair->GetLongitude2(p) : pair->GetLongitude(p), sw[p]), 1e-4) << p << second;
  }
  const std::vector<TCrossAspect> records = CollectCrossAspects(*pair, true);
  TPointTable table;
  pair->BuildPointTable(table);
  TKeptValue<TAstroEvent*> orbsChart(Orbes().Event);
  Orbes().Event = pair.get();
  int compared = 0;
  for (int j = 0; j <= 17; ++j)
    for (int k = 0; k <= 17; ++k) {
      // Between two charts the south node casts no trine of its own (the pair test within a
      // chart lets it): its pairs are left aside.
      if (!IsActivePoint(j) || !IsActivePoint(k) || j == 11 || k == 11) continue;
      // Point j of A and point k of B: A's point first in pass 1, B's in pass 2.
      std::set<int> types;
      for (const TCrossAspect& r : records)
        if ((r.Pass == 1 && r.First == j && r.Second == k) || (r.Pass == 2 && r.First == k && r.Second == j))
          types.insert(r.Type);
      const int type = Orbes().CrossChartAspectType(j, reinterpret_cast<const double(*)[8]>(table.data()), k);
      if (type == 51) EXPECT_TRUE(types.empty()) << j << '-' << k << " type " << *types.begin();
      else EXPECT_TRUE(types.count(type)) << j << '-' << k << " type " << type;
      compared += type == 51 ? 0 : 1;
    }
  EXPECT_GT(compared, 5);
}

// Each note is (x + y) div 2 of the two orders' scores; the page puts them, as note
// pictures, where the template asks, and names both charts as text.
TEST_F(SynastryPagesTest, ComparisonTableAveragesBothOrders) {
  UseBirths();
  auto scores = [](const TEphem& x, const TEphem& y) {
    TAstroEvent pair;
    AssignEphems(pair, x, y);
    TCalcComp(pair).ScoreComparison();
    return pair.Chart.ComparisonNotes;
  };
  // B born 17.3 days later at Lyon: a pair that the two orders score otherwise.
  TAstroEvent later;
  ComputeChartAt(later, TestPlace(QStringLiteral("Lyon"), 45.76, 4.84), kBrunoUt + 17.3, 107, -2.0);
  b = later.Chart;
  b.Names[D_nom] = kHostile;
  const auto ab = scores(a, b), ba = scores(b, a);
  ASSERT_NE(ab, ba) << "the pair must score otherwise in the other order";
  const std::array<int, 11> notes = AveragedComparisonScores(a, b);
  bool truncated = false;
  for (size_t d = 0; d < 11; ++d) {
    EXPECT_EQ(notes[d], (ab[d] + ba[d]) / 2) << d;
    truncated = truncated || (ab[d] + ba[d]) % 2 != 0;
  }
  EXPECT_TRUE(truncated) << "no domain tried the truncation";
  for (bool english : {false, true}) {
    SetLanguage(english ? LangEnglish : LangFrench);
    const QString page = Read(ComparisonTablePage(a, b, QStringLiteral("Comparatif <rapide>")));
    ASSERT_FALSE(page.isEmpty());
    for (const char* marker : {"<qtitle>", "<icon", "<ic_", "<i1>", "<i2>", "{{"})
      EXPECT_FALSE(page.contains(QLatin1String(marker), Qt::CaseInsensitive)) << marker;
    EXPECT_TRUE(page.contains(GetResTextNum(1043).toHtmlEscaped().left(10)));
    ExpectHostileNameAsText(page);
    EXPECT_TRUE(page.contains(QStringLiteral("Comparatif &lt;rapide&gt;")));
    // The eleven domain pictures come first, in domain order, then the six of the key.
    QList<int> shown;
    for (const auto& m : QRegularExpression(QStringLiteral("images/(\\d)\\.png")).globalMatch(page)) shown << m.captured(1).toInt();
    ASSERT_EQ(shown.size(), 17);
    for (int d = 0; d < 11; ++d) EXPECT_EQ(shown[d], ComparisonNote(notes[size_t(d)])) << d;
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(shown[10 + n], n);
  }
}

TEST_F(SynastryPagesTest, WesternPageSectionsAndTheMoonsWithoutAspect) {
  UseCouple();
  QString page = Page(false);
  for (const QString& heading : {GetResTextNum(2521), GetResTextNum(2522), GetResTextNum(2918), DivChartAbbrev(8),
                                 FormatResTextNum(2151, HouseName(7))})
    EXPECT_TRUE(page.contains(HtmlH3(heading))) << qPrintable(heading);
  // The Moons oppose each other: an aspect table in their section; the tropical line of
  // A's Moon and its sidereal sign (Libra).
  const int moons = page.indexOf(HtmlH3(GetResTextNum(2521))), ascendants = page.indexOf(HtmlH3(GetResTextNum(2522)));
  EXPECT_TRUE(page.mid(moons, ascendants - moons).contains(GetResTextNum(30001)));
  EXPECT_TRUE(page.contains(QStringLiteral("d'Anne")));
  EXPECT_TRUE(page.contains(SignTextByNum(7) + u' ' + SignGlyphHtml(7)));
  ExpectHostileNameAsText(page);
  // B's Moon moved to 60°: no aspect between the Moons (text 2520 in their section).
  b.Points[1].Longitude = 60 + ayanamsa;
  page = Page(false);
  const int m2 = page.indexOf(HtmlH3(GetResTextNum(2521))), a2 = page.indexOf(HtmlH3(GetResTextNum(2522)));
  EXPECT_TRUE(page.mid(m2, a2 - m2).contains(FormatResTextNum(2520, CachedPointGlyphHtml(1), CachedPointGlyphHtml(1))));
}

// The chart of the moment is a horary chart, which the program otherwise reads in the
// tropical zodiac when its option asks: as first chart of the report and of the analysis
// page it is read in the zodiac each page names. A's Moon at sidereal 205 is in Vishakha
// (200 to 213 1/3), its tropical place 228.85 would be Jyeshtha; on the analysis page its
// sidereal sign is Libra, its tropical Scorpio.
TEST_F(SynastryPagesTest, TheChartOfTheMomentIsReadInTheZodiacThePageNames) {
  UseCouple();
  TKeptValue<bool> horaryTropical(Vars.HoraryTropical);
  Vars.HoraryTropical = true;
  a.Kind = 109;
  const QString report = Read(SynastryReportHtml(a, b, QStringLiteral("Anne & B")));
  EXPECT_TRUE(report.contains(QStringLiteral("MSG linkdemeures Vishakha$"))) << "the sidereal Moon's mansion";
  EXPECT_FALSE(report.contains(QStringLiteral("MSG linkdemeures Jyeshtha$")));
  EXPECT_TRUE(report.contains(QStringLiteral("MSG linkdemeures Bharani$")));
  const QString page = Page(false);
  const int moons = page.indexOf(HtmlH3(GetResTextNum(2521))), ascendants = page.indexOf(HtmlH3(GetResTextNum(2522)));
  const QString moonSection = page.mid(moons, ascendants - moons);
  EXPECT_TRUE(moonSection.contains(SignTextByNum(7) + u' ' + SignGlyphHtml(7))) << "sidereal Libra";
  EXPECT_TRUE(moonSection.contains(QStringLiteral("d'Anne en ") + SignGlyphHtml(8))) << "tropical Scorpio";
  EXPECT_TRUE(Vars.HoraryTropical);
}

// Under "D9" the navamsa's own degrees, whatever the wheel is set to draw: B's Ascendant
// at sidereal 17.1 (Aries) is at 9 x 17.1 = 153.9 in the navamsa, Virgo 3 degrees 54';
// the birth degree (17) is not the navamsa's.
TEST_F(SynastryPagesTest, NavamsaLinesGiveTheNavamsaDegrees) {
  UseCouple();
  b.Points[16].Longitude = 17.1 + ayanamsa;
  TKeptValue<int32_t> portion(Vars.PortionOfDc);
  for (int option : {0, 1}) {
    SCOPED_TRACE(option);
    Vars.PortionOfDc = option;
    const QString page = Page(false);
    const int d9 = page.indexOf(HtmlH3(DivChartAbbrev(8)));
    const int seventh = page.indexOf(HtmlH3(FormatResTextNum(2151, HouseName(7))));
    ASSERT_GT(d9, 0);
    const QString section = page.mid(d9, seventh - d9);
    EXPECT_TRUE(section.contains(QStringLiteral("03&deg; ") + SignGlyphHtml(6) + QStringLiteral(" 54&#8217;")))
        << qPrintable(section.left(1200));
    EXPECT_FALSE(section.contains(QStringLiteral("17&deg; ") + SignGlyphHtml(6)));
  }
}

// The rulers of the seventh houses are chosen in the sidereal zodiac, and their aspect is
// given, like every aspect of the page, from the tropical places the lines above it show.
// A's seventh cusp in Aries (ruler Mars, at sidereal 225), B's in Taurus (ruler Venus, at
// 228) and B born 36 years after A: the Lahiri ayanamsa (swetest -sid1) grows by about
// half a degree between the two, so the conjunction is 3 degrees exactly in the tropical
// zodiac (228 + ayanamsa of 2000, less 225 + the same) and about 2 1/2 sidereally.
TEST_F(SynastryPagesTest, SeventhHouseRulersAspectFromTheTropicalPlaces) {
  UseCouple();
  a.Points[38].Longitude = 15 + ayanamsa;
  b.Points[38].Longitude = 45 + ayanamsa;
  b.Date.SetJjulien(2451545.0 + 36 * 365.25);
  ASSERT_EQ(ActiveRulerOf(15), 4);
  ASSERT_EQ(ActiveRulerOf(45), 3);
  const QString page = Page(false);
  const int seventh = page.indexOf(HtmlH3(FormatResTextNum(2151, HouseName(7))));
  ASSERT_GT(seventh, 0);
  const QString section = page.mid(seventh);
  EXPECT_TRUE(section.contains(GetResTextNum(30001))) << qPrintable(section.left(1500));
  EXPECT_TRUE(section.contains(QStringLiteral("03&deg;&nbsp;00&#8217;&nbsp;00&#8221;"))) << qPrintable(section.left(3000));
}

TEST_F(SynastryPagesTest, OfChartNameByEdition) {
  EXPECT_EQ(OfChartName(QStringLiteral("Anne")), QStringLiteral("d'Anne"));
  EXPECT_EQ(OfChartName(QStringLiteral("Élise")), AccentsToHtml(QStringLiteral("d'Élise")));
  EXPECT_EQ(OfChartName(QStringLiteral("Yves")), QStringLiteral("d'Yves"));
  EXPECT_EQ(OfChartName(QStringLiteral("Paul"), true), QStringLiteral(" de Paul"));
  SetLanguage(LangEnglish);
  EXPECT_EQ(OfChartName(QStringLiteral("Anne")), QStringLiteral("of Anne"));
  EXPECT_EQ(OfChartName(QStringLiteral("<b>")), QStringLiteral("of &lt;b&gt;"));
}

TEST_F(SynastryPagesTest, NavamsaVerdicts) {
  EXPECT_EQ(D9VerdictKey(6, 12), QStringLiteral("D9_bad"));
  EXPECT_EQ(D9VerdictKey(8, 8), QStringLiteral("D9_bad"));
  EXPECT_EQ(D9VerdictKey(6, 3), QStringLiteral("D9_moy"));
  EXPECT_EQ(D9VerdictKey(1, 12), QStringLiteral("D9_moy"));
  EXPECT_EQ(D9VerdictKey(1, 7), QStringLiteral("D9__ok"));
  UseCouple();
  // A rising at 25° sidereal: navamsa Ascendant in Scorpio (25 x 9 / 30 = 7.5), its
  // seventh in Taurus, which has no first ruler in the default table: Venus, its second.
  a.Points[16].Longitude = 25 + ayanamsa;
  for (bool english : {false, true}) {
    SetLanguage(english ? LangEnglish : LangFrench);
    const QString page = Page(true);
    EXPECT_TRUE(page.contains(GetResTextNumPara(2514)));
    EXPECT_TRUE(page.contains(FormatResTextNumPara(2515, QStringLiteral("Anne"), CachedPointGlyphHtml(3))));
    EXPECT_EQ(page.count(QStringLiteral("<p>")) >= 5, true);
    int verdicts = 0;
    for (const QString& line : LoadFileToStr(LangResPath(QStringLiteral("NotesDc.txt"))).split(u'\n'))
      if (line.contains(u'=') && page.contains(line.section(u'=', 1).trimmed())) ++verdicts;
    EXPECT_EQ(verdicts, 1);
    ExpectHostileNameAsText(page);
  }
}
