// The chart as an HTML document (TPrintOutput::BuildChartHtmlPage), as the user receives
// it: a zip archive read back by unzip, a folder of files loaded in a browser page, an
// archive handed to the mail program; the header block of the print pages.
#include "../shared/pdf_text.h"
#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"
#include "../shared/test_pages.h"
#include "fake_mail_program.h"

#include "chart/AstroEvent.h"
#include "chart/IndianChart.h"
#include "foundation/HtmlUtils.h"
#include "texts/HtmlFragments.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Variables.h"
#include "platform/gui/BrowserPage.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "chart/PlanetaryHours.h"
#include "printing/gui/PrintOutput.h"
#include "drawing/DrawGraph.h"

#include <QDate>
#include <QDir>
#include <QPrinterInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString Unzip(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/unzip"), args);
  if (!p.waitForFinished(60000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The local pictures a page names (sources that are not web addresses).
QStringList PictureSources(const QString& page) {
  static const QRegularExpression src(QStringLiteral("<img[^>]*\\ssrc=\"([^\"]+)\""),
                                      QRegularExpression::CaseInsensitiveOption);
  QStringList sources;
  for (auto it = src.globalMatch(page); it.hasNext();) sources << it.next().captured(1);
  return sources;
}

// The cell of the aspect grid in row `row` (1..14) and column `column` (0..13).
QString GridCell(const QString& page, int row, int column) {
  const qsizetype grid = page.indexOf(QLatin1String("id=\"aspectgrid\""));
  if (grid < 0) return {};
  const QStringList rows = page.mid(grid).split(QStringLiteral("<tr>"));
  if (row >= rows.size()) return {};
  const QStringList cells = rows[row].split(QStringLiteral("<td class=\"gridcell\">"));
  if (column + 1 >= cells.size()) return {};
  return cells[column + 1].left(cells[column + 1].indexOf(QLatin1String("</td>")));
}

class ChartHtmlDocument : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    keptBoxes = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    // Paris, 1 January 2000 at 12:00 UT, 13:00 on the clock of its zone. swetest
    // -bj2451545.0 -ut: Sun 280.3689, Saturn 40.3957, a trine exact to 0.03°.
    chart = std::make_unique<TAstroEvent>();
    ComputeChartAt(*chart, TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522), 2451545.0, 107, -1.0);
    chart->Chart.Names[D_nom] = QStringLiteral("Anne <Lune> & Co");
    UpdateActivePointSet();
    before = LanguageFiles();
  }
  void TearDown() override {
    // What the builds left in the language folder on purpose (the page and the copies
    // of its pictures) goes with the test.
    for (const QString& f : LanguageFiles())
      if (!before.contains(f)) QFile::remove(LangResPath(f));
    InstallMessageBoxService(std::move(keptBoxes));
    TPlacidusDatabaseTest::TearDown();
  }
  static QStringList LanguageFiles() { return QDir(LanguageFolder()).entryList(QDir::Files); }

  QString Build(const QString& options, int mode, const QString& target, QString* error = nullptr) {
    TPrintOutput output(nullptr, false, *chart);
    QString page;
    output.BuildChartHtmlPage(options, mode, page, QStringLiteral("Anne 01-01-2000"), target, error);
    return page;
  }

  TPageFilesLock lock;
  QTemporaryDir dir;
  std::unique_ptr<TMessageBoxService> keptBoxes;
  std::unique_ptr<TAstroEvent> chart;
  QStringList before;
};

}  // namespace

