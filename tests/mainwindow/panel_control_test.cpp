// The date-navigation box a chart page gives each panel: its code and the value
// the box starts from, by the kind of the panel's chart.
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/Variables.h"
#include "mainwindow/ChartWin.h"
#include "mainwindow/MainWindowServices.h"
#include "private_base.h"

#include <gtest/gtest.h>

namespace {

TEST(ChartPanelControl, CodeAndBoxValueByKind) {
  PrivateBase base;
  ASSERT_TRUE(InitDataPaths());
  ASSERT_TRUE(StartProgram(false, false));
  const TVariables saved = Vars;
  T_chartWin_ w(false, nullptr);
  const double jd = 2451545.0;
  const QString jdText = QString::number(jd, 'E', 14);
  const QString dailyText = QString::number(2451600.5, 'E', 14);
  enum Value { Unchanged, Jd, Count, Daily };
  struct Case {
    int kind;
    uint8_t selector;  // the derived-chart point of kind 161
    bool daily;
    int code;
    Value value;
  };
  const Case cases[] = {
      {107, 31, false, 6, Jd},         // natal
      {122, 31, false, 3, Jd},         // in S1 and S3, first rule of its own
      {153, 31, false, 1, Count},      // counted by its rank
      {153, 31, true, 3, Daily},       // or by its daily date
      {156, 31, false, 1, Count},      // a solar return
      {161, 255, false, 3, Jd},        // the planet's step in degrees
      {161, 31, false, 4, Jd},
      {161, 5, false, 2, Count},       // any other selector: the last rule
      {105, 31, false, 0, Jd},         {162, 31, false, 7, Jd},
      {132, 31, false, 5, Jd},         {206, 31, false, 5, Jd},
      {1, 31, false, 6, Unchanged},    // not a derived kind at all
  };
  for (const Case& c : cases) {
    TEphem& e = w.Event->Chart;
    e.Kind = c.kind;
    e.Date.TrueJulDay = jd;
    e.EventsYear = 42;
    e.DerivedDateJulDay = 2451600.5;
    w.Event->Work.StepPoint = c.selector;
    Vars.IsDailyDate = c.daily;
    w.PanelDates[0] = QStringLiteral("before");
    EXPECT_EQ(w.PanelControl(0), c.code) << c.kind << " " << int(c.selector);
    const QString expected = c.value == Jd ? jdText : c.value == Count ? QStringLiteral("42")
                             : c.value == Daily ? dailyText : QStringLiteral("before");
    EXPECT_EQ(w.PanelDates[0], expected) << c.kind << " " << int(c.selector);
  }
  // Panel numbers outside 1..3 stand for the chart itself.
  w.Event->Chart.Kind = 107;
  EXPECT_EQ(w.PanelControl(7), 6);
  Vars = saved;
}

}  // namespace
