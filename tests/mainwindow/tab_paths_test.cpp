// Every path that changes the window shown, offscreen in the real main window: after
// each, the page shown, the tab row's current tab and the window's caption name one
// and the same chart.
#include "anne_window.h"

#include "chart/AstroEvent.h"
#include "chartfiles/ChartFile.h"
#include "chartfiles/gui/NewChartDlg.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/ScriptBridge.h"
#include "texts/gui/DocumentHtml.h"
#include "mainwindow/PageCommandCodes.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QTimer>
#include <QUrl>
#include <functional>

namespace {

class TabPaths : public TAnneWindowTest {
protected:
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }

  // The new-chart dialog answered as a user answers it: a name, a sex, OK.
  static void AnswerNewChart(const QString& name, int triesLeft = 1000) {
    QTimer::singleShot(10, [name, triesLeft] {
      auto* dlg = qobject_cast<TDlgDateNewThm*>(QApplication::activeModalWidget());
      if (!dlg) {
        if (triesLeft > 0) AnswerNewChart(name, triesLeft - 1);
        return;
      }
      dlg->Edit1->setText(name);
      dlg->SexeF->click();
      dlg->Ok->click();
    });
  }
  void NewChart(const QString& name) {
    AnswerNewChart(name);
    window->findChild<QAction*>(QStringLiteral("Nouveau1"))->trigger();
  }

  TWindowId OpenDocument() {
    const QString content = LangResPath(QStringLiteral("zz_onglets.htm"));
    EXPECT_TRUE(SaveStrToFile(content, QStringLiteral("<h2>Onglets</h2><p>Document</p>")));
    TDocumentHtml* doc = TDocumentHtml::CreateFromBaseTemplate(nullptr, QStringLiteral("Onglets"),
                                                               QStringLiteral("zz_onglets.htm"),
                                                               QStringLiteral("Onglets"), 45, 702);
    return doc ? window->Windows().GetCurrentRecord().Id : TWindowId(0);
  }

  void Navigate(const QString& command) {
    EXPECT_TRUE(window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(command)).toString()));
  }

  // The chart of the current window is the one shown everywhere: the page loaded in the
  // tab on screen, the tab row's active button in that page, and the caption.
  void ExpectOneChart(const QString& expectedName) {
    TThemesList& list = window->Windows();
    const int current = list.GetCurrentIndex();
    ASSERT_TRUE(list.IsValidIndex(current));
    T_chartWin_* chart = list.ChartWinAt(current);
    ASSERT_NE(chart, nullptr) << "the current window is no chart";
    const QString name = chart->Event->Chart.Names[D_nom];
    EXPECT_EQ(name, expectedName);
    // The tab on screen is the window's own, and it shows the window's page.
    const int tab = window->FindDocTab(current);
    ASSERT_GE(tab, 0);
    EXPECT_EQ(window->CurrentBrowser(), window->Tab(tab).Browser);
    EXPECT_TRUE(window->CurrentBrowser()->isVisibleTo(window.get()));
    for (int i = 0; i < window->TabCount(); ++i)
      if (i != tab) { EXPECT_FALSE(window->Tab(i).Browser->isVisibleTo(window.get())) << "tab " << i << " on screen too"; }
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return QFileInfo(Page()->url().toLocalFile()).canonicalFilePath() == QFileInfo(chart->PageFile).canonicalFilePath();
    }, 60000)) << Page()->url().toString().toStdString() << " for " << chart->PageFile.toStdString();
    // The tab row of that page: its active button is the window's, under its name.
    EXPECT_TRUE(PageSays(Page(), QStringLiteral("(function(){var a=document.querySelectorAll('span.tabactive[id^=t]');"
                                                "return a.length===1 && a[0].id==='t%1' && a[0].textContent.trim()===%2;})()")
                                     .arg(current)
                                     .arg(JsStringLiteral(name))))
        << "tab row of " << name.toStdString();
    EXPECT_TRUE(window->windowTitle().contains(name)) << window->windowTitle().toStdString();
  }
};

TEST_F(TabPaths, EveryPathShowsTheChartOfTheCurrentTab) {
  // A new chart, then a click on the first tab's button in the new chart's page.
  NewChart(QStringLiteral("Nouvelle"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 2; }, 60000));
  ExpectOneChart(QStringLiteral("Nouvelle"));
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("!!document.getElementById('t0')")));
  Page()->RunScriptAndWait(QStringLiteral("document.getElementById('t0').click(); true"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().GetCurrentIndex() == 0; }, 60000));
  ExpectOneChart(QStringLiteral("Anne"));
  // Clicking again changes nothing.
  Page()->RunScriptAndWait(QStringLiteral("document.getElementById('t0').click(); true"));
  QTest::qWait(200);
  ExpectOneChart(QStringLiteral("Anne"));

  // The open-windows command (the message of the Windows list) brings the second back.
  SendWindowMessage(window->WindowId(), WM_PAGECOMMAND, int(pcActivateWindow), 1);
  ExpectOneChart(QStringLiteral("Nouvelle"));

  // A document tab opened, then closed by its own button: the chart whose tab is
  // shown is the current chart.
  const TWindowId doc = OpenDocument();
  ASSERT_NE(doc, TWindowId(0));
  const int docIndex = window->Windows().IndexOfId(doc);
  Navigate(QStringLiteral("closedocuments_%1").arg(docIndex));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().IndexOfId(doc) < 0; }, 60000));
  const int shown = window->Windows().GetCurrentIndex();
  ExpectOneChart(window->Windows().ChartWinAt(shown) ? window->Windows().ChartWinAt(shown)->Event->Chart.Names[D_nom]
                                                     : QString());

  // A second start hands a chart file over: it opens and is shown.
  const QString bruno = SaveChart(QStringLiteral("Bruno"), 2446280.1);
  SendWindowMessage(window->WindowId(), WM_OPENFILEATOM, 0, bruno);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 3; }, 60000));
  ExpectOneChart(QStringLiteral("Bruno"));

  // The first tab clicked, then the current tab closed by its button: the tab shown
  // next is the current window.
  Page()->RunScriptAndWait(QStringLiteral("document.getElementById('t0').click(); true"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().GetCurrentIndex() == 0; }, 60000));
  ExpectOneChart(QStringLiteral("Anne"));
  for (int i = 0; i < window->Windows().Count(); ++i)
    if (T_chartWin_* w = window->Windows().ChartWinAt(i)) w->Event->Chart.Modified = false;
  Navigate(QStringLiteral("closewindow_0"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 2; }, 60000));
  const int after = window->Windows().GetCurrentIndex();
  ASSERT_NE(window->Windows().ChartWinAt(after), nullptr);
  ExpectOneChart(window->Windows().ChartWinAt(after)->Event->Chart.Names[D_nom]);
}

}  // namespace
