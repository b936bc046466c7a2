// The pop-up menus of the chart page, as a user meets them: a right-click on the
// real page opens the menu, a click on an item acts on the chart.
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/Names.h"
#include "foundation/ScriptBridge.h"
#include "foundation/FileUtils.h"
#include "foundation/HtmlUtils.h"
#include "foundation/TextCodec.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "texts/InterpBase.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PopupMenus.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"

#include <QAction>
#include <QFileInfo>
#include <QUrl>
#include <QImage>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include "anne_window.h"

namespace {

class PopupMenus : public TAnneWindowTest {
protected:
  TBrowserPage* ChartPage() { return window->Tab(window->FindDocTab(0)).Browser->Page(); }
  QMenu* Menu(const char* name) { return window->findChild<QMenu*>(QLatin1String(name)); }
  QAction* Item(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
  TEphem& Chart() { return window->Windows().ChartWinAt(0)->Event->Chart; }
  // The page the information panel shows.
  QString PanelPage() {
    TRecTheme& rec = window->Windows().Record(window->Windows().GetCurrentIndex());
    return FileUrlToPath(rec.Wheels[size_t(rec.ActiveWheel)].Files[0]);
  }
  // The opening words of a stored reading, as they stand in any page built from it.
  static QString Opening(const QString& source, const QString& i1, const QString& i3, int counter = -1) {
    const QString t = QueryInterpretationText(source, i1, QString(), i3, counter, 1, QString(), false);
    return t.left(t.indexOf(QStringLiteral("%s")) > 0 ? t.indexOf(QStringLiteral("%s")) : 25);
  }

  // A right-click on the page element of that id (on the page itself when empty),
  // then waits for the menu to show.
  bool RightClick(const QString& elementId, QMenu* menu) {
    const QString script = QStringLiteral(
        "(function(){var e=%1?document.getElementById(%1):document.body;if(!e)return false;"
        "var r=e.getBoundingClientRect();e.dispatchEvent(new MouseEvent('contextmenu',{bubbles:true,"
        "cancelable:true,clientX:r.left+Math.min(2,r.width/2),clientY:r.top+Math.min(2,r.height/2)}));"
        "return true;})()").arg(elementId.isEmpty() ? QStringLiteral("''") : u'\'' + elementId + u'\'');
    if (!PageSays(ChartPage(), script)) return false;
    return QTest::qWaitFor([menu] { return menu->isVisible(); }, 60000);
  }
  void Click(QMenu* menu, const char* item) {
    QAction* a = Item(item);
    ASSERT_NE(a, nullptr) << item;
    ASSERT_TRUE(a->isVisible() && a->isEnabled()) << item;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
  }
};

// The rules of the point menu by chart kind, division and point.
TEST(PopupMenuRules, PointMenuFollowsTheChartAndThePoint) {
  struct Case {
    int kind, division, point;
    bool interp, base, aspects, natal;
  };
  const Case cases[] = {
      {107, 0, 0, true, false, true, false},    // natal Sun
      {109, 8, 4, false, true, true, false},    // chart of the moment in D9
      {153, 0, 2, false, false, true, true},    // progressed Mercury
      {153, 0, 32, false, false, false, false}, // a cusp has no aspects here
      {107, 0, 43, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    const TPointMenuState s = PointMenuState(c.kind, c.division, c.point);
    EXPECT_EQ(s.Interpretation, c.interp);
    EXPECT_EQ(s.BaseChart, c.base);
    EXPECT_EQ(s.Aspects, c.aspects);
    EXPECT_EQ(s.NatalAspects, c.natal);
  }
  // The dial and the square Indian designs draw no aspect lines.
  EXPECT_FALSE(PointMenuVisibility(2, 0, true).Aspects);
  EXPECT_FALSE(PointMenuVisibility(8, 0, true).NatalAspects);
  EXPECT_TRUE(PointMenuVisibility(0, 0, true).NatalAspects);
  EXPECT_FALSE(PointMenuVisibility(0, 0, false).NatalAspects);
  EXPECT_FALSE(PointMenuVisibility(0, 8, false).SymbolicDegree);
  EXPECT_TRUE(PointMenuVisibility(0, 100, false).SymbolicDegree);
  EXPECT_EQ(HelpContextOfPoint(16), 3153);
  EXPECT_EQ(HelpContextOfPoint(40), 3000);
}

// A right-click on the Sun of the wheel selects it and opens the point menu; its
// aspects alone are drawn, then all of them again.
TEST_F(PopupMenus, RightClickOnThePointDrawsItsAspects) {
  const QString sun = PointElementId(0, 4) + QStringLiteral("_0");
  ASSERT_TRUE(PageSays(ChartPage(), QStringLiteral("!!document.getElementById('%1')").arg(sun)));
  T_chartWin_* w = window->Windows().ChartWinAt(0);
  const QImage all(w->ChartImageFile);
  ASSERT_FALSE(all.isNull());
  Chart().SelectedPoint = 31;

  QMenu* menu = Menu("PopupMenuPlanete");
  ASSERT_TRUE(RightClick(sun, menu));
  EXPECT_EQ(Chart().SelectedPoint, 0);
  EXPECT_TRUE(Item("Interprtationdelaplante1")->isEnabled());   // a natal chart
  EXPECT_FALSE(Item("AspectsPlaneteNatale1")->isEnabled());      // it is its own natal chart
  EXPECT_FALSE(Item("Natal1")->isEnabled());                     // no division shown

  Click(menu, "AspectsPlanete1");
  const QString sunOnly = w->ChartImageFile;
  const QImage fewer(sunOnly);
  ASSERT_FALSE(fewer.isNull());
  EXPECT_NE(fewer, all);
  EXPECT_TRUE(PageSays(ChartPage(), QStringLiteral("document.documentElement.innerHTML.indexOf(%1)>=0")
                                        .arg(JsStringLiteral(QFileInfo(sunOnly).fileName()))));

  ASSERT_TRUE(RightClick(sun, menu));
  Click(menu, "Redessinertouslesaspects1");
  EXPECT_EQ(QImage(w->ChartImageFile), all);
}

// A cusp named by the page is selected and its aspect items are greyed.
TEST_F(PopupMenus, CuspHasNoAspectItems) {
  window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("right-clic{{x{20 y{20 object{h10")))
                                 .toString());
  QMenu* menu = Menu("PopupMenuPlanete");
  ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 60000));
  EXPECT_EQ(Chart().SelectedPoint, 41);
  EXPECT_FALSE(Item("AspectsPlanete1")->isEnabled());
  EXPECT_FALSE(Item("Redessinertouslesaspects1")->isEnabled());
  menu->hide();
  // A name that is no point opens nothing and keeps the selection.
  window->DispatchNavigation(
      QUrl::fromLocalFile(LangResPath(QStringLiteral("right-clic{{x{20 y{20 object{nowhere"))).toString());
  QCoreApplication::processEvents();
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(Chart().SelectedPoint, 41);
}

