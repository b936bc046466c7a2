// The year aspect search over a derived chart whose computation is played by a test
// service: the Moon moves 12 degrees a day against a fixed Sun, so which aspects a day
// forms, and how strong they are, is known in advance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "chart/AstroEvent.h"
#include "chart/ChartSetup.h"
#include "chart/DerivedChartService.h"
#include "chart/ListAspectsRs.h"
#include "chart/OrbSets.h"
#include "foundation/Variables.h"

namespace {

constexpr double kStart = 2451545.5;

class MovingMoonService;

class StepCalculator : public TDerivedChartCalculator {
 public:
  explicit StepCalculator(MovingMoonService &service) : service_(service) {}
  void SavePlace() override {}
  void RestorePlace() override {}
  void StepPeriod(int direction) override;
  void Calculate() override;

 private:
  MovingMoonService &service_;
};

class CancelBox : public TWaitCloseBox {
 public:
  explicit CancelBox(int cancelAt) : cancelAt_(cancelAt) {}
  void SetPosition(int position) override { position_ = position; }
  bool CancelRequested() const override { return cancelAt_ > 0 && position_ >= cancelAt_; }
  void ProcessMessages() override {}

 private:
  int cancelAt_;
  int position_ = 0;
};

// The derived chart: Sun at 0, Moon at moonStart + 12 degrees per day from kStart; the
// natal chart (second record) has its Sun at 180 and its Moon at 200.
class MovingMoonService : public TDerivedChartService {
 public:
  bool ComputeDerivedChart(TAstroEvent &target, int kind, TAstroEvent &source, bool keepTime, const QString &) override
  {
    EXPECT_EQ(&target, &source);
    EXPECT_TRUE(keepTime);
    if (!derivable) return false;
    TAstroEvent &ev = target;
    ev.Second = ev.Chart;
    Put(ev.Second, 0, 180, 0);
    Put(ev.Second, 1, 200, 0);
    ev.Chart.Kind = static_cast<uint8_t>(kind);
    ev.Chart.Date.SetJjulien(kStart);
    ev.Chart.Date.SetTrueJulDay(kStart);
    ev.Work.ReferenceJulDay = kStart;
    Place(ev);
    return true;
  }
  std::unique_ptr<TDerivedChartCalculator> CreateCalculator(TAstroEvent &event, int kind) override
  {
    this->event = &event;
    calculatorKind = kind;
    return std::make_unique<StepCalculator>(*this);
  }
  void UpdateDirectedChart(TAstroEvent &ev, int kind, int flag) override
  {
    EXPECT_TRUE(DirectedChartsBusy());
    EXPECT_EQ(flag, 0);
    ++updates;
    if (ev.Chart.Date.Jjulien() == kStart + 1) ++passes;
    ev.Chart.DerivedJulDay = ev.Chart.Date.Jjulien();
    Place(ev);
  }
  std::unique_ptr<TWaitCloseBox> ShowWaitCloseBox(int maximum) override
  {
    EXPECT_EQ(maximum, 364);
    return std::make_unique<CancelBox>(cancelAt);
  }
  static void Put(TEphem &e, int point, double longitude, double speed)
  {
    e.Points[point].Longitude = longitude;
    e.Points[point].Speed = speed;
    e.Points[point].Computed = true;
  }
  void Place(TAstroEvent &ev) const
  {
    const double days = ev.Chart.Date.Jjulien() - kStart;
    Put(ev.Chart, 0, 0, 0);
    Put(ev.Chart, 1, std::fmod(moonStart + 12.0 * days, 360.0), 12.0);
  }

