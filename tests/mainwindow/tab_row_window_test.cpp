// The row of tab buttons as a user meets it in every tab: charts and documents (the
// comparison table, the best place, a reading, the timeline, the declinations) show the
// same row, laid out as a row; a click on a name brings its window, a click on a close
// mark closes it, Ctrl+Tab goes from tab to tab and Ctrl+W closes the tab shown.
#include "analysis/CityList.h"
#include "analysis/gui/DlgOptionsRs.h"
#include "anne_window.h"
#include "atlas/gui/maps/AtlasMapCommands.h"
#include "chartfiles/gui/ListThms.h"
#include "texts/gui/EncyclExplorer.h"
#include "texts/gui/EncyclopediaCommand.h"
#include "when_modal.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int kWait = 60000;

class TabRowWindowTest : public TAnneWindowTest {
protected:
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  const TRecTheme& Current() { return window->Windows().Record(window->Windows().GetCurrentIndex()); }
  QAction* Item(const char* name) {
    QAction* a = window->findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  // The row of the page shown: one button per window, side by side.
  void ExpectRowOfEveryWindow() {
    const int count = window->Windows().Count();
    ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('#tabbar span[id^=\"t\"]').length === %1 && "
                                                "document.querySelectorAll('#tabbar .closebtntab img').length === %1")
                                     .arg(count)))
        << Current().KindName.toStdString();
    // A row, not a list: every button on the first one's line, each to the right of the one before.
    EXPECT_TRUE(PageSays(Page(), QStringLiteral(
                                     "(function(){var b=document.querySelectorAll('#tabbar span[id^=\"t\"]');"
                                     "for(var i=1;i<b.length;i++){var p=b[i-1].getBoundingClientRect(),"
                                     "r=b[i].getBoundingClientRect();if(Math.abs(r.top-p.top)>1||r.left<=p.left)return false;}"
                                     "var bar=document.getElementById('tabbar').getBoundingClientRect();"
                                     "return bar.height>0&&bar.height<40&&bar.top<5;})()"),
                         20000))
        << Current().KindName.toStdString() << " "
        << Page()
               ->RunScriptAndWait(QStringLiteral(
                   "(function(){var o=[];var bar=document.getElementById('tabbar');var r=bar.getBoundingClientRect();"
                   "o.push('bar '+r.top+' '+r.height+' '+getComputedStyle(bar).display);"
                   "document.querySelectorAll('#tabbar span[id^=\"t\"]').forEach(function(b){var q=b.getBoundingClientRect();"
                   "o.push(b.id+' '+q.left+','+q.top+' '+getComputedStyle(b.parentNode).display);});"
                   "o.push(String(!!document.getElementById('tabrowsheet')));return o.join(' | ');})()"))
               .value_or(QVariant())
               .toString()
               .toStdString();
  }
  // A click on a window's name in the row of the page shown.
  void ClickName(int index) {
    Page()->RunScriptAndWait(QStringLiteral("document.querySelector('#tabbar #t%1').click(); true").arg(index));
  }
  void ClickClose(int index) {
    Page()->RunScriptAndWait(
        QStringLiteral("document.querySelector('#tabbar #t%1').parentNode.querySelector('.closebtntab img').click(); true")
            .arg(index));
  }
  // The key pressed where the user types: in the page of the tab shown.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = window->CurrentBrowser()->focusProxy();
    if (!target) target = window->CurrentBrowser();
    QTest::keyClick(target, key, modifiers);
  }
  bool CurrentIs(const QString& kind) {
    return QTest::qWaitFor([&] { return Current().KindName == kind; }, kWait);
  }
  // The two-chart table of Anne and Bob, chosen in the chart lists.
  void OpenComparison() {
    ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Bob"), kAnneJd + 400)));
    window->ActivateDocTab(0);
    auto pick = [](TListWindows* dlg, int row) {
      dlg->StringGrid1->setCurrentCell(row, 0);
      dlg->Button1->click();
    };
    WhenModal<TListWindows>([pick](TListWindows* first) {
      WhenModal<TListWindows>([pick](TListWindows* second) { pick(second, 0); });
      pick(first, 0);
    });
    Item("Tableaudecomparaison1")->trigger();
    ASSERT_TRUE(CurrentIs(QStringLiteral("TabCompare")));
  }
  // The best place of Anne's chart over three cities of the default list.
  void OpenBestPlace() {
    const QString all = dir.filePath(QStringLiteral("all.ListLocate"));
    ASSERT_TRUE(EnsureDefaultCityList(all));
    const QStringList lines = ReadCityListFile(all).value().mid(0, 3);
    list = LangResPath(QStringLiteral("TabRow.ListLocate"));
    ASSERT_TRUE(WriteCityListFile(list, lines));
    window->ActivateDocTab(0);
    window->RefreshMenus(true);
    window->ApplySubmenuStates(QStringLiteral("Calculs2"));
    WhenModal<TDlgOptionsLocateRS>([](TDlgOptionsLocateRS* dlg) {
      dlg->CheckBox1->setChecked(true);
      dlg->CheckBox3->setChecked(true);
      const auto found = dlg->ListBox1->findItems(QStringLiteral("TabRow"), Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      dlg->ListBox1->setCurrentItem(found.first());
      dlg->CheckListBox1->item(0)->setCheckState(Qt::Checked);
      dlg->Button1->click();
    });
    Item("Localisation1")->trigger();
    ASSERT_TRUE(CurrentIs(QStringLiteral("Localization")));
  }
  void TearDown() override {
    if (!list.isEmpty()) QFile::remove(list);
    TAnneWindowTest::TearDown();
  }
  QString list;
};

