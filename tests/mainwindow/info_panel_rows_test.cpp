// The information panel beside Anne's wheel, offscreen in the real window: the positions
// page lists each active point once, the aspects page each aspect its display buttons
// keep, counted from the chart's own aspect list, and the buttons are clicked in the page.
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/FormatText.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "platform/gui/BrowserPage.h"

#include <QStringList>

#include <algorithm>

#include "anne_window.h"

namespace {

class InfoPanelRows : public TAnneWindowTest {
protected:
  TBrowserPage* ChartPage() {
    const int tab = window->FindDocTab(window->Windows().GetCurrentIndex());
    return tab < 0 ? nullptr : window->Tab(tab).Browser->Page();
  }
  // The aspect codes ("01-02-03") the panel's rows link to, in the panel's order.
  static QStringList PanelAspects(TBrowserPage* page) {
    const auto v = page->RunScriptAndWait(QStringLiteral(
        "(function(){var out=[];document.querySelectorAll('#contenuInfos tr').forEach(function(r){"
        "var a=r.querySelector('a[href^=\"msg aspects \"]');if(a)out.push(a.getAttribute('href').substring(12));});"
        "return out.join(',');})()"));
    return v ? v->toString().split(u',', Qt::SkipEmptyParts) : QStringList();
  }
};

bool IsAngleOrCusp(int p) { return p == P_PartOfFortune || p == P_Ascendant || p == P_Midheaven || (p >= 32 && p <= 43); }

TEST_F(InfoPanelRows, PositionsShowEachActivePointOnce) {
  TBrowserPage* page = ChartPage();
  ASSERT_NE(page, nullptr);
  window->ShowInfoPanel(1);
  int active = 0;
  for (int p = 0; p <= 43; ++p)
    if (p != 32 && IsPointActive(p)) ++active;  // the first cusp is the Ascendant's row
  ASSERT_GT(active, 12);
  EXPECT_TRUE(PageSays(page, QStringLiteral("Array.from(document.querySelectorAll('#contenuInfos tr'))"
                                            ".filter(function(r){return !!r.querySelector('span.tablesinfos');}).length===%1")
                                 .arg(active)));
  EXPECT_EQ(Vars.Infos_En_Cours, 1);
}

// Each button of the aspects page, clicked, keeps the chart's aspects its setting says:
// all of them, those between planets only, those to an angle or a cusp, all by strength.
TEST_F(InfoPanelRows, AspectButtonsKeepTheirAspects) {
  TBrowserPage* page = ChartPage();
  ASSERT_NE(page, nullptr);
  Vars.ShowAsp = 0;
  window->ShowInfoPanel(3);
  ASSERT_TRUE(PageSays(page, QStringLiteral("!!document.querySelector('#contenuInfos a[href=\"msg_BTNONLYPLANES\"]')")));
  TAstroEvent& chart = *window->Windows().ChartWinAt(-1)->Event;
  struct Case {
    const char* button;
    int showAsp;
    bool (*kept)(const TAsp&);
  };
  const Case cases[] = {
      {"msg_BTNONLYPLANES", 1, [](const TAsp& a) { return !IsAngleOrCusp(a.Point1) && !IsAngleOrCusp(a.Point2); }},
      {"msg_BTNONLYCUSPS", 2, [](const TAsp& a) { return a.Point2 == P_Ascendant || a.Point2 == P_Midheaven || a.Point2 >= 32; }},
      {"msg_BTNPCENT", 3, [](const TAsp&) { return true; }},
      {"msg_BTNCUSPPLA", 0, [](const TAsp&) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_TRUE(page->RunScriptAndWait(
        QStringLiteral("document.querySelector('#contenuInfos a[href=\"%1\"]').click();true").arg(QLatin1String(c.button))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Vars.ShowAsp == c.showAsp; }, 60000));
    chart.RecomputeAspects();
    QStringList expected;
    for (const TAsp& a : chart.AspectList())
      if (c.kept(a)) expected << Format(QStringLiteral("%.2d-%.2d-%.2d"), a.Point1 + 1, a.Point2 + 1, a.AspectType);
    ASSERT_FALSE(expected.isEmpty());
    QStringList shown;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          shown = PanelAspects(page);
          QStringList a = shown, b = expected;
          a.sort();
          b.sort();
          return a == b;
        },
        60000))
        << shown.join(u' ').toStdString() << " / " << expected.join(u' ').toStdString();
    // Unsorted, the rows keep the chart's order.
    if (c.showAsp != 3) { EXPECT_EQ(shown, expected); }
  }
}

}  // namespace