// The division menu shows the navamsa and goes back to the chart itself; the
// chart's own menu closes the chart.
TEST_F(PopupMenus, DivisionsAndTheChartMenu) {
  QMenu* divisions = Menu("Popup_dc_harmo1");
  window->DispatchNavigation(
      QUrl::fromLocalFile(LangResPath(QStringLiteral("right-clic{{x{20 y{20 object{div_popup"))).toString());
  ASSERT_TRUE(QTest::qWaitFor([divisions] { return divisions->isVisible(); }, 60000));
  Click(divisions, "DcD9Navamsapartenaires3");
  EXPECT_TRUE(QTest::qWaitFor([this] { return Chart().VariantType == 8; }, 60000));
  window->DispatchNavigation(
      QUrl::fromLocalFile(LangResPath(QStringLiteral("right-clic{{x{20 y{20 object{div_popup"))).toString());
  ASSERT_TRUE(QTest::qWaitFor([divisions] { return divisions->isVisible(); }, 60000));
  Click(divisions, "Natal1");
  EXPECT_TRUE(QTest::qWaitFor([this] { return Chart().VariantType == 0; }, 60000));

  QMenu* options = Menu("PopupMenuOptions");
  ASSERT_TRUE(RightClick(QString(), options));
  Chart().Modified = false;
  Click(options, "Fermerlethme1");
  EXPECT_TRUE(QTest::qWaitFor([this] { return window->Windows().Count() == 0; }, 60000));
}

