// The printed chart header, the printable aspect list, the direction dates and the
// Indian tables of the information panel (Ashtakavarga with its reductions and
// charts, friendship, vimsopaka, shad bala, lunar mansions).
//
// The fixture is the chart of 2000-01-01 12:00 UT at Paris; its sidereal (Lahiri)
// positions come from `swetest -b1.1.2000 -ut12:00 -p0123456 -sid1 -house2.3522,48.8566,P`:
// Sun 256.52 (Sagittarius), Moon 199.47 (Libra), Mercury 248.04 (Sagittarius),
// Venus 217.71 (Scorpio), Mars 304.11 (Aquarius), Jupiter 1.40 (Aries), Saturn 16.54
// (Aries), Ascendant 2.92 (Aries). The bindus, reductions, vimsopaka points and
// friendships expected below are worked by hand from the classical rules (Brihat
// Parasara Hora Sastra's tables of benefic places and relations; B. V. Raman's
// reduction rules), not by the program.
#include "calculators/DirectionDates.h"
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/ChartStrengths.h"
#include "calculators/VargaDignity.h"
#include "chart/IndianChart.h"
#include "chart/Shadbala.h"
#include "drawing/DrawChart.h"
#include "drawing/PlanesPos.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "texts/AshtakavargaCharts.h"
#include "texts/AspectListPage.h"
#include "texts/ConstructInfos.h"
#include "texts/DirectionDatesPage.h"
#include "texts/HtmlFragments.h"
#include "texts/IndianTablesPages.h"
#include "texts/InfoPageKinds.h"
#include "texts/PrintHeader.h"
#include "texts/ShadBalaPage.h"
#include "texts/TextServices.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

class PrintedListsIndianTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    Vars.ChartType = 0;
    Vars.OrderToHindu = false;
    Vars.UseRahuInAshta = false;
    Vars.UseAscInAshta = true;
    ComputeParisChart2000(chart);
  }
  void TearDown() override {
    QFile::remove(file);
    TPlacidusDatabaseTest::TearDown();
  }
  QString Build(const std::function<bool(TConstructInfos&)>& build) {
    TConstructInfos infos;
    infos.SetChart(&chart);
    infos.SetFileName(file);
    EXPECT_TRUE(build(infos));
    return ReadTextFile(infos.FileName).value_or(QString());
  }

  TPageFilesLock pages;
  TAstroEvent chart;
  QString file = LangResPath(QStringLiteral("__tempfile___printed_lists_indian_test.htm"));
};

// ---- The printed header ----

