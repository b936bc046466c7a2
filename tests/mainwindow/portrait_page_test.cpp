// The natal portrait as a user opens it from the menu: its heading, its summary and
// the title the tab, the printed header and the e-mail carry, for a chart with a name
// and for one without.
#include "anne_window.h"

#include "chartfiles/ChartFile.h"
#include "foundation/HtmlUtils.h"
#include "texts/gui/ChartInterpPage.h"
#include "mainwindow/MainWindow.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PortraitPageTest : public TStartedWindowTest {
protected:
  // Opens a natal chart of that name (Anne's moment) and reads its portrait: the
  // page's heading and summary lines.
  void OpenPortrait(const QString& name) {
    ASSERT_NO_FATAL_FAILURE(OpenAnne(name));
    window->findChild<QAction*>(QStringLiteral("Interprtationtexte1"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 2; }, 60000));
    ASSERT_TRUE(PageSays(window->CurrentBrowser()->Page(),
                         QStringLiteral("!!document.querySelector('h1') && !!document.querySelector('h2[align]')")));
    heading = PageText(window->CurrentBrowser()->Page(), QStringLiteral("h1")).simplified();
    summary = PageText(window->CurrentBrowser()->Page(), QStringLiteral("h2[align] + p")).simplified();
  }
  QString heading, summary;
};

TEST_F(PortraitPageTest, NamedChartCarriesItsNameEverywhere) {
  OpenPortrait(QStringLiteral("Anne Durand"));
  // French elision before the vowel.
  EXPECT_EQ(heading, QStringLiteral("Portrait astrologique d'Anne"));
  EXPECT_EQ(HtmlToAccents(InterpPageTitle()), heading);
  // 14 March 1971 06:00 UT at Paris: Sun in Pisces (353.0° by swetest 2.10).
  EXPECT_TRUE(summary.startsWith(QStringLiteral("Thème d'Anne : Soleil en Poissons,"))) << qPrintable(summary);
}

// The chart of the moment, named by its moment and kept as a birth chart, has no
// subject: neither "Portrait astrologique de" with nothing after it nor "Thème de Thème".
TEST_F(PortraitPageTest, MomentChartHasATitleOfItsOwn) {
  OpenPortrait(QStringLiteral("Thème de l'instant, 14/03/1971 07:00"));
  EXPECT_EQ(heading, QStringLiteral("Portrait astrologique"));
  EXPECT_EQ(HtmlToAccents(InterpPageTitle()), heading);
  EXPECT_TRUE(summary.startsWith(QStringLiteral("Soleil en Poissons,"))) << qPrintable(summary);
}

}  // namespace
