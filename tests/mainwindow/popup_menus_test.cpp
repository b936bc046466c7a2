// The pop-up menus of the chart page, as a user meets them: a right-click on the
// real page opens the menu, a click on an item acts on the chart.
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/Names.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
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

  // A right-click on the page element of that id (on the page itself when empty),
  // then waits for the menu to show.
  bool RightClick(const QString& elementId, QMenu* menu) {
    const QString script = QStringLiteral(
        "(function(){var e=%1?document.getElementById(%1):document.body;if(!e)return false;"
        "var r=e.getBoundingClientRect();e.dispatchEvent(new MouseEvent('contextmenu',{bubbles:true,"
        "cancelable:true,clientX:r.left+Math.min(2,r.width/2),clientY:r.top+Math.min(2,r.height/2)}));"
        "return true;})()").arg(elementId.isEmpty() ? QStringLiteral("''") : u'\'' + elementId + u'\'');
    if (!PageSays(ChartPage(), script)) return false;
    return QTest::qWaitFor([menu] { return menu->isVisible(); }, 20000);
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
  ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000));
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
  ASSERT_TRUE(QTest::qWaitFor([divisions] { return divisions->isVisible(); }, 5000));
  Click(divisions, "DcD9Navamsapartenaires3");
  EXPECT_TRUE(QTest::qWaitFor([this] { return Chart().VariantType == 8; }, 10000));
  window->DispatchNavigation(
      QUrl::fromLocalFile(LangResPath(QStringLiteral("right-clic{{x{20 y{20 object{div_popup"))).toString());
  ASSERT_TRUE(QTest::qWaitFor([divisions] { return divisions->isVisible(); }, 5000));
  Click(divisions, "Natal1");
  EXPECT_TRUE(QTest::qWaitFor([this] { return Chart().VariantType == 0; }, 10000));

  QMenu* options = Menu("PopupMenuOptions");
  ASSERT_TRUE(RightClick(QString(), options));
  Chart().Modified = false;
  Click(options, "Fermerlethme1");
  EXPECT_TRUE(QTest::qWaitFor([this] { return window->Windows().Count() == 0; }, 10000));
}

}  // namespace
