// The derived-chart drivers around the calculators: the factory's whole table, charts
// built on several wheels at once, the wheel selected in a window, the step of a
// fixed-rate progression by months, and the Indian periods rebased on a derived chart.

#include "calculators/AstroCalculs.h"
#include "calculators/CalcFixedProgs.h"
#include "calculators/CalcHoraire.h"
#include "calculators/CalcPhaseLune.h"
#include "calculators/CalcProfections.h"
#include "calculators/CalcProgSymb.h"
#include "calculators/CalcSecondaryProgressions.h"
#include "calculators/CalcVAZ.h"
#include "calculators/EventChartDialogs.h"
#include "calculators/LunarReturns.h"
#include "calculators/MomentChartDialog.h"
#include "calculators/PrimaryDirections.h"
#include "calculators/SolarReturns.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartSetup.h"
#include "foundation/JulianDate.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include "../shared/swetest_run.h"
#include "../shared/test_charts.h"
#include "calculators_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <swephexp.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

class YearDates : public TEventChartDialogs {
public:
  bool AskEventDate(TEventDateRequest& r) override {
    ApplyEventDate(*r.Chart, r.Day, r.Month, year, nullptr);
    return true;
  }
  std::optional<int> AskPoint(const QString&) override { return point; }
  std::optional<TProgressionStep> AskProgressionStep(double, const QString&) override { return std::nullopt; }
  std::optional<int> AskLunarPhase(const QString&) override { return phase; }
  std::unique_ptr<TWaitCloseBox> ShowWaitBox(int) override { return nullptr; }
  int year = 2020;
  std::optional<int> point;
  std::optional<int> phase;
};

class Host : public TDerivedChartHost {
public:
  std::optional<int> AskIngressSign() override { return sign; }
  std::optional<int> AskNextCalculation() override {
    ++asked;
    if (next.empty()) return std::nullopt;
    const int k = next.front();
    next.erase(next.begin());
    return k;
  }
  int SelectedWheel() override { return wheel; }
  std::vector<int> next;
  int asked = 0;
  int wheel = 0;
  std::optional<int> sign;
};

class Drivers : public TCalculatorsTest {
protected:
  void SetUp() override {
    InstallCalculatorsWith(dates, host);
    ComputeChartAt(natal, TestPlace(QStringLiteral("Paris"), 48.85, 2.35), JulDayOfDateTime(17, 5, 1980, 6, 30, 0));
    natal.StoreAsReference();
  }
  YearDates dates;
  Host host;
  TAstroEvent natal;
};

template <class T>
bool Is(const std::unique_ptr<TAstroCalculs>& c) {
  return c && typeid(*c) == typeid(T);
}

// The calculators of the kinds that are not returns, with the parameters the factory sets.
TEST_F(Drivers, FactoryTable) {
  TAstroEvent ev;
  struct Case {
    int kind;
    std::function<bool(const std::unique_ptr<TAstroCalculs>&)> is;
  };
  const Case cases[] = {
      {95, Is<TCalcVAZ>},         {105, Is<TCalcHoraire>},       {106, Is<TCalcHoraire>},
      {109, Is<TCalcHoraire>},    {167, Is<TCalcHoraire>},       {168, Is<TCalcHoraire>},
      {180, Is<TCalcHoraire>},    {186, Is<TCalcHoraire>},       {187, Is<TCalcHoraire>},
      {131, Is<TCalcFixedProgs>}, {152, Is<TCalcFixedProgs>},    {161, Is<TCalcFixedProgs>},
      {145, Is<TCalcProfections>}, {151, Is<TCalcPrimDir>},      {153, Is<TCalcSecondaryProgressions>},
      {154, Is<TCalcSecondaryProgressions>}, {162, Is<TCalcPhaseLune>}, {165, Is<TCalcPhaseLune>},
      {163, Is<TCalcProgSymb>},   {169, Is<TCalcProgSymb>},      {107, Is<TAstroCalculs>},
      {122, Is<TAstroCalculs>},   {200, Is<TAstroCalculs>}};
  for (const Case& c : cases) {
    std::unique_ptr<TAstroCalculs> calc = CreateCalculator(ev, c.kind);
    EXPECT_TRUE(c.is(calc)) << c.kind;
    ASSERT_TRUE(calc);
    EXPECT_EQ(calc->Kind(), c.kind);
  }
  ev.ChosenPoint = 5;
  CreateCalculator(ev, 131);
  EXPECT_EQ(ev.Work.Rate, 0.9856091129861111);
  EXPECT_EQ(ev.ChosenPoint, 0);
  ev.ChosenPoint = 5;
  CreateCalculator(ev, 152);
  EXPECT_EQ(ev.Work.Rate, 1.0);
  EXPECT_EQ(ev.ChosenPoint, 0);
  CreateCalculator(ev, 151);
  EXPECT_EQ(ev.ChosenPoint, 31);
  ev.Work.Rate = 3.5;
  ev.ChosenPoint = 7;
  CreateCalculator(ev, 161);  // rate and point come from the step dialog
  EXPECT_EQ(ev.Work.Rate, 3.5);
  EXPECT_EQ(ev.ChosenPoint, 7);
}

