// Chart labels, listed longitudes, the start of a progression, the lunar octant, the
// orders of the aspect list and its backup.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartLabels.h"
#include "chart/ChartSetup.h"
#include "chart/DerivedChartService.h"
#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

void PrintTo(const QString& s, std::ostream* os);  // defined once for the folder

namespace {

class ChartLabels : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_TRUE(InitDataPaths());
    ASSERT_TRUE(DataModule().Connection().IsOpen());
    kept = std::make_unique<TVariables>(Vars);
    SetUpStandardChartOptions();
    Vars.ZodUsedRSRL = 0;
  }
  void TearDown() override
  {
    Vars = *kept;
    SetLanguage(LangFrench);
  }
  std::unique_ptr<TVariables> kept;
  TAstroEvent chart;
};

TAsp Aspect(int a, int b, double strength)
{
  TAsp r;
  r.Point1 = a;
  r.Point2 = b;
  r.Strength = strength;
  return r;
}

}  // namespace

TEST_F(ChartLabels, OwnLabelOrKindName)
{
  EXPECT_TRUE(ChartKindLabel(nullptr).isEmpty());
  TEphem e;
  e.Kind = 107;
  e.Label = "ignored";
  EXPECT_EQ(ChartKindLabel(&e), ChartKindName(107));
  EXPECT_FALSE(ChartKindName(107).isEmpty());
  // A stored title keeps its text without slashes and backslashes.
  e.Kind = 170;
  e.Label = "Jean/Marie\\2024";
  EXPECT_EQ(ChartKindLabel(&e), "JeanMarie2024");
  // A progression to the exact day names itself; the plain one by its kind.
  e.Kind = 153;
  e.Label = "Prog. 1/1/2024";
  e.ExactProgression = true;
  EXPECT_TRUE(KindHasOwnLabel(e));
  EXPECT_EQ(ChartKindLabel(&e), "Prog. 112024");
  e.ExactProgression = false;
  EXPECT_FALSE(KindHasOwnLabel(e));
  EXPECT_EQ(ChartKindLabel(&e), ChartKindName(153));
  for (int k : {122, 162, 172, 212, 214, 75, 143}) {
    e.Kind = static_cast<uint8_t>(k);
    EXPECT_TRUE(KindHasOwnLabel(e)) << k;
  }
}

// Returns take the precession note when the correction applies, after the kind's name or
// the record's own label (return over natal, kind 77); a Sun ingress (195) never does.
TEST_F(ChartLabels, PrecessionNote)
{
  TEphem e;
  e.Kind = 156;
  const QString note = GetResTextKey("IsPrecess");
  ASSERT_FALSE(note.isEmpty());
  EXPECT_EQ(ChartKindLabel(&e), ChartKindName(156));
  Vars.ZodUsedRSRL = 1;
  EXPECT_EQ(ChartKindLabel(&e), ChartKindName(156) + " " + note);
  e.Kind = 77;
  e.Label = "RL 2024";
  EXPECT_EQ(ChartKindLabel(&e), "RL 2024 " + note);
  e.Kind = 195;
  EXPECT_EQ(ChartKindLabel(&e), ChartKindName(195));
}

// The one-entry cache never answers with an old text: a changed label, kind, switch or
// edition is seen on the next call.
TEST_F(ChartLabels, CacheIsNeverStale)
{
  TEphem e;
  e.Kind = 170;
  e.Label = "First";
  EXPECT_EQ(ChartKindLabel(&e), "First");
  e.Label = "Second";
  EXPECT_EQ(ChartKindLabel(&e), "Second");
  e.Kind = 107;
  const QString french = ChartKindLabel(&e);
  EXPECT_EQ(french, ChartKindName(107));
  SetLanguage(LangEnglish);
  const QString english = ChartKindLabel(&e);
  EXPECT_NE(english, french);
  EXPECT_EQ(english, ChartKindName(107));
}