TEST_F(PrintedListsIndianTest, HeaderFillsEveryPlaceholderOnceAndEscapesTheChartsTexts) {
  // Every placeholder of the template is filled, whatever its letter case.
  const QString templ = QStringLiteral("[-NOM-][-type-][-date-][-lieu-][-Domif-][-Zod-][-Ts-][-printedby-]"
                                       "[<!--picture_kind-->][-Coords-][-decgmt-][%fntname%]&b&d");
  const QList<std::pair<QString, QString>> values = {
      {QStringLiteral("-Nom-"), QStringLiteral("N")},        {QStringLiteral("-type-"), QStringLiteral("T")},
      {QStringLiteral("-date-"), QStringLiteral("-Ts-")},    {QStringLiteral("-lieu-"), QStringLiteral("L")},
      {QStringLiteral("-Domif-"), QStringLiteral("H")},      {QStringLiteral("-Zod-"), QStringLiteral("Z")},
      {QStringLiteral("-Ts-"), QStringLiteral("S")},         {QStringLiteral("-printedby-"), QStringLiteral("P")},
      {QStringLiteral("<!--picture_kind-->"), QStringLiteral("C")}, {QStringLiteral("-Coords-"), QStringLiteral("X")},
      {QStringLiteral("-decgmt-"), QStringLiteral("D")},     {QStringLiteral("%fntname%"), QStringLiteral("F")}};
  // One pass: a value that looks like a later placeholder stays as it is.
  EXPECT_EQ(FillPrintHeaderTemplate(templ, values), QStringLiteral("[N][T][-Ts-][L][H][Z][S][P][C][X][D][F]"));

  // The real templates of both variants, for a chart named like a placeholder in markup.
  chart.Chart.Names[D_nom] = QStringLiteral("<b>-date-</b>");
  chart.Chart.Names[Tp_sideral] = QStringLiteral("18:45:12");
  for (int variant : {1, 2, 7}) {
    SCOPED_TRACE(variant);
    const QString html = ChartPrintHeaderHtml(chart.Chart, QStringLiteral("<i>Aspects</i>"), variant);
    ASSERT_FALSE(html.isEmpty());
    EXPECT_TRUE(html.contains(QStringLiteral("<span class=\"pweight\">&lt;b&gt;-date-&lt;/b&gt;</span>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>-date-")));
    EXPECT_TRUE(html.contains(QStringLiteral("<i>Aspects</i>")));
    EXPECT_TRUE(html.contains(QStringLiteral("18:45:12")));
    EXPECT_TRUE(html.contains(QStringLiteral("Paris, ")));
    EXPECT_TRUE(html.contains(QStringLiteral("2000")));
    static const QRegularExpression left(QStringLiteral("-(Nom|type|date|lieu|Domif|Zod|Ts|printedby|Coords|decgmt)-|"
                                                        "%fntname%|<!--picture_kind-->|&b|&d"),
                                         QRegularExpression::CaseInsensitiveOption);
    // The only "-date-" left is the escaped chart name.
    QString rest = html;
    rest.remove(QStringLiteral("&lt;b&gt;-date-&lt;/b&gt;"));
    EXPECT_FALSE(left.match(rest).hasMatch()) << rest.toStdString();
  }
  // Variant 2 and any other value than 1 read the second template.
  EXPECT_EQ(ChartPrintHeaderHtml(chart.Chart, QString(), 2), ChartPrintHeaderHtml(chart.Chart, QString(), 0));
  EXPECT_NE(ChartPrintHeaderHtml(chart.Chart, QString(), 1), ChartPrintHeaderHtml(chart.Chart, QString(), 2));
}

// ---- The aspect list ----

QStringList NumberedRows(int n) {
  QStringList rows;
  for (int i = 0; i < n; ++i) rows << QStringLiteral("<td>R%1</td>").arg(i);
  return rows;
}

TEST(AspectListLayout, EveryRowIsLaidOutOnceInBlocksOfFortyLines) {
  // Ten rows: four lines of 0 4 8 / 1 5 9 / 2 6 - / 3 7 -.
  const QString ten = AspectListBodyHtml(NumberedRows(10));
  const QString filler = QStringLiteral("<td colspan=\"7\">&nbsp;</td>");
  EXPECT_EQ(ten, QStringLiteral("<tr><td>R0</td><td>R4</td><td>R8</td></tr>\r\n<tr><td>R1</td><td>R5</td><td>R9</td></tr>\r\n"
                                "<tr><td>R2</td><td>R6</td>") +
                     filler + QStringLiteral("</tr>\r\n<tr><td>R3</td><td>R7</td>") + filler + QStringLiteral("</tr>\r\n"));
  for (int n : {1, 2, 119, 120, 121, 150, 240, 241, 300}) {
    SCOPED_TRACE(n);
    const QString body = AspectListBodyHtml(NumberedRows(n));
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(body.count(QStringLiteral("<td>R%1</td>").arg(i)), 1) << "row " << i;
    // At most forty lines in a block: 150 rows take 40 lines, then 11.
    if (n == 150) { EXPECT_EQ(body.count(QStringLiteral("<tr>")), 51); }
  }
}

TEST(AspectListLayout, APairIsListedOnceWhateverItsOrder) {
  std::vector<int> seen;
  TAsp a;
  a.Point1 = 0, a.Point2 = 1, a.AspectType = 1;
  EXPECT_FALSE(IsAspectPairListed(a, seen));
  std::swap(a.Point1, a.Point2);
  EXPECT_TRUE(IsAspectPairListed(a, seen));
  // Another family of the same pair is another row.
  a.AspectType = 5;
  EXPECT_EQ(IsAspectPairListed(a, seen), AspectFamily(5) == AspectFamily(1));
}

