// The Indian tables and the dates of directions as a user opens them from the menus of
// the real window (offscreen), in both editions: each page in the information panel of
// Anne's chart, of its D9 and of a solar return; the Ashtakavarga charts' pictures; the
// dates of directions in a document tab of their own.
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/ThemesList.h"
#include "foundation/FileUtils.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "texts/AshtakavargaCharts.h"
#include "texts/AspectListPage.h"
#include "texts/ShadBalaPage.h"
#include "platform/gui/BrowserPage.h"
#include "printing/HtmlPrintPages.h"
#include "when_modal.h"
#include "anne_window.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QSignalSpy>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <swephexp.h>

namespace {

class IndianTablesWindow : public TStartedWindowTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    english = GetParam();
    TStartedWindowTest::SetUp();
  }
  void Run(const char* name) {
    QAction* a = window->findChild<QAction*>(QLatin1String(name));
    ASSERT_NE(a, nullptr) << name;
    a->setEnabled(true);
    a->trigger();
  }
  QString PanelPage() {
    TRecTheme& rec = window->Windows().Record(window->Windows().GetCurrentIndex());
    return ReadTextFile(FileUrlToPath(rec.Wheels[size_t(rec.ActiveWheel)].Files[0])).value_or(QString());
  }
  void CheckPages(const char* chartName) {
    struct Case {
      const char* item;
      const char* mark;  // a piece of the page only its builder writes
    };
    const Case cases[] = {
        {"Ashtakavarga_gochar", "bgcolor=\"#abd8fe\""}, {"Amiesetennemies1", "blanc-trans-max.png"},
        {"Maisonsuppachayas1", "id=\"upa\""},          {"Demeures1", "MSG linkdemeures "},
        {"VimsopakaBala1", "Shodasa Varga"},           {"BhimmetSarvAshtakavarga1", "_Ashta_"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << chartName << " " << c.item);
      Run(c.item);
      const QString page = PanelPage();
      EXPECT_TRUE(page.contains(QLatin1String(c.mark))) << page.left(300).toStdString();
      if (QLatin1String(c.item) == QLatin1String("BhimmetSarvAshtakavarga1")) {
        // The panel shows a copy whose addresses are relative to the language folder.
        static const QRegularExpression png(QStringLiteral("src=\"([^\"]*_Ashta_[^\"]*\\.png)\""));
        const QRegularExpressionMatch m = png.match(page);
        ASSERT_TRUE(m.hasMatch());
        const QString src = m.captured(1);
        const QImage picture(src.startsWith(QLatin1String("file:")) ? FileUrlToPath(src) : LangResPath(src));
        EXPECT_GT(picture.width(), 0);
        EXPECT_GT(picture.height(), 0);
      }
    }
  }
};

}  // namespace

TEST_P(IndianTablesWindow, EachPageLoadsForABirthChartItsD9AndAReturn) {
  ASSERT_NO_FATAL_FAILURE(OpenAnne());
  Vars.UseAscInAshta = false;
  AshtakavargaPageSelection() = -1;
  CheckPages("natal");
  // A bhinna page after the next command of the page.
  AshtakavargaPageSelection() = 0;
  Run("BhimmetSarvAshtakavarga1");
  EXPECT_EQ(PanelPage().count(QStringLiteral("_Ashta_")), 3);
  AshtakavargaPageSelection() = -1;
  // The ninth division: the chart shows the D9, the pages follow it and put it back.
  TAstroEvent* chart = window->Windows().GetChartEvent(-1);
  ASSERT_NE(chart, nullptr);
  chart->Chart.VariantType = 8;
  CheckPages("D9");
  EXPECT_EQ(chart->Chart.VariantType, 8);
  chart->Chart.VariantType = 0;
  // A solar return of the chart.
  const int before = window->Windows().Count();
  AcceptNextModal();
  Run("Rvolutionsolaire3");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == before + 1; }, 60000));
  CheckPages("return");
}

