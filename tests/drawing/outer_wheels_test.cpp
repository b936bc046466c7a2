// The outer wheels of a derived chart: which rings each wheel mode draws, a stellium
// spread on its ring without crossing pointer lines, the Ascendant of the tick ring
// beside the Sun, and a body at one place on two rings drawn once.
#include "drawing_fixture.h"

#include "calculators/AstroCalculs.h"

namespace {

class OuterWheels : public TDrawingTest {
protected:
  void SetUp() override {
    TDrawingTest::SetUp();
    UseDatabaseCopy();
    InstallCalculators();
  }
  // The transits of 2025-06-21 12:00 UT over the chart of 2000 at Paris: the chart holds
  // the transits, the second chart the birth chart, wheel 4 the transits of 2026.
  std::unique_ptr<TAstroEvent> Transits() {
    auto natal = std::make_unique<TAstroEvent>();
    ComputeParisChart2000(*natal);
    auto ev = std::make_unique<TAstroEvent>();
    ev->Second = natal->Chart;
    ComputeChartAt(*ev, natal->Chart.Date.Place, swe_julday(2025, 6, 21, 12.0, SE_GREG_CAL), 106);
    ev->Chart.IsDerived = true;
    ev->Second = natal->Chart;
    ev->WheelTransitDays[1] = swe_julday(2026, 1, 1, 12.0, SE_GREG_CAL);
    Vars.Triple_Chart = 0;
    Vars.Quadruple_Chart = 5;
    return ev;
  }
};

int SpotsOfKind(const TListPlanesPos& spots, int kind) {
  int n = 0;
  for (int i = 0; i < spots.Count; ++i) n += spots.Items[size_t(i)].Kind == kind ? 1 : 0;
  return n;
}

TEST_F(OuterWheels, EachWheelModeDrawsTheRingsOfTheOuterRingRule) {
  Vars.ChartType = 11;  // rings of kinds 48 (wheel 2), 46 (wheel 3) and 47 (wheel 4)
  struct Case {
    int chartsKind;
    bool wheel2, wheel3, wheel4;
  };
  const Case cases[] = {{1, false, false, false}, {2, true, false, false}, {3, true, true, false}, {4, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chartsKind);
    Vars.Charts_kind = c.chartsKind;
    auto ev = Transits();
    TDrawnWheel wheel(*ev, 180.0);
    EXPECT_EQ(SpotsOfKind(wheel.hotSpots, K_NatalPlanes) > 0, c.wheel2);
    EXPECT_EQ(SpotsOfKind(wheel.hotSpots, K_Triple) > 0, c.wheel3);
    EXPECT_EQ(SpotsOfKind(wheel.hotSpots, K_Quadri) > 0, c.wheel4);
    EXPECT_EQ(Vars.Charts_kind, c.chartsKind);
  }
}

// Five natal bodies within 4 degrees on ring 2: their hot spots are disjoint and, around
// the ring, in the order of their longitudes, so the pointer lines do not cross.
TEST_F(OuterWheels, AStelliumOnRingTwoSpreadsInOrder) {
  Vars.ChartType = 11;
  Vars.Charts_kind = 2;
  auto ev = Transits();
  const double stellium[5] = {100.5, 101.0, 102.2, 103.0, 104.1};
  for (int p = 0; p < 5; ++p) ev->Second.Points[size_t(p)].Longitude = stellium[p];
  TDrawnWheel wheel(*ev, 180.0);
  std::vector<const TinfosPositions*> spots;
  for (int p = 0; p < 5; ++p) {
    const TinfosPositions* spot = wheel.HotSpotOf(p, K_NatalPlanes);
    ASSERT_NE(spot, nullptr) << p;
    spots.push_back(spot);
  }
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 5; ++j) {
      const TinfosPositions &a = *spots[size_t(i)], &b = *spots[size_t(j)];
      EXPECT_TRUE(a.Right <= b.Left || b.Right <= a.Left || a.Bottom <= b.Top || b.Bottom <= a.Top) << i << " " << j;
    }
  const float s = wheel.chart->Graph->GetScale();
  auto angle = [&](const TinfosPositions* spot) {
    const double x = (spot->Left + spot->Right) / 2.0 / s, y = (spot->Top + spot->Bottom) / 2.0 / s;
    return std::fmod(std::atan2(-(y - wheel.chart->CentreY), x - wheel.chart->CentreX) * 180 / M_PI + 720, 360);
  };
  for (int i = 0; i + 1 < 5; ++i) EXPECT_LT(angle(spots[size_t(i)]), angle(spots[size_t(i + 1)])) << i;
}

// The tick ring (kind 9, design 1) leaves the Ascendant in its place; the separation moves
// the glyphs beside it away, so that it covers none.
TEST_F(OuterWheels, TheTickRingsAscendantCoversNoGlyph) {
  Vars.ChartType = 1;
  auto ev = std::make_unique<TAstroEvent>();
  ComputeParisChart2000(*ev);
  ev->Chart.Points[16].Longitude = ev->GetLongitude(0) + 1.0;
  TDrawnWheel wheel(*ev, 180.0);
  const TinfosPositions* asc = wheel.HotSpotOf(16, K_Planes);
  ASSERT_NE(asc, nullptr);
  for (int i = 0; i < wheel.hotSpots.Count; ++i) {
    const TinfosPositions& h = wheel.hotSpots.Items[size_t(i)];
    if (h.Kind != K_Planes || h.Body == 16 || h.Body == 17) continue;
    EXPECT_TRUE(asc->Right <= h.Left || h.Right <= asc->Left || asc->Bottom <= h.Top || h.Bottom <= asc->Top)
        << "the Ascendant covers point " << h.Body;
  }
}

// With EraseSamePlaneOnMultiCharts a point that stands within 1.5 degrees on the chart and
// on wheel 2 is drawn once, on the chart's ring (the radial ring of kind 44 lays out the
// chart's bodies and wheel 2's together).
TEST_F(OuterWheels, APointAtOnePlaceOnTwoRingsIsDrawnOnce) {
  UseDesign({Element(44, 0, 0, 180, 210, 0, 0, 200)});
  Vars.Charts_kind = 2;
  auto ev = Transits();
  ev->Second.Points[4].Longitude = ev->GetLongitude(4) + 1.0;  // Mars of both charts together
  for (bool erase : {false, true}) {
    SCOPED_TRACE(erase);
    Vars.EraseSamePlaneOnMultiCharts = erase;
    TDrawnWheel wheel(*ev, 180.0);
    EXPECT_NE(wheel.HotSpotOf(4, K_Planes), nullptr);
    EXPECT_EQ(wheel.HotSpotOf(4, K_NatalPlanes) != nullptr, !erase);
    EXPECT_NE(wheel.HotSpotOf(0, K_NatalPlanes), nullptr);  // a point apart stays on both rings
  }
}

}  // namespace