// The chart style 4 builds three charts at once: the first in the chart, the others,
// of the kinds chosen for them, in wheels 3 and 4. Cancelling the choice builds none.
TEST_F(Drivers, SeveralWheelsAtOnce) {
  Vars.Charts_kind = 4;
  host.next = {157, 158};
  TAstroEvent target;
  ASSERT_TRUE(ComputeDerivedChart(target, 156, natal, false));
  EXPECT_EQ(host.asked, 2);
  EXPECT_EQ(target.Chart.Kind, 156);
  ASSERT_NE(target.Wheel3, nullptr);
  ASSERT_NE(target.Wheel4, nullptr);
  EXPECT_EQ(target.Wheel3->Kind, 157);
  EXPECT_EQ(target.Wheel4->Kind, 158);
  for (uint8_t mark : target.Work.WheelMarks) EXPECT_EQ(mark, 1);
  EXPECT_DOUBLE_EQ(target.Second.Date.Jjulien(), natal.Chart.Date.Jjulien());

  Vars.Charts_kind = 3;
  host.next.clear();
  TAstroEvent cancelled;
  EXPECT_FALSE(ComputeDerivedChart(cancelled, 156, natal, false));
}

// A kind chosen for the next wheel that the factory has no calculation for (the natal
// chart, 107) ends the passes with a message naming it; the first wheel's chart is shown,
// not the natal chart under a new date, and no wheel is made for it.
TEST_F(Drivers, AWheelThatCannotBeBuiltKeepsTheWheelsBefore) {
  Vars.Charts_kind = 4;
  host.next = {107};
  TAstroEvent target;
  ASSERT_TRUE(ComputeDerivedChart(target, 156, natal, false));
  EXPECT_EQ(host.asked, 1);
  EXPECT_EQ(target.Chart.Kind, 156);
  EXPECT_LT(ArcBetween(target.Chart.Points[0].Longitude, natal.Chart.Points[0].Longitude), 1e-4);
  EXPECT_EQ(JulDayYear(target.Chart.Date.Jjulien()), 2020);
  EXPECT_EQ(target.Wheel3, nullptr);
  EXPECT_EQ(target.Wheel4, nullptr);
  ASSERT_FALSE(RecordingMessageBoxService()->requests.empty());
  const QString told = RecordingMessageBoxService()->requests.back().message;
  EXPECT_TRUE(told.contains(ChartKindName(107))) << told.toStdString();
  EXPECT_EQ(told, FormatResText(QStringLiteral("chcalc_nokind"), ChartKindName(107)));

  // The same choice for the last wheel keeps wheel 3.
  host.next = {157, 107};
  host.asked = 0;
  TAstroEvent second;
  ASSERT_TRUE(ComputeDerivedChart(second, 156, natal, false));
  EXPECT_EQ(second.Chart.Kind, 156);
  ASSERT_NE(second.Wheel3, nullptr);
  EXPECT_EQ(second.Wheel3->Kind, 157);
  EXPECT_EQ(second.Wheel4, nullptr);
}

// Every calculation the chooser offers ("dlgchoosechart.html", each line's element id "k"
// + its kind) goes on wheel 3 under a solar return: the wheel holds a chart of that kind,
// the first wheel stays the return, and nothing is refused (the anlunar within a year of
// its base year, 2020 here; each question answered: Leo, the Sun, the new moon, now).
TEST_F(Drivers, EveryCalculationOfTheChooserGoesOnWheelThree) {
  QFile page(qEnvironmentVariable("MYREL_SOURCE_DIR") + QStringLiteral("/resources/common/dlgchoosechart.html"));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  std::vector<int> kinds;
  const QRegularExpression line(QStringLiteral("<a class=\"kind\" id=\"k(\\d+)\""));
  for (auto m = line.globalMatch(QString::fromUtf8(page.readAll())); m.hasNext();) kinds.push_back(m.next().captured(1).toInt());
  ASSERT_GE(kinds.size(), 30u);
  Vars.Charts_kind = 3;
  host.sign = 5;
  dates.point = 0;
  dates.phase = 0;
  // The moment charts take the moment their dialog proposes (now).
  struct NowMoment : TMomentChartDialog {
    bool AskMomentDate(TMomentDateRequest&) override { return true; }
    ~NowMoment() override { InstallMomentChartDialog(nullptr); }
  } moment;
  InstallMomentChartDialog(&moment);
  const int keptBase = AnlunarBaseYear();
  SetAnlunarBaseYear(2020);
  for (const int kind : kinds) {
    SCOPED_TRACE(kind);
    host.next = {kind};
    TAstroEvent target;
    ASSERT_TRUE(ComputeDerivedChart(target, 156, natal, false));
    EXPECT_EQ(target.Chart.Kind, 156);
    ASSERT_NE(target.Wheel3, nullptr);
    // A lunation on the new moon (phase 0) is shown as the new-moon chart, 165.
    EXPECT_EQ(target.Wheel3->Kind, kind == 162 ? 165 : kind);
    EXPECT_EQ(target.Wheel4, nullptr);
  }
  SetAnlunarBaseYear(keptBase);
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
}