// Mode 0: the archive holds the page and every picture it names, the header with the
// chart's name escaped, the Sun–Saturn trine in its grid cell; the pictures drawn for
// the build are gone from the language folder, the page stays.
TEST_F(ChartHtmlDocument, TheZipHoldsThePageAndEveryPictureItNames) {
  Vars.OptionChartDrawDecl = true;
  const QString zip = dir.filePath(QStringLiteral("anne.zip"));
  const QString page = Build(QStringLiteral("x  "), 0, zip);
  if (qEnvironmentVariableIsSet("MYREL_KEEP_PAGE")) QFile::copy(zip, QStringLiteral("/tmp/s9-70_anne.zip"));
  ASSERT_NE(page, QStringLiteral(" "));
  EXPECT_TRUE(QFileInfo(page).isFile());
  const QStringList names = Unzip({QStringLiteral("-Z1"), zip}).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_TRUE(names.contains(QStringLiteral("Anne 01-01-2000.html"))) << names.join(u' ').toStdString();
  EXPECT_TRUE(names.contains(QStringLiteral("css/StyleZUL.css")));
  const QString html = Unzip({QStringLiteral("-p"), zip, QStringLiteral("Anne 01-01-2000.html")});
  const QStringList sources = PictureSources(html);
  EXPECT_GE(sources.size(), 5);  // the wheel and the strips and graphs of the first option
  for (const QString& s : sources) EXPECT_TRUE(names.contains(s)) << s.toStdString();
  EXPECT_TRUE(html.contains(QLatin1String("Anne &lt;Lune&gt; &amp; Co")));
  EXPECT_FALSE(html.contains(QLatin1String("<Lune>")));
  EXPECT_FALSE(html.contains(QLatin1String("-Nom-")));
  // Saturn's row (column 6), the Sun's column (0): the trine; the Sun–Moon pair at 57°
  // is no trine.
  EXPECT_TRUE(GridCell(html, 6, 0).contains(QLatin1String("title=\"Trigone\""))) << GridCell(html, 6, 0).toStdString();
  EXPECT_FALSE(GridCell(html, 1, 0).contains(QLatin1String("Trigone")));
  EXPECT_FALSE(html.contains(QLatin1String("<!--g0-->")));
  // The information tables of a tropical chart: the rulers of the moment.
  EXPECT_TRUE(html.contains(QLatin1String(">2451545<")));
  static const QRegularExpression drawn(QStringLiteral("^__TempFile___(print|decl__|lat__|30deg__|forces__|Domi__)"),
                                       QRegularExpression::CaseInsensitiveOption);
  for (const QString& f : LanguageFiles())
    if (!before.contains(f)) { EXPECT_FALSE(drawn.match(f).hasMatch()) << f.toStdString(); }
  EXPECT_EQ(chart->Chart.VariantType, 0);
}

// Mode 1: the page beside the target with every picture it names, loaded in a browser
// page the wheel is drawn; a chart kind without the declination strip has no
// "-decl-" tag left.
TEST_F(ChartHtmlDocument, TheFolderHoldsThePageThatShowsItsWheel) {
  Vars.OptionChartDrawDecl = true;
  const QString target = dir.filePath(QStringLiteral("Anne.htm"));
  const QString page = Build(QStringLiteral("   "), 1, target);
  ASSERT_NE(page, QStringLiteral(" "));
  const QString copy = dir.filePath(QStringLiteral("Anne.html"));
  ASSERT_TRUE(QFileInfo(copy).isFile());
  const QString html = LoadFileToStr(copy);
  for (const QString& s : PictureSources(html)) EXPECT_TRUE(QFileInfo(dir.filePath(s)).isFile()) << s.toStdString();
  EXPECT_FALSE(html.contains(QLatin1String("-decl-")));
  EXPECT_TRUE(html.contains(QLatin1String("<!--page2-->")));  // option 1 off: left as it is
  EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("css/StyleZUL.css"))).isFile());

  TBrowserPage browser;
  browser.SetProgramFolders({dir.path()});
  browser.LoadFile(copy);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const auto v = browser.RunScriptAndWait(
            QStringLiteral("(function(){var i=document.getElementById('chartwheel');"
                           "return !!i && i.complete && i.naturalWidth > 200;})()"),
            2000);
        return v && v->toBool();
      },
      60000));

  chart->SetChartKind(151);
  const QString primary = Build(QStringLiteral("   "), 1, dir.filePath(QStringLiteral("Directions.htm")));
  ASSERT_NE(primary, QStringLiteral(" "));
  EXPECT_FALSE(LoadFileToStr(dir.filePath(QStringLiteral("Directions.html"))).contains(QLatin1String("decl")));
}