TEST_F(PrintedListsIndianTest, AspectListPageHoldsEveryPairUnderThePrintedHeader) {
  Vars.ShowAsp = 0;
  const QString page = Build([](TConstructInfos& i) { return i.BuildAspectListPage(true); });
  chart.RecomputeAspects();
  std::vector<int> seen;
  int expected = 0;
  for (const TAsp& a : chart.AspectList()) expected += IsAspectPairListed(a, seen) ? 0 : 1;
  ASSERT_GT(expected, 10);
  // Seven cells a row, each row in one of the three columns of a line.
  EXPECT_EQ(page.count(QStringLiteral("<td width=\"4%\"")), expected);
  EXPECT_TRUE(page.contains(QStringLiteral("<tfoot><tr><td colspan=\"21\">")));
  EXPECT_TRUE(page.contains(QStringLiteral("pweight")));
  EXPECT_TRUE(page.contains(QStringLiteral("<title>Liste des aspects</title>")));
  EXPECT_EQ(Vars.ShowAsp, 0);
}

// ---- Direction dates ----

TEST(DirectionDates, ArcWithinFifteenDegreesAndCompaction) {
  double arc = 0;
  int type = kNoAspect;
  DirectionAspectArc(arc, type, 15.0, 0.0);
  EXPECT_DOUBLE_EQ(arc, 15.0);
  EXPECT_EQ(type, 1);
  type = kNoAspect;
  DirectionAspectArc(arc, type, 15.01, 0.0);
  EXPECT_NE(type, 1);
  // 5000 distinct dates are all kept (no cap); near-duplicates and empty entries go.
  std::vector<TDirectionDate> dates;
  for (int i = 0; i < 5000; ++i) dates.push_back({1, 1, 16, 2451545.0 + i});
  dates.push_back({2, 1, 16, 2451545.00005});
  dates.push_back({3, 1, 16, 0});
  CompactDirectionDates(dates);
  ASSERT_EQ(dates.size(), 5000u);
  EXPECT_EQ(dates.front().Promissor, 1);
  EXPECT_TRUE(std::is_sorted(dates.begin(), dates.end(),
                             [](const TDirectionDate& a, const TDirectionDate& b) { return a.JulDay < b.JulDay; }));
}

TEST_F(PrintedListsIndianTest, DirectionDatesOfAFixtureWorkedByHand) {
  // A chart whose clock runs an hour ahead of UT (Paris in winter).
  TAstroEvent ev;
  ComputeChartAt(ev, TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), swe_julday(1985, 6, 21, 9.5, SE_GREG_CAL), 107,
                 -1.0);
  const std::vector<TDirectionDate> dates = ComputeDirectionDates(ev);
  ASSERT_FALSE(dates.empty());
  const TEphem& e = ev.Second;
  const double jd = e.Date.GetTrueJulDay();
  const double eps = ev.Chart.Obliquity;
  // By hand: for the Midheaven (17) at step m = 30 direct, o = RA + 30 read as a longitude,
  // its right ascension r = atan2(sin o cos e, cos o); each planet k within 15 degrees of an
  // aspect of types 1..8 from r gives the date jd + (orb + 30) x 365.25.
  const double o = std::fmod(e.Points[17].RightAscension + 30.0, 360.0) * M_PI / 180;
  const double r = std::fmod(std::atan2(std::sin(o) * std::cos(eps), std::cos(o)) * 180 / M_PI + 360.0, 360.0);
  int worked = 0;
  for (int k = 0; k <= 11; ++k) {
    if (k == 17) continue;
    const double d = std::fabs(e.Points[size_t(k)].Longitude - r);
    for (int t = 1; t <= 8; ++t) {
      double orb = std::fabs(d - AspectAngle(t));
      if (orb + 15 > 360) orb = 360 - orb;
      if (orb > 15) continue;
      const double date = jd + (orb + 30) * 365.25;
      const bool found = std::any_of(dates.begin(), dates.end(), [&](const TDirectionDate& x) {
        return x.Significator == 17 && x.Promissor == k && x.Aspect == t && std::fabs(x.JulDay - date) < 1.0;
      });
      EXPECT_TRUE(found) << "planet " << k << " aspect " << t;
      ++worked;
      break;
    }
  }
  EXPECT_GT(worked, 0);
  for (const TDirectionDate& d : dates) EXPECT_LT((d.JulDay - jd) / 365.25, kDirectionYears + 1);
  // The page: four columns under the chart's printed header.
  const QString html = DirectionDatesHtml(ev, dates);
  EXPECT_TRUE(html.contains(QStringLiteral("pweight")));
  EXPECT_GE(html.count(QStringLiteral("  <tr>")), int(dates.size() / 4));
}

