// The links of the information panel beside Anne's wheel, clicked as the user clicks
// them in the real window: an aspect row, a midpoint, an Arabic part show themselves
// alone on the wheel, "redraw all aspects" brings the wheel back, a period lord opens
// the periods it rules, a cell of the tonalities strip opens the planet's reading.
#include "chart/AstroEvent.h"
#include "drawing/DrawingHost.h"
#include "foundation/FormatText.h"
#include "foundation/Names.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QRegularExpression>
#include <QUrl>

#include "anne_window.h"

namespace {

class InfoPanelLinks : public TAnneWindowTest {
protected:
  TBrowserPage* ChartPage() {
    const int tab = window->FindDocTab(window->Windows().GetCurrentIndex());
    return tab < 0 ? nullptr : window->Tab(tab).Browser->Page();
  }
  // Shows panel `kind` and waits until its first link matching `selector` is there;
  // answers that link's address.
  QString ShowWithLink(TBrowserPage* page, int kind, const QString& selector) {
    window->ShowInfoPanel(kind);
    if (!PageSays(page, QStringLiteral("!!document.querySelector('#contenuInfos %1')").arg(selector))) return QString();
    const auto v = page->RunScriptAndWait(QStringLiteral(
        "(function(){var a=document.querySelector('#contenuInfos %1');return a.getAttribute('href')||a.outerHTML;})()")
                                              .arg(selector), 20000);
    return v ? v->toString() : QString();
  }
  // A busy machine may take seconds to answer: the answer is waited for as long as the
  // page's other waits.
  static bool Click(TBrowserPage* page, const QString& selector) {
    return page
        ->RunScriptAndWait(QStringLiteral("document.querySelector('#contenuInfos %1').click();true").arg(selector), 20000)
        .has_value();
  }
  TChartPageMarker Marker() {
    TChartPageMarker m;
    DrawingHost().CurrentWindowMarker(m);
    return m;
  }
};

TEST_F(InfoPanelLinks, AspectMidpointAndPartShowAloneOnTheWheel) {
  TBrowserPage* page = ChartPage();
  ASSERT_NE(page, nullptr);
  TAstroEvent& chart = *window->Windows().ChartWinAt(-1)->Event;
  Vars.ChartType = 0;

  // The Sun's aspects in its analysis: "msg asp_planeid <wheel> <nature> <a+1>-<b+1>-<aspect>".
  chart.Chart.SelectedPoint = 0;
  const QString aspectLink = ShowWithLink(page, 12, QStringLiteral("a[href^=\"msg asp_planeid\"]"));
  static const QRegularExpression aspectForm(QStringLiteral("^msg asp_planeid (\\d) (\\d) (\\d\\d)-(\\d\\d)-(\\d\\d)$"));
  const QRegularExpressionMatch a = aspectForm.match(aspectLink);
  ASSERT_TRUE(a.hasMatch()) << aspectLink.toStdString();
  ASSERT_TRUE(Click(page, QStringLiteral("a[href^=\"msg asp_planeid\"]")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Marker().ShowAspect; }, 60000));
  TChartPageMarker m = Marker();
  EXPECT_EQ(m.MarkPointA, a.captured(3).toInt() - 1);
  EXPECT_EQ(m.MarkPointB, a.captured(4).toInt() - 1);
  EXPECT_EQ(m.MarkAspectType, a.captured(5).toInt());
  EXPECT_EQ(m.MarkAspectOrigin, a.captured(1).toInt());
  EXPECT_TRUE(m.MarkPointA == 0 || m.MarkPointB == 0);  // an aspect of the Sun

  // The Sun's midpoint with the first point of the list: "msg mipoints 00-01".
  const QString midpointLink = ShowWithLink(page, 23, QStringLiteral("a[href^=\"msg mipoints\"]"));
  static const QRegularExpression midpointForm(QStringLiteral("^msg mipoints (\\d\\d)-(\\d\\d)$"));
  const QRegularExpressionMatch mp = midpointForm.match(midpointLink);
  ASSERT_TRUE(mp.hasMatch()) << midpointLink.toStdString();
  ASSERT_TRUE(Click(page, QStringLiteral("a[href^=\"msg mipoints\"]")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Marker().ShowMidpoint; }, 60000));
  m = Marker();
  EXPECT_EQ(m.MarkPointA, 0);
  EXPECT_EQ(m.MarkPointB, mp.captured(2).toInt());
  EXPECT_FALSE(m.ShowAspect);  // the last link clicked shows alone

  // An Arabic part built on the Sun: its needle at the part's longitude.
  const QString partLink = ShowWithLink(page, 25, QStringLiteral("a[href^=\"msg ArabicParts\"]"));
  bool ok = false;
  const double longitude = partLink.section(u' ', 2, 2).toDouble(&ok);
  ASSERT_TRUE(ok) << partLink.toStdString();
  ASSERT_TRUE(Click(page, QStringLiteral("a[href^=\"msg ArabicParts\"]")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Marker().ShowPartNeedle; }, 60000));
  EXPECT_NEAR(Marker().MarkLongitude, longitude, 1e-6);
  EXPECT_FALSE(Marker().ShowMidpoint);

  // "Redraw all aspects" takes the marker off.
  ASSERT_TRUE(Click(page, QStringLiteral("a[href=\"MSG RedrawAllAspect\"]")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Marker().Any(); }, 60000));
}