TEST_P(IndianTablesWindow, DirectionDatesOpenInATabOfTheirOwn) {
  ASSERT_NO_FATAL_FAILURE(OpenAnne());
  const int before = window->Windows().Count();
  Run("Datesdesdirections1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == before + 1; }, 60000));
  EXPECT_EQ(window->Windows().Record(window->Windows().GetCurrentIndex()).KindName, QStringLiteral("DatesDirections"));
}

namespace {

// Paris, on the clock of its zone (IANA Europe/Paris: UT+1 in winter, UT+2 in summer),
// found in the atlas of France (country 33) whatever the edition's own place.
tcity ParisPlace() {
  tcity place = ToCity(Vars.VillePredefine);
  place.CityName = QStringLiteral("Paris");
  place.Indx = -1;
  place.CountryNumber = 33;
  place.Region.clear();
  place.Latitude = 48.8566;
  place.Longitude = 2.3522;
  place.TimeZone = QStringLiteral("Europe/Paris");
  return place;
}

// The cells of each row of the tables of a page, as the page shows them.
QList<QStringList> TableRows(TBrowserPage* page, const QString& selector) {
  const auto v = page->RunScriptAndWait(
      QStringLiteral("JSON.stringify(Array.from(document.querySelectorAll('%1')).map(function(r){"
                     "return Array.from(r.children).map(function(c){return c.innerText.trim();});}))")
          .arg(selector),
      60000);
  QList<QStringList> rows;
  if (!v) return rows;
  for (const QJsonValue& r : QJsonDocument::fromJson(v->toString().toUtf8()).array()) {
    QStringList cells;
    for (const QJsonValue& c : r.toArray()) cells << c.toString();
    rows << cells;
  }
  return rows;
}

// The cells after the heading of the row whose heading begins with `heading`.
QStringList RowAfter(const QList<QStringList>& rows, const QString& heading) {
  for (const QStringList& r : rows)
    if (!r.isEmpty() && r.first().startsWith(heading)) return r.mid(1);
  return {};
}

}  // namespace

// The shad bala window of the chart two days before the full Moon of 10 November 1992
// (8 November, 10:00 at Paris, 09:00 UT), read back from its tab and from its print copy:
// the fortnight row by the Moon's 156.2562 degrees from the Sun (benefics a third of it,
// 52.09; malefics the rest of 60, 7.91; the Moon twice its benefic value, 104.17) and the
// aspect row, a quarter of the aspects each planet receives, those of benefics added and
// those of malefics taken away (worked by hand in the chart tests' shad bala cases; here
// Saturn takes Jupiter's 5th-house aspect from 126.47 degrees behind it, 53.53, and
// Jupiter Saturn's 33.24; the Moon, 70.19 degrees ahead of Saturn, takes Saturn's
// 3rd-house aspect). Mercury counts as a benefic unless afflicted: the fortnight
// row shows which the page took.
TEST_P(IndianTablesWindow, ShadBalaShowsTheFortnightAndTheAspectsByTheTexts) {
  Vars.OrderToHindu = false;
  ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Lune"), swe_julday(1992, 11, 8, 10.0, SE_GREG_CAL), ParisPlace())));
  TAstroEvent* chart = window->Windows().GetChartEvent(-1);
  ASSERT_NE(chart, nullptr);
  ASSERT_NEAR(chart->Chart.Points[1].Longitude, 22.4710865, 1e-4);  // swetest -b8.11.1992 -ut9 -p1
  const int before = window->Windows().Count();
  Run("ShadBalasForcesplantaires1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == before + 1; }, 60000));
  TBrowserPage* page = window->CurrentBrowser()->Page();
  ASSERT_TRUE(PageSays(page, QStringLiteral("document.querySelectorAll('#content tr').length > 20")));
  const QList<QStringList> rows = TableRows(page, QStringLiteral("#content tr"));
  const QStringList paksha = RowAfter(rows, QStringLiteral("Paksha"));
  ASSERT_EQ(paksha.size(), 7);
  const bool mercuryBenefic = paksha[2] == QLatin1String("52.09");
  EXPECT_EQ(paksha, (QStringList{"7.91", "104.17", mercuryBenefic ? "52.09" : "7.91", "52.09", "7.91", "52.09", "7.91"}));
  const QStringList drik = mercuryBenefic
                               ? QStringList{"-13.52", "-0.34", "-2.55", "14.34", "19.74", "-5.61", "-1.25"}
                               : QStringList{"-13.52", "-7.98", "-2.55", "14.34", "1.54", "-6.10", "-11.02"};
  EXPECT_EQ(RowAfter(rows, QStringLiteral("Drik")), drik);
  // The print copy carries the same rows.
  const QString print = ReadTextFile(ShadBalaPrintPage()).value_or(QString());
  for (const auto& [heading, cells] : {std::pair{QStringLiteral("Paksha"), paksha}, std::pair{QStringLiteral("Drik"), drik}}) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("<th[^>]*>%1[^<]*</th>((?:<td[^>]*>[^<]*</td>){7})").arg(heading)).match(print);
    ASSERT_TRUE(m.hasMatch()) << heading.toStdString();
    QStringList printed;
    static const QRegularExpression cell(QStringLiteral(">([^<]*)</td>"));
    for (auto it = cell.globalMatch(m.captured(1)); it.hasNext();) printed << it.next().captured(1).trimmed();
    EXPECT_EQ(printed, cells) << heading.toStdString();
  }
}