// ---- Ashtakavarga ----

// The benefic places of the Sun's table from each contributor (Sun, Moon, Mars, Mercury,
// Jupiter, Venus, Saturn, Ascendant), after Brihat Parasara Hora Sastra.
const std::vector<int> kSunPlaces[8] = {{1, 2, 4, 7, 8, 9, 10, 11}, {3, 6, 10, 11}, {1, 2, 4, 7, 8, 9, 10, 11},
                                        {3, 5, 6, 9, 10, 11, 12},   {5, 6, 9, 11},  {6, 7, 12},
                                        {1, 2, 4, 7, 8, 9, 10, 11}, {3, 4, 6, 10, 11, 12}};

TEST_F(PrintedListsIndianTest, AshtakavargaBindusOfTheFixture) {
  const QString page = Build([](TConstructInfos& i) { return i.BuildAshtakavargaPage(false); });
  // The totals of each planet's table and of the sarva table.
  const int totals[7] = {48, 49, 54, 52, 39, 56, 39};  // Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn
  int sarva = 0;
  for (int p = 0; p < 7; ++p) {
    const auto& row = chart.Chart.Ashtakavarga[size_t(p)];
    EXPECT_EQ(std::accumulate(row.begin(), row.end(), 0), totals[p]) << "planet " << p;
    sarva += std::accumulate(row.begin(), row.end(), 0);
  }
  EXPECT_EQ(sarva, 337);
  // The Sun's bindus sign by sign, worked by hand from the signs of the fixture:
  // Sun 9, Moon 7, Mars 11, Mercury 9, Jupiter 1, Venus 8, Saturn 1, Ascendant 1.
  const int signs[8] = {9, 7, 11, 9, 1, 8, 1, 1};
  const int byHand[12] = {3, 4, 2, 4, 5, 5, 5, 3, 5, 3, 5, 4};
  for (int s = 1; s <= 12; ++s) {
    int n = 0;
    for (int c = 0; c < 8; ++c)
      for (int place : kSunPlaces[c]) n += ((signs[c] - 1 + place - 1) % 12 + 1) == s ? 1 : 0;
    ASSERT_EQ(n, byHand[s - 1]);
    EXPECT_EQ(chart.Chart.Ashtakavarga[0][size_t(s - 1)], byHand[s - 1]) << "sign " << s;
  }
  // The page: rows from the Ascendant's sign (Aries), the Sun highlighted in row 9
  // (Sagittarius) with its 5 bindus; the own-sign total out of 32 (Ascendant counted).
  EXPECT_TRUE(page.contains(QStringLiteral("bgcolor=\"#abd8fe\"><span style=\"color:#526eab; font-weight: bold\">5</span>")));
  EXPECT_EQ(page.count(QStringLiteral("align=\"middle\"")), 8);
  EXPECT_TRUE(page.contains(QStringLiteral("elles en recevraient 32.")));
  EXPECT_FALSE(page.contains(QStringLiteral("goch"))) << "a natal chart has no Gochar table";
  // The print variant writes only the table, in print colours.
  TConstructInfos print;
  print.SetChart(&chart);
  ASSERT_TRUE(print.BuildAshtakavargaPage(true));
  EXPECT_TRUE(print.Builder.GetText().startsWith(QStringLiteral("<table")));
  EXPECT_FALSE(print.Builder.GetText().contains(QStringLiteral("#e2f6fd")));
  EXPECT_FALSE(Vars.Opts[0]) << "the sidereal switch comes back";
}