// A row of the aspects page asks for the aspect's reading: the points come back from
// their numbers plus one, the second point first, with the house of a cusp.
TEST_F(InfoPanelLinks, AspectRowAsksForItsReading) {
  std::vector<QVariantMap> asked;
  SetMessageFilter([&asked](TWindowId, const TMessage& m) {
    if (m.id != WM_ASPECTINTERP) return true;
    asked.push_back(m.w.toMap());
    return false;
  });
  struct Case {
    const char* link;
    int first, second, sign;
  };
  const Case cases[] = {
      {"msg aspects 03-16-06", 15, 2, -1},  // Mercury and the Part of Fortune, numbered from 1
      {"msg aspects 01-33-00", 32, 0, 13},  // the Sun to the first cusp: house 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    asked.clear();
    window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QString::fromLatin1(c.link))).toString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.empty(); }, 60000));
    EXPECT_EQ(asked[0].value(QStringLiteral("first")).toInt(), c.first);
    EXPECT_EQ(asked[0].value(QStringLiteral("second")).toInt(), c.second);
    EXPECT_EQ(asked[0].value(QStringLiteral("sign")).toInt(), c.sign);
    EXPECT_EQ(asked[0].value(QStringLiteral("aspect")).toInt(), -1);
  }
  // A row whose numbers are not numbers changes nothing and asks for nothing.
  asked.clear();
  window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QStringLiteral("msg asp_planeid x 2 01-02-03"))).toString());
  QCoreApplication::processEvents();
  SetMessageFilter({});
  EXPECT_TRUE(asked.empty());
  EXPECT_FALSE(Marker().Any());
}

TEST_F(InfoPanelLinks, PeriodLordOpensItsPeriods) {
  TBrowserPage* page = ChartPage();
  ASSERT_NE(page, nullptr);
  Vars.CyclesHindousAfficher = 0;
  const QString link = ShowWithLink(page, 0, QStringLiteral("a[href^=\"MSG PERIODES\"]"));
  bool ok = false;
  const int lord = link.section(u' ', 2, 2).toInt(&ok);
  ASSERT_TRUE(ok) << link.toStdString();
  TAstroEvent& chart = *window->Windows().ChartWinAt(-1)->Event;
  chart.Chart.SelectedPoint = lord == 0 ? 1 : 0;
  ASSERT_TRUE(Click(page, QStringLiteral("a[href^=\"MSG PERIODES\"]")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Vars.Infos_En_Cours == 27; }, 60000));
  EXPECT_EQ(chart.Chart.SelectedPoint, lord);
  // The page of that lord's periods: its heading carries the lord's glyph, titled with its name.
  EXPECT_TRUE(PageSays(page, QStringLiteral("(function(){var g=document.querySelector('#contenuInfos h3 [title]');"
                                            "return !!g && g.title===%1;})()")
                                 .arg(JsStringLiteral(PlanetName(lord)))))
      << PlanetName(lord).toStdString();
}

TEST_F(InfoPanelLinks, TonalityCellOpensThePlanetsReading) {
  TBrowserPage* page = ChartPage();
  ASSERT_NE(page, nullptr);
  Vars.ShowPlanesStrongs = true;
  const QString cell = ShowWithLink(page, 41, QStringLiteral("td[data-cell-command]"));
  static const QRegularExpression callForm(QStringLiteral("data-cell-command=\"CallInterp_Vaskor=(\\d+)\""));
  const QRegularExpressionMatch c = callForm.match(cell);
  ASSERT_TRUE(c.hasMatch()) << cell.left(300).toStdString();
  ASSERT_TRUE(page->RunScriptAndWait(QStringLiteral(
      "document.querySelector('#contenuInfos td[data-cell-command]').dispatchEvent(new MouseEvent('mouseup',{bubbles:true}));true")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Vars.Infos_En_Cours == 59; }, 60000));
  // The reading of the strip's first planet, under its name.
  const QString name = PlanetName(c.captured(1).toInt());
  EXPECT_TRUE(PageSays(page, QStringLiteral("document.getElementById('contenuInfos').innerText.indexOf(%1)>=0")
                                 .arg(JsStringLiteral(name))))
      << name.toStdString();
}

}  // namespace