  bool derivable = true;
  double moonStart = 4;
  int cancelAt = 0;
  int updates = 0;
  int passes = 0;
  int calculations = 0;
  int calculatorKind = 0;
  TAstroEvent *event = nullptr;
};

void StepCalculator::StepPeriod(int direction)
{
  TTrueDate &date = service_.event->Chart.Date;
  date.SetJjulien(date.Jjulien() + direction);
}

void StepCalculator::Calculate()
{
  ++service_.calculations;
  if (service_.event->Chart.Date.Jjulien() == kStart + 1) ++service_.passes;
  service_.Place(*service_.event);
}

class YearAspects : public ::testing::Test {
 protected:
  void SetUp() override
  {
    SetUpStandardChartOptions();
    for (int n = 0; n < 44; ++n) Vars.CorpsRecherches1[n] = n <= 1;
    UpdateActivePointSet();
    Vars.AspectsUsed.fill(false);
    Vars.AspectsUsed[1] = true;
    // Only the Sun-Moon conjunction, with an 8-degree orb; no orb configuration, so the
    // chart kinds select no other set.
    std::memset(Orbes().Slots, 0, sizeof(Orbes().Slots));
    std::memset(Orbes().Table, 0, sizeof(Orbes().Table));
    Orbes().Table[0][1][1] = Orbes().Table[1][1][0] = 480;
    Vars.PasTransits = 2;
    Vars.CalcStarsRisingCulminating = true;
    InstallDerivedChartService(&service);
  }
  void TearDown() override
  {
    InstallDerivedChartService(nullptr);
    Orbes().Event = nullptr;
    SetUpStandardChartOptions();
  }
  void ExpectPutBack()
  {
    EXPECT_EQ(chart.Chart.Date.Jjulien(), kStart);
    EXPECT_EQ(chart.Chart.Date.GetTrueJulDay(), kStart);
    EXPECT_EQ(Vars.PasTransits, 2);
    EXPECT_TRUE(Vars.CalcStarsRisingCulminating);
    EXPECT_FALSE(DirectedChartsBusy());
  }
  MovingMoonService service;
  TAstroEvent chart;
  TListAspectsRs list;
};

}  // namespace

TEST_F(YearAspects, NoDerivedChartNoSearch)
{
  service.derivable = false;
  EXPECT_EQ(chart.FindYearAspects(156, list, 0), 0);
  InstallDerivedChartService(nullptr);
  EXPECT_EQ(chart.FindYearAspects(156, list, 0), 0);
  EXPECT_EQ(service.updates, 0);
}

// An exact conjunction on day 29 (12 + 29 x 12 = 360): one pass at threshold 99.
TEST_F(YearAspects, AnExactAspectEndsTheSearchAfterOnePass)
{
  service.moonStart = 12;
  EXPECT_EQ(chart.FindYearAspects(156, list, 0), -1);
  EXPECT_EQ(service.passes, 1);
  EXPECT_EQ(service.updates, 364);
  EXPECT_EQ(service.calculatorKind, 156);
  ASSERT_EQ(list.Count(), 1);
  TAsp a;
  ASSERT_TRUE(list.GetAspect(0, a));
  EXPECT_EQ(a.Strength, 100);
  ExpectPutBack();
}

// The Moon never comes nearer than 4 degrees to either Sun (strength 50): the passes lower
// the threshold from 99 to 50, one each, and keep the strongest aspect of the pair.
TEST_F(YearAspects, EachPassLowersTheThresholdByOne)
{
  service.moonStart = 4;
  EXPECT_EQ(chart.FindYearAspects(156, list, 0), -1);
  EXPECT_EQ(service.passes, 50);
  ASSERT_EQ(list.Count(), 1);
  TAsp a;
  ASSERT_TRUE(list.GetAspect(0, a));
  EXPECT_EQ(a.Strength, 50);
  ExpectPutBack();
}

// A derived chart that forms no aspect on any day: the search ends after one pass
// instead of lowering the threshold for ever.
TEST_F(YearAspects, EndsWhenNoAspectCanBeFound)
{
  Vars.AspectsUsed.fill(false);
  EXPECT_EQ(chart.FindYearAspects(156, list, 0), -1);
  EXPECT_EQ(service.passes, 1);
  EXPECT_EQ(service.updates, 364);
  EXPECT_TRUE(list.IsEmpty());
  ExpectPutBack();
}

// The cancel button ends the day loop and the passes, the list still empty.
TEST_F(YearAspects, EndsOnCancel)
{
  service.moonStart = 4;
  service.cancelAt = 10;
  EXPECT_EQ(chart.FindYearAspects(156, list, 0), -1);
  EXPECT_EQ(service.updates, 10);
  EXPECT_EQ(service.passes, 1);
  EXPECT_TRUE(list.IsEmpty());
  ExpectPutBack();
}

// Kind 178 steps through its own calculator.
TEST_F(YearAspects, ReturnKindStepsWithItsCalculator)
{
  service.moonStart = 12;
  EXPECT_EQ(chart.FindYearAspects(178, list, 0), -1);
  EXPECT_EQ(service.calculatorKind, 178);
  EXPECT_EQ(service.updates, 0);
  EXPECT_EQ(service.calculations, 364);
  EXPECT_EQ(service.passes, 1);
  EXPECT_EQ(list.Count(), 1);
  ExpectPutBack();
}
