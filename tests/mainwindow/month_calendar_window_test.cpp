// The month calendar as a user opens it from the real main window, offscreen: the menu
// asks the month (the dialog opens on the month of the chart of the moment), the
// calendar's tab shows that month, a day link loads that day's events, and the command
// given again brings the open calendar back instead of computing it twice.
#include "chart/AstroEvent.h"
#include "foundation/JulianDate.h"
#include "foundation/FileUtils.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/Variables.h"
#include "texts/gui/InfoPanel.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowServices.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"
#include "help_wait.h"
#include "page_wait.h"
#include "private_base.h"
#include "transits/MonthCalendar.h"
#include "transits/gui/DateMonthYearDlg.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

class MonthCalendarWindowTest : public ::testing::Test {
protected:
  void Start(bool english) { StartOnTheChartOfTheMoment(window, english); }
  void TearDown() override {
    window.reset();
    RemoveMainWindowServices();
    SetLanguage(LangFrench);
  }
  QAction* Item() { return window->findChild<QAction*>(QStringLiteral("Calcendrier1")); }
  // Triggers the menu item and answers the month dialog with OK as it stands; the
  // dialog's month and year as it opened (0 when none opened).
  std::pair<int, int> TriggerAndAccept() {
    // The dialog runs its own loop: it is looked for from a timer until the command ends.
    struct State {
      std::pair<int, int> shown{0, 0};
      bool done = false;
    };
    auto state = std::make_shared<State>();
    auto answer = std::make_shared<std::function<void()>>();
    *answer = [state, weak = std::weak_ptr<std::function<void()>>(answer), owner = window.get()] {
      if (state->done) return;
      if (auto* d = qobject_cast<TDglDateMA*>(QApplication::activeModalWidget())) {
        state->shown = {d->Month(), d->Year()};
        state->done = true;
        QTest::mouseClick(d->Button1, Qt::LeftButton);
        return;
      }
      if (auto next = weak.lock()) QTimer::singleShot(20, owner, *next);
    };
    QTimer::singleShot(0, window.get(), *answer);
    Item()->trigger();
    state->done = true;
    return state->shown;
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  QVariant Eval(const QString& script) { return Page()->RunScriptAndWait(script).value_or(QVariant()); }

  PrivateBase base;
  std::unique_ptr<TMyrel_Astro_2> window;
};

TEST_F(MonthCalendarWindowTest, MenuOpensTheMonthOfTheChartAndADayLinkLoadsTheDay) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "French");
    Start(english);
    TThemesList& list = window->Windows();
    ASSERT_NE(Item(), nullptr);
    EXPECT_TRUE(Item()->isEnabled());
    TAstroEvent* chart = list.GetChartEvent(-1);
    ASSERT_NE(chart, nullptr);
    int32_t d = 0, m = 0, y = 0;
    JulDayToDMYInt(chart->Chart.Date.GetTrueJulDay(), d, m, y);
    const int tabs = window->TabCount();

    const auto [month, year] = TriggerAndAccept();
    EXPECT_EQ(month, m);
    EXPECT_EQ(year, y);
    ASSERT_EQ(list.Count(), 2);
    const TRecTheme rec = list.GetCurrentRecord();
    EXPECT_EQ(rec.KindName, QString::fromLatin1(kCalendarKindName));
    // The wait page's tab became the calendar's: one tab more, not two.
    EXPECT_EQ(window->TabCount(), tabs + 1);
    EXPECT_TRUE(rec.Title.contains(QString::number(y))) << rec.Title.toStdString();
    EXPECT_TRUE(rec.Title.contains(MonthNameOf(m), Qt::CaseInsensitive)) << rec.Title.toStdString();

    // One link per day of the chart's month.
    QTRY_COMPARE_WITH_TIMEOUT(Eval("document.querySelectorAll('#calendar a[href^=\"date_\"]').length").toInt(),
                              QDate(y, m, 1).daysInMonth(), 10000);
    auto* calendar = dynamic_cast<TWinCalendar*>(rec.Object);
    ASSERT_NE(calendar, nullptr);
    EXPECT_GT(calendar->Events().Count(), 0);

    // A click on the 12th: its rows, as the calendar lists that day, and the cell marked.
    const int links = calendar->ShowDayList(false, JulDayOf(12, m, y)).join("").count("OpenInterp#");
    Eval("document.querySelector('#calendar a[href=\"date_12\"]').click(); true");
    QTRY_COMPARE_WITH_TIMEOUT(Eval("document.querySelector('#day_12').className").toString(), QString("tdCalHi"),
                              10000);
    // The cell is marked before the day's rows replace the ones shown before: wait for them.
    QTRY_COMPARE_WITH_TIMEOUT(Eval("document.querySelectorAll('#listeAsp a[href^=\"OpenInterp\"]').length").toInt(),
                              links, 10000);
    EXPECT_EQ(list.Count(), 2);

    // Back on the chart, the command again: the open calendar comes to the front, no
    // month is asked and nothing is computed twice.
    window->ActivateDocTab(0);
    ASSERT_TRUE(list.IsFormChart(-1));
    list.NotifyMenus();
    QTRY_VERIFY_WITH_TIMEOUT(Item()->isEnabled(), 5000);
    const auto again = TriggerAndAccept();

    EXPECT_EQ(again.first, 0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetCurrentRecord().KindName, QString::fromLatin1(kCalendarKindName));
    EXPECT_EQ(window->TabCount(), tabs + 1);
    TearDown();
  }
}

