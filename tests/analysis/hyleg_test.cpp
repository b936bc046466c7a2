// The hyleg and the alcocoden of birth charts at Paris (48.8566 N, 2.3522 E), Placidus
// houses; the places come from swetest 2.10.03 (-house2.3522,48.8566,P -fPlj: the
// longitude and the house position of each body).
#include "analysis/HylegAlcocoden.h"
#include "chart/AstroEvent.h"
#include "foundation/Variables.h"

#include "../shared/test_charts.h"

#include <gtest/gtest.h>
#include <swephexp.h>

namespace {

using Hyleg = TStandardChartTest;

}  // namespace

TEST_F(Hyleg, TheSunOrTheMoonByTheirHousesAndSigns) {
  SetUpPlacidusChartOptions();
  struct Case {
    const char* label;
    int year, month, day;
    double hourUt;
    int hyleg;
  };
  const Case cases[] = {
      // Sun 280.33° (Capricorn, an even sign) in house 10.66: the Sun, whatever its sign.
      {"Sun in house 10", 2000, 1, 1, 11.0, 0},
      // Sun 224.31° (Scorpio, even) in house 7.18 is passed over; Moon 110.49° (Cancer,
      // its own sign) in house 4.21: the Moon at once.
      {"Moon in Cancer in house 4", 2001, 11, 6, 16.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto ev = NewChartAt(TestPlace(QStringLiteral("Paris"), 48.8566, 2.3522),
                         swe_julday(c.year, c.month, c.day, c.hourUt, SE_GREG_CAL));
    ev->Work.AspectRefresh = -1;
    ev->ComputeAspects();
    int hyleg = -1, alcocoden = -1;
    FindHylegAndAlcocoden(*ev, hyleg, alcocoden);
    EXPECT_EQ(hyleg, c.hyleg);
    // The alcocoden is a point the hyleg aspects (or none when it has no aspect).
    bool aspected = alcocoden == 31;
    for (const TAsp& a : ev->AspectList())
      if ((a.Point1 == hyleg && a.Point2 == alcocoden) || (a.Point2 == hyleg && a.Point1 == alcocoden)) aspected = true;
    EXPECT_TRUE(aspected) << alcocoden;
  }
}
