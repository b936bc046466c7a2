// One wheel of a two-wheel page grown alone and back, as the page's "growchart" link
// asks it; and the tab a document window asks for with WM_ADDDOCTAB.
#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "mainwindow/ChartWin.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"

#include <QApplication>
#include <QTimer>
#include <QUrl>

#include "anne_window.h"

namespace {

// Accepts the next modal dialog (the year the return asks for).
void AcceptTheYear(int triesLeft = 1000) {
  QTimer::singleShot(10, [triesLeft] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dlg && triesLeft > 0) return AcceptTheYear(triesLeft - 1);
    if (dlg) dlg->accept();
  });
}

// Anne's solar return over her birth chart, wheels side by side (page mode 0).
class GrowWheel : public TAnneWindowTest {
protected:
  void SetUp() override {
    savedKind = Vars.Charts_kind;
    TAnneWindowTest::SetUp();
    AcceptTheYear();
    ASSERT_TRUE(window->OpenEventChart(156));
    ASSERT_EQ(Return().Chart.Kind, 156);
    Vars.Charts_kind = 0;
    returnIndex = window->Windows().GetCurrentIndex();
  }
  void TearDown() override {
    TAnneWindowTest::TearDown();
    Vars.Charts_kind = savedKind;
  }
  TAstroEvent& Return() { return *window->Windows().ChartWinAt(returnIndex)->Event; }
  T_chartWin_* ReturnWin() { return window->Windows().ChartWinAt(returnIndex); }
  void PageCommand(const QString& command) {
    EXPECT_TRUE(window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(command)).toString()))
        << command.toStdString();
  }
  // Runs the posted page command.
  void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }

  int savedKind = 0;
  int returnIndex = -1;
};

}  // namespace

// The birth chart's wheel grown: it alone on a single-wheel page, the return kept aside;
// the same link again brings both wheels back, the return in front as before.
TEST_F(GrowWheel, NatalWheelGrownAndBack) {
  const TEphem returnChart = Return().Chart;
  PageCommand(QStringLiteral("growchart=1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ReturnWin()->ZoomActive; }, 60000))
      << Vars.Charts_kind << " " << int(Return().Chart.Kind) << " " << window->Windows().GetCurrentIndex();
  EXPECT_EQ(Vars.Charts_kind, 2);
  EXPECT_EQ(Return().Chart.Kind, 107);
  EXPECT_EQ(Return().Chart.Cusps, Return().Second.Cusps);
  EXPECT_EQ(window->Windows().GetActiveWheel(-1), 0);
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("modelChart == 0"), 5000));

  PageCommand(QStringLiteral("growchart=1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ReturnWin()->ZoomActive; }, 60000));
  EXPECT_EQ(Vars.Charts_kind, 0);
  EXPECT_EQ(Return().Chart.Kind, 156);
  EXPECT_EQ(Return().Chart.Date.Jjulien(), returnChart.Date.Jjulien());
  EXPECT_EQ(Return().Chart.Cusps, returnChart.Cusps);
  EXPECT_EQ(Return().Second.Kind, 107);
  EXPECT_EQ(window->Windows().GetActiveWheel(-1), 0);
  // The page is back to two wheels side by side.
  EXPECT_TRUE(PageSays(Page(), QStringLiteral("modelChart == 1"), 5000));
}

// Superimposed rings cannot grow a wheel: nothing changes. The grown tab made current
// again leaves its grown state, the grown wheel active.
TEST_F(GrowWheel, RingsDoNotGrowAndAnotherTabEndsTheGrownState) {
  Vars.Charts_kind = 2;
  PageCommand(QStringLiteral("growchart=1"));
  Settle();
  EXPECT_FALSE(ReturnWin()->ZoomActive);
  EXPECT_EQ(Return().Chart.Kind, 156);
  EXPECT_EQ(Vars.Charts_kind, 2);

  Vars.Charts_kind = 0;
  PageCommand(QStringLiteral("growchart=1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ReturnWin()->ZoomActive; }, 60000));
  // Another tab shown leaves the return grown; the return's own tab shown again ends it.
  window->ActivateWindow(0);
  EXPECT_TRUE(ReturnWin()->ZoomActive);
  window->ActivateWindow(returnIndex);
  EXPECT_FALSE(ReturnWin()->ZoomActive);
  EXPECT_EQ(Vars.Charts_kind, 0);
  EXPECT_EQ(Return().Chart.Kind, 156);
  EXPECT_EQ(window->Windows().GetActiveWheel(returnIndex), 1);
}

// A window that asks for its tab alone (w not 0) gets an empty tab and keeps its page's
// path; asked with 0, the tab shows the page, named by its file address in the tab and
// in the window's record, spaces and accents of the name encoded once.
TEST_F(TAnneWindowTest, DocumentTabAloneOrWithItsPage) {
  const QString file = LangResPath(QString::fromUtf8("zz essai été.htm"));
  ASSERT_TRUE(SaveStrToFile(file, QStringLiteral("<p id=\"para\">Page du document</p>")));
  TThemesList& list = window->Windows();
  const int tabs = window->TabCount();
  const int alone = list.AddPlainWindow(QStringLiteral("Seul"), file, QStringLiteral("HtmlDoc"));
  SendToMain(WM_ADDDOCTAB, 2, QVariant::fromValue(list.Record(alone).Id));
  ASSERT_EQ(window->TabCount(), tabs + 1);
  EXPECT_TRUE(window->Tab(tabs).PageUrl.isEmpty());
  EXPECT_EQ(list.Record(alone).PageUrl, file);

  const int shown = list.AddPlainWindow(QStringLiteral("Montrée"), file, QStringLiteral("HtmlDoc"));
  SendToMain(WM_ADDDOCTAB, 0, QVariant::fromValue(list.Record(shown).Id));
  ASSERT_EQ(window->TabCount(), tabs + 2);
  const QString url = list.Record(shown).PageUrl;
  EXPECT_TRUE(url.startsWith(QLatin1String("file:///"))) << url.toStdString();
  EXPECT_EQ(QUrl(url).toLocalFile(), file);
  EXPECT_EQ(window->FindDocTab(shown), tabs + 1);
  EXPECT_TRUE(PageSays(window->CurrentBrowser()->Page(), QStringLiteral("!!document.getElementById('para')")));
  EXPECT_EQ(PageText(window->CurrentBrowser()->Page(), QStringLiteral("#para")), QStringLiteral("Page du document"));
  list.Record(alone).PageUrl.clear();
  QFile::remove(file);
}