// Mode 2: the archive reaches the mail program and is still there afterwards, though
// it was written into the language folder while the document was built.
TEST_F(ChartHtmlDocument, TheMailedArchiveSurvivesTheCleanUp) {
  FakeMailProgram client(0);
  const QString page = Build(QStringLiteral("   "), 2, LangResPath(QStringLiteral("Anne 01-01-2000.zip")));
  ASSERT_NE(page, QStringLiteral(" "));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !client.Arguments().isEmpty(); }, 60000));
  const QStringList args = client.Arguments();
  ASSERT_TRUE(args.contains(QStringLiteral("--attach")));
  const QString archive = args[args.indexOf(QStringLiteral("--attach")) + 1];
  EXPECT_TRUE(QFileInfo(archive).isFile()) << archive.toStdString();
  const QString subject = args[args.indexOf(QStringLiteral("--subject")) + 1];
  EXPECT_TRUE(subject.contains(QLatin1String("Anne <Lune> & Co")));
}

// The periods and the divisional charts asked: both pages go into the document, whose
// every picture is beside it in the folder; their own page files are gone.
TEST_F(ChartHtmlDocument, ThePeriodsAndTheDivisionsGoIntoTheDocument) {
  const QString page = Build(QStringLiteral(" xx"), 1, dir.filePath(QStringLiteral("Anne.htm")));
  ASSERT_NE(page, QStringLiteral(" "));
  const QString html = LoadFileToStr(dir.filePath(QStringLiteral("Anne.html")));
  EXPECT_TRUE(html.contains(QLatin1String("class=\"periodlord\"")));
  EXPECT_TRUE(html.contains(HtmlEscape(DivChartName2(8))));
  const QStringList sources = PictureSources(html);
  EXPECT_GE(sources.size(), 21);  // the wheel and the twenty divisional charts
  for (const QString& s : sources) EXPECT_TRUE(QFileInfo(dir.filePath(s)).isFile()) << s.toStdString();
  EXPECT_FALSE(html.contains(QLatin1String("<!--page3-->")));
  EXPECT_FALSE(html.contains(QLatin1String("<!--page4-->")));
  for (const QString& f : LanguageFiles())
    if (!before.contains(f)) {
      EXPECT_FALSE(f.startsWith(QLatin1String("__TempFile___print_periodes"))) << f.toStdString();
      EXPECT_FALSE(f.contains(QLatin1String("_DC_"))) << f.toStdString();
    }
}

// The rulers of the moment of the document: the hour's ruler of the planetary day from the
// local sunrise. New York (UT - 5 h), Sunday 14 January 2024 at 21:00, Monday 02:00 in UT.
// swetest 2.10.03 -rise -p0 -at1000,14: sunset 14 January 21:51:41 UT, sunrise 15 January
// 12:18:09: 248.3 minutes into Sunday's night of 72.2-minute hours, its 16th hour: Venus.
// At Tromsø at noon on 21 June the Sun does not set: the row says so.
TEST_F(ChartHtmlDocument, TheHoursRulerFollowsTheLocalSunrise) {
  struct Case {
    const char* place;
    double lat, lon, zone, ut;
    QString ruler;
  };
  const Case cases[] = {
      {"New York", 40.7128, -74.006, 5.0, swe_julday(2024, 1, 15, 2.0, SE_GREG_CAL), CachedPointGlyphHtml(3)},
      {"Tromsø", 69.6492, 18.9553, -2.0, swe_julday(2024, 6, 21, 10.0, SE_GREG_CAL),
       HtmlEscape(SunDayText(TSunDay::NoSunset, true))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    ComputeChartAt(*chart, TestPlace(QString::fromUtf8(c.place), c.lat, c.lon), c.ut, 107, c.zone);
    const QString target = dir.filePath(QStringLiteral("Hours.htm"));
    ASSERT_NE(Build(QStringLiteral("x  "), 1, target), QStringLiteral(" "));
    const QString html = LoadFileToStr(dir.filePath(QStringLiteral("Hours.html")));
    EXPECT_TRUE(html.contains(GetResText(QStringLiteral("upch18")) +
                              QStringLiteral("&nbsp;</p></td><td nowrap=\"nowrap\"><p>") + c.ruler))
        << html.mid(html.indexOf(GetResText(QStringLiteral("upch18"))), 400).toStdString();
  }
}

// A failed delivery says so and names the file; the chart's division comes back.
TEST_F(ChartHtmlDocument, AFailedZipSaysSoAndNamesTheFile) {
  chart->Chart.VariantType = 9;
  const QString zip = dir.filePath(QStringLiteral("no/such/folder/anne.zip"));
  QString error;
  EXPECT_EQ(Build(QStringLiteral("   "), 0, zip, &error), QStringLiteral(" "));
  EXPECT_TRUE(error.contains(zip)) << error.toStdString();
  EXPECT_EQ(chart->Chart.VariantType, 9);
}

// The grid columns, as the template's placeholders name them.
TEST(ChartHtmlGrid, AspectGridColumns) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {11, 11}, {16, 12}, {17, 13}, {15, 14}, {12, 0}, {33, 0}};
  for (const auto& [point, column] : cases) EXPECT_EQ(AspectGridColumn(point), column) << point;
}