// The comparison table and the best place, the tabs that trapped the user: the row shows
// every window in a line; a name switches, a close mark closes; Ctrl+Tab goes round the
// tabs and Ctrl+W closes the one shown, chart tabs included.
TEST_F(TabRowWindowTest, EveryTabShowsTheRowThatSwitchesAndCloses) {
  OpenComparison();
  ASSERT_FALSE(HasFatalFailure());
  OpenBestPlace();
  ASSERT_FALSE(HasFatalFailure());
  TThemesList& windows = window->Windows();
  ASSERT_EQ(windows.Count(), 4);  // Anne, Bob, the comparison, the best place
  for (int i = 0; i < windows.Count(); ++i) {
    SCOPED_TRACE(i);
    window->ActivateDocTab(i);
    ExpectRowOfEveryWindow();
  }

  // From the best place, a click on the comparison's name, then on Anne's.
  window->ActivateDocTab(3);
  ClickName(2);
  EXPECT_TRUE(CurrentIs(QStringLiteral("TabCompare")));
  ClickName(0);
  EXPECT_TRUE(CurrentIs(QStringLiteral("FormChart")));
  EXPECT_EQ(windows.GetCurrentIndex(), 0);

  // The keys, wherever the page has the keyboard.
  Key(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return windows.GetCurrentIndex() == 1; }, kWait));
  Key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
  Key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return windows.GetCurrentIndex() == 3; }, kWait)) << "after the first, the last";
  ExpectRowOfEveryWindow();

  // The best place closed by Ctrl+W, the comparison by its close mark in the row.
  Key(Qt::Key_W, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return windows.Count() == 3; }, kWait));
  for (int i = 0; i < windows.Count(); ++i) EXPECT_NE(windows.Record(i).KindName, QStringLiteral("Localization"));
  window->ActivateDocTab(2);
  ASSERT_EQ(Current().KindName, QStringLiteral("TabCompare"));
  ExpectRowOfEveryWindow();
  ClickClose(2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return windows.Count() == 2; }, kWait));
  EXPECT_EQ(window->TabCount(), 2);
  ExpectRowOfEveryWindow();

  // A chart closed by Ctrl+W: Bob, saved already, goes without a question.
  window->ActivateDocTab(1);
  Key(Qt::Key_W, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return windows.Count() == 1; }, kWait));
  EXPECT_EQ(windows.ChartWinAt(0)->Event->Chart.Names[D_nom], QStringLiteral("Anne"));
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
}

