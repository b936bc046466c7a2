// The Indian tables and the dates of directions as a user opens them from the menus of
// the real window (offscreen), in both editions: each page in the information panel of
// Anne's chart, of its D9 and of a solar return; the Ashtakavarga charts' pictures; the
// dates of directions in a document tab of their own.
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MenuItems.h"
#include "mainwindow/ThemesList.h"
#include "foundation/FileUtils.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "texts/AshtakavargaCharts.h"
#include "texts/AspectListPage.h"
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
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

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
      dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(pdf);
      QMetaObject::invokeMethod(dlg, "accept");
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