// The declination-strip tags get their picture and its width; the height stays.
TEST(ChartHtmlGrid, DeclinationStripTags) {
  QString page = QStringLiteral("<img src=\"-decl-\" width=\"43\" height=\"470\"/><IMG SRC=\"-DECL-\" height=\"600\"/>");
  SetDeclStripImageTag(QStringLiteral("/tmp/d.jpg"), page, 57);
  EXPECT_EQ(page, QStringLiteral("<img src=\"file:///tmp/d.jpg\" width=\"57\" height=\"470\"/>"
                                 "<IMG width=\"57\" src=\"file:///tmp/d.jpg\" height=\"600\"/>"));
}

namespace {

// The main periods of a periods page: the lord's title and the start and end dates.
struct TMainPeriod {
  QString lord;
  QDate start, end;
};
std::vector<TMainPeriod> MainPeriods(const QString& page) {
  static const QRegularExpression head(
      QStringLiteral("class=\"periodlord\">.*?title=\"([^\"]+)\".*?(\\d\\d)/(\\d\\d)/(\\d{4}).*?(\\d\\d)/(\\d\\d)/(\\d{4})"),
      QRegularExpression::DotMatchesEverythingOption);
  std::vector<TMainPeriod> periods;
  for (auto it = head.globalMatch(page); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    periods.push_back({HtmlToAccents(m.captured(1)), QDate(m.captured(4).toInt(), m.captured(3).toInt(), m.captured(2).toInt()),
                       QDate(m.captured(7).toInt(), m.captured(6).toInt(), m.captured(5).toInt())});
  }
  return periods;
}

}  // namespace

// Vimsottari, Lahiri: the Moon of the chart at 199.4705° sidereal (swetest -sid1
// -bj2451545.0 -ut -p1) stands in Swati, the 15th nakshatra, ruled by Rahu. The main
// periods follow from Rahu in the published order and lengths (Ke 7, Ve 20, Su 6, Mo 10,
// Ma 7, Ra 18, Ju 16, Sa 19, Me 17 years), to a day; nine periods fill two sheets.
TEST_F(ChartHtmlDocument, ThePeriodsPageFollowsTheVimsottariTable) {
  Vars.SVPUsed = 1;
  Vars.iPeriodes = 0;
  Vars.DureeAnneeCycleIndien = 365.25;
  Vars.iNakshatraPortionMode = false;
  chart->Compute();
  TPrintOutput output(nullptr, false, *chart);
  const QString file = output.BuildPeriodsPage();
  const QString page = LoadFileToStr(file);
  QFile::remove(file);
  const std::vector<TMainPeriod> periods = MainPeriods(page);
  ASSERT_GE(periods.size(), 9u) << page.left(2000).toStdString();
  const int order[9] = {10, 5, 6, 2, 11, 3, 0, 1, 4};  // Ra Ju Sa Me Ke Ve Su Mo Ma as chart points
  const double years[9] = {18, 16, 19, 17, 7, 20, 6, 10, 7};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(periods[size_t(i)].lord, PlanetName(order[i]));
    if (i == 0) {
      EXPECT_LE(periods[0].start, QDate(2000, 1, 1));  // the birth falls in Rahu's period
      continue;
    }
    const double length = (periods[size_t(i)].start.daysTo(periods[size_t(i)].end) + 1) / 365.25;
    EXPECT_NEAR(length, years[i], 0.01);
    EXPECT_EQ(periods[size_t(i)].start, periods[size_t(i - 1)].end.addDays(1));
  }
  EXPECT_EQ(page.count(QLatin1String("page-break-before")), 1);
  EXPECT_FALSE(page.contains(QRegularExpression(QStringLiteral("\\$[a-i]d?\\d\\$"))));
  EXPECT_FALSE(page.contains(QLatin1String("-duree-")));
}