// A step applies to the wheel selected in the window: it is made the chart, and the
// charts go back to their places afterwards with the step's result in that wheel.
TEST_F(Drivers, SelectedWheel) {
  TAstroEvent ev;
  ev.Chart = natal.Chart;
  ev.Chart.Label = QStringLiteral("chart");
  ev.Second = natal.Chart;
  NewEphemCopy(&natal.Chart, ev.Wheel3);
  ev.Wheel3->Label = QStringLiteral("wheel 3");
  host.wheel = 2;
  ActivateSelectedWheel(ev);
  EXPECT_EQ(ev.Chart.Label, QStringLiteral("wheel 3"));
  ASSERT_NE(ev.KeptChart, nullptr);
  ev.Chart.Label = QStringLiteral("stepped");
  RestoreSelectedWheel(ev);
  EXPECT_EQ(ev.Chart.Label, QStringLiteral("chart"));
  EXPECT_EQ(ev.Wheel3->Label, QStringLiteral("stepped"));
  EXPECT_EQ(ev.KeptChart, nullptr);
  host.wheel = 0;
  ActivateSelectedWheel(ev);
  EXPECT_EQ(ev.Chart.Label, QStringLiteral("chart"));
  RestoreSelectedWheel(ev);
  EXPECT_EQ(ev.KeptChart, nullptr);
}

// A progression stepped by months from 31 January keeps day 31, which rolls the date
// into March; direction 0 stays; steps by days and years move the clock time along.
TEST_F(Drivers, StepInDegreesByMonths) {
  TAstroEvent ev;
  ev.Chart = natal.Chart;
  ev.Second = natal.Chart;
  ev.Work.StepPoint = 31;
  const double start = JulDayOfDateTime(31, 1, 2024, 10, 0, 0);
  struct Case {
    int unit, direction;
    double expected;
  };
  const Case cases[] = {{1, 1, JulDayOfDateTime(2, 3, 2024, 10, 0, 0) + 1e-6},
                        {1, -1, JulDayOfDateTime(31, 12, 2023, 10, 0, 0) + 1e-6},
                        {1, 0, JulDayOfDateTime(31, 1, 2024, 10, 0, 0) + 1e-6},
                        {2, 1, JulDayOfDateTime(31, 1, 2025, 10, 0, 0) + 1e-6},
                        {0, -1, start - 1}};
  for (const Case& c : cases) {
    Vars.PasTransits = static_cast<uint8_t>(c.unit);
    ev.Chart.Date.SetJjulien(start);
    std::unique_ptr<TAstroCalculs> calc = CreateCalculator(ev, 161);
    calc->StepPeriod(c.direction);
    EXPECT_NEAR(ev.Chart.Date.Jjulien(), c.expected, 1e-9) << c.unit << " " << c.direction;
    EXPECT_DOUBLE_EQ(ev.Chart.Date.GetTrueJulDay(), ev.Chart.Date.Jjulien());
    EXPECT_DOUBLE_EQ(ev.Chart.DerivedJulDay, ev.Chart.Date.Jjulien());
  }
  // Any other kind moves its target year.
  ev.Chart.EventsYear = 2020;
  CreateCalculator(ev, 107)->StepPeriod(-1);
  EXPECT_EQ(ev.Chart.EventsYear, 2019);
}

// After a step of a horary chart (109) the natal chart holds the derived chart, with
// its Indian periods; other moment charts keep their natal chart.
TEST_F(Drivers, DasasOnTheDerivedChart) {
  TAstroEvent ev;
  ev.Second = natal.Chart;
  ev.Chart = natal.Chart;
  ev.Chart.Date.SetJjulien(JulDayOfDateTime(1, 1, 2010, 12, 0, 0));
  ev.Chart.Kind = 106;
  RebaseDasasOnDerivedChart(ev);
  EXPECT_DOUBLE_EQ(ev.Second.Date.Jjulien(), natal.Chart.Date.Jjulien());
  ev.Chart.Kind = 109;
  RebaseDasasOnDerivedChart(ev);
  EXPECT_DOUBLE_EQ(ev.Second.Date.Jjulien(), ev.Chart.Date.Jjulien());
  // Returns keep their natal chart and its periods.
  ev.Chart.Kind = 156;
  ev.Second = natal.Chart;
  RebaseDasasOnDerivedChart(ev);
  EXPECT_DOUBLE_EQ(ev.Second.Date.Jjulien(), natal.Chart.Date.Jjulien());
}

}  // namespace
