// The Arabic parts page of the information panel over the program's default formulas.
#include "chart/AstroEvent.h"
#include "foundation/AppSettings.h"
#include "foundation/Folders.h"
#include "foundation/FormatText.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/InfoPageKinds.h"
#include "texts/TextServices.h"
#include "tools/ArabicParts.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Builds the Arabic parts page for the Paris chart of 2000 and compares it with parts computed
// separately by TCalcParts. Page writes the page to a temporary file and returns its text, while
// the formula files belong to a configuration name used by these tests alone. The tests cover the
// parts built on a point, terms and wheels without links, and a formula that cannot be read.
class InfoArabicPartsPageTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    keptConfig = AppSettings().ConfigFilename;
    AppSettings().ConfigFilename = QStringLiteral("InfoArabicPartsTest.cfgo2");
    // Comes after the change of name, so it clears leftovers of the test configuration and the
    // default formulas are installed afresh.
    RemovePartsFiles();
    ComputeParisChart2000(chart);
    Vars.ChartType = 0;
    Vars.CalcNightFortuna = false;
  }
  void TearDown() override {
    QFile::remove(file);
    // Must come before the name is put back, so that the test configuration's files are the ones
    // removed.
    RemovePartsFiles();
    AppSettings().ConfigFilename = keptConfig;
    TPlacidusDatabaseTest::TearDown();
  }
  static void RemovePartsFiles() {
    QFile::remove(TCalcParts::PartsFileName(true));
    QFile::remove(TCalcParts::PartsFileName(false));
  }
  // The chosen point is what the page is about, so it is set before the build. A file that cannot
  // be read gives an empty string.
  QString Page(int selected) {
    chart.Chart.SelectedPoint = selected;
    TConstructInfos infos;
    infos.SetChart(&chart);
    infos.SetFileName(file);
    EXPECT_TRUE(BuildInfoPageOfKind(infos, 25, 0));
    return ReadTextFile(file).value_or(QString());
  }

  // Declared first, so it is destroyed after the other members.
  TPageFilesLock pages;
  TAstroEvent chart;
  QString keptConfig;
  QString file = LangResPath(QStringLiteral("__tempfile___infos_parts_test.txt"));
};

TEST_F(InfoArabicPartsPageTest, PartsBuiltOnThePoint) {
  const TCalcParts parts(chart);
  ASSERT_TRUE(parts.Ok()) << qPrintable(parts.Error());
  const std::vector<int> ofMoon = parts.PartsUsingPoint(1);
  // Without this an empty list would let the loop below pass with nothing checked.
  ASSERT_FALSE(ofMoon.empty());
  const QString page = Page(1);
  // One linked name per part built on the Moon, none for the others.
  EXPECT_EQ(page.count(QStringLiteral("border-top: 1px solid gray")), int(ofMoon.size()));
  for (int i : ofMoon) {
    const Tpart& part = parts.Parts[size_t(i)];
    // The longitude in the link must be formatted as the page does it, with %f, or the search
    // fails on the digits. The name and the longitude of a part carry the same link.
    const QString link = Format(QStringLiteral("<a href =\"msg ArabicParts %f\">"), part.Longitude);
    EXPECT_TRUE(page.contains(link + HtmlEscape(part.Name) + QStringLiteral("</a>"))) << qPrintable(part.Name);
    EXPECT_TRUE(page.contains(link + LongitudeGlyphSpan(part.Longitude))) << qPrintable(part.Name);
  }
  // Fortune by day: Ascendant + Moon - Sun, in glyphs.
  EXPECT_TRUE(page.contains(CachedPointGlyphHtml(16) + u'+' + CachedPointGlyphHtml(1) + u'-' + CachedPointGlyphHtml(0)));
  EXPECT_TRUE(page.contains(QStringLiteral("MSG RedrawAllAspect")));
}

TEST_F(InfoArabicPartsPageTest, TermsThatAreNoPointAndPlainWheels) {
  // Eros by day: Ascendant + Venus - Spirit; the Spirit term shows as written.
  const QString venus = Page(3);
  EXPECT_TRUE(venus.contains(CachedPointGlyphHtml(16) + u'+' + CachedPointGlyphHtml(3) + QStringLiteral("-esprit")));
  // A point no formula uses.
  const QString pluto = Page(9);
  EXPECT_FALSE(pluto.contains(QStringLiteral("msg ArabicParts")));
  EXPECT_TRUE(pluto.contains(QStringLiteral("</table>\r\n<p>Aucune part arabe"))) << qPrintable(pluto.right(400));
  // The square wheels: no links and no redraw link.
  Vars.ChartType = 6;
  // Point 1 gave links on wheel type 0, so their absence here comes from the wheel type; the check
  // for Part de Fortune shows that the parts are still listed.
  const QString square = Page(1);
  EXPECT_FALSE(square.contains(QStringLiteral("msg ArabicParts")));
  EXPECT_FALSE(square.contains(QStringLiteral("RedrawAllAspect")));
  EXPECT_TRUE(square.contains(QStringLiteral("Part de Fortune")));
}

TEST_F(InfoArabicPartsPageTest, ABrokenFormulaFileIsReported) {
  const TCalcParts installed(chart);  // installs the configuration's files
  // Written after the default files are installed, so it replaces one of them. The doubled plus
  // leaves no term between the two operators.
  ASSERT_TRUE(WriteTextFile(TCalcParts::PartsFileName(true), QStringLiteral("Cassée\u00a6c\u00a6P16++P1\r\n")));
  const QString page = Page(1);
  // The page has to quote the faulty formula, so that the user can find it in the file.
  EXPECT_TRUE(page.contains(QStringLiteral("P16++P1"))) << qPrintable(page.right(600));
  EXPECT_FALSE(page.contains(QStringLiteral("msg ArabicParts")));
}

}  // namespace