// Seven charts make two sheets, the second with one picture and five empty places;
// fourteen make three, the last with two pictures and four empty places.
TEST_F(ChartHtmlDocument, TheDivisionalChartsPagePrintsItsLastPartialSheet) {
  struct Case {
    int last, sheets, emptyPlaces;
  };
  for (const Case c : {Case{6, 2, 5}, Case{13, 3, 4}}) {
    SCOPED_TRACE(c.last);
    QStringList written;
    TPrintOutput output(nullptr, false, *chart);
    const QString file = output.BuildAllDivisionalChartsPage(0, c.last, QStringLiteral("Divisions"), &written);
    const QString page = LoadFileToStr(file);
    QFile::remove(file);
    for (const QString& f : written) QFile::remove(f);
    EXPECT_EQ(page.count(QLatin1String("<img ")), c.last + 1);
    EXPECT_EQ(page.count(QLatin1String("page-break-before")), c.sheets - 1);
    EXPECT_EQ(page.count(QLatin1String(">&nbsp;<")), c.emptyPlaces);
    // No place marker ("-i1-" to "-i6-") left; the pictures' folder, named at random, may
    // hold "-i" itself.
    EXPECT_FALSE(page.contains(QRegularExpression(QStringLiteral("-i[1-6]-")))) << page.toStdString();
    EXPECT_EQ(int(written.size()), c.last + 1);
    EXPECT_TRUE(page.contains(HtmlEscape(DivChartName2(c.last))));
    EXPECT_EQ(chart->Chart.VariantType, 0);
  }
}

// The chart document goes through the print window to a PDF of at least one sheet headed
// by the chart's title. (The sheets' body is laid out as pictures, so its text is
// checked on the page itself by the tests above.)
TEST_F(ChartHtmlDocument, TheDocumentPrintsThroughThePrintWindow) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "no pdftotext";
  const QString page = Build(QStringLiteral("   "), 0, dir.filePath(QStringLiteral("a.zip")));
  ASSERT_NE(page, QStringLiteral(" "));
  const QString pdf = dir.filePath(QStringLiteral("document.pdf"));
  AnswerPdfDialog(pdf);
  THtmlPrinterObject* w = THtmlPrinterObject::Create(nullptr, QStringLiteral("Anne Lune &b-&p-"), QString(),
                                                     QStringLiteral("yes"), page);
  ASSERT_NE(w, nullptr);
  QSignalSpy printed(w, &THtmlPrinterObject::printed);
  ASSERT_TRUE(printed.wait(60000));
  EXPECT_TRUE(printed.at(0).at(0).toBool());
  const QStringList sheets = PdfPages(pdf);
  ASSERT_GE(sheets.size(), 1);
  EXPECT_TRUE(sheets[0].contains(QStringLiteral("Anne Lune"))) << sheets[0].left(300).toStdString();
  w->close();
  w->deleteLater();
}