// The point menu's reading item shows the planet in its sign and house beside the
// wheel. Anne's Sun is at 353.0087° (swetest 2.10), in Pisces, not in Aquarius.
TEST_F(PopupMenus, InterpretationItemShowsThePlanetsReading) {
  const QString sun = PointElementId(0, 4) + QStringLiteral("_0");
  ASSERT_TRUE(PageSays(ChartPage(), QStringLiteral("!!document.getElementById('%1')").arg(sun)));
  QMenu* menu = Menu("PopupMenuPlanete");
  ASSERT_TRUE(RightClick(sun, menu));
  Click(menu, "Interprtationdelaplante1");
  ASSERT_TRUE(QTest::qWaitFor([this] { return PanelPage().contains(QStringLiteral("__TempFile__interpfile")); },
                              60000));
  const QString page = ReadTextFile(PanelPage()).value_or(QString());
  const QString pisces = Opening(QStringLiteral("signes"), QStringLiteral("Soleil"), QStringLiteral("Poissons"));
  const QString aquarius = Opening(QStringLiteral("signes"), QStringLiteral("Soleil"), QStringLiteral("Verseau"));
  ASSERT_FALSE(pisces.isEmpty());
  EXPECT_TRUE(page.contains(pisces)) << page.toStdString();
  EXPECT_FALSE(page.contains(aquarius));
  EXPECT_TRUE(page.contains(QStringLiteral("<h2>") + AccentsToHtml(PlanetName(0))));
}

// The dominants of the chart, each on its page; the kinds without one give an
// empty paragraph; a horary chart is refused with its message.
TEST_F(PopupMenus, DominantReadingsByKind) {
  struct Case {
    int kind;
    const char* source;  // whose text the page holds (none: the empty page)
  };
  const Case cases[] = {{2, "signes"}, {3, "maisons"}, {4, "elements"}, {5, "dominantespla"}, {1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(SendWindowMessage(window->WindowId(), WM_CALLINTERP, -1, c.kind), 1);
    EXPECT_TRUE(PanelPage().contains(QStringLiteral("__TempFile__Interp_diverses")));
    const QString page = ReadTextFile(PanelPage()).value_or(QString());
    if (!c.source) {
      EXPECT_FALSE(page.contains(QStringLiteral("<h2>")));
      EXPECT_TRUE(page.contains(QStringLiteral("<p></p>")));
      continue;
    }
    EXPECT_TRUE(page.contains(QStringLiteral("<h2>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<p></p>"))) << page.toStdString();
  }
  // A negative kind asks for nothing.
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_CALLINTERP, -1, -1), 0);

  Chart().Kind = 109;
  auto* boxes = RecordingMessageBoxService();
  ASSERT_NE(boxes, nullptr);
  boxes->requests.clear();
  EXPECT_EQ(SendWindowMessage(window->WindowId(), WM_CALLINTERP, 0, 0), 0);
  ASSERT_EQ(boxes->requests.size(), 1u);
  EXPECT_EQ(boxes->requests[0].message, GetResText(QStringLiteral("horinterp")));
  Chart().Kind = 107;
}

}  // namespace

namespace {
class PopupMenusEnglish : public PopupMenus {
protected:
  void SetUp() override {
    english = true;
    PopupMenus::SetUp();
  }
};
}  // namespace

// The English divisional items read alike: "D<n> " and a capitalised subject, no dash.
TEST_F(PopupMenusEnglish, DivisionalCaptionsShareOneStyle) {
  QMenu* divisions = Menu("Popup_dc_harmo1");
  ASSERT_NE(divisions, nullptr);
  const QRegularExpression style(QStringLiteral("^D\\d+ \\p{Lu}[^-\\x{2013}]*$"));
  int seen = 0;
  for (QAction* a : divisions->actions()) {
    const QString name = a->objectName();
    if (!name.startsWith(QStringLiteral("Dc"), Qt::CaseInsensitive) && !name.startsWith(QStringLiteral("D27"))) continue;
    ++seen;
    EXPECT_TRUE(style.match(a->text()).hasMatch()) << qPrintable(name) << " " << qPrintable(a->text());
  }
  EXPECT_EQ(seen, 19);
}
