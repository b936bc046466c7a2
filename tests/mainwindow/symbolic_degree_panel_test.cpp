// The information panel beside Anne's wheel on the real window offscreen: the page the
// main window puts into the chart page after its load, and the symbolic degree of the
// selected point reached from the degree menu, read back from the page.
#include "chart/AstroEvent.h"
#include "drawing/DrawingHost.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/gui/BrowserPage.h"

#include "../shared/swetest_run.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>

#include <cmath>

#include "anne_window.h"

namespace {

class SymbolicDegreePanel : public TAnneWindowTest {
protected:
  TBrowserPage* ChartPage() {
    const int tab = window->FindDocTab(window->Windows().GetCurrentIndex());
    return tab < 0 ? nullptr : window->Tab(tab).Browser->Page();
  }
  // Whether the panel's text comes to hold the degree label `needle` ("22° Poissons"),
  // whatever character the page writes for the degree sign and the blank.
  bool PanelShows(const QString& needle) {
    const QRegularExpression label(QStringLiteral("\\b") + needle.section(QChar(0xB0), 0, 0) + QStringLiteral("\\W+") +
                                   QRegularExpression::escape(needle.section(QLatin1Char(' '), 1)));
    TBrowserPage* page = ChartPage();
    QString text;
    const bool shown = QTest::qWaitFor(
        [&] {
          text = PageText(page, QStringLiteral("#contenuInfos"));
          return text.contains(label);
        },
        60000);
    if (!shown) ADD_FAILURE() << "the panel shows: " << text.left(40).toStdString();
    return shown;
  }
};

// The degree label "22° Poissons" of a tropical longitude.
QString FrenchDegreeLabel(double longitude) {
  static const char* const signs[] = {"Bélier", "Taureau",    "Gémeaux",    "Cancer",  "Lion",    "Vierge",
                                      "Balance", "Scorpion", "Sagittaire", "Capricorne", "Verseau", "Poissons"};
  const int degree = int(std::floor(std::fmod(longitude + 360.0, 360.0)));
  return QString::number(degree % 30) + QChar(0xB0) + QLatin1Char(' ') + QString::fromUtf8(signs[degree / 30]);
}

TEST_F(SymbolicDegreePanel, DegreeMenuStepsFromTheSelectedPoint) {
  // Reference: swetest 2.10.03, the Sun of Anne's chart, whose day is the clock time at
  // Paris (UT+1 in March 1971): 14 March 1971 05:00 UT, 352.967° (22° Pisces, tropical).
  const QList<double> sun = SwetestNumbers({"-b14.3.1971", "-ut5:00", "-p0", "-fl"});
  ASSERT_EQ(sun.size(), 1) << "swetest did not answer";
  TBrowserPage* page = ChartPage();
  ASSERT_NE(page, nullptr);
  // The chart page is filled with its panel once it has loaded.
  ASSERT_TRUE(PageSays(page, QStringLiteral("(function(){var e=document.getElementById('contenuInfos');"
                                            "return !!e && e.innerText.trim().length > 0;})()")));

  // No point selected: the panel's degree is the Sun's.
  window->Windows().ChartWinAt(-1)->Event->Chart.SelectedPoint = 31;
  window->ShowInfoPanel(14);
  EXPECT_TRUE(PanelShows(FrenchDegreeLabel(sun[0])));
  EXPECT_EQ(Vars.Infos_En_Cours, 14);

  struct Case {
    const char* item;
    double offset;
  };
  const Case cases[] = {{"Degrsuivant1", 1},    {"degrprcdant1", -1},     {"Opposition1", 180},
                        {"Carrcroissant1", 90}, {"Carrdcroissant1", -90}, {"Degractuel1", 0}};
  auto* menu = window->findChild<QMenu*>(QStringLiteral("MenuDegresSymb"));
  ASSERT_NE(menu, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    auto* item = menu->findChild<QAction*>(QLatin1String(c.item));
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->text(), QLatin1String(c.item)) << "the item has its caption";
    item->trigger();
    EXPECT_TRUE(PanelShows(FrenchDegreeLabel(sun[0] + c.offset)));
    // The panel goes back to the aspects list when it is next rebuilt.
    EXPECT_EQ(Vars.Infos_En_Cours, 3);
    EXPECT_EQ(Vars.ShowAsp, 2);
  }
}

}  // namespace

namespace {

// Whether the wheel writes the degrees beside the glyphs follows the chart of the current
// tab: a divisional chart only shows them when asked to.
TEST_F(SymbolicDegreePanel, WheelDegreesFollowTheCurrentChart) {
  struct Case {
    bool drawn, alwaysInDivisional;
    int variant;
    bool expected;
  };
  const Case cases[] = {
      {true, false, 0, true},  {true, false, 9, false}, {true, true, 9, true},
      {false, true, 0, false}, {false, true, 9, false},
  };
  const auto kept = std::make_tuple(Vars.DegresDessines, Vars.AllwayDrawPosInDc);
  TEphem& chart = window->Windows().ChartWinAt(-1)->Event->Chart;
  const int32_t keptVariant = chart.VariantType;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.drawn << c.alwaysInDivisional << " D" << c.variant);
    Vars.DegresDessines = c.drawn;
    Vars.AllwayDrawPosInDc = c.alwaysInDivisional;
    chart.VariantType = c.variant;
    ASSERT_EQ(DrawingHost().CurrentChartEphem(), &chart);
    EXPECT_EQ(ShowPositionDegrees(), c.expected);
  }
  chart.VariantType = keptVariant;
  std::tie(Vars.DegresDessines, Vars.AllwayDrawPosInDc) = kept;
}

}  // namespace

namespace {

// A right-click in the chart page's browser: the symbolic-degree steps while the panel shows
// the degree page, nothing (and never the browser's own menu) otherwise.
TEST_F(SymbolicDegreePanel, RightClickOffersTheDegreeStepsOnTheDegreePage) {
  const int tab = window->FindDocTab(window->Windows().GetCurrentIndex());
  ASSERT_GE(tab, 0);
  TBrowserView* browser = window->Tab(tab).Browser;
  EXPECT_EQ(browser->contextMenuPolicy(), Qt::CustomContextMenu);
  auto* menu = window->findChild<QMenu*>(QStringLiteral("MenuDegresSymb"));
  ASSERT_NE(menu, nullptr);
  window->ShowInfoPanel(3);
  emit browser->customContextMenuRequested(QPoint(20, 20));
  QCoreApplication::processEvents();
  EXPECT_FALSE(menu->isVisible());
  window->ShowInfoPanel(14);
  ASSERT_EQ(Vars.Infos_En_Cours, 14);
  emit browser->customContextMenuRequested(QPoint(20, 20));
  EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 60000));
  menu->hide();
}

}  // namespace