// One Sarvashtakavarga per sign: the South-Indian square's marks are coloured by the
// figures the sarva page draws, each sign's the sum of the bindus of the tables counted
// (the seven planets' tables, each with the places its eight contributors give, the
// Ascendant's among them: 337 over the zodiac by the texts; the Ascendant's own table
// adds 50 when the settings count it). The page's picture is the same picture as one
// drawn of the square's figures.
TEST_F(PrintedListsIndianTest, SarvashtakavargaOfASignIsOneFigureInTheSquareAndOnThePage) {
  if (!QGuiApplication::instance()) {
    static int argc = 1;
    static char name[] = "texts_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }
  struct Case {
    bool ascendant;
    int overZodiac;
  };
  for (const Case& c : {Case{false, 337}, Case{true, 387}}) {
    SCOPED_TRACE(c.ascendant);
    Vars.UseAscInAshta = c.ascendant;
    Vars.ChartType = 7;
    Vars.OptionChartDrawSigns = true;
    // The square in its Ashtakavarga picture.
    QImage wheel(840, 840, QImage::Format_ARGB32);
    wheel.fill(Qt::white);
    TListPlanesPos spots;
    chart.Chart.ExtraViewFlag = 1;
    TDrawChart square(&spots, nullptr, &wheel, &chart);
    square.Graph->SetScale(1.5f);
    square.Draw(280, 280, -1);
    chart.Chart.ExtraViewFlag = 0;
    TSignValues totals{};
    int overZodiac = 0;
    for (int s = 1; s <= 12; ++s) {
      totals[size_t(s - 1)] = square.Square.AshtakavargaTotal[size_t(s)];
      overZodiac += totals[size_t(s - 1)];
      int rows = 0;
      for (int p = 0; p <= (c.ascendant ? 8 : 6); ++p)
        if (p != 7) rows += chart.Chart.Ashtakavarga[size_t(p)][size_t(s - 1)];
      EXPECT_EQ(totals[size_t(s - 1)], rows) << "sign " << s;
    }
    EXPECT_EQ(overZodiac, c.overZodiac);
    // The sarva page's picture.
    AshtakavargaPageSelection() = -1;
    const QString page = Build([](TConstructInfos& i) { return i.BuildBhinnaSarvaAshtakavargaPage(); });
    static const QRegularExpression png(QStringLiteral("src=\"(file://[^\"]*_Ashta_Sarva[^\"]*\\.png)\""));
    const QRegularExpressionMatch m = png.match(page);
    ASSERT_TRUE(m.hasMatch());
    const QString path = FileUrlToPath(m.captured(1));
    const QImage shown = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QFile::remove(path);
    int ascendant;
    {
      TSiderealSwitch sidereal(true);
      ascendant = chart.GetSign(16);
    }
    const double scale = QGuiApplication::primaryScreen()->geometry().height() / 870.0;
    const QImage drawn = DrawAshtakavargaChart(7, ascendant, totals, scale, 54, true).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown, drawn) << "the page's picture is not that of the square's figures";
  }
}