// The analysis page: the header block with the chart's name, every placeholder filled,
// one strengths column and one score per planet (the Sun to the south node), each
// score the planet's state.
TEST_F(ChartHtmlDocument, TheAnalysisPageHoldsTheHeaderAndOneScorePerPlanet) {
  TPrintOutput output(nullptr, false, *chart);
  const QString file = output.PrintAnalysis();
  const QString page = LoadFileToStr(file);
  QFile::remove(file);
  EXPECT_TRUE(page.contains(QLatin1String("Anne &lt;Lune&gt; &amp; Co")));
  EXPECT_TRUE(page.contains(GetResTextNum(2141))) << page.left(3000).toStdString();
  for (const char* gone : {"<!--header-->", "<!--pos_", "<!--Pos_lune", "-pb-", "-pm-", "-mbp-", "-mmp-", "<!--puissance",
                           "<!--faiblesses", "<!--aspectsplanetes", "<!--master_D9 -->", "%fnt%"})
    EXPECT_FALSE(page.contains(QLatin1String(gone), Qt::CaseInsensitive)) << gone;
  const qsizetype scores = page.indexOf(GetResText(QStringLiteral("upch8")));
  ASSERT_GT(scores, 0);
  const QString row = page.mid(scores, page.indexOf(QLatin1String("</tr>"), scores) - scores);
  QStringList expected;
  for (int i = 0; i < 44 && expected.size() < 12; ++i) {
    const int p = PointAtPosition(i);
    if (p >= 0 && p < 12) expected << IntToHtmlSigned(chart->Chart.States[size_t(p)].StateScore);
  }
  ASSERT_EQ(expected.size(), 12);
  EXPECT_EQ(row.count(QLatin1String("<td width=\"5%\"")), 12);
  qsizetype at = 0;
  for (const QString& score : expected) {
    at = row.indexOf(QStringLiteral("\">%1</td>").arg(score), at);
    EXPECT_GE(at, 0) << score.toStdString();
  }
}

// The divisional chart page of the navamsa (D9), Lahiri: each of the seven planets in
// the sign worked by hand from swetest's sidereal longitude (swetest -sid1 -bj2451545.0
// -ut -p0123456 -fl): the navamsa sign is the sign of nine times the longitude.
TEST_F(ChartHtmlDocument, TheNavamsaPagePutsEachPlanetInItsNavamsaSign) {
  Vars.SVPUsed = 1;
  Vars.Opts[0] = true;
  chart->Compute();
  chart->Chart.VariantType = 8;  // the ninth division, D9
  const QList<double> sidereal = SwetestNumbers({QStringLiteral("-sid1"), QStringLiteral("-bj2451545.0"),
                                                 QStringLiteral("-ut"), QStringLiteral("-p0123456"), QStringLiteral("-fl")});
  ASSERT_EQ(sidereal.size(), 7);
  QStringList written;
  TPrintOutput output(nullptr, false, *chart);
  const QString file = output.BuildDivisionalChartPage(&written);
  const QString page = LoadFileToStr(file);
  QFile::remove(file);
  for (const QString& f : written) QFile::remove(f);
  EXPECT_EQ(chart->Chart.VariantType, 8);
  EXPECT_GE(written.size(), 10);  // the wheel, the ruler and the eight small wheels at least
  for (const char* gone : {"fnamechrt", "-reglette-", "<!--Dom-->", "-decl-", "\"-D1-\"", "<!--D8-->", "<!--header-->"})
    EXPECT_FALSE(page.contains(QLatin1String(gone))) << gone;
  const qsizetype table = page.indexOf(GetResTextNum(2272));
  ASSERT_GT(table, 0);
  // The positions table only: the Ashtakavarga table beside it names the planets too.
  const QStringList rows = page.mid(table, page.indexOf(QLatin1String("</table>"), table) - table).split(QStringLiteral("<tr"));
  EXPECT_TRUE(page.contains(QLatin1String("tablestyleborder"))) << "the Ashtakavarga table beside the positions";
  EXPECT_FALSE(page.contains(QLatin1String("<!--Ashta-->")));
  for (int p = 0; p < 7; ++p) {
    SCOPED_TRACE(p);
    const int navamsa = int(std::floor(std::fmod(sidereal[p] * 9.0, 360.0) / 30.0)) + 1;
    bool found = false;
    for (const QString& row : rows)
      if (row.contains(LittlePointGlyphHtml(p))) {
        found = true;
        EXPECT_TRUE(row.contains(LittleSignGlyphHtml(navamsa))) << sidereal[p] << " " << row.toStdString();
      }
    EXPECT_TRUE(found);
  }
}

