// The reading of a solar return as a user meets it, offscreen in the real main window:
// the return computed from the chart of the moment by its menu item, then the
// interpretation menu opening its reading in a document tab, read back from the page.
#include "chart/AstroEvent.h"
#include "calculators/gui/DateNewThmDlg.h"
#include "chart/ChartRulers.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "mainwindow/DocumentHtml.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"
#include "texts/InterpBase.h"
#include "private_base.h"

#include "page_wait.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

namespace {

class ReturnReadingWindowTest : public ::testing::Test {
protected:
  void TearDown() override {
    window.reset();
    InstallMessageBoxService(nullptr);
    SetLanguage(LangFrench);
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  void Trigger(const char* name) {
    QAction* action = window->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }
  // A corpus text as the page shows it to the reader: words only, spaces folded.
  static QString Shown(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
  }

  PrivateBase base;
  std::unique_ptr<TMyrel_Astro_2> window;
};

TEST_F(ReturnReadingWindowTest, SolarReturnReadingOpensWithItsSections) {
  for (bool english : {false, true}) {
    InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    StartOnTheChartOfTheMoment(window, english);
    TThemesList& list = window->Windows();
    list.GetChartEvent(0)->SetChartKind(107);
    const double natalSun = list.GetChartEvent(0)->Chart.Points[0].Longitude;

    // The return asks for its year; the year offered is taken as it stands.
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
      if (auto* dialog = qobject_cast<TDlgDateNewThm1*>(QApplication::activeModalWidget())) {
        asked = true;
        dialog->Button1->click();
      }
    });
    Trigger("Rvolutionsolaire3");
    EXPECT_TRUE(asked);
    ASSERT_EQ(list.Count(), 2);
    TAstroEvent& solar = *list.GetChartEvent(1);
    ASSERT_TRUE(IsSolarReturn(solar));
    // The return is the moment the Sun comes back to its natal place.
    EXPECT_LT(AngularDistance(solar.Chart.Points[0].Longitude, natalSun), 0.001);
    const int sex = solar.Chart.Sex;
    const QString name = FirstNameOf(solar.Chart.Names[D_nom]);
    const int ascSign = solar.GetSign(16);

    Trigger("Interprtationtexte1");
    for (const auto& r : RecordingMessageBoxService()->requests) ADD_FAILURE() << r.message.toStdString();
    ASSERT_EQ(list.Count(), 3);
    auto* doc = dynamic_cast<TDocumentHtml*>(list.GetCurrentRecord().Object);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('content').innerText.length > 500")));
    const QString text = PageText(Page(), QStringLiteral("#content")).simplified();

    auto corpus = [&](const QString& source, const QString& i1, const QString& i2 = QString(),
                      const QString& i3 = QString()) {
      return Shown(QueryInterpretationText(source, i1, i2, i3, -1, sex == 0 ? 1 : 0, name, false));
    };
    // The heading, the opening text and the return's Ascendant in its sign.
    const QString heading = PageText(Page(), QStringLiteral("#content h1"));
    const QString lead = GetResText(QStringLiteral("k17")).section(QStringLiteral("%s"), 0, 0).trimmed();
    EXPECT_TRUE(heading.startsWith(lead.section(u' ', 0, -2))) << qPrintable(heading);
    const QString intro = corpus(QStringLiteral("interps"), QStringLiteral("Intro"));
    ASSERT_FALSE(intro.isEmpty());
    EXPECT_TRUE(text.contains(intro.left(80))) << english << qPrintable(text.left(600));
    const QString ascendant = corpus(QStringLiteral("interps"), QStringLiteral("Asc"), QString(), InterpSignKey(ascSign));
    ASSERT_FALSE(ascendant.isEmpty()) << ascSign;
    EXPECT_TRUE(text.contains(ascendant.left(80))) << english << ascSign;
    // The planets most engaged in the year: one to four sections, each with its reading.
    int sections = 0;
    for (int p = 0; p <= 14; ++p) {
      const QString head = Shown(FormatResText(QStringLiteral("k35"), PlanetName(p)));
      if (!text.contains(head)) continue;
      ++sections;
      // Its reading, as the planet stands well or ill in the year.
      const QString good = corpus(QStringLiteral("rs_2003"), InterpPlanetKey(p), QString(), QStringLiteral("Positif"));
      const QString bad = corpus(QStringLiteral("rs_2003"), InterpPlanetKey(p), QString(), QStringLiteral("Négatif"));
      ASSERT_FALSE(good.isEmpty() || bad.isEmpty()) << p;
      EXPECT_TRUE(text.contains(good.left(60)) || text.contains(bad.left(60))) << p;
    }
    EXPECT_GE(sections, 1) << english;
    EXPECT_LE(sections, 4) << english;
    window.reset();
  }
}

}  // namespace