// The note under the table sums the highlighted cells (each planet in the sign it occupies)
// and sets them against four bindus a planet, the threshold the page states. Worked by hand
// with the tables of benefic places of Brihat Parasara Hora Sastra from the fixture's signs:
// Sun 5 in Sagittarius, Moon 5 in Libra, Mercury 4 in Sagittarius, Venus 6 in Scorpio,
// Mars 6 in Aquarius, Jupiter 5 and Saturn 3 in Aries: 34 against 7 x 4 = 28.
TEST_F(PrintedListsIndianTest, AshtakavargaNoteSumsTheHighlightedCellsAgainstFourAPlanet) {
  Vars.UseAscInAshta = false;
  struct Case {
    int language;
    const char* note;
  };
  const Case cases[] = {
      {LangFrench, "les planètes reçoivent 34 bindus en tout ; à 4 bindus par planète, le seuil ci-dessus, elles en "
                   "recevraient 28."},
      {LangEnglish, "the planets receive 34 bindus in all; at 4 bindus a planet, the threshold above, they would "
                    "receive 28."},
  };
  static const QRegularExpression highlighted(
      QStringLiteral("bgcolor=\"#abd8fe\"><span style=\"color:#526eab; font-weight: bold\">(\\d+)</span>"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    SetLanguage(c.language);
    const QString page = Build([](TConstructInfos& i) { return i.BuildAshtakavargaPage(false); });
    // The table the note speaks of: seven highlighted cells holding the bindus counted by hand.
    std::vector<int> cells;
    for (auto m = highlighted.globalMatch(page); m.hasNext();) cells.push_back(m.next().captured(1).toInt());
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(cells, (std::vector<int>{3, 4, 5, 5, 5, 6, 6}));
    EXPECT_TRUE(page.contains(QString::fromUtf8(c.note))) << page.toStdString();
    // The threshold the note names is the one the paragraph above it states.
    EXPECT_LT(page.indexOf(GetResTextNum(2480).left(20)), page.indexOf(QString::fromUtf8(c.note)));
  }
  SetLanguage(LangFrench);
}

TEST_F(PrintedListsIndianTest, GocharOfATransitChartFollowsTheFavourableHouses) {
  // The transits of the chart's own moment over it: each planet counted from the natal Moon
  // (Libra). By the standard table of favourable houses from the Moon: the Sun (Sagittarius,
  // 3rd), the Moon (1st), Venus (Scorpio, 2nd), Jupiter (Aries, 7th) and Rahu (mean node
  // 101.19, Cancer, 10th) are favourable; Mercury (3rd), Mars (Aquarius, 5th), Saturn
  // (Aries, 7th) and Ketu (Capricorn, 4th) are not.
  Vars.Array_DC_Gochar = {};
  chart.Chart.Kind = 105;
  const QString page = Build([](TConstructInfos& i) { return i.BuildAshtakavargaPage(false); });
  EXPECT_EQ(page.count(QStringLiteral("&#9786;")), 5);
  EXPECT_EQ(page.count(QStringLiteral("&#9785;")), 4);
  EXPECT_FALSE(page.contains(QStringLiteral("<!--p")));
  EXPECT_FALSE(page.contains(QStringLiteral(">TD")));
}

TEST(AshtakavargaReductions, TrikonaAndEkadhipatyaAfterRaman) {
  const auto trikona = [](int x, int y, int z) {
    TSignValues counts{}, values{};
    counts[0] = x, counts[4] = y, counts[8] = z;
    TrikonaReduction(counts, values, 1, 5, 9);
    return std::array<int, 3>{values[0], values[4], values[8]};
  };
  EXPECT_EQ(trikona(0, 3, 5), (std::array<int, 3>{0, 3, 5}));
  EXPECT_EQ(trikona(4, 4, 4), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(trikona(2, 5, 3), (std::array<int, 3>{0, 3, 1}));
  // Pairs (Aries, Scorpio) by the number of planets in each and the reduced bindus.
  struct Case {
    int occB, occC, rB, rC, vB, vC;
    const char* rule;
  };
  const Case cases[] = {
      {1, 2, 4, 2, 4, 2, "both occupied: no reduction"},
      {0, 0, 0, 3, 0, 3, "one sign already empty: no reduction"},
      {0, 0, 4, 2, 2, 2, "both empty, unequal: the larger comes down to the smaller"},
      {0, 0, 3, 3, 0, 0, "both empty, equal: both removed"},
      {1, 0, 5, 3, 5, 0, "occupied larger: the empty sign is removed"},
      {1, 0, 2, 6, 2, 2, "occupied smaller: the empty sign comes down to it"},
      {1, 0, 3, 3, 3, 0, "equal: the empty sign is removed"},
      {0, 1, 3, 5, 0, 5, "the same with the signs in the other order"},
      {0, 1, 6, 2, 2, 2, "the same with the signs in the other order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    TSignValues reduced{}, values{};
    std::array<int, 12> occupants{};
    reduced[0] = c.rB, reduced[7] = c.rC;
    occupants[0] = c.occB, occupants[7] = c.occC;
    EkadhipatyaReduction(reduced, occupants, values, 1);
    EXPECT_EQ(values[0], c.vB);
    EXPECT_EQ(values[7], c.vC);
  }
  // Cancer and Leo keep their triplicity-reduced values.
  TSignValues reduced{}, values{};
  reduced[3] = 4, reduced[4] = 6;
  EkadhipatyaReduction(reduced, {}, values, 6);
  EXPECT_EQ(values[3], 4);
  EXPECT_EQ(values[4], 6);
}

TEST_F(PrintedListsIndianTest, AshtakavargaChartsAreDrawnInTheThreeLayouts) {
  // The numbers are written with the desktop's fonts.
  if (!QGuiApplication::instance()) {
    static int argc = 1;
    static char name[] = "texts_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }
  TSignValues values{};
  for (int s = 0; s < 12; ++s) values[size_t(s)] = s;
  for (int style : {6, 7, 0}) {
    SCOPED_TRACE(style);
    const QImage image = DrawAshtakavargaChart(style, 1, values, 1.0, 40, true);
    EXPECT_EQ(image.width(), 163);
    EXPECT_EQ(image.height(), 163);
    EXPECT_EQ(qAlpha(image.pixel(image.width() / 2 + 30, 3)) == 0 || style == 7, true);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    EXPECT_GT(drawn, 200);
    EXPECT_LT(drawn, image.width() * image.height() / 2) << "the ground stays transparent";
  }
  // The page of a planet: three pictures written; of the sarva table: one.
  for (int selection : {-1, 0}) {
    SCOPED_TRACE(selection);
    AshtakavargaPageSelection() = selection;
    const QString page = Build([](TConstructInfos& i) { return i.BuildBhinnaSarvaAshtakavargaPage(); });
    static const QRegularExpression png(QStringLiteral("src=\"(file://[^\"]*_Ashta_[^\"]*\\.png)\""));
    int pictures = 0;
    for (auto it = png.globalMatch(page); it.hasNext(); ++pictures) {
      const QString path = FileUrlToPath(it.next().captured(1));
      const QImage image(path);
      EXPECT_GT(image.width(), 0) << path.toStdString();
      QFile::remove(path);
    }
    EXPECT_EQ(pictures, selection < 0 ? 1 : 3);
  }
  AshtakavargaPageSelection() = -1;
  EXPECT_EQ(StepAshtakavargaSelection(-1, -1), 8);  // the Ascendant counts in this fixture
  EXPECT_EQ(StepAshtakavargaSelection(8, 1), -1);
}

// ---- Friendship ----

TEST_F(PrintedListsIndianTest, FriendshipOfTheFixtureInTheSiderealZodiac) {
  Vars.Opts[0] = true;
  const TFriendshipMatrix m = FriendshipMatrix(chart, false);
  const auto bitsOf = [&](int planet) {
    for (int h = 1; h <= 12; ++h)
      if (m[size_t(h)][size_t(planet)]) return m[size_t(h)][size_t(planet)];
    return uint16_t(0);
  };
  // By hand (natural relations of the classical table, temporal friends in the 2nd, 3rd,
  // 4th, 10th, 11th and 12th signs from the planet):
  // Moon in Libra, ruler Venus in Scorpio (2nd): neutral + friend = friend.
  EXPECT_TRUE(bitsOf(1) & (1u << 0));
  // Sun in Sagittarius, ruler Jupiter in Aries (5th): friend + enemy = neutral.
  EXPECT_TRUE(bitsOf(0) & (1u << 2));
  // Jupiter in Aries, ruler Mars in Aquarius (11th): friend + friend = great friend.
  EXPECT_TRUE(bitsOf(5) & (1u << 7));
  // Saturn in Aries: in fall; ruler Mars in Aquarius (11th): enemy + friend = neutral.
  EXPECT_TRUE(bitsOf(6) & (1u << 6));
  EXPECT_TRUE(bitsOf(6) & (1u << 2));
  QString row = QStringLiteral("<td><!-3--></td><td><!-2--></td>");
  InsertGlyphAfterMarker(row, 2, 1);
  InsertGlyphAfterMarker(row, 2, 0);
  EXPECT_LT(row.indexOf(LittlePointGlyphHtml(0, 1)), row.indexOf(LittlePointGlyphHtml(1, 1)));
  EXPECT_TRUE(row.startsWith(QStringLiteral("<td><!-3--></td>")));
  // The page lists the twelve houses.
  const QString page = Build([](TConstructInfos& i) { return i.BuildFriendshipPage(0); });
  EXPECT_EQ(page.count(QStringLiteral("<td class=\"bgblue\">")), 12 + 9);
}

// ---- Vimsopaka ----

TEST_F(PrintedListsIndianTest, VimsopakaPointsAndWeights) {
  // A planet of 20 points in every chart type scores 20 in each sum: the weights sum to 20.
  std::array<double, 20> full{};
  full.fill(20);
  const TVimsopaka v = VimsopakaStrengths(0, full, 10.0);
  EXPECT_NEAR(v.shadvarga, 20, 1e-9);
  EXPECT_NEAR(v.saptavarga, 20, 1e-9);
  EXPECT_NEAR(v.dasavarga, 20, 1e-9);
  EXPECT_NEAR(v.shodasavarga, 20, 1e-9);
  const QString page = Build([](TConstructInfos& i) { return i.BuildVimsopakaPage(); });
  // By hand, in the rasi: Jupiter in Aries, ruler Mars (natural friend) in Aquarius, the
  // 11th sign (temporal friend): 18. Mars in Aquarius, ruler Saturn (neutral) in Aries,
  // the 3rd sign (temporal friend): 15.
  EXPECT_DOUBLE_EQ(chart.VargaPoints[5][0], 18.0);
  EXPECT_DOUBLE_EQ(chart.VargaPoints[4][0], 15.0);
  EXPECT_EQ(page.count(QStringLiteral("<tr class=\"bgblue\">")), 2);
  EXPECT_TRUE(page.contains(QStringLiteral("Shodasa Varga")));
  EXPECT_FALSE(Vars.Opts[0]);
}

// ---- Shad bala ----

TEST_F(PrintedListsIndianTest, ShadBalaRowsAndPrintCopy) {
  const QString page = Build([](TConstructInfos& i) { return i.BuildShadBalaPage(); });
  const TCalcShad_Balas shad(chart, !IsMercuryAfflicted(chart));
  const char* natural[7] = {"60.00", "51.43", "25.71", "42.86", "17.14", "34.29", " 8.57"};
  for (int p = 0; p < 7; ++p) EXPECT_EQ(QString::asprintf("%5.2f", ShadBalaRowValue(shad, 1, p)), QLatin1String(natural[p]));
  // Every row of the page shows the calculator's value (or a blank for its zero).
  for (int r = 1; r <= 21; ++r) {
    if (r == 20) continue;
    for (int p = 0; p < 7; ++p) {
      const double v = ShadBalaRowValue(shad, r, p);
      const QString cell = ShadBalaRowBlankWhenZero(r) && v == 0 ? QStringLiteral("&nbsp;") : QString::asprintf("%5.2f", v);
      EXPECT_TRUE(page.contains(QStringLiteral("<td class=\"v\">") + cell + QStringLiteral("</td>"))) << r << " " << p;
    }
  }
  EXPECT_FALSE(page.contains(QStringLiteral("<!--1-0-->")));
  EXPECT_DOUBLE_EQ(ShadBalaRowValue(shad, 19, 0), shad.Total[0] / 60.0);
  const QString print = ReadTextFile(ShadBalaPrintPage()).value_or(QString());
  EXPECT_TRUE(print.contains(QStringLiteral("pweight")));
  EXPECT_FALSE(print.contains(QStringLiteral("shb_note")));
  QFile::remove(ShadBalaPrintPage());
}

// ---- Lunar mansions and cusp rulers ----

TEST_F(PrintedListsIndianTest, LunarMansionsAtTheirEdges) {
  // 27 mansions of 13 deg 20 min: the edges at 0 Aries and 13 deg 20 min.
  struct Case {
    double x;
    int mansion, quarter, lord;
  };
  const Case cases[] = {{0.0, 1, 1, 11},          {3.3333, 1, 1, 11}, {3.3334, 1, 2, 11}, {13.3332, 1, 4, 11},
                        {13.3334, 2, 1, 3},        {359.99, 27, 4, 2}, {26.6667, 3, 1, 0}};
  Vars.RoundNakshatras = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const TNakshatra n = NakshatraOf(c.x);
    EXPECT_EQ(n.nakshatra, c.mansion);
    EXPECT_EQ(n.quarter, c.quarter);
    EXPECT_EQ(n.lord, c.lord);
  }
  const QString page = Build([](TConstructInfos& i) { return i.BuildLunarMansionsPage(); });
  // The Moon at sidereal 199.47: Swati (15th, 186.67..200), ruled by Rahu.
  EXPECT_TRUE(page.contains(QStringLiteral("MSG linkdemeures Swati$10")));
  EXPECT_FALSE(Vars.Opts[0]);
  chart.Chart.SelectedPoint = 32;  // the first cusp
  const QString rulers = Build([](TConstructInfos& i) { return i.BuildPointRulersPage(); });
  EXPECT_TRUE(rulers.contains(QStringLiteral("<h3")));
}

}  // namespace