// The Indian order of the shad bala table (Sun, Moon, Mars, Mercury, Jupiter, Venus,
// Saturn) is the same table with its columns moved: each column keeps its planet's
// glyph and values.
TEST_P(IndianTablesWindow, ShadBalaInTheIndianOrderMovesWholeColumns) {
  ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Ordre"), swe_julday(1992, 11, 8, 10.0, SE_GREG_CAL), ParisPlace())));
  auto tableOf = [&](bool indian) {
    Vars.OrderToHindu = indian;
    const int before = window->Windows().Count();
    Run("ShadBalasForcesplantaires1");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == before + 1; }, 60000));
    TBrowserPage* page = window->CurrentBrowser()->Page();
    EXPECT_TRUE(PageSays(page, QStringLiteral("document.querySelectorAll('#content tr').length > 20")));
    const QList<QStringList> rows = TableRows(page, QStringLiteral("#content tr"));
    window->CloseWindow(window->Windows().GetCurrentIndex());  // the next opens its own tab
    return rows;
  };
  const QList<QStringList> western = tableOf(false);
  const QList<QStringList> indian = tableOf(true);
  Vars.OrderToHindu = false;
  ASSERT_EQ(western.size(), indian.size());
  ASSERT_GT(western.size(), 20);
  const int kIndian[7] = {0, 1, 4, 2, 5, 3, 6};  // Mars is point 4, Mercury 2, Jupiter 5, Venus 3
  int compared = 0;
  for (qsizetype r = 0; r < western.size(); ++r) {
    if (western[r].size() != 8) continue;  // the rows of seven planets after their heading
    ASSERT_EQ(indian[r].size(), 8) << r;
    EXPECT_EQ(indian[r][0], western[r][0]);
    for (int c = 0; c < 7; ++c) EXPECT_EQ(indian[r][c + 1], western[r][kIndian[c] + 1]) << "row " << r << " column " << c;
    ++compared;
  }
  EXPECT_GE(compared, 18);
}

