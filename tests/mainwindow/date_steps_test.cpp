// The step arrows of a chart page, offscreen in the real main window, in both editions:
// after each step forward or back, the date of the page's header, the window's caption
// and the information panel name the moment the chart now shows.
#include "chart/AstroEvent.h"
#include "foundation/JulianDate.h"
#include "foundation/Language.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"
#include "private_base.h"
#include "page_wait.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class DateSteps : public ::testing::TestWithParam<bool> {
protected:
  void TearDown() override {
    RemoveMainWindowServices();
    window.reset();
    SetLanguage(LangFrench);
  }
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  TAstroEvent& Chart() { return *window->Windows().ChartWinAt(-1)->Event; }
  // The chart's local date as the edition writes it ("31/12/2026"). Once computed, the
  // date's day fields hold universal time, so the date is read from the local-clock day:
  // near midnight in a zone east of Greenwich the two fall on different days.
  QString LocalDateText() {
    int32_t day = 0, month = 0, year = 0;
    JulDayToDMYInt(Chart().Chart.Date.TrueJulDay, day, month, year);
    return QString::asprintf("%.2d/%.2d/%.4d", day, month, year);
  }
  // The universal date, which the window's button in the tab row gives (marked "TU").
  QString UniversalDateText() {
    TTrueDate& d = Chart().Chart.Date;
    return QString::asprintf("%.2d/%.2d/%.4d", d.Day(), d.Month(), d.Year());
  }

  PrivateBase base;
  std::unique_ptr<TMyrel_Astro_2> window;
};

}  // namespace

TEST_P(DateSteps, HeaderCaptionAndPanelFollowEachStep) {
  StartOnTheChartOfTheMoment(window, GetParam(), [] {
    Vars.PasTransits = 0;  // one day a step
    Vars.FormatCalendar = 0;
    Vars.BoolIsBeginner = false;
  });
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('#datebox0 a.step').length === 2")));
  // The pages write dates day first in both editions (their date fields too), never
  // month first.
  EXPECT_EQ(Page()->RunScriptAndWait(QStringLiteral("new Date(2026, 11, 31).toLocaleDateString()"))->toString(),
            QStringLiteral("31/12/2026"));
  window->ShowInfoPanel(1);
  const double start = Chart().Chart.Date.TrueJulDay;
  struct Step {
    int arrow;  // 0 back, 1 forward
    double days;  // from the start
  };
  const Step steps[] = {{1, 1}, {1, 2}, {0, 1}, {0, 0}, {0, -1}};
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.getElementById('contenuInfos').innerText.length > 20")));
  QString panelBefore = PageText(Page(), QStringLiteral("#contenuInfos"));
  for (const Step& s : steps) {
    SCOPED_TRACE(s.days);
    const QString before = PageText(Page(), QStringLiteral("#datebox0 span.date"));
    Page()->RunScriptAndWait(QStringLiteral("document.querySelectorAll('#datebox0 a.step')[%1].click(); true").arg(s.arrow));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::fabs(Chart().Chart.Date.TrueJulDay - (start + s.days)) < 1e-6; }, 60000))
        << Chart().Chart.Date.TrueJulDay - start;
    const QString date = LocalDateText();
    // The header of the wheel.
    EXPECT_TRUE(PageSays(Page(), QStringLiteral("(function(){var e=document.querySelector('#datebox0 span.date');"
                                                "return !!e && e.textContent.indexOf('%1') === 0;})()")
                                     .arg(date),
                         10000))
        << "header " << PageText(Page(), QStringLiteral("#datebox0 span.date")).toStdString() << " want " << date.toStdString()
        << " (was " << before.toStdString() << ")";
    // The caption of the window and the window's button in the tab row.
    EXPECT_TRUE(window->windowTitle().contains(date)) << window->windowTitle().toStdString();
    EXPECT_TRUE(window->Windows().Record(window->Windows().GetCurrentIndex()).Title.contains(UniversalDateText()))
        << window->Windows().Record(window->Windows().GetCurrentIndex()).Title.toStdString();
    // The information panel, built again for the new moment: the Moon's line (13 degrees
    // a day) reads otherwise.
    EXPECT_TRUE(QTest::qWaitFor([&] { return PageText(Page(), QStringLiteral("#contenuInfos")) != panelBefore; }, 60000));
    panelBefore = PageText(Page(), QStringLiteral("#contenuInfos"));
  }
}

// The page writes a wheel's moment with its minutes cut, as the caption does: the last
// half minute of a day stays on that day (it read 00:00 of the same date), and a round
// hour is not shown a minute early. Dates worked by hand from JD 2451544.5 = 1 January
// 2000 0h.
TEST_P(DateSteps, PageDatesCutTheMinute) {
  StartOnTheChartOfTheMoment(window, GetParam(), [] { Vars.FormatCalendar = 0; });
  struct Case {
    double minutes;  // after 1 January 2000 0h
    const char* text;
  };
  const Case cases[] = {{23 * 60 + 59 + 40 / 60.0, "01/01/2000 23:59"},
                        {9 * 60 + 54 + 45 / 60.0, "01/01/2000 09:54"},
                        {10 * 60, "01/01/2000 10:00"},
                        {0, "01/01/2000 00:00"}};
  for (const Case& c : cases) {
    const double jd = 2451544.5 + c.minutes / 1440.0;
    EXPECT_EQ(Page()->RunScriptAndWait(QStringLiteral("julianToText(%1)").arg(jd, 0, 'f', 10))->toString(),
              QString::fromLatin1(c.text))
        << c.minutes;
  }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, DateSteps, ::testing::Values(false, true));

// A right-click on the chart's date opens the date-step menu; a minute, an hour or a day
// chosen there is the step of the arrows (the moment read back: 60 s, 3600 s, a day),
// its item alone checked.
TEST_P(DateSteps, StepMenuOfTheDateSetsTheArrowsStep) {
  StartOnTheChartOfTheMoment(window, GetParam(), [] { Vars.PasTransits = 2; });
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("document.querySelectorAll('#datebox0 a.step').length === 2")));
  auto* menu = window->findChild<QMenu*>(QStringLiteral("PopupPasTransits1"));
  ASSERT_NE(menu, nullptr);
  struct Case {
    const char* item;
    int unit;
    double days;
  };
  const Case cases[] = {{"Minutes1", 3, 1.0 / 1440}, {"Heures1", 4, 1.0 / 24}, {"Jour1", 0, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Page()->RunScriptAndWait(QStringLiteral(
        "(function(){var d=document.querySelector('#datebox0 span.date'),r=d.getBoundingClientRect();"
        "d.dispatchEvent(new MouseEvent('contextmenu',{bubbles:true,clientX:r.left+2,clientY:r.top+2}));return true;})()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 60000));
    QAction* item = window->findChild<QAction*>(QLatin1String(c.item));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    menu->hide();
    EXPECT_EQ(Vars.PasTransits, c.unit);
    for (const char* other : {"Minutes1", "Heures1", "Jour1", "Mois1", "Anne1"})
      EXPECT_EQ(window->findChild<QAction*>(QLatin1String(other))->isChecked(), QLatin1String(other) == QLatin1String(c.item))
          << other;
    const double start = Chart().Chart.Date.TrueJulDay;
    Page()->RunScriptAndWait(QStringLiteral("document.querySelectorAll('#datebox0 a.step')[1].click(); true"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::fabs(Chart().Chart.Date.TrueJulDay - start) > 1e-9; }, 60000));
    EXPECT_NEAR((Chart().Chart.Date.TrueJulDay - start) * 86400.0, c.days * 86400.0, 0.01);
  }
}