// The menus follow the tab the user shows from the calendar page's own tab buttons: the
// chart commands go while the calendar is shown, come back with the chart's tab, and
// stay when the calendar is closed by its tab's close button. Its help link opens the
// calendar's help page in both editions.
TEST_F(MonthCalendarWindowTest, MenusFollowTheTabsAndHelpOpensTheCalendarPage) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "French");
    Start(english);
    TThemesList& list = window->Windows();
    QMenu* calculations = window->findChild<QMenu*>(QStringLiteral("Calculs2"));
    ASSERT_NE(calculations, nullptr);
    auto chartMenus = [&] { return Item()->isEnabled() && calculations->menuAction()->isVisible(); };
    auto settle = [&](bool chartShown) { return QTest::qWaitFor([&] { return chartMenus() == chartShown; }, 60000); };
    TriggerAndAccept();
    ASSERT_EQ(list.Count(), 2);
    TBrowserPage* calendarPage = Page();
    ASSERT_TRUE(PageSays(calendarPage, "document.querySelectorAll('#tabbar span[id^=\"t\"]').length === 2"));
    EXPECT_TRUE(settle(false));

    // The chart's button, then the calendar's, as the user clicks them on the page.
    calendarPage->RunScriptAndWait("document.querySelector('#t0').click(); true");
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.IsFormChart(-1); }, 60000));
    EXPECT_TRUE(settle(true));
    window->ActivateDocTab(1);
    EXPECT_TRUE(settle(false));

    // Help, from the calendar's tool row: the calendar's page in the help window, no tab added.
    const int tabs = window->TabCount();
    calendarPage->RunScriptAndWait("document.querySelector('#tools a[href=\"call_help\"]').click(); true");
    QString heading;
    EXPECT_TRUE(HelpShows(*window, HelpTopic::MonthCalendar, &heading));
    EXPECT_EQ(heading, english ? QStringLiteral("The month calendar") : QStringLiteral("Le calendrier mensuel"));
    EXPECT_EQ(window->TabCount(), tabs);
    window->HelpWindow()->close();

    // The calendar closed by its tab's close button: the chart and its menus remain.
    window->ActivateDocTab(1);
    ASSERT_TRUE(PageSays(Page(), "document.querySelectorAll('#tabbar .closebtntab img').length === 2"));
    Page()->RunScriptAndWait("document.querySelectorAll('#tabbar .closebtntab img')[1].click(); true");
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.Count() == 1; }, 60000));
    EXPECT_TRUE(list.IsFormChart(-1));
    EXPECT_TRUE(settle(true));
    TearDown();
  }
}

// The information panel's kind 69: the transits of the three days around the chart's
// date, in its own file, under the page's heading.
TEST_F(MonthCalendarWindowTest, InformationPanelShowsTheAspectsOfTheDay) {
  Start(false);
  TAstroEvent* chart = window->Windows().GetChartEvent(-1);
  ASSERT_NE(chart, nullptr);
  int kind = 69;
  const QString page = BuildInfoPanel(kind, NewInfoPanelTempFile(), *chart, QStringLiteral("K1"));
  EXPECT_EQ(kind, 69);
  EXPECT_EQ(QFileInfo(page).fileName(), QStringLiteral("__tempfile__AspectsOfDayK1.txt"));
  const QString html = LoadFileToStr(page);
  EXPECT_TRUE(html.contains(GetResText(QStringLiteral("mcal12"))));
  // The chart's day under its own heading.
  EXPECT_GE(html.count(QStringLiteral("<h3")), 1) << html.toStdString();
}

}  // namespace
