// The chart of an event of the transit list, by technique: it shows the moving point
// at the degree the search found for the event, carries the technique's chart kind,
// and leaves the engine's chart as it was. The progressed chart against swetest.
#include "paris_natal_fixture.h"
#include "transit_swetest_helpers.h"

#include "calculators/AstroCalculs.h"
#include "calculators/TechniqueCharts.h"
#include "chart/ChartSetup.h"
#include "chart/DerivedChartService.h"
#include "chart/OrbSets.h"
#include "chart/SymbolicPoints.h"
#include "foundation/DatedPlace.h"
#include "foundation/JulianDate.h"
#include "transits/Transits.h"

#include <cmath>

namespace {

class EventChartTest : public TParisNatalTest {};

double Arc(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

// Every aspect event of a short search opens a chart whose moving point stands at the
// event's degree: the chart is cast by the same position model as the search, not as a
// plain transit chart.
TEST_F(EventChartTest, TheEventChartShowsTheDegreeOfTheEvent) {
  struct Case {
    int technique;
    int fromYear, toYear;
    int kind;  // 0: the symbolic point's own kind
  };
  const Case cases[] = {
      {0, 2024, 2024, 106}, {1, 2000, 2012, 153}, {2, 2000, 2004, 151},
      {3, 2000, 2006, 152}, {4, 2000, 2006, 131}, {5, 2024, 2024, 0},
  };
  const TEphem natal = chart_.Second;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.technique);
    auto engine = TTransits::Create(nullptr, chart_);
    ASSERT_TRUE(engine);
    TOptionsTransits& o = *engine->Options;
    for (int b = 0; b < TTransitSettings::kBodyCount; ++b) {
      o.SetMovingBodies(b, b <= 9);
      o.SetNatalTargets(b, 0x3FF);
      o.SetTransitTargets(b, 0x3FF);
      for (int a = 0; a < 256; ++a) o.SetAspect(b, a, a >= 1 && a <= 5);
    }
    o.SetBodySource(1);
    // A month of transits and of symbolic points; years of the slower techniques.
    const bool monthly = c.technique == 0 || c.technique == 5;
    const int fromYear = c.technique >= 2 && c.technique <= 4 ? c.fromYear - 2 : c.fromYear;
    o.PeriodStart = {1, 3, int16_t(fromYear), 0, 0};
    double end = monthly ? JulDayOf(1, 4, c.toYear) : JulDayOf(1, 1, c.toYear);
    if (c.technique == 1) end = natal.Date.Jjulien() + (c.toYear - chart_.Second.Date.Year());
    engine->SetActivePoints();
    engine->Transits.Clear();
    engine->FirstStep = engine->ResetAge = true;
    engine->SetStartDate(c.technique);
    engine->ComputeStep();
    while (engine->WorkEphem.Date.Jjulien() <= end) engine->ComputeStep();

    const TEphem engineChart = chart_.Chart;
    const TPointSet active = ActivePointSet();
    int checked = 0;
    for (int i = 0; i < engine->Transits.Count() && checked < 6; ++i) {
      const TTransinfos& t = engine->Transits[i];
      if (t.EventKind != 11 || t.ExactJD == 0 || t.Body1 > 9) continue;
      const TEphem moment = engine->ChartOfEvent(t, 106);
      EXPECT_EQ(int(moment.Kind), c.kind ? c.kind : t.ChartKind);
      // The search refines its moments to a few seconds of a degree: 0.005 degree.
      EXPECT_LT(Arc(moment.Points[t.Body1].Longitude, t.Lon1), 0.005)
          << "body " << t.Body1 << " to " << t.Body2 << " at " << t.ExactJD;
      EXPECT_EQ(moment.Cusps, natal.Cusps) << "the natal houses";
      EXPECT_EQ(moment.Names, natal.Names);
      ++checked;
    }
    EXPECT_GT(checked, 0);
    EXPECT_EQ(chart_.Chart.Date.Jjulien(), engineChart.Date.Jjulien()) << "the engine's chart stays";
    EXPECT_EQ(ActivePointSet(), active);
  }
}

// The secondary-progressed chart of the day of ephemeris 30 days after birth: the
// planets of that day (swetest 2.10.03, -ut -fl, 1e-4 degree), dated 30 years of life
// later at the natal clock.
TEST_F(EventChartTest, ProgressedChartAgainstSwetest) {
  const double natal = chart_.Second.Date.Jjulien();
  const double progressed = natal + 30;
  TAstroEvent moment;
  moment.LoadEphems(&chart_.Second, &chart_.Second, nullptr, nullptr, nullptr);
  CastTechniqueChart(moment, TechniqueProgressions, progressed, 0, 106);
  const auto reference = SwetestAt({progressed});
  ASSERT_EQ(reference.size(), 1u);
  for (int b = 0; b <= 9; ++b) EXPECT_LT(Arc(moment.Chart.Points[b].Longitude, reference[0][b]), 1e-4) << b;
  EXPECT_EQ(int(moment.Chart.Kind), 153);
  const double life = natal + 30 * 365.25;
  EXPECT_DOUBLE_EQ(ProgressedToLifeDate(natal, progressed), life);
  // The date shown is the date of life (the fixture's place keeps UT).
  EXPECT_NEAR(moment.Chart.Date.GetTrueJulDay(), life, 1e-6);
  EXPECT_EQ(moment.Chart.EventsYear, 2005);
}

}  // namespace