// Each document opened from a chart shows the row; it closes by its close mark, and opened
// again, by Ctrl+W, leaving the chart it was opened from.
TEST_F(TabRowWindowTest, EachDocumentClosesByItsMarkAndByCtrlW) {
  Vars.showDlgOptionsTransits = false;
  const struct {
    const char* item;
    const char* kind;
  } documents[] = {{"Interprtationtexte1", "Interpretations"}, {"Arbredemipoints1", "MidPointsTree"},
                   {"Chanesplantaires1", "Rulers"},            {"Transitsanims1", "TransCourtTerme"},
                   {"Declinaisonsdiverses1", "DeclProg"}};
  TThemesList& windows = window->Windows();
  for (const auto& d : documents) {
    SCOPED_TRACE(d.kind);
    for (const bool byKey : {false, true}) {
      window->ActivateDocTab(0);
      window->RefreshMenus(true);
      QAction* item = Item(d.item);
      ASSERT_NE(item, nullptr);
      ASSERT_TRUE(QTest::qWaitFor([&] { return item->isEnabled(); }, kWait));
      // A dialog the command asks first (the declinations' dates) is answered as it stands.
      QTimer answer;
      QObject::connect(&answer, &QTimer::timeout, [] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg) return;
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
          if (b->isDefault()) return b->click();
        dlg->accept();
      });
      answer.start(20);
      item->trigger();
      answer.stop();
      ASSERT_TRUE(CurrentIs(QLatin1String(d.kind)));
      ASSERT_EQ(windows.Count(), 2);
      ExpectRowOfEveryWindow();
      if (byKey)
        Key(Qt::Key_W, Qt::ControlModifier);
      else
        ClickClose(1);
      ASSERT_TRUE(QTest::qWaitFor([&] { return windows.Count() == 1; }, kWait)) << (byKey ? "Ctrl+W" : "close mark");
      EXPECT_EQ(window->TabCount(), 1);
      EXPECT_TRUE(windows.IsFormChart(-1));
    }
  }
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
}

// The best place has its own close link among its commands.
TEST_F(TabRowWindowTest, BestPlaceClosesFromItsCommands) {
  OpenBestPlace();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("!!document.querySelector('#tools a[href=\"close_search\"]')")));
  Page()->RunScriptAndWait(QStringLiteral("document.querySelector('#tools a[href=\"close_search\"]').click(); true"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().Count() == 1; }, kWait));
  EXPECT_TRUE(window->Windows().IsFormChart(-1));
}

// The encyclopedia, a tab hosting a window of its own, shows the same row in its strip; the
// keys go from it to the chart and back, and Ctrl+W closes it.
TEST_F(TabRowWindowTest, TheEncyclopediaHasTheSameRowAndKeys) {
  Tencyclexplorer* explorer = ShowEncyclopedia();
  ASSERT_NE(explorer, nullptr);
  TThemesList& windows = window->Windows();
  ASSERT_EQ(windows.Count(), 2);
  ASSERT_EQ(Current().KindName, QStringLiteral("Encyclo"));
  TBrowserPage* strip = explorer->EmbeddedWB2->Page();
  ASSERT_TRUE(PageSays(strip, QStringLiteral("document.querySelectorAll('#tabbar span[id^=\"t\"]').length === 2 && "
                                             "document.querySelectorAll('#tabbar .closebtntab img').length === 2")));
  // Its name in the row of Anne's page, then Anne's in its own row.
  window->ActivateDocTab(0);
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('#tabbar span[id^=\"t\"]').length === 2")));
  ClickName(1);
  ASSERT_TRUE(CurrentIs(QStringLiteral("Encyclo")));
  strip->RunScriptAndWait(QStringLiteral("document.querySelector('#tabbar #t0').click(); true"));
  ASSERT_TRUE(CurrentIs(QStringLiteral("FormChart")));
  // The keys, the encyclopedia's page having the keyboard.
  Key(Qt::Key_Tab, Qt::ControlModifier);
  ASSERT_TRUE(CurrentIs(QStringLiteral("Encyclo")));
  QWidget* target = explorer->WebBrowser2->focusProxy() ? explorer->WebBrowser2->focusProxy() : explorer->WebBrowser2;
  QTest::keyClick(target, Qt::Key_W, Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return windows.Count() == 1; }, kWait));
  EXPECT_TRUE(windows.IsFormChart(-1));

  // The world map, another hosted window: its strip's row brings the chart back.
  OpenWorldMapTab();
  ASSERT_TRUE(CurrentIs(QStringLiteral("WorldMap")));
  const int mapTab = window->FindDocTab(windows.GetCurrentIndex());
  ASSERT_GE(mapTab, 0);
  ASSERT_NE(window->Tab(mapTab).HostBrowser, nullptr);
  TBrowserPage* mapStrip = window->Tab(mapTab).HostBrowser->Page();
  ASSERT_TRUE(PageSays(mapStrip, QStringLiteral("document.querySelectorAll('#tabbar span[id^=\"t\"]').length === 2")));
  mapStrip->RunScriptAndWait(QStringLiteral("document.querySelector('#tabbar #t0').click(); true"));
  ASSERT_TRUE(CurrentIs(QStringLiteral("FormChart")));
}

}  // namespace