// The divisional charts of the chart menu as the wheel shows them: the Sun's hint (what
// the page shows over its glyph) names the sign the texts give. Sidereal (Lahiri) Suns
// from swetest 2.10.03 (-sid1) at 12:00 at Paris (10:00 UT): 26 May 2000 at 11.59 Taurus,
// in Mercury's part of an even sign's thirtieth division (5-12 degrees): Virgo; 9 June
// 2000 at 25.01 Taurus, in the third decanate of reading 1 (Jagannatha), the dual sign of
// the earth signs: Virgo.
TEST_P(IndianTablesWindow, DivisionalWheelsShowTheSignsOfTheTexts) {
  struct Case {
    int day, month;
    const char* item;
    int division, sign;
  };
  const Case cases[] = {{26, 5, "DcD30Ennuis1", 16, 6}, {9, 6, "DcD3Frresetsoeurs1", 2, 6}};
  Vars.LectureD3 = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_TRUE(window->OpenChartFile(
        SaveChart(QStringLiteral("Soleil%1").arg(c.day), swe_julday(2000, c.month, c.day, 12.0, SE_GREG_CAL), ParisPlace())));
    TAstroEvent* chart = window->Windows().GetChartEvent(-1);
    ASSERT_NE(chart, nullptr);
    Run(c.item);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->Chart.VariantType == c.division; }, 60000));
    TBrowserPage* page = window->CurrentBrowser()->Page();
    const QString find = QStringLiteral("(function(){for (var p = 0; p < spotHints.length; p++) for (var k in spotHints[p]) {"
                                        "var h = spotHints[p][k]; if (h.indexOf(%1) >= 0 && h.indexOf(%2) >= 0) return h;}"
                                        "return '';})()")
                             .arg(JsStringLiteral(QStringLiteral("'>") + PlanetName(0) + u'<'),
                                  JsStringLiteral(u'(' + DivChartAbbrev(c.division) + u')'));
    ASSERT_TRUE(PageSays(page, find + QStringLiteral(" !== ''")));
    const auto hint = page->RunScriptAndWait(find, 60000);
    ASSERT_TRUE(hint.has_value());
    EXPECT_TRUE(hint->toString().contains(ZodiacSignName(c.sign))) << hint->toString().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, IndianTablesWindow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "English" : "French"; });

// The printed aspect list keeps every row, past the first block (121) and past two (300):
// each row's mark is in the document the printer lays out, and the PDF is written. (The
// sheets reach the PDF as pictures: their text cannot be read back from it.)
TEST_P(IndianTablesWindow, AspectListRowsAllReachThePrint) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  for (int n : {121, 300}) {
    SCOPED_TRACE(n);
    QStringList rows;
    for (int i = 0; i < n; ++i)
      rows << QStringLiteral("<td colspan=\"7\">Q%1X</td>").arg(i, 4, 10, QLatin1Char('0'));
    const QString page = LangResPath(QStringLiteral("__tempfile___aspect_list_pdf_test.htm"));
    ASSERT_TRUE(SaveStrToFile(page, QStringLiteral("<table width=\"100%\" style=\"table-layout:fixed\">") +
                                        AspectListHeadHtml() + QStringLiteral("<tbody>") + AspectListBodyHtml(rows) +
                                        QStringLiteral("</tbody></table>")));
    const QString laidOut = ReadTextFile(WriteHtmlPrintDocument(page, false, QStringLiteral("list"))).value_or(QString());
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(laidOut.count(QStringLiteral("Q%1X").arg(i, 4, 10, QLatin1Char('0'))), 1) << "row " << i;
    const QString pdf = dir.filePath(QStringLiteral("list%1.pdf").arg(n));
    WhenModal<QFileDialog>([pdf](QFileDialog* dlg) {
      TypePathAndAccept(dlg, pdf);
    });
    THtmlPrinterObject* w = PrintHtmlDocument(window.get(), page, false, QStringLiteral("list"));
    ASSERT_NE(w, nullptr);
    QSignalSpy printed(w, &THtmlPrinterObject::printed);
    ASSERT_TRUE(printed.wait(60000));
    EXPECT_TRUE(printed.at(0).at(0).toBool());
    delete w;
    QFile::remove(page);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
  }
}
