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
#include "foundation/Variables.h"
#include "texts/gui/ChartInterpPage.h"
#include "texts/gui/DocumentHtml.h"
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

// What the reading commands ask of the interpretation builder, and the return switch as
// each reading is built: the real builder writes the page, the spy only looks.
class TReadingSpy : public TChartPageServices {
public:
  explicit TReadingSpy(TChartPageServices* real) : real_(real) {}
  bool BuildChartInterpretation(TAstroEvent& chart, QString& title, const QString& pictureUrl, QString& pagePath,
                                int kind) override {
    asked.push_back({kind, Vars.ChoudhryMode});
    return real_->BuildChartInterpretation(chart, title, pictureUrl, pagePath, kind);
  }
  double ChartRotationAngle(TAstroEvent& chart) override { return real_->ChartRotationAngle(chart); }
  bool SaveChartImage(TAstroEvent& chart, const QString& file, int size, double rotation) override {
    return real_->SaveChartImage(chart, file, size, rotation);
  }
  std::vector<std::pair<int, bool>> asked;

private:
  TChartPageServices* real_;
};

// One solar return read through both items of the menu: "Interpréter la révolution en mode
// tropique" builds reading 4 (the return's planets and aspects) with the tropical-return
// switch on and puts it back off; "... en mode sidéral" builds reading 21 with it off.
TEST_F(ReturnReadingWindowTest, TropicalAndSiderealReadingsOfOneReturnThroughTheMenu) {
  InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  StartOnTheChartOfTheMoment(window, false);
  TThemesList& list = window->Windows();
  list.GetChartEvent(0)->SetChartKind(107);
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<TDlgDateNewThm1*>(QApplication::activeModalWidget())) dialog->Button1->click();
  });
  Trigger("Rvolutionsolaire3");
  ASSERT_EQ(list.Count(), 2);
  ASSERT_TRUE(IsSolarReturn(*list.GetChartEvent(1)));
  const QString name = FirstNameOf(list.GetChartEvent(1)->Chart.Names[D_nom]);

  TChartPageServices* real = ChartPageServices();
  ASSERT_NE(real, nullptr);
  TReadingSpy spy(real);
  InstallChartPageServices(&spy);
  struct TPutBack {
    TChartPageServices* s;
    ~TPutBack() { InstallChartPageServices(s); }
  } putBack{real};
  EXPECT_FALSE(Vars.ChoudhryMode);

  Trigger("Interprterlarvolution1");
  for (const auto& r : RecordingMessageBoxService()->requests) ADD_FAILURE() << r.message.toStdString();
  ASSERT_EQ(list.Count(), 3);
  ASSERT_EQ(spy.asked.size(), 1u);
  EXPECT_EQ(spy.asked[0].first, 4);
  EXPECT_TRUE(spy.asked[0].second) << "the tropical reading is built with its switch on";
  EXPECT_FALSE(Vars.ChoudhryMode) << "and the switch is off again after it";
  // The return's own reading, headed by its title for the subject.
  const QString lead = GetResText(QStringLiteral("k17")).section(QStringLiteral("%s"), 0, 0).trimmed();
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('content').innerText.length > 500")));
  const QString tropical = PageText(Page(), QStringLiteral("#content")).simplified();
  EXPECT_TRUE(PageText(Page(), QStringLiteral("#content h1")).startsWith(lead.section(u' ', 0, -2)));

  // Back on the return's tab, the sidereal reading.
  window->ActivateDocTab(1);
  list.SetCurrentIndex(1);
  Trigger("InterpreterRS");
  ASSERT_EQ(list.Count(), 4);
  ASSERT_EQ(spy.asked.size(), 2u);
  EXPECT_EQ(spy.asked[1].first, 21);
  EXPECT_FALSE(spy.asked[1].second);
  EXPECT_FALSE(Vars.ChoudhryMode);
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.body.innerText.length > 500")));
  const QString sidereal = PageText(Page(), QStringLiteral("body")).simplified();
  EXPECT_NE(sidereal.left(400), tropical.left(400));
  EXPECT_TRUE(sidereal.contains(name)) << qPrintable(sidereal.left(300));
  window.reset();
}

}  // namespace