TEST_F(ChartLabels, ListedLongitudes)
{
  chart.Chart.Points[4].Longitude = 123.5;
  chart.Chart.Points[4].Computed = true;
  chart.Second.Points[4].Longitude = 45.25;
  chart.Second.Points[4].Computed = true;
  chart.Chart.UranianList[2].Longitude = 200.0;
  chart.Second.ExtraList8[3].Longitude = 17.0;
  chart.Chart.ExtraList0[15].Longitude = 311.0;
  EXPECT_EQ(chart.GetListedLongitude(true, 4, 4), 123.5);
  EXPECT_EQ(chart.GetListedLongitude(true, 4, 5), 45.25);
  EXPECT_EQ(chart.GetListedLongitude(true, 2, 1), 200.0);
  EXPECT_EQ(chart.GetListedLongitude(true, 15, 0), 311.0);
  EXPECT_EQ(chart.GetListedLongitude(false, 3, 8), 17.0);
  // Without the chart flag every other list up to 8 reads the second chart's points.
  EXPECT_EQ(chart.GetListedLongitude(false, 4, 4), 45.25);
  EXPECT_EQ(chart.GetListedLongitude(false, 4, 7), 45.25);
  EXPECT_EQ(chart.GetListedLongitude(false, 4, 9), 0.0);
  EXPECT_EQ(chart.GetListedLongitude(true, 4, 9), 0.0);
  // The third and fourth wheels, when they exist.
  EXPECT_EQ(chart.GetListedLongitude(true, 4, 6), 0.0);
  NewEphem(chart.Wheel3);
  chart.Wheel3->Points[4].Longitude = 99.0;
  EXPECT_EQ(chart.GetListedLongitude(true, 4, 6), 99.0);
  EXPECT_EQ(chart.GetListedLongitude(true, 4, 7), 0.0);
  // Beyond a list: 0.
  EXPECT_EQ(chart.GetListedLongitude(true, 44, 4), 0.0);
  EXPECT_EQ(chart.GetListedLongitude(true, 8, 1), 0.0);
  EXPECT_EQ(chart.GetListedLongitude(true, -1, 2), 0.0);
}

TEST_F(ChartLabels, LunarOctantAndCusps)
{
  struct Case {
    double sun, moon;
    int octant;
  };
  const Case cases[] = {{10, 10, 1}, {10, 54.999, 1}, {10, 55, 2}, {10, 9.9, 8}, {300, 30, 3}, {30, 300, 7}};
  for (const Case &c : cases) {
    chart.Chart.Points[0].Longitude = c.sun;
    chart.Chart.Points[1].Longitude = c.moon;
    chart.Chart.Points[0].Computed = chart.Chart.Points[1].Computed = true;
    EXPECT_EQ(chart.LunarPhaseOctant(), c.octant) << c.sun << " " << c.moon;
  }
  chart.Chart.Points[1].Computed = false;
  EXPECT_EQ(chart.LunarPhaseOctant(), 0);
  EXPECT_EQ(CuspNumberOfPoint(16), 1);
  EXPECT_EQ(CuspNumberOfPoint(32), 1);
  EXPECT_EQ(CuspNumberOfPoint(43), 12);
}

TEST_F(ChartLabels, AspectOrders)
{
  chart.Aspects = {Aspect(3, 1, 40), Aspect(0, 2, 90), Aspect(3, 5, 10), Aspect(0, 7, 60), Aspect(1, 4, 75)};
  chart.Work.AspectCount = 5;
  chart.SortAspects(1);
  std::vector<double> strengths;
  for (const TAsp &a : chart.Aspects) strengths.push_back(a.Strength);
  EXPECT_EQ(strengths, (std::vector<double>{90, 75, 60, 40, 10}));
  chart.SortAspects(0);
  std::vector<std::pair<int, int>> pairs;
  for (const TAsp &a : chart.Aspects) pairs.emplace_back(a.Point1, a.Point2);
  EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{0, 7}, {0, 2}, {1, 4}, {3, 5}, {3, 1}}));
  // By pair: an entry moves behind one whose two points are both smaller.
  chart.Aspects = {Aspect(5, 6, 1), Aspect(1, 2, 2), Aspect(3, 1, 3)};
  chart.Work.AspectCount = 3;
  chart.SortAspectsByPair();
  EXPECT_EQ(chart.Aspects[0].Point1, 1);
  EXPECT_EQ(chart.Aspects[2].Point1, 5);
  // Only the counted entries are sorted.
  chart.Aspects = {Aspect(0, 1, 10), Aspect(0, 2, 20), Aspect(0, 3, 90)};
  chart.Work.AspectCount = 2;
  chart.SortAspects(1);
  EXPECT_EQ(chart.Aspects[0].Strength, 20);
  EXPECT_EQ(chart.Aspects[2].Strength, 90);
}