// With the Choudhry flag the analysis is the Choudhry page: each of the seven planets
// scored, the nine rows of significators filled, the navamsa-less second row (division
// 1) without benefics or malefics on its Ascendant; the chart's division comes back.
TEST_F(ChartHtmlDocument, TheChoudhryAnalysisScoresTheSevenPlanets) {
  Vars.ChoudhryMode = true;
  chart->Chart.VariantType = 4;
  TPrintOutput output(nullptr, false, *chart);
  const QString file = output.PrintAnalysis();
  const QString page = LoadFileToStr(file);
  QFile::remove(file);
  EXPECT_EQ(chart->Chart.VariantType, 4);
  EXPECT_TRUE(page.contains(QLatin1String("Anne &lt;Lune&gt; &amp; Co")));
  for (int k = 0; k < 7; ++k) {
    EXPECT_FALSE(page.contains(QStringLiteral("<!--symb%1-->").arg(k)));
    EXPECT_FALSE(page.contains(QStringLiteral("<!--RPF%1-->").arg(k)));
  }
  EXPECT_EQ(page.count(QRegularExpression(QStringLiteral("(Bien plac(é|&eacute;)e|Affaiblie) \\(-?\\d+\\)"))), 7);
  for (int r = 1; r <= 9; ++r) EXPECT_FALSE(page.contains(QStringLiteral("<!--Psign%1-->").arg(r))) << r;
  EXPECT_TRUE(page.contains(QLatin1String("<td>----</td><td>----</td>")));
  EXPECT_FALSE(page.contains(QLatin1String("<!--fallDcD9-->")));
}

// A sidereal chart's document carries the Indian tables in place of the tropical ones:
// the Ashtakavarga, the Indian analysis and the lunar mansions, every placeholder filled.
TEST_F(ChartHtmlDocument, ASiderealDocumentCarriesTheIndianTables) {
  Vars.SVPUsed = 1;
  Vars.Opts[0] = true;
  chart->Compute();
  const QString page = Build(QStringLiteral("x  "), 1, dir.filePath(QStringLiteral("Anne.htm")));
  ASSERT_NE(page, QStringLiteral(" "));
  const QString html = LoadFileToStr(dir.filePath(QStringLiteral("Anne.html")));
  EXPECT_TRUE(html.contains(QLatin1String("<h3>Ashtakavarga</h3>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<h3>") + GetResText(QStringLiteral("_anapers")) + QStringLiteral("</h3>")));
  EXPECT_TRUE(html.contains(GetResTextNum(2368))) << "the lunar mansions' heading";
  EXPECT_FALSE(html.contains(QLatin1String("<!--infos1-->")));
  EXPECT_FALSE(html.contains(QLatin1String("<!--infos2-->")));
  EXPECT_FALSE(html.contains(QLatin1String(">2451545<"))) << "the tropical rulers of the moment";
  for (const QString& s : PictureSources(html)) EXPECT_TRUE(QFileInfo(dir.filePath(s)).isFile()) << s.toStdString();
}