TEST_F(ChartLabels, QuickSortOfDoubles)
{
  EXPECT_EQ(CompareDoubles(2, 1), 1);
  EXPECT_EQ(CompareDoubles(1, 2), -1);
  EXPECT_EQ(CompareDoubles(1, 1), 0);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(-1000, 1000);
  for (int n : {0, 1, 2, 3, 10, 257}) {
    std::vector<double> v(n);
    for (double &x : v) x = std::floor(value(random));  // repeated values too
    std::vector<double> expected = v;
    std::sort(expected.begin(), expected.end());
    QuickSortDoubles(v, 0, n - 1);
    EXPECT_EQ(v, expected) << n;
  }
  std::vector<double> part = {5, 4, 3, 2, 1};
  QuickSortDoubles(part, 1, 3);
  EXPECT_EQ(part, (std::vector<double>{5, 2, 3, 4, 1}));
  QuickSortDoubles(part, -5, 99);
  EXPECT_EQ(part, (std::vector<double>{1, 2, 3, 4, 5}));
}

TEST_F(ChartLabels, AspectBackup)
{
  chart.Aspects = {Aspect(0, 1, 10), Aspect(0, 2, 20)};
  chart.Work.AspectCount = 2;
  // Without the backup nothing is kept nor put back.
  EXPECT_FALSE(chart.BackupAspects());
  chart.Aspects.push_back(Aspect(1, 2, 30));
  chart.Work.AspectCount = 3;
  EXPECT_FALSE(chart.RestoreAspects());
  EXPECT_EQ(chart.Work.AspectCount, 3);
  chart.AllocAspectBackup();
  EXPECT_TRUE(chart.BackupAspects());
  chart.Aspects.clear();
  chart.Work.AspectCount = 0;
  EXPECT_TRUE(chart.RestoreAspects());
  ASSERT_EQ(chart.Work.AspectCount, 3);
  EXPECT_EQ(chart.Aspects[2].Strength, 30);
  std::vector<TAsp> block;
  int count = -1;
  chart.CopyAspectsTo(block, count);
  EXPECT_EQ(count, 3);
  ASSERT_EQ(block.size(), 3u);
  EXPECT_EQ(block[1].Point2, 2);
  chart.FreeAspectBackup();
  EXPECT_FALSE(chart.RestoreAspects());
}

namespace {

class RecordingService : public TDerivedChartService {
 public:
  bool ComputeDerivedChart(TAstroEvent &, int, TAstroEvent &, bool, const QString &) override { return false; }
  std::unique_ptr<TDerivedChartCalculator> CreateCalculator(TAstroEvent &, int) override { return nullptr; }
  void UpdateDirectedChart(TAstroEvent &event, int kind, int flag) override
  {
    updatedKind = kind;
    updatedFlag = flag;
    labelAtUpdate = event.Chart.Label;
  }
  std::unique_ptr<TWaitCloseBox> ShowWaitCloseBox(int) override { return nullptr; }
  int updatedKind = 0, updatedFlag = -1;
  QString labelAtUpdate;
};

}  // namespace

TEST_F(ChartLabels, BeginProgression)
{
  RecordingService service;
  InstallDerivedChartService(&service);
  chart.Chart.Kind = 107;
  chart.Chart.Date.SetJjulien(2451545.25);
  chart.Chart.RamcRad = 1.25;
  for (int n = 0; n < PointCount; ++n) chart.Chart.Points[n].Longitude = n * 3.5;
  chart.BeginProgression(0, 122);
  InstallDerivedChartService(nullptr);
  EXPECT_EQ(chart.Work.ReferenceJulDay, 2451545.25);
  EXPECT_EQ(chart.Work.WorkDate.Jjulien(), 2451545.25);
  EXPECT_EQ(chart.ProgressionReferenceRamc, 1.25);
  EXPECT_EQ(chart.ProgressionReferenceLongitudes[43], 43 * 3.5);
  EXPECT_TRUE(chart.Chart.IsDerived);
  EXPECT_EQ(chart.Chart.Kind, 122);
  EXPECT_EQ(chart.Chart.PrevKind, 107);
  EXPECT_EQ(chart.Chart.Label, " " + ChartKindName(122));
  EXPECT_EQ(service.updatedKind, 122);
  EXPECT_EQ(service.updatedFlag, 1);
  EXPECT_EQ(service.labelAtUpdate, chart.Chart.Label);
}