// The Ashtakavarga page: the chart's header, the sarva chart, then each of the seven
// planets with its bindus and their two reductions (the node and the Ascendant left out,
// as the settings say), every block filled and every picture written.
TEST_F(ChartHtmlDocument, TheAshtakavargaPageShowsTheSarvaChartAndEachPlanet) {
  Vars.UseRahuInAshta = false;
  Vars.UseAscInAshta = false;
  QStringList written;
  TPrintOutput output(nullptr, false, *chart);
  const QString file = output.BuildAshtakavargaPage(&written);
  const QString page = LoadFileToStr(file);
  QFile::remove(file);
  EXPECT_TRUE(page.contains(QLatin1String("Anne &lt;Lune&gt; &amp; Co")));
  EXPECT_TRUE(page.contains(QLatin1String("Sarvashtakavarga")));
  for (int p = 0; p < 7; ++p) EXPECT_TRUE(page.contains(HtmlEscape(PlanetName(p)))) << p;
  EXPECT_FALSE(page.contains(HtmlEscape(PlanetName(10))));
  EXPECT_EQ(written.size(), 1 + 7 * 3);
  EXPECT_EQ(page.count(QLatin1String("<img ")), 1 + 7 * 3);
  for (const QString& f : written) {
    EXPECT_TRUE(QFileInfo(f).isFile()) << f.toStdString();
    EXPECT_TRUE(page.contains(PathToFileUrl(f))) << f.toStdString();
    QFile::remove(f);
  }
  for (const char* gone : {"-sarv-", "-p-", "-a-", "-b-", "-c-", "-trip-", "-paires-", "-1-", "-9-", "<!--header-->"})
    EXPECT_FALSE(page.contains(QLatin1String(gone))) << gone;
  EXPECT_TRUE(page.contains(AccentsToHtml(GetResText(QStringLiteral("upch26")))));
}

// Harmonics and planetary projections six to a sheet, each picture named by the chart it
// shows: the harmonics page starts with the first harmonic, the projections page with the
// birth chart and then the projections in their order.
TEST_F(ChartHtmlDocument, HarmonicAndProjectionPagesNameEachChart) {
  struct Case {
    QString title;
    int first, last;
    std::vector<int> names;  // the codes whose names follow one another
  };
  const Case cases[] = {{QStringLiteral("Harmoniques"), 20, 22, {100, 101, 102}},
                        {GetResTextNum(2032), 39, 61, {0, 120, 121}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title.toStdString());
    QStringList written;
    TPrintOutput output(nullptr, false, *chart);
    const QString file = output.BuildAllDivisionalChartsPage(c.first, c.last, c.title, &written);
    const QString page = LoadFileToStr(file);
    QFile::remove(file);
    for (const QString& f : written) QFile::remove(f);
    EXPECT_EQ(page.count(QLatin1String("<img ")), c.last - c.first + 1);
    EXPECT_EQ(page.count(QLatin1String("page-break-before")), (c.last - c.first) / 6);
    qsizetype at = 0;
    for (int code : c.names) {
      const QString name = QStringLiteral("<br />") + HtmlEscape(DivChartName2(code));
      ASSERT_FALSE(DivChartName2(code).isEmpty()) << code;
      at = page.indexOf(name, at);
      EXPECT_GE(at, 0) << code;
    }
    EXPECT_EQ(chart->Chart.VariantType, 0);
  }
}

// The sign ruler turned a quarter turn stands upright about its own centre: what it
// draws is taller than wide, where the flat ruler is wider than tall.
TEST_F(ChartHtmlDocument, TheSignRulerTurnsAboutItsCentre) {
  auto drawn = [&](double rotation) {
    QImage image(600, 600, QImage::Format_ARGB32);
    image.fill(Qt::white);
    Tgraph g;
    g.SetScale(2);
    g.SetBitmap(&image);
    DrawSignRuler(*chart, g, false, rotation, 60, 60);
    g.EndPainting();
    g.SetBitmap(nullptr);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 200) box |= QRect(x, y, 1, 1);
    return box;
  };
  const QRect flat = drawn(0), upright = drawn(90);
  ASSERT_FALSE(flat.isEmpty());
  ASSERT_FALSE(upright.isEmpty());
  EXPECT_GT(flat.width(), 2 * flat.height());
  EXPECT_GT(upright.height(), 2 * upright.width());
  // The ruler's picture is 183 by 52 units from (60, 60), at 2 pixels a unit.
  const QPointF centre((60 + 183 / 2.0) * 2, (60 + 52 / 2.0) * 2);
  EXPECT_LT(std::abs(upright.center().y() - centre.y()), 60);
  EXPECT_LT(std::abs(upright.center().x() - centre.x()), 60);
}
